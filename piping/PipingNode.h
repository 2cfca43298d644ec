#pragma once
// The nodes of an outdoor system's refrigerant piping tree.
//
// A node stands for the pipe from its parent node to it and the thing at its end: a device
// (outdoor unit, BS box or one of its ports, indoor unit), a branch joint or a header. The
// node records are stored in the project database; the in-memory links (parent, ordered
// children), the bound placements and every calculated pipe value are transient and rebuilt
// from the stored records on demand (CTPipingTree). The order of siblings is kept in
// Fld_SeqNr; the references to the parent node and to the outdoor system are plain ones.
//
// Children by kind: a device node has as many as the device has piped connections (one for an
// outdoor unit, an indoor unit or a single BS box, one per port for a multi-port box); a joint
// has exactly two slots, 0 the top and 1 the bottom node; a header up to the number of
// connections of its header placement.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "db/DbObject.h"
#include "db/ObjectList.h"
#include "catalog/BranchKit.h"
#include "project/PipingNodeView.h"

class Cls_DuvDevicePlacement;
class Cls_DuvBrakelPlacement;
class Cls_BSBox;
class Cls_IndoorUnit;
class Cls_OutdoorUnit;
class Cls_DuvPipePiece;
class Cls_DuvDevicePipingNode;
class Cls_DuvHJPipingNode;
class QObject;

namespace DuvPipingNodeFld {
constexpr int BranchLength = 1;
constexpr int SeqNr = 2;
constexpr int PipW = 3;
constexpr int PipH = 4;
constexpr int PipX = 5;
constexpr int PipY = 6;
constexpr int NbBends = 7;
constexpr int IsDiagramCut = 8;
constexpr int DiagramCutName = 9;
constexpr int DuvOutPlacement_CLS_REF = 10;
constexpr int DuvPipingNode_CLS_REF = 12;
// Device node.
constexpr int DuvDevicePlacement_CLS_REF = 14;
// Joint and header nodes.
constexpr int HeaderJoint_CLS_REF = 14;
constexpr int DuvBrakelPlacement_CLS_REF = 16;
// Joint node.
constexpr int IsT = 18;
}  // namespace DuvPipingNodeFld

class Cls_DuvPipingNode : public CTDbObject, public IPipingNodeView {
  TAMBER_DB_ABSTRACT_CLASS(Cls_DuvPipingNode, CTDbObject, 178)

public:
  ~Cls_DuvPipingNode() override;

  // --- The project model's view of the node ---
  CTDbObject* NodeObject() override { return this; }
  IPipingNodeView* ParentNodeView() const override { return v_parentNode; }
  double NodeBranchLength() const override { return GetBranchLength(); }
  int NodeNbBends() const override { return GetNbBends(); }
  bool IsJointOrHeaderNode() const override { return false; }
  bool IsHeaderNode() const override { return false; }
  Cls_DuvDevicePlacement* NodeDevice() const override { return nullptr; }
  Cls_HeaderJoint* NodeKit() const override { return nullptr; }
  Cls_DuvDevicePlacement* NodeBrakelPlacement() const override { return nullptr; }
  bool NodeMustSizeUp() const override { return v_mustSizeUp; }
  void SetNodeMustSizeUp(bool bMustSizeUp) override { v_mustSizeUp = bMustSizeUp; }
  void ClearNodeSizeUp() override {
    v_mustSizeUp = false;
    v_sizeUpLiqNotDone = false;
    v_sizeUpGasNotDone = false;
  }
  double NodeCapacityIndex() const override { return CapacityIndexAtNode(); }
  double NodeLiquidDiameter() const override { return v_pipLiqDiam; }
  QStringList* NodeVerboseStrings() override { return GetVerboseStrings(); }
  QStringList* NodeVerboseStringsIfAny() override { return v_verboseStrings.get(); }

