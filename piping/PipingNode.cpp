/*
 * Implements the parts of the piping tree that need no catalogue sizing rules: child slots, pipe
 * pieces, names, dialogs and capacity indexes. Capacity flows upwards: a joint or header asks its
 * children through CapacityIndexForMode, which may answer from a value remembered for the running
 * sizing scope. Pipe data goes the other way round for NumberOfParts, which reads flags that
 * sizing has left in the children. Parent and child links are plain pointers kept separately, so
 * the slot setters here leave the child's parent link to the caller.
 */
#include "piping/PipingNode.h"

#include "catalog/BranchKit.h"
#include "db/BaseFactory.h"
#include "piping/BrakelPlacement.h"
#include "piping/DiagramGeometry.h"
#include "piping/PipingDialogSeam.h"
#include "piping/PipingText.h"
#include "project/DevicePlacement.h"

// --- Cls_DuvPipingNode ---

Cls_DuvPipingNode::~Cls_DuvPipingNode() {
  // The children are other nodes of the tree: only the list goes. The pieces are ours; the
  // stored ones stay in the database.
  v_connectedNodes.Clear();
  ClearLines(false);
}

// An empty slot leaves a gap in the numbers, so position is kept: a joint with only a bottom node
// stores 1 for it, not 0.
void Cls_DuvPipingNode::UpdateSequenceNumbers() {
  for (int i = 0; i < v_connectedNodes.Count(); ++i) {
    Cls_DuvPipingNode* c = ChildAt(i);
    if (!c) continue;
    c->SetSeqNr(i);
    c->Update();
  }
}

void Cls_DuvPipingNode::ClearLines(bool bRemovePersistent) {
  if (bRemovePersistent) {
    // Stored records must go before the list is destroyed, since Remove needs the live objects.
    for (Cls_DuvPipePiece* p : v_lines.As<Cls_DuvPipePiece>())
      if (p && p->IsStored()) p->Remove();
  }
  v_lines.ClearAndDestroy();
}

QStringList* Cls_DuvPipingNode::GetVerboseStrings() {
  if (!v_verboseStrings) v_verboseStrings = std::make_unique<QStringList>();
  return v_verboseStrings.get();
}

void Cls_DuvPipingNode::CalculatePipesAndHJ(Cls_OutdoorUnit*, Cls_BSBox*, double, double, bool) {
  v_hasPipLiq = v_hasPipGasSuction = v_hasPipGasDischarge = false;
  v_pipLiqDiam = v_pipGasSuctionDiam = v_pipGasDischargeDiam = 0.0;
  v_needsReducingJoint = false;
}

void Cls_DuvPipingNode::CalcConnectedDevicesForWiring(ObjectList* pDevices) {
  for (int i = 0; i < v_connectedNodes.Count(); ++i)
    if (Cls_DuvPipingNode* c = ChildAt(i)) c->CalcConnectedDevicesForWiring(pDevices);
}

void Cls_DuvPipingNode::CalcAllIUForWiring(ObjectList* pAllIU) {
  for (int i = 0; i < v_connectedNodes.Count(); ++i)
    if (Cls_DuvPipingNode* c = ChildAt(i)) c->CalcAllIUForWiring(pAllIU);
}

namespace {
// The running sizing scope (0: none) and the last one handed out.
thread_local unsigned g_sizingScope = 0;
// Kept apart from the running scope so that a number is not handed out again when its scope ends;
// otherwise values remembered in an earlier scope would look current.
thread_local unsigned g_lastSizingScope = 0;
}  // namespace

Cls_DuvPipingNode::CTSizingScope::CTSizingScope() : v_outer(g_sizingScope) {
  // After an overflow the counter skips 0, which means no scope.
  if (++g_lastSizingScope == 0) ++g_lastSizingScope;
  g_sizingScope = g_lastSizingScope;
}

// The outer scope gets its old number back. Nodes asked inside the inner scope now carry the inner
// number and are worked out again when next asked.
Cls_DuvPipingNode::CTSizingScope::~CTSizingScope() { g_sizingScope = v_outer; }

unsigned Cls_DuvPipingNode::CTSizingScope::Current() { return g_sizingScope; }

double Cls_DuvPipingNode::CapacityIndexForMode(bool bCooling) const {
  if (g_sizingScope == 0) return CapacityIndexAtNodeForMode(bCooling);
  const int m = bCooling ? 0 : 1;
  // Cooling and heating are stamped separately, so asking for one mode does not make the other
  // look valid. Outside a scope nothing is remembered and each request walks the subtree again.
  if (v_capIxScope[m] != g_sizingScope) {
    v_capIx[m] = CapacityIndexAtNodeForMode(bCooling);
    v_capIxScope[m] = g_sizingScope;
  }
  return v_capIx[m];
}

// The modes are compared after summing, not per unit: children with 50/60 and 40/20
// (cooling/heating) below a joint give 90 and 80, so 90, not 60 + 40 = 100.
double Cls_DuvPipingNode::CapacityIndexAtNode() const {
  const double c = CapacityIndexForMode(true);
  const double h = CapacityIndexForMode(false);
  return c > h ? c : h;
}

