#pragma once
// The piping tree of one outdoor system: built in memory from the stored node records, its
// look-ups, and the operations that connect devices into it, take them out, let the user move
// branches and rebuild it from the device order.
//
// The tree's in-memory state lives on the outdoor system (v_pipingNodes owns every node
// object, v_topPipingNode is the system's own node, v_pipingMessages the size-up notes). The
// stored records alone define the tree: every edit stores the records whose parent reference
// or sequence number it changed before the in-memory tree is released or rebuilt.
//
// Which devices are piped: every device except an indoor-side placement that is not a Nolra
// indoor unit (ventilation units connected for wiring and control only).

#include <memory>

class CTDbObject;
class ObjectList;
class Cls_DuvDevicePlacement;
class Cls_DuvIndPlacement;
class Cls_DuvOutPlacement;
class Cls_DuvPipingNode;
class Cls_OutdoorUnit;

class CTPipingTree {
public:
  // --- Building and releasing ---
  // Builds the tree from the stored node records unless it is in memory.
  static void RebuildPipingTree(Cls_DuvOutPlacement* pSys);
  // Frees every node object and the list, forgets the top node, empties the piping messages.
  static void ClearPiping(Cls_DuvOutPlacement* pSys);
  // Whether a node of the loaded tree hangs below the system's own node. A node whose stored
  // parent is missing, would close a cycle or has no free slot (a joint holds two, a device
  // with one piped connection one) keeps no parent, and neither it nor what hangs below it
  // is laid out, drawn or sized.
  static bool IsAttached(const Cls_DuvOutPlacement* pSys, const Cls_DuvPipingNode* pNode);
  // Gives the placement of every node without parent but the top (for a joint, the nearest
  // placements below it) error 10385 at level 3: its pipe does not reach the system. The
  // tree build and every sizing of the tree do it.
  static void ReportDetachedNodes(Cls_DuvOutPlacement* pSys);
  // The same without touching the piping messages.
  static void ReleaseTree(Cls_DuvOutPlacement* pSys);
  // The tree, built and calculated; the list belongs to the system.
  static ObjectList* GetPipingNodes(Cls_DuvOutPlacement* pSys);
  static Cls_DuvPipingNode* GetTopPipingNode(Cls_DuvOutPlacement* pSys);
  // Calculates the pipes and kits of the whole tree from the top node (nullptr: the
  // system's model); see CTPipingSizing.
  static void CalculatePipingTree(Cls_DuvOutPlacement* pSys, Cls_OutdoorUnit* pModel,
                                  bool bVerbose);
  // Creates the system's own device node (the top of its tree), inserts it and frees it.
  static void CreateSystemNode(Cls_DuvOutPlacement* pSys);

  // --- Look-ups ---
  // The device or header node whose placement has that identity (the bound placement when
  // there is one, else the stored reference); loads the tree first.
  static Cls_DuvPipingNode* FindPipingNodeReferringTo(Cls_DuvOutPlacement* pSys, int nClsID,
                                                      int nObjID);
  // The node, pipe piece (268) or corner (269) with that identity, searched from the top.
  static CTDbObject* FindPipingObject(Cls_DuvOutPlacement* pSys, int nClsID, int nObjID);
  // The node of a placement in the loaded tree (device node, or header node of a header).
  static Cls_DuvPipingNode* NodeOf(Cls_DuvOutPlacement* pSys, const Cls_DuvDevicePlacement* pDev);
  static bool IsPiped(const Cls_DuvDevicePlacement* pDev);

  // --- Connecting ---
  static void ConnectDevice(Cls_DuvOutPlacement* pSys, Cls_DuvDevicePlacement* pDev,
                            Cls_DuvDevicePlacement* pParent,
                            Cls_DuvDevicePlacement* pBeforeSibling);
  static void DisconnectDevice(Cls_DuvOutPlacement* pSys, Cls_DuvDevicePlacement* pDev);