  TAMBER_DB_DOUBLE(BranchLength, DuvPipingNodeFld::BranchLength)
  TAMBER_DB_INTEGER(SeqNr, DuvPipingNodeFld::SeqNr)
  TAMBER_DB_DOUBLE(PipW, DuvPipingNodeFld::PipW)
  TAMBER_DB_DOUBLE(PipH, DuvPipingNodeFld::PipH)
  TAMBER_DB_DOUBLE(PipX, DuvPipingNodeFld::PipX)
  TAMBER_DB_DOUBLE(PipY, DuvPipingNodeFld::PipY)
  TAMBER_DB_INTEGER(NbBends, DuvPipingNodeFld::NbBends)
  TAMBER_DB_BOOLEAN(IsDiagramCut, DuvPipingNodeFld::IsDiagramCut)
  TAMBER_DB_STRING(DiagramCutName, DuvPipingNodeFld::DiagramCutName)
  bool ChkBranchLength(QObject*) const { return true; }
  bool ChkSeqNr(QObject*) const { return true; }
  bool ChkPipW(QObject*) const { return true; }
  bool ChkPipH(QObject*) const { return true; }
  bool ChkPipX(QObject*) const { return true; }
  bool ChkPipY(QObject*) const { return true; }
  bool ChkNbBends(QObject*) const { return true; }
  bool ChkIsDiagramCut(QObject*) const { return true; }
  bool ChkDiagramCutName(QObject*) const { return true; }

  // The owning outdoor system and the parent node, as stored. Setting only changes the values;
  // Insert or Update writes the record.
  TAMBER_DB_REFERENCE(DuvOutPlacement, DuvPipingNodeFld::DuvOutPlacement_CLS_REF)
  TAMBER_DB_REFERENCE_AS(DuvPipingNode, DuvPipingNodeFld::DuvPipingNode_CLS_REF, Cls_DuvPipingNode)
  TAMBER_DB_REFERENCE_DROP(DuvPipingNode, DuvPipingNodeFld::DuvPipingNode_CLS_REF)
  // The stored child records and pipe pieces (new lists of new objects).
  TAMBER_DB_GETALL(DuvPipingNode, kClassIndex, DuvPipingNodeFld::DuvPipingNode_CLS_REF)
  TAMBER_DB_GETALL(Piece, 268, 5)
  TAMBER_DB_REORDER(Piece, 268, 5)

  void SetXPos(double nX) { SetPipX(nX); }
  void SetYPos(double nY) { SetPipY(nY); }

  // --- In-memory links ---
  void SetParentNode(Cls_DuvPipingNode* pNode) { v_parentNode = pNode; }
  Cls_DuvPipingNode* GetParentNode() const { return v_parentNode; }
  // The children in order; empty entries stand for free connections. The nodes are not owned.
  ObjectList* GetConnectedNodes() { return &v_connectedNodes; }
  const ObjectList* GetConnectedNodes() const { return &v_connectedNodes; }
  Cls_DuvPipingNode* ChildAt(int nIx) const {
    return nIx >= 0 && nIx < v_connectedNodes.Count()
               ? v_connectedNodes.ItemAs<Cls_DuvPipingNode>(nIx)
               : nullptr;
  }
  // Gives every non-empty child slot i the sequence number i and stores the child.
  void UpdateSequenceNumbers();
  // With bRemovePersistent the stored pieces are removed from the database first; then every
  // piece is freed and the list emptied.
  void ClearLines(bool bRemovePersistent);
  ObjectList* GetLines() { return &v_lines; }
  // The explanation lines of the last verbose calculation, created on first use.
  QStringList* GetVerboseStrings();

  // --- Virtual operations ---
  virtual int GetMaxNbConnections() const = 0;
  // Sizes the pipe into this node and everything below it for the outdoor model pOutModel
  // (nullptr: no diameters, no kits) and, below a BS box, that box's model pBSModel; lengths
  // in metres. The base clears the pipe flags, the diameters and the reducing-joint flag;
  // the size-up flags stay as the caller set them (PipingSizing.cpp).
  virtual void CalculatePipesAndHJ(Cls_OutdoorUnit* pOutModel, Cls_BSBox* pBSModel,
                                   double nTotalEquivalentLength, double nPipingHDiff,
                                   bool bVerbose);
  virtual double CapacityIndexAtNodeForMode(bool bCooling) const = 0;
  // A device node appends its placement and has each child append into its own placement's
  // connected devices; joints and headers pass the list on unchanged.
  virtual void CalcConnectedDevicesForWiring(ObjectList* pDevices);
  // Depth-first in child order: every indoor placement of a device node is appended.
  virtual void CalcAllIUForWiring(ObjectList* pAllIU);