QString Cls_DuvPipingNode::GetDescriptiveName() const {
  QString s = GetQualifiedName();
  const double ci = CapacityIndexAtNode();
  if (ci != 0)
    s += QStringLiteral("  ") + PipingText(PipingMsg::ConnectionIndex) + QLatin1Char(' ') +
         BoundText(ci);
  return s;
}

bool Cls_DuvPipingNode::Edit(QObject* AOwner, bool bReadOnly, void*) {
  const SPipingDialogs& dialogs = PipingDialogs();
  return dialogs.editBranch ? dialogs.editBranch(AOwner, bReadOnly, this) : false;
}

bool Cls_DuvPipingNode::EditDiagramCut(QObject* AOwner) {
  const SPipingDialogs& dialogs = PipingDialogs();
  return dialogs.editDiagramCut ? dialogs.editDiagramCut(AOwner, this) : false;
}

// Climbs the parent links from pNode, so these must be set; a null pNode gives false.
bool Cls_DuvPipingNode::IsAncestorOrSelfOf(const Cls_DuvPipingNode* pNode) const {
  for (const Cls_DuvPipingNode* n = pNode; n; n = n->GetParentNode())
    if (n == this) return true;
  return false;
}

// --- Cls_DuvHJPipingNode ---

Cls_HeaderJoint* Cls_DuvHJPipingNode::GetCachedModel() const {
  int cls = 0, id = 0;
  GetHeaderJoint_REF(cls, id);
  // A reference read from a file is checked before it is used to look anything up.
  if (!IsValidClassRef(cls, id)) return nullptr;
  CTBaseFactory* f = GetFactory();
  // The cast turns an object of another class into nullptr, so callers have just one case to
  // check.
  return f ? dynamic_cast<Cls_HeaderJoint*>(f->GetCachedObject(cls, id)) : nullptr;
}

// Meaningful only once the children's pipe flags are set. Liquid, suction and discharge spread
// over different children give 3; suction alone, or no flags, gives 2.
int Cls_DuvHJPipingNode::NumberOfParts() const {
  bool liq = false, suc = false, dis = false;
  for (int i = 0; i < v_connectedNodes.Count(); ++i) {
    const Cls_DuvPipingNode* c = ChildAt(i);
    if (!c) continue;
    liq = liq || c->v_hasPipLiq;
    suc = suc || c->v_hasPipGasSuction;
    dis = dis || c->v_hasPipGasDischarge;
  }
  const int n = int(liq) + int(suc) + int(dis);
  return n < 2 ? 2 : n;
}

void Cls_DuvHJPipingNode::SplitName(const QString& szName, QString& szPart1, QString& szPart2) {
  // Only the last blank counts: "A B 12" gives "A B" and "12", and a name ending in a blank gives
  // an empty second part.
  const int ix = szName.lastIndexOf(QLatin1Char(' '));
  if (ix < 0) {
    szPart1 = szName;
    szPart2.clear();
    return;
  }
  szPart1 = szName.left(ix);
  szPart2 = szName.mid(ix + 1);
}

QString Cls_DuvHJPipingNode::GetQualifiedName() const {
  const Cls_HeaderJoint* kit = GetCachedModel();
  if (!kit) return QString();
  return PipingText(NodeTypeMsgNr()) + QLatin1Char(' ') + kit->GetName().trimmed();
}

// Goes through the remembering call rather than the virtual one, so within a scope repeated
// requests from higher nodes do not walk the subtree again. Empty slots add nothing.
double Cls_DuvHJPipingNode::CapacityIndexAtNodeForMode(bool bCooling) const {
  double sum = 0;
  for (int i = 0; i < v_connectedNodes.Count(); ++i)
    if (const Cls_DuvPipingNode* c = ChildAt(i)) sum += c->CapacityIndexForMode(bCooling);
  return sum;
}

// --- Cls_DuvHeaderPipingNode ---

int Cls_DuvHeaderPipingNode::NodeTypeMsgNr() const { return PipingMsg::Header; }

// --- Cls_DuvJointPipingNode ---

void Cls_DuvJointPipingNode::SetTopNode(Cls_DuvPipingNode* pNode) {
  if (v_connectedNodes.IsEmpty())
    v_connectedNodes.Add(pNode);
  else
    v_connectedNodes.SetItems(0, pNode);
}

void Cls_DuvJointPipingNode::SetBottomNode(Cls_DuvPipingNode* pNode) {
  // Allows the bottom node to be set first: slot 0 then exists, and a later SetTopNode fills it
  // instead of appending.
  if (v_connectedNodes.Count() < 2) v_connectedNodes.SetCount(2);
  v_connectedNodes.SetItems(1, pNode);
}

Cls_DuvPipingNode* Cls_DuvJointPipingNode::OtherNode(const Cls_DuvPipingNode* pNode) const {
  const int slot = SlotOf(pNode);
  if (slot < 0) return nullptr;
  // 1 - slot swaps 0 and 1; if the joint has only one slot, ChildAt answers nullptr.
  return ChildAt(1 - slot);
}

int Cls_DuvJointPipingNode::NodeTypeMsgNr() const { return PipingMsg::Joint; }

// Defined here because converting to the base pointer needs the full placement class, which the
// header only declares.
Cls_DuvDevicePlacement* Cls_DuvHJPipingNode::NodeBrakelPlacement() const { return v_brakelPlac; }
