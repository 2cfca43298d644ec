/*
 * Checks the fields of a branch-selector box, finds the indoor models and branch kits it accepts,
 * and chooses a kit for a branch below it. The accepted models and kits come from link rows that
 * refer to the box; both lists are built on first use and kept until ClearCache, which has to run
 * before a change to those rows can show. SelectHJ turns the kept kit rows into plain choice rows
 * and leaves the decision to ChooseBranchKit. The static functions start from the outdoor-unit
 * links instead and return lists that the caller owns.
 */
#include "catalog/BSBox.h"

#include <set>
#include <vector>

#include "catalog/BranchKit.h"
#include "catalog/PipeDiameter.h"
#include "db/BaseFactory.h"
#include "db/DbMessages.h"

namespace {

// The text of a numbered message, or szFallback while no message list answers.
QString MessageText(int nMsg, const char* szFallback) {
  const QString t = CTDbMessages::Text(nMsg);
  return t.isEmpty() ? QString::fromUtf8(szFallback) : t;
}

// Removes every record of rows through its own Remove and frees them.
void RemoveAll(std::unique_ptr<ObjectList> rows) {
  // A null list counts as no rows. The records are freed only after the loop, since each has to
  // exist while its own Remove runs.
  if (!rows) return;
  for (CTDbObject* r : rows->As<CTDbObject>()) r->Remove();
  ObjectList::ReleaseList(rows);
}

// The cached records that the reference at nRefIx of each row names, in row order; the rows
// are freed.
std::unique_ptr<ObjectList> ResolveReferences(std::unique_ptr<ObjectList> rows, int nRefIx,
                                              CTBaseFactory* f) {
  // Null rows still give an empty list, so GetAllowedIU can tell "built, nothing found" from "not
  // built yet" and does not query again.
  auto lst = std::make_unique<ObjectList>();
  if (!rows) return lst;
  for (CTDbObject* r : rows->As<CTDbObject>()) {
    int cls = 0, obj = 0;
    r->GetRefValues(nRefIx, cls, obj);
    // The target is borrowed from the factory's cache and must not be freed through this list. A
    // reference without a cached record is skipped, so the result can be shorter than the rows;
    // two rows naming one record add it twice.
    if (CTDbObject* target = f ? f->GetCachedObject(cls, obj) : nullptr) lst->Add(target);
  }
  ObjectList::ReleaseList(rows);
  return lst;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Cls_BSBox

Cls_BSBox::~Cls_BSBox() { ClearCache(); }

void Cls_BSBox::ClearCache() {
  // The two lists are dropped differently: here only the list goes, as its models belong to the
  // cache, while the kit rows below are owned by the box and are freed with their list.
  v_cachedIU.reset();
  ObjectList::ReleaseList(v_hjComb);
}

bool Cls_BSBox::ChkMinCapIndex(QObject* pRsc) const {
  return PipingConstraint(pRsc, GetMinCapIndex() >= 0, 20002, "MinCapIndex");
}

// The comparison is strict: a minimum and maximum of 50 fail, 50 and 51 pass.
bool Cls_BSBox::ChkMaxCapIndex(QObject* pRsc) const {
  return PipingConstraint(pRsc, GetMaxCapIndex() > GetMinCapIndex(), 20003, "MaxCapIndex");
}

bool Cls_BSBox::ChkSeries(QObject* pRsc) const {
  return PipingConstraint(pRsc, !GetSeries().isEmpty(), 20004, "Series");
}

bool Cls_BSBox::ChkEquivalentLength(QObject* pRsc) const {
  return PipingConstraint(pRsc, GetEquivalentLength() > 0, 20001, "EquivalentLength");
}

bool Cls_BSBox::ChkMinIndoorUnits(QObject* pRsc) const {
  return PipingConstraint(pRsc, GetMinIndoorUnits() > 0, 20001, "MinIndoorUnits");
}

bool Cls_BSBox::ChkMaxIndoorUnits(QObject* pRsc) const {
  return PipingConstraint(pRsc, GetMaxIndoorUnits() > GetMinIndoorUnits(), 20005, "MaxIndoorUnits");
}

bool Cls_BSBox::ChkMaxClosePipingKits(QObject* pRsc) const {
  return PipingConstraint(pRsc, GetMaxClosePipingKits() <= GetNrOfBSBoxes(), 20006,
                          "MaxClosePipingKits");
}

bool Cls_BSBox::ChkNrOfBSBoxes(QObject* pRsc) const {
  const int boxes = GetNrOfBSBoxes();
  const int kits = GetMaxClosePipingKits();
  // A single box has no empty port to close; a combined unit can close at least one.
  const bool kitsFit = boxes == 1 ? kits == 0 : kits >= 1;
  // The kit rule is tested first and decides which message appears: 1 box with 1 kit gives 20000,
  // and so do 0 boxes with 0 kits. 0 boxes with 1 kit pass this test and give 20001 below; 4 boxes
  // with 1 kit pass both.
  if (!PipingConstraint(pRsc, kitsFit, 20000, "NrOfBSBoxes")) return false;
  return PipingConstraint(pRsc, boxes > 0, 20001, "NrOfBSBoxes");
}

QString Cls_BSBox::GetQualifier() const { return MessageText(28, "BS-box"); }

// Everything that refers to the box goes before the box itself, so no link row is left naming a
// removed box. The kept lists are dropped too, since they were built from rows that are now gone.
void Cls_BSBox::Remove() {
  RemoveAll(GetAllDevPSAllowed());
  RemoveAll(GetAllDevOptCombination());
  RemoveAll(GetAllIBCombination());
  RemoveAll(GetAllBHJCombination());
  RemoveAll(GetAllOBCombination());
  if (std::unique_ptr<CTDbObject> doc = GetTheDeviceDocumentation()) doc->Remove();
  ClearCache();
  Cls_Device::Remove();
}

// The reference stays valid until ClearCache runs or the box is destroyed.
const ObjectList& Cls_BSBox::GetAllowedIU() {
  if (!v_cachedIU)
    v_cachedIU = ResolveReferences(GetAllIBCombination(), IBCombinationFld::IndoorUnit_CLS_REF,
                                   GetFactory());
  return *v_cachedIU;
}

bool Cls_BSBox::AllowsIndoorUnit(const CTDbObject* pModel) {
  if (!pModel) return false;
  // The same pointer is a match at once; otherwise table and ID are compared, so a separately
  // loaded copy of an accepted model is recognised too.
  for (CTDbObject* iu : GetAllowedIU().As<CTDbObject>())
    if (iu == pModel ||
        (iu->TableIndex() == pModel->TableIndex() && iu->GetID() == pModel->GetID()))
      return true;
  return false;
}

// Unlike GetAllowedIU this keeps the link rows, because they carry the capacity limits.
// ResolveKitRows leaves only rows with v_model set, which SelectHJ relies on when it passes the
// kit to KitRowOf.
const ObjectList& Cls_BSBox::GetAllowedHJCombs() {
  if (!v_hjComb)
    v_hjComb = ResolveKitRows(GetAllBHJCombination(), BHJCombinationFld::HeaderJoint_CLS_REF);
  return *v_hjComb;
}

Cls_HeaderJoint* Cls_BSBox::SelectHJ(double nCapIxTotal, double nCapIxLargestBranch,
                                     double& nMaxCapIx, int nNbConnections, double nLiquid,
                                     double nGasSuction, double nGasDischarge,
                                     Cls_HeaderJoint*& pSizedUp, bool& bNbConnNotFound,
                                     bool& bCapIxLargestBranchNotFound) {
  // Filled in the order of the kit rows; the choice answers with indexes into this vector. A box
  // row has one upper limit, which serves both as the limit tested and as the one reported.
  std::vector<LTKitRow> rows;
  for (Cls_BHJCombination* c : GetAllowedHJCombs().As<Cls_BHJCombination>())
    rows.push_back(KitRowOf(c->v_model, c->GetMaxCapIndex(), c->GetMaxCapIndex()));
  LTKitRequest req{nCapIxTotal,
                   nCapIxLargestBranch,
                   nNbConnections,
                   nLiquid,
                   nGasSuction,
                   nGasDischarge,
                   /*bCheckPipeKind=*/false};
  const LTKitChoice choice = ChooseBranchKit(rows, req);
  // A negative index means no such kit: the limit becomes 0 and the pointer null. The output
  // parameters are all set whether or not a kit is found.
  nMaxCapIx = choice.nWinner >= 0 ? rows[choice.nWinner].nReportedMaxCapIx : 0;
  pSizedUp =
      choice.nSizedUp >= 0 ? static_cast<Cls_HeaderJoint*>(rows[choice.nSizedUp].kit) : nullptr;
  bNbConnNotFound = choice.bNbConnNotFound;
  bCapIxLargestBranchNotFound = choice.bCapIxLargestBranchNotFound;
  return choice.nWinner >= 0 ? static_cast<Cls_HeaderJoint*>(rows[choice.nWinner].kit) : nullptr;
}

std::unique_ptr<ObjectList> Cls_BSBox::GetAppliedBSBoxes() {
  CTBaseFactory* f = GetDefaultFactory();
  // A set, so a box linked to three outdoor units is still listed once.
  std::set<int> applied;
  if (std::unique_ptr<ObjectList> rows = Cls_OBCombination::GetAllRecords(false)) {
    for (CTDbObject* r : rows->As<CTDbObject>()) {
      int boxCls = 0, boxObj = 0, outCls = 0, outObj = 0;
      r->GetRefValues(OBCombinationFld::BSBox_CLS_REF, boxCls, boxObj);
      r->GetRefValues(OBCombinationFld::OutdoorUnit_CLS_REF, outCls, outObj);
      // Only the object number is stored, so the class has to be checked here; a record of another
      // table could carry the same number. The outdoor unit must also be found through the
      // factory, and without a factory no box counts as applied.
      if (boxCls == kClassIndex && outCls == Cls_OutdoorUnit::kClassIndex && f &&
          f->GetCachedObject(outCls, outObj))
        applied.insert(boxObj);
    }
    ObjectList::ReleaseList(rows);
  }
  std::unique_ptr<ObjectList> boxes = GetAllRecords(false);
  if (!boxes) boxes = std::make_unique<ObjectList>();
  // Each record is either moved to the second list or freed, so none is lost or freed twice, and
  // the list is not changed while it is being walked. The order stays.
  ObjectList kept;
  for (CTDbObject* b : boxes->As<CTDbObject>()) {
    if (applied.count(b->GetID()))
      kept.Add(b);
    else
      delete b;
  }
  *boxes = std::move(kept);
  return boxes;
}

// GetAppliedBSBoxes turns a missing result into an empty list, so the pointer can be used here
// without a test.
std::unique_ptr<ObjectList> Cls_BSBox::GetAllowedBSBoxes() {
  std::unique_ptr<ObjectList> boxes = GetAppliedBSBoxes();
  ObjectList kept;
  for (CTDbObject* b : boxes->As<CTDbObject>()) {
    if (!b->GetDeleted())
      kept.Add(b);
    else
      delete b;
  }
  *boxes = std::move(kept);
  return boxes;
}

// ---------------------------------------------------------------------------------------------
// Cls_BSOption

QString Cls_BSOption::TypeString(int nType) {
  // A type without a case keeps its number in the caption: with the fallback text, 7 becomes
  // "Other (7)".
  switch (nType) {
    case kTypeRemoteController:
      return MessageText(10010, "Remote controller");
    case kTypeOther:
      return MessageText(10009, "Other");
    case kTypeClosePipingKit:
      return MessageText(10000, "Close piping kit");
    default:
      // The general caption of an option type.
      return MessageText(10009, "Other") + QStringLiteral(" (") + QString::number(nType) +
             QLatin1Char(')');
  }
}