  // The capacity index at the node in a mode; while a sizing of the tree runs (the tree and
  // its indoor models stay as they are meanwhile) each node's is worked out once.
  double CapacityIndexForMode(bool bCooling) const;
  // The larger of the capacity index at the node in cooling and in heating.
  double CapacityIndexAtNode() const;
  // Within its scope the capacity indexes of the nodes are remembered; scopes may nest.
  class CTSizingScope {
  public:
    CTSizingScope();
    ~CTSizingScope();
    CTSizingScope(const CTSizingScope&) = delete;
    CTSizingScope& operator=(const CTSizingScope&) = delete;
    // The scope running now; 0 outside every scope.
    static unsigned Current();

  private:
    unsigned v_outer;
  };
  // The qualified name, followed by "  Connection index <n>" when the index is not 0.
  QString GetDescriptiveName() const override;
  // The piping-length dialog of the installed piping dialogs (piping/PipingDialogSeam.h);
  // false, nothing changed, without one.
  bool Edit(QObject* AOwner, bool bReadOnly, void* pExtraData) override;
  // The sub-diagram label dialog starting at this node; false without one or on Cancel.
  bool EditDiagramCut(QObject* AOwner);

  // Depth-first walk (pre-order, children in order) of this node and every node below it;
  // f may change the nodes it is given, not the links of the tree.
  template <class F>
  void ForEachInBranch(F&& f) {
    std::vector<Cls_DuvPipingNode*> stack{this};
    while (!stack.empty()) {
      Cls_DuvPipingNode* n = stack.back();
      stack.pop_back();
      f(n);
      for (int i = n->v_connectedNodes.Count() - 1; i >= 0; --i)
        if (Cls_DuvPipingNode* c = n->ChildAt(i)) stack.push_back(c);
    }
  }
  // Whether this node is pNode or one of its ancestors.
  bool IsAncestorOrSelfOf(const Cls_DuvPipingNode* pNode) const;
  // The node as a device node or as a joint or header node (every node is one of the two);
  // nullptr when it is the other kind or pNode is nullptr.
  static Cls_DuvDevicePipingNode* AsDeviceNode(Cls_DuvPipingNode* pNode);
  static Cls_DuvHJPipingNode* AsJointOrHeaderNode(Cls_DuvPipingNode* pNode);

  // --- Sizing (PipingSizing.cpp) ---
  // The diameters (mm) of a pipe carrying nCapIx below pOutdoorUnit. The first branch (the
  // main pipe) takes the unit's size-up row when its material is available and the length or
  // the height rule asks for it (answer true), else the unit's own connections (answer
  // false); any other pipe the first band row that carries nCapIx (false and 0 above the last
  // band). With bOneUpBetweenBranches liquid and suction go one size up where the catalogue
  // has the next size, can supply it and it stays within the largest row; the two flags say
  // whether that was done. Discharge never goes up.
  static bool GetPipingDiameters(Cls_OutdoorUnit* pOutdoorUnit, double nCapIx,
                                 double nTotalEquivalentLength, double nPipingHDiff,
                                 bool bFirstBranch, bool bOneUpBetweenBranches, double& nLiquid,
                                 double& nGasSuction, double& nGasDischarge, bool& bDidOneUpLiquid,
                                 bool& bDidOneUpGasSuction);
  // Whether sizing the main pipe up gives a larger suction (cooling) or liquid (heating) pipe
  // than the unit's own connection.
  static bool HasSizeUpDiameterForMainPipe(Cls_OutdoorUnit* pOutdoorUnit, bool bForCooling);
  // A diameter as the catalogue writes it, in inches when the piping-diameter unit is inch.
  static QString DiamStr(double nDiam);
  // The present lines' diameters: short "9.5x15.9" (" *" for a reducing joint), verbose
  // "9.5 (liquid) x 15.9 (gas)" (" - reducing joint needed"). Empty when no line is present
  // or a present line has no diameter.
  static QString CombinedPipingDiamStr(bool bHasPipLiq, bool bHasPipGasSuction,
                                       bool bHasPipGasDischarge, double nPipLiqDiam,
                                       double nPipGasSuctionDiam, double nPipGasDischargeDiam,
                                       bool bNeedsReducingJoint, bool bVerbose);
  QString PipingDiamStr(bool bVerbose) const;

  // --- Calculated pipe data (never stored) ---
  bool v_hasPipLiq = false;
  bool v_hasPipGasSuction = false;
  bool v_hasPipGasDischarge = false;
  double v_pipLiqDiam = 0.0;
  double v_pipGasSuctionDiam = 0.0;
  double v_pipGasDischargeDiam = 0.0;
  bool v_needsReducingJoint = false;
  bool v_mustSizeUp = false;
  bool v_sizeUpLiqNotDone = false;
  bool v_sizeUpGasNotDone = false;

