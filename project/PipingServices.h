#pragma once
// What the project model asks of the refrigerant piping.
//
// The piping node tree of an outdoor system lives in the piping layer, which sits above the
// project model. The project declares here the operations it calls; the piping layer
// implements them and registers its implementation at start-up (SetPipingServices). The
// placements reach them through the outdoor system (Cls_DuvOutPlacement::ConnectDevice and
// its siblings), never directly.
//
// Without registered services (tools and tests of the model alone) the outdoor system keeps
// its device tree by itself (Cls_DuvOutPlacement::LinkIntoDeviceTree and UnlinkFromDeviceTree)
// and has no piping nodes. What the model reads and marks on the nodes themselves goes through
// their view (project/PipingNodeView.h).

#include <QString>
#include <QStringList>
#include <memory>

class CTDbObject;
class ObjectList;
class Cls_DuvDevicePlacement;
class Cls_DuvIndPlacement;
class Cls_DuvOutPlacement;
class Cls_OutdoorUnit;

class IPipingServices {
public:
  virtual ~IPipingServices() = default;

  // Connects pDev below pParent in front of pBeforeSibling (nullptr: at the end) in pSystem,
  // the outdoor system that is pParent's top-level device: the device-tree part
  // (Cls_DuvOutPlacement::LinkIntoDeviceTree: previous parent's list, in-memory parent, stored
  // parent reference, the parent's connected list, renumbering of the parent's subtree) and,
  // for a placement that takes part in the refrigerant piping, its piping node hung into the
  // system's tree. Every node record it changes is stored; a loaded tree stays loaded.
  virtual void ConnectDevice(Cls_DuvOutPlacement* pSystem, Cls_DuvDevicePlacement* pDev,
                             Cls_DuvDevicePlacement* pParent,
                             Cls_DuvDevicePlacement* pBeforeSibling) = 0;
  // Takes pDev's piping node out of pSystem's tree and removes it; pDev's parent, stored
  // parent reference and its parent's connected list are the caller's.
  virtual void DisconnectDevice(Cls_DuvOutPlacement* pSystem, Cls_DuvDevicePlacement* pDev) = 0;
  // Releases the system's in-memory piping nodes (not the stored records), forgets the top
  // node and empties the system's piping messages.
  virtual void ClearPiping(Cls_DuvOutPlacement* pSystem) = 0;
  // Creates the device piping node of a new system (the top of its tree), inserts it and
  // frees it.
  virtual void CreateSystemNode(Cls_DuvOutPlacement* pSystem) = 0;
  // The system's piping nodes, loaded when needed; owned by the system.
  virtual ObjectList* GetPipingNodes(Cls_DuvOutPlacement* pSystem) = 0;
  // The system's own device node at the top of its tree; nullptr without a tree.
  virtual CTDbObject* GetTopPipingNode(Cls_DuvOutPlacement* pSystem) = 0;
  // The node standing for the placement (or Brakel placement) nClsID, nObjID; nullptr.
  virtual CTDbObject* FindPipingNodeReferringTo(Cls_DuvOutPlacement* pSystem, int nClsID,
                                                int nObjID) = 0;
  // Sizes the pipes and selects the kits of the whole tree (nullptr: the system's model).
  virtual void CalculatePipingTree(Cls_DuvOutPlacement* pSystem, Cls_OutdoorUnit* pModel,
                                   bool bVerbose) = 0;
  // The same, where the last sizing of the tree may still hold: nothing is done when it had
  // the same inputs (the model, the tree with the devices' models and capacity indexes below
  // every node, the lengths and the size-up marks) and what it left is untouched; a verbose
  // sizing always runs. For callers that know the catalogue unchanged since. The base sizes.
  virtual void CalculatePipingTreeIfChanged(Cls_DuvOutPlacement* pSystem, Cls_OutdoorUnit* pModel,
                                            bool bVerbose) {
    CalculatePipingTree(pSystem, pModel, bVerbose);
  }
  // Gives every placement whose node hangs nowhere in the system's tree (its stored parent had
  // no free slot, or there is none) 10385 at level 3; the system's calculation ends with it, so
  // that the indoor rounds after the sizing cannot clear it. The base reports nothing.
  virtual void ReportDetachedDevices(Cls_DuvOutPlacement* pSystem) { (void)pSystem; }
  // The diameters of the connection pipes of one module of a multi-module outdoor unit.
  virtual QString ModuleConnectionDiamStr(Cls_DuvOutPlacement* pSystem, Cls_OutdoorUnit* pModel,
                                          int nModuleIx) = 0;

  // Whether sizing the main pipe up gives pModel a larger suction (cooling) or liquid
  // (heating) pipe than its own connection.
  virtual bool HasSizeUpDiameterForMainPipe(Cls_OutdoorUnit* pModel, bool bForCooling) {
    (void)pModel;
    (void)bForCooling;
    return false;
  }

  // Replaces pCopy's piping by a copy of pSource's tree (pSource may belong to a project of
  // another factory): pCopies holds the copy of each placement of pSources at the same
  // position. Every node keeps its source's lengths, bends and drawn route; joints are made
  // anew; the catalogue kits are chosen again by the next calculation. The base does nothing
  // (without piping there are no nodes).
  virtual void CopyPipingTree(Cls_DuvOutPlacement* pSource, Cls_DuvOutPlacement* pCopy,
                              const ObjectList& pSources, const ObjectList& pCopies);

  // The indoor placements of the system depth first in connection order: an indoor
  // placement of any kind is added and not descended into, any other is descended into. A
  // new list the caller frees (not its items). The base walks the device tree.
  virtual std::unique_ptr<ObjectList> GetAllIUInSequence(Cls_DuvOutPlacement* pSystem);
  // The nearest indoor placement after (before) pIU in that sequence whose own remote
  // controller is found anew; nullptr when none.
  virtual Cls_DuvIndPlacement* GetNextIUWithRemCo(Cls_DuvOutPlacement* pSystem,
                                                  Cls_DuvIndPlacement* pIU);
  virtual Cls_DuvIndPlacement* GetPrevIUWithRemCo(Cls_DuvOutPlacement* pSystem,
                                                  Cls_DuvIndPlacement* pIU);

  // The diameters (mm) of the pipes that exist joined into one text in the diameter unit in
  // effect (short "9.5x15.9" or verbose with the pipes named); empty when a present pipe has
  // no diameter. The base answers empty.
  virtual QString CombinedPipingDiamStr(bool bHasLiq, bool bHasGasSuction, bool bHasGasDischarge,
                                        double nLiqDiam, double nGasSuctionDiam,
                                        double nGasDischargeDiam, bool bVerbose);
};

// The device-tree walks behind the base forms above.
std::unique_ptr<ObjectList> CollectIUInSequence(Cls_DuvOutPlacement* pSystem);
Cls_DuvIndPlacement* FindIUWithRemCo(Cls_DuvOutPlacement* pSystem, Cls_DuvIndPlacement* pIU,
                                     bool bNext);

// The registered services (borrowed; nullptr clears), answering the previous ones.
IPipingServices* SetPipingServices(IPipingServices* pServices);
// The registered services, nullptr when none.
IPipingServices* PipingServices();
