/*
 * Maintains branch kits and chooses the one for a branch below an outdoor unit. Link rows are
 * first tied to their kits by ResolveKitRows, then copied by OutdoorKitRows into plain choice
 * rows, over which SelectOutdoorHJ runs ChooseBranchKit, again if no kit has the wanted number of
 * pipes. The resolving step must come first, because the later ones use the kit pointer of each
 * row without testing it. ResolveKitRows and KitRowOf also serve the rows of branch-selector
 * boxes.
 */
#include "catalog/BranchKit.h"

#include <set>
#include <vector>

#include "catalog/PipeDiameter.h"
#include "db/BaseFactory.h"

// ---------------------------------------------------------------------------------------------
// Cls_HeaderJoint

bool Cls_HeaderJoint::ChkEquivalentLength(QObject* pRsc) const {
  return PipingConstraint(pRsc, GetEquivalentLength() > 0, 20001, "EquivalentLength");
}

bool Cls_HeaderJoint::ChkConnections(QObject* pRsc) const {
  return PipingConstraint(pRsc, GetConnections() >= 2, 20007, "Connections");
}

void Cls_HeaderJoint::Remove() {
  auto removeAll = [](std::unique_ptr<ObjectList> rows) {
    if (!rows) return;
    for (CTDbObject* r : rows->As<CTDbObject>()) r->Remove();
    ObjectList::ReleaseList(rows);
  };
  // Both kinds of link row go before the kit, so that none is left referring to a kit that no
  // longer exists.
  removeAll(GetAllBHJCombination());
  removeAll(GetAllOHJCombination());
  CTDbObject::Remove();
}

namespace {

// Frees the records of lst that keep() refuses and drops them; keeps the order of the others.
template <class F>
void KeepOnly(ObjectList& lst, F&& keep) {
  // The list must own its records, since refused ones are deleted; a list borrowed from the object
  // cache must not be passed. keep runs once for each record, in order, so it may also change the
  // record, as ResolveKitRows does.
  ObjectList kept;
  for (CTObject* o : lst) {
    if (keep(static_cast<CTDbObject*>(o)))
      kept.Add(o);
    else
      delete o;
  }
  lst = std::move(kept);
}

// Whether a reference pair names a record of table nClsID itself.
bool NamesRecordOf(CTBaseFactory* f, int nRefCls, int nRefObj, int nClsID) {
  // The class is compared first, so a record of a derived table is refused even if it exists, and
  // the cache is asked only for the right table.
  return nRefCls == nClsID && f && f->GetCachedObject(nRefCls, nRefObj) != nullptr;
}

}  // namespace

std::unique_ptr<ObjectList> Cls_HeaderJoint::GetAppliedHeaders() {
  CTBaseFactory* f = GetDefaultFactory();
  std::set<int> applied;
  if (std::unique_ptr<ObjectList> rows = Cls_OHJCombination::GetAllRecords(false)) {
    for (CTDbObject* r : rows->As<CTDbObject>()) {
      int kitCls = 0, kitObj = 0, outCls = 0, outObj = 0;
      r->GetRefValues(OHJCombinationFld::HeaderJoint_CLS_REF, kitCls, kitObj);
      r->GetRefValues(OHJCombinationFld::ConnectedOutdoorDevice_CLS_REF, outCls, outObj);
      // The set holds bare object numbers, so rows for kits of another class are left out here;
      // otherwise their numbers could match an unrelated kit of this table.
      if (kitCls == kClassIndex && NamesRecordOf(f, outCls, outObj, 119)) applied.insert(kitObj);
    }
    ObjectList::ReleaseList(rows);
  }
  std::unique_ptr<ObjectList> kits = GetAllRecords(false);
  if (!kits) kits = std::make_unique<ObjectList>();
  // The records are the caller's own, so the kits that no row allows can be freed here.
  KeepOnly(*kits, [&](CTDbObject* k) { return applied.count(k->GetID()) > 0; });
  return kits;
}

std::unique_ptr<ObjectList> Cls_HeaderJoint::GetAllowedHeaders() {
  std::unique_ptr<ObjectList> kits = GetAppliedHeaders();
  KeepOnly(*kits, [](CTDbObject* k) { return !k->GetDeleted(); });
  return kits;
}

// ---------------------------------------------------------------------------------------------
// Kit rows and the choice below an outdoor unit

std::unique_ptr<ObjectList> ResolveKitRows(std::unique_ptr<ObjectList> rows, int nKitRefIx) {
  // A null list becomes an empty one, so callers can use the result without a test.
  if (!rows) return std::make_unique<ObjectList>();
  KeepOnly(*rows, [nKitRefIx](CTDbObject* r) {
    int cls = 0, obj = 0;
    r->GetRefValues(nKitRefIx, cls, obj);
    CTBaseFactory* f = r->GetFactory();
    // One null test covers three cases: no factory, no cached record, and a record that is not a
    // branch kit.
    auto* kit = f ? dynamic_cast<Cls_HeaderJoint*>(f->GetCachedObject(cls, obj)) : nullptr;
    if (!kit) return false;
    // The two row classes each declare their own v_model, so the row's actual type decides which
    // is set. A row of another type is dropped and freed.
    if (auto* o = dynamic_cast<Cls_OHJCombination*>(r))
      o->v_model = kit;
    else if (auto* b = dynamic_cast<Cls_BHJCombination*>(r))
      b->v_model = kit;
    else
      return false;
    return true;
  });
  return rows;
}