  Cls_DuvPipingNode* v_parentNode = nullptr;
  ObjectList v_connectedNodes;
  // The drawn route of the pipe into this node; owns its pieces.
  ObjectList v_lines;
  std::unique_ptr<QStringList> v_verboseStrings;
  // The layout that last found the node below the top node (CTPipingLayout).
  mutable std::uint64_t v_layoutMark = 0;
  // The capacity indexes (cooling, heating) of the sizing scope v_capIxScope.
  mutable unsigned v_capIxScope[2] = {0, 0};
  mutable double v_capIx[2] = {0, 0};
};

// The node of a device placement.
class Cls_DuvDevicePipingNode : public Cls_DuvPipingNode {
  TAMBER_DB_CLASS(Cls_DuvDevicePipingNode, Cls_DuvPipingNode, 179)

  TAMBER_DB_REFERENCE(DuvDevicePlacement, DuvPipingNodeFld::DuvDevicePlacement_CLS_REF)

  void SetPipDevice(Cls_DuvDevicePlacement* pDev) {
    v_dev = pDev;
    v_kindOf = nullptr;
  }
  Cls_DuvDevicePlacement* GetPipDevice() const { return v_dev; }
  Cls_DuvDevicePlacement* NodeDevice() const override { return v_dev; }

  // Empty without cached model; an indoor unit's qualifier and descriptive name (with its
  // expansion-valve box in brackets), any other device's qualifier and model name.
  QString GetQualifiedName() const override;
  // The number of connections of a BS box (a port included), else 1.
  int GetMaxNbConnections() const override;
  // An indoor placement's total capacity index for checks; any other device the sum below.
  double CapacityIndexAtNodeForMode(bool bCooling) const override;
  void CalcConnectedDevicesForWiring(ObjectList* pDevices) override;
  void CalcAllIUForWiring(ObjectList* pAllIU) override;
  void CalculatePipesAndHJ(Cls_OutdoorUnit* pOutModel, Cls_BSBox* pBSModel,
                           double nTotalEquivalentLength, double nPipingHDiff,
                           bool bVerbose) override;
  // The diameters at which pipes leave the device towards the indoor side: a BS box's (or
  // port's) indoor-side liquid and gas connections (no discharge), an outdoor unit's
  // connections; 0 for any other device and without model.
  double DeviceInLiqDiam() const;
  double DeviceInGasSuctionDiam() const;
  double DeviceInGasDischargeDiam() const;
  // Whether the node is the outdoor system's own node.
  bool IsOutdoorNode() const;

  // What the sizing asks of the bound device: its kind and its catalogue model by kind (an
  // outdoor unit on the system, a box on a BS box or port, an indoor unit on an indoor
  // placement; nullptr otherwise). While a sizing scope runs it is worked out once.
  enum class EDeviceKind : unsigned char { None, Outdoor, BSBox, Indoor, Hydrobox };
  struct LTDeviceFacts {
    EDeviceKind kind = EDeviceKind::None;
    CTDbObject* model = nullptr;  // the placement's cached model, whatever its class
    Cls_OutdoorUnit* outdoorUnit = nullptr;
    Cls_BSBox* box = nullptr;
    Cls_IndoorUnit* indoorUnit = nullptr;
  };
  const LTDeviceFacts& DeviceFacts() const;
  // The kind alone (worked out once per bound device).
  EDeviceKind DeviceKind() const;

  // On the system's own node: the inputs of the last sizing of the tree and what it left
  // (PipingSizing.cpp), to tell a sizing that would repeat it.
  struct LTSizingMemo;
  std::shared_ptr<LTSizingMemo> v_sizingMemo;  // shared_ptr: the type is complete only there

  Cls_DuvDevicePlacement* v_dev = nullptr;
  // The facts of the sizing scope v_factsScope; the kind of the device v_kindOf.
  mutable unsigned v_factsScope = 0;
  mutable LTDeviceFacts v_facts;
  mutable const Cls_DuvDevicePlacement* v_kindOf = nullptr;
  mutable EDeviceKind v_kind = EDeviceKind::None;
};