  // --- Moving branches in the editor ---
  static bool IsReconnectablePipingNode(const Cls_DuvPipingNode* pNode);
  static bool CanReconnectPipingNode(const Cls_DuvPipingNode* pNodeToMove,
                                     const Cls_DuvPipingNode* pBeforeNode);
  static void ReconnectPipingNode(Cls_DuvOutPlacement* pSys, Cls_DuvPipingNode* pNodeToMove,
                                  Cls_DuvPipingNode* pTargetNode, bool bAddBefore);
  // Rebuilds the system's piping in device order: every device appended below its former
  // parent, so the default chains of joints come back; headers stay, with their devices.
  static void ResetPiping(Cls_DuvOutPlacement* pSys);

  // --- Copying ---
  // Replaces pCopy's piping by a copy of pSource's tree: pCopies[i] is the copy of the
  // placement pSources[i]. pCopy's node records are removed; each copied placement that is
  // piped gets a new node (a header node for a header placement), each joint of the source a
  // new joint; every node takes its source's values (length, bends, position, diagram cut),
  // the connections in the source's order (free connections of joints and headers stay free)
  // and copies of its source's pipe pieces. A branch whose source node stands for no copied
  // placement is left out. The tree is built again from the records on the next access.
  static void CopyPipingTree(Cls_DuvOutPlacement* pSource, Cls_DuvOutPlacement* pCopy,
                             const ObjectList& pSources, const ObjectList& pCopies);

  // --- Queries of the system ---
  // Set by the copy of an outdoor system, which builds the tree itself.
  static void AssignPipingNodes(Cls_DuvOutPlacement* pSys, ObjectList* pNodes);
  static void AssignTopPipingNode(Cls_DuvOutPlacement* pSys, Cls_DuvPipingNode* pNode);
  // The nearest indoor unit after (before) pIU in the system's indoor sequence whose own
  // remote controller is found anew; nullptr when none. For a unit that is not in the
  // sequence, looking back finds nothing and looking forward starts at the first unit.
  static Cls_DuvIndPlacement* GetNextIUWithRemCo(Cls_DuvOutPlacement* pSys,
                                                 Cls_DuvIndPlacement* pIU);
  static Cls_DuvIndPlacement* GetPrevIUWithRemCo(Cls_DuvOutPlacement* pSys,
                                                 Cls_DuvIndPlacement* pIU);
  // Whether the system's indoor units (in sequence) include a Qel unit.
  static bool HasQelDevices(Cls_DuvOutPlacement* pSys);
  // Whether any indoor unit below the system has an expansion-valve box; every indoor unit
  // below is told the answer (the diagram's column pitch depends on it).
  static bool MarkSomeHavePexoBox(Cls_DuvOutPlacement* pSys);
  // Depth first over the connected devices: the first Nolra indoor unit or BS box; nullptr.
  static Cls_DuvDevicePlacement* FindFirstIndoorOrBSBox(Cls_DuvOutPlacement* pSys);
  // With bSearch the system's function-unit option is looked up again among the used options
  // of its model (an option of type 5) and kept in v_functionUnit; whether one is kept.
  static bool FindFunctionUnitOption(Cls_DuvOutPlacement* pSys, bool bSearch);
  static CTDbObject* GetFunctionUnit(Cls_DuvOutPlacement* pSys);

  // --- Kinds of node ---
  static bool IsJoint(const Cls_DuvPipingNode* pNode);
  static bool IsHeader(const Cls_DuvPipingNode* pNode);
  static bool IsJointOrHeader(const Cls_DuvPipingNode* pNode);
  // A device node of a BS box or of one of its ports.
  static bool IsBSBoxNode(const Cls_DuvPipingNode* pNode);
  static bool IsBSBoxPortNode(const Cls_DuvPipingNode* pNode);
  // The placement a device or header node stands for; nullptr for joints and unbound nodes.
  static Cls_DuvDevicePlacement* PlacementOf(const Cls_DuvPipingNode* pNode);
};
