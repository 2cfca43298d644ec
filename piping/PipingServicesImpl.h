/*
 * Declares the class that carries out the project's piping interface and the function that
 * installs it. Project code calls through the interface and receives the implementation at run
 * time, so it needs no include of the piping tree or its sizing.
 */
#pragma once
// The piping services the project model calls, carried out on the systems' piping trees.

#include "project/PipingServices.h"

// The class declares no data members, so one instance can serve many systems; what a call changes
// lies in the objects passed to it.
class CTPipingServices : public IPipingServices {
public:
  void ConnectDevice(Cls_DuvOutPlacement* pSystem, Cls_DuvDevicePlacement* pDev,
                     Cls_DuvDevicePlacement* pParent,
                     Cls_DuvDevicePlacement* pBeforeSibling) override;
  void DisconnectDevice(Cls_DuvOutPlacement* pSystem, Cls_DuvDevicePlacement* pDev) override;
  void ClearPiping(Cls_DuvOutPlacement* pSystem) override;
  void CreateSystemNode(Cls_DuvOutPlacement* pSystem) override;
  ObjectList* GetPipingNodes(Cls_DuvOutPlacement* pSystem) override;
  CTDbObject* GetTopPipingNode(Cls_DuvOutPlacement* pSystem) override;
  CTDbObject* FindPipingNodeReferringTo(Cls_DuvOutPlacement* pSystem, int nClsID,
                                        int nObjID) override;
  void ReportDetachedDevices(Cls_DuvOutPlacement* pSystem) override;
  void CalculatePipingTree(Cls_DuvOutPlacement* pSystem, Cls_OutdoorUnit* pModel,
                           bool bVerbose) override;
  // With bVerbose set the sizing is not skipped, since the explanation lines are written only
  // while it runs.
  void CalculatePipingTreeIfChanged(Cls_DuvOutPlacement* pSystem, Cls_OutdoorUnit* pModel,
                                    bool bVerbose) override;
  void CopyPipingTree(Cls_DuvOutPlacement* pSource, Cls_DuvOutPlacement* pCopy,
                      const ObjectList& pSources, const ObjectList& pCopies) override;
  Cls_DuvIndPlacement* GetNextIUWithRemCo(Cls_DuvOutPlacement* pSystem,
                                          Cls_DuvIndPlacement* pIU) override;
  Cls_DuvIndPlacement* GetPrevIUWithRemCo(Cls_DuvOutPlacement* pSystem,
                                          Cls_DuvIndPlacement* pIU) override;
  // bForCooling picks the line that is compared: gas suction when true, liquid when false. A null
  // model gives false.
  bool HasSizeUpDiameterForMainPipe(Cls_OutdoorUnit* pModel, bool bForCooling) override;
  // Empty until the pipes are sized.
  QString ModuleConnectionDiamStr(Cls_DuvOutPlacement* pSystem, Cls_OutdoorUnit* pModel,
                                  int nModuleIx) override;
  QString CombinedPipingDiamStr(bool bHasLiq, bool bHasGasSuction, bool bHasGasDischarge,
                                double nLiqDiam, double nGasSuctionDiam, double nGasDischargeDiam,
                                bool bVerbose) override;
};

// Registers the piping classes and the piping services (one instance for the whole run).
void InitializePiping();