// The common base of joint and header nodes: the selected catalogue kit and, for a header,
// its header placement.
class Cls_DuvHJPipingNode : public Cls_DuvPipingNode {
  TAMBER_DB_ABSTRACT_CLASS(Cls_DuvHJPipingNode, Cls_DuvPipingNode, 217)

public:
  TAMBER_DB_REFERENCE_AS(HeaderJoint, DuvPipingNodeFld::HeaderJoint_CLS_REF, Cls_HeaderJoint)
  TAMBER_DB_REFERENCE_DROP(HeaderJoint, DuvPipingNodeFld::HeaderJoint_CLS_REF)
  TAMBER_DB_REFERENCE(DuvBrakelPlacement, DuvPipingNodeFld::DuvBrakelPlacement_CLS_REF)

  // The selected kit from the catalogue's object cache; nullptr when none is set.
  Cls_HeaderJoint* GetCachedModel() const;
  void SetBrakelPlac(Cls_DuvBrakelPlacement* pDev) { v_brakelPlac = pDev; }
  Cls_DuvBrakelPlacement* GetBrakelPlac() const { return v_brakelPlac; }
  bool IsJointOrHeaderNode() const override { return true; }
  Cls_HeaderJoint* NodeKit() const override { return GetCachedModel(); }
  Cls_DuvDevicePlacement* NodeBrakelPlacement() const override;
  // The number of line kinds the children use (liquid, suction, discharge), at least 2.
  int NumberOfParts() const;
  // Splits at the last blank; a name without blank gives itself and an empty second part.
  static void SplitName(const QString& szName, QString& szPart1, QString& szPart2);

  // Empty without a kit; else the node kind, a blank and the trimmed kit name.
  QString GetQualifiedName() const override;
  // The sum over the children.
  double CapacityIndexAtNodeForMode(bool bCooling) const override;
  virtual int NodeTypeMsgNr() const = 0;
  // Diameters, reducing joint and the kit of the joint or header; errors of a header.
  void CalculatePipesAndHJ(Cls_OutdoorUnit* pOutModel, Cls_BSBox* pBSModel,
                           double nTotalEquivalentLength, double nPipingHDiff,
                           bool bVerbose) override;

  Cls_DuvBrakelPlacement* v_brakelPlac = nullptr;
};

// The node of a header placement: its children hang directly below it.
class Cls_DuvHeaderPipingNode : public Cls_DuvHJPipingNode {
  TAMBER_DB_CLASS(Cls_DuvHeaderPipingNode, Cls_DuvHJPipingNode, 218)

  // The header placement's number of connections (0 while unbound).
  int GetMaxNbConnections() const override;
  int NodeTypeMsgNr() const override;
  bool IsHeaderNode() const override { return true; }
};

// A branch joint: slot 0 the top node, slot 1 the bottom node.
class Cls_DuvJointPipingNode : public Cls_DuvHJPipingNode {
  TAMBER_DB_CLASS(Cls_DuvJointPipingNode, Cls_DuvHJPipingNode, 219)

  // Stored with the record; nothing reads it.
  TAMBER_DB_BOOLEAN(IsT, DuvPipingNodeFld::IsT)
  bool ChkIsT(QObject*) const { return true; }

  Cls_DuvPipingNode* GetTopNode() const { return ChildAt(0); }
  Cls_DuvPipingNode* GetBottomNode() const { return ChildAt(1); }
  // The top node of an empty joint is appended; the bottom node first grows the slots to two.
  void SetTopNode(Cls_DuvPipingNode* pNode);
  void SetBottomNode(Cls_DuvPipingNode* pNode);
  // The slot (0 top, 1 bottom) of a child, -1 when it is not one.
  int SlotOf(const Cls_DuvPipingNode* pNode) const { return v_connectedNodes.IndexOf(pNode); }
  // The child in the other slot.
  Cls_DuvPipingNode* OtherNode(const Cls_DuvPipingNode* pNode) const;

  int GetMaxNbConnections() const override { return 2; }
  int NodeTypeMsgNr() const override;
};

inline Cls_DuvDevicePipingNode* Cls_DuvPipingNode::AsDeviceNode(Cls_DuvPipingNode* pNode) {
  return pNode && !pNode->IsJointOrHeaderNode() ? static_cast<Cls_DuvDevicePipingNode*>(pNode)
                                                : nullptr;
}

inline Cls_DuvHJPipingNode* Cls_DuvPipingNode::AsJointOrHeaderNode(Cls_DuvPipingNode* pNode) {
  return pNode && pNode->IsJointOrHeaderNode() ? static_cast<Cls_DuvHJPipingNode*>(pNode) : nullptr;
}