// Copies the kit's figures, so pKit must not be null and later changes to the kit do not reach
// rows already built. The kit pointer itself is only borrowed.
LTKitRow KitRowOf(Cls_HeaderJoint* pKit, double nLimit, double nReported, bool bTakesPart) {
  LTKitRow r;
  r.kit = pKit;
  r.nConnections = pKit->GetConnections();
  r.nNrOfPipes = pKit->GetNrOfPipes();
  r.nMaxLiquid = pKit->GetMaxLiquidDiameter();
  r.nMaxSuction = pKit->GetMaxSuctionDiameter();
  r.nMaxDischarge = pKit->GetMaxDischargeDiameter();
  r.nMaxInCapIndex = pKit->GetMaxInCapIndex();
  r.nLimit = nLimit;
  r.bTakesPart = bTakesPart;
  r.nReportedMaxCapIx = nReported;
  return r;
}

std::vector<LTKitRow> OutdoorKitRows(const ObjectList& hjComb, bool bFirstBranch) {
  std::vector<LTKitRow> rows;
  rows.reserve(hjComb.Count());
  // Rows that may not take part are marked, not skipped, so indexes match hjComb. With a
  // first-branch limit of 100 and an ordinary limit of 150, a first branch is tested against 100
  // but reports 150; any other branch uses 150 for both.
  for (Cls_OHJCombination* c : hjComb.As<Cls_OHJCombination>()) {
    // A first branch only takes kits allowed there, against their first-branch limit.
    rows.push_back(KitRowOf(c->v_model, bFirstBranch ? c->GetMaxFCapIndex() : c->GetMaxCapIndex(),
                            c->GetMaxCapIndex(), !bFirstBranch || c->GetFirstInPiping()));
  }
  return rows;
}

// Builds the rows anew on each call; a caller with many branches can build them once and use the
// overload below.
Cls_HeaderJoint* SelectOutdoorHJ(const ObjectList& hjComb, double nCapIxTotal,
                                 double nCapIxLargestBranch, double& nMaxCapIx, int nNbConnections,
                                 bool bFirstBranch, double nLiquid, double nGasSuction,
                                 double nGasDischarge, Cls_HeaderJoint*& pSizedUp,
                                 bool& bNbConnNotFound, bool& bCapIxLargestBranchNotFound,
                                 bool& bNbPipesNotFound) {
  return SelectOutdoorHJ(OutdoorKitRows(hjComb, bFirstBranch), nCapIxTotal, nCapIxLargestBranch,
                         nMaxCapIx, nNbConnections, nLiquid, nGasSuction, nGasDischarge, pSizedUp,
                         bNbConnNotFound, bCapIxLargestBranchNotFound, bNbPipesNotFound);
}

Cls_HeaderJoint* SelectOutdoorHJ(const std::vector<LTKitRow>& rows, double nCapIxTotal,
                                 double nCapIxLargestBranch, double& nMaxCapIx, int nNbConnections,
                                 double nLiquid, double nGasSuction, double nGasDischarge,
                                 Cls_HeaderJoint*& pSizedUp, bool& bNbConnNotFound,
                                 bool& bCapIxLargestBranchNotFound, bool& bNbPipesNotFound) {
  LTKitRequest req{nCapIxTotal, nCapIxLargestBranch, nNbConnections,
                   nLiquid,     nGasSuction,         nGasDischarge};
  // Each retry replaces one absent pipe by a value other than 0, so the loop ends. With both gas
  // pipes 0, the first retry sets the discharge, the second the suction, and a third failure
  // returns null. With only one pipe at 0 there is a single retry.
  for (;;) {
    const LTKitChoice choice = ChooseBranchKit(rows, req);
    // The output parameters are overwritten in each run, so the caller sees the results and flags
    // of the last one only.
    nMaxCapIx = choice.nWinner >= 0 ? rows[choice.nWinner].nReportedMaxCapIx : 0;
    pSizedUp =
        choice.nSizedUp >= 0 ? static_cast<Cls_HeaderJoint*>(rows[choice.nSizedUp].kit) : nullptr;
    bNbConnNotFound = choice.bNbConnNotFound;
    bCapIxLargestBranchNotFound = choice.bCapIxLargestBranchNotFound;
    bNbPipesNotFound = choice.bNbPipesNotFound;
    if (choice.nWinner >= 0) return static_cast<Cls_HeaderJoint*>(rows[choice.nWinner].kit);
    // No kit of the wanted kind: a two-pipe branch may be served by a three-pipe kit, the
    // absent pipe standing for the smallest one.
    if (!bNbPipesNotFound) return nullptr;
    // Absent means exactly 0. For a suction pipe of 15.9 and no discharge pipe, the next run asks
    // for 15.9 and 0.001, which counts as a three-pipe branch.
    if (req.nGasDischarge == 0)
      req.nGasDischarge = 0.001;
    else if (req.nGasSuction == 0)
      req.nGasSuction = 0.001;
    else
      return nullptr;
  }
}
