#pragma once
// What the project model reads and marks on one node of a system's piping tree.
//
// The nodes belong to the piping layer, which sits above the project model; every node class
// implements this view, so that the system's checks and length calculations can walk the
// tree that GetPipingNodes and GetTopPipingNode give them without knowing the node classes.

#include <QStringList>

class CTObject;
class CTDbObject;
class ObjectList;
class Cls_DuvOutPlacement;
class Cls_DuvDevicePlacement;
class Cls_HeaderJoint;

class IPipingNodeView {
public:
  virtual ~IPipingNodeView() = default;

  // The node as a record of the project database.
  virtual CTDbObject* NodeObject() = 0;
  // The parent node in memory; nullptr for the top node of the tree.
  virtual IPipingNodeView* ParentNodeView() const = 0;
  // The length in metres of the pipe that leads into the node from its parent (0 while not
  // entered), and the number of bends entered for it.
  virtual double NodeBranchLength() const = 0;
  virtual int NodeNbBends() const = 0;
  // Whether the node is a branch joint or a header (else it is a device node).
  virtual bool IsJointOrHeaderNode() const = 0;
  // Whether the node is a header (a joint or header node that is no branch joint).
  virtual bool IsHeaderNode() const = 0;
  // The placement a device node stands for; nullptr for joints and headers and while unbound.
  virtual Cls_DuvDevicePlacement* NodeDevice() const = 0;
  // The kit selected for a joint or header node (a catalogue object of the cache); nullptr.
  virtual Cls_HeaderJoint* NodeKit() const = 0;
  // The Brakel placement of a header node; nullptr for a joint the tree made by itself.
  virtual Cls_DuvDevicePlacement* NodeBrakelPlacement() const = 0;
  // The pipe into the node must be sized up.
  virtual bool NodeMustSizeUp() const = 0;
  virtual void SetNodeMustSizeUp(bool bMustSizeUp) = 0;
  // Takes back the size-up mark and the notes that a size-up could not be done, as before a
  // sizing for another outdoor model.
  virtual void ClearNodeSizeUp() = 0;
  // The larger of the node's capacity indexes for cooling and for heating.
  virtual double NodeCapacityIndex() const = 0;
  // The liquid-pipe diameter in mm of the last calculation (0 without liquid pipe).
  virtual double NodeLiquidDiameter() const = 0;
  // The node's calculation lines of the last verbose calculation (owned by the node, created
  // on first use).
  virtual QStringList* NodeVerboseStrings() = 0;
  // The same, nullptr while none were ever asked for.
  virtual QStringList* NodeVerboseStringsIfAny() = 0;
};

// The view of a node object of a system's tree; nullptr for anything else.
IPipingNodeView* PipingNodeView(CTObject* pNode);

// The system's nodes as they are in memory: loaded (and sized with the system's model) only
// when the tree is not in memory yet, so that what the last calculation left on the nodes
// stays as it is. nullptr without a tree.
ObjectList* LoadedPipingNodes(Cls_DuvOutPlacement* pSys);
IPipingNodeView* LoadedTopPipingNode(Cls_DuvOutPlacement* pSys);
// The node of a placement (device node, or header node of a Brakel placement) among them.
IPipingNodeView* LoadedPipingNodeOf(Cls_DuvOutPlacement* pSys, const Cls_DuvDevicePlacement* pDev);
