/*
 * Loads and keeps the pipe-diameter rows, branch kits and selector boxes of one outdoor unit, and
 * picks from them. Each query first makes sure its list is loaded, so callers need no set-up step.
 * The unit is passed to every query but is not remembered with the results, so one cache must
 * serve a single unit. Clear discards all of it, including the pointers handed out for owned rows.
 */
#include "catalog/OutdoorPiping.h"

#include "catalog/BSBox.h"
#include "catalog/BranchKit.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PipeDiameter.h"
#include "db/BaseFactory.h"

namespace {

// Has to stay equal to famHeatRecovery of the outdoor device.
constexpr int kFamilyHeatRecovery = 0;

bool SmallerMaxCap(CTObject* a, CTObject* b) {
  return static_cast<Cls_DiameterCapacity*>(a)->GetMaxCap() <
         static_cast<Cls_DiameterCapacity*>(b)->GetMaxCap();
}

// Whether the pipe at nFieldIx of the size-up row can be supplied. A diameter whose material
// cannot be supplied is still fine when it is the unit's own connection: that pipe comes with
// the unit.
bool Supplied(const Cls_DiameterCapacity& row, int nFieldIx, double nOwn) {
  // A row that names no known diameter counts as not supplied.
  const Cls_Diameter* d = row.CachedDiameterAt(nFieldIx);
  return d && (d->GetIsAvailable() || d->GetDiameter() == nOwn);
}

}  // namespace

// Defined here because the header only forward-declares Cls_DiameterCapacity, and the unique_ptr
// member needs the complete type to delete it.
LTOutdoorPipingCache::LTOutdoorPipingCache() = default;
LTOutdoorPipingCache::~LTOutdoorPipingCache() { Clear(); }

void LTOutdoorPipingCache::Clear() {
  ObjectList::ReleaseList(v_diamCaps);
  v_diamCapForSizeUp.reset();
  v_sizeUpDiameterMaterialAvailable = false;
  ObjectList::ReleaseList(v_hjComb);
  // Drops the list alone, since the boxes belong to the factory's cache.
  v_cachedBS.reset();
}

// Splits the rows into bands and one size-up row, then checks liquid, gas and discharge pipes in
// turn. Each failed check returns early with the availability flag still false, while the size-up
// row itself remains loaded and can still be queried.
void LTOutdoorPipingCache::LoadDiameterCapacities(Cls_OutdoorUnit& unit) {
  if (v_diamCaps) return;
  v_diamCapForSizeUp.reset();
  v_sizeUpDiameterMaterialAvailable = false;

  std::unique_ptr<ObjectList> rows = unit.GetAllDiameterCapacity();
  // A non-null list marks the load as done, even when the unit has no rows, so the database is not
  // read again.
  v_diamCaps = std::make_unique<ObjectList>();
  if (rows) {
    for (CTObject* o : *rows) {
      auto* r = dynamic_cast<Cls_DiameterCapacity*>(o);
      if (!r) {
        delete o;
      } else if (!r->GetIsSizeUp()) {
        v_diamCaps->Add(r);
      } else if (!v_diamCapForSizeUp) {
        v_diamCapForSizeUp.reset(r);
      } else {
        delete r;  // a unit has one size-up row; later ones are neither band nor size-up
      }
    }
    // All rows have been moved or deleted, so only the pointers are dropped.
    rows->Clear();
  }
  // BandFor depends on this ascending order.
  v_diamCaps->Sort(&SmallerMaxCap);

  Cls_DiameterCapacity* up = v_diamCapForSizeUp.get();
  if (!up) return;
  if (!Supplied(*up, DiameterCapacityFld::Diameter_CLS_REF, unit.GetLiquidPipes())) return;

  const Cls_Diameter* gas = up->CachedDiameterAt(DiameterCapacityFld::Diameter2_CLS_REF);
  if (!gas) return;
  if (!gas->GetIsAvailable() && gas->GetDiameter() != unit.GetGasPipes()) {
    // The larger gas pipe cannot be supplied: the main pipe keeps the unit's own gas size.
    const Cls_Diameter* own = Cls_Diameter::CachedDiameterOf(unit.GetGasPipes());
    if (!own) return;
    // Changes the loaded row, not just the check's outcome, so users of the size-up row see the
    // unit's own gas size. The change stays even if the discharge check below fails.
    up->PointAt(DiameterCapacityFld::Diameter2_CLS_REF, own);
  }

  if (unit.GetFamily() == kFamilyHeatRecovery &&
      !Supplied(*up, DiameterCapacityFld::Diameter3_CLS_REF, unit.GetDischargePipes()))
    return;
  v_sizeUpDiameterMaterialAvailable = true;
}

const ObjectList& LTOutdoorPipingCache::DiameterCapacities(Cls_OutdoorUnit& unit) {
  LoadDiameterCapacities(unit);
  return *v_diamCaps;
}

Cls_DiameterCapacity* LTOutdoorPipingCache::SizeUpDiameterForMainPipe(Cls_OutdoorUnit& unit) {
  LoadDiameterCapacities(unit);
  return v_diamCapForSizeUp.get();
}

bool LTOutdoorPipingCache::HasSizeUpDiameterForMainPipe(Cls_OutdoorUnit& unit) {
  return SizeUpDiameterForMainPipe(unit) != nullptr;
}

bool LTOutdoorPipingCache::SizeUpDiameterMaterialAvailable(Cls_OutdoorUnit& unit) {
  // The left operand triggers the load, so it must come first; the flag means nothing before that.
  return HasSizeUpDiameterForMainPipe(unit) && v_sizeUpDiameterMaterialAvailable;
}

// With limits 150, 300 and 450, an index of 200 or 300 takes the 300 band, and 451 finds none.
Cls_DiameterCapacity* LTOutdoorPipingCache::BandFor(Cls_OutdoorUnit& unit, double nCapIx) {
  for (Cls_DiameterCapacity* r : DiameterCapacities(unit).As<Cls_DiameterCapacity>())
    if (r->GetMaxCap() >= nCapIx) return r;
  return nullptr;
}

Cls_DiameterCapacity* LTOutdoorPipingCache::MainPipeSizeUp(Cls_OutdoorUnit& unit,
                                                           double nTotalEquivalentLength,
                                                           double nPipingHDiff) {
  // This test also loads the row, so it is certain to be non-null further down.
  if (!SizeUpDiameterMaterialAvailable(unit)) return nullptr;
  const double length = unit.GetLengthForSizeUpMain();
  const double height = unit.GetHeightDiffSizeUpMainOUAbove();
  const bool due =
      (length > 0 && nTotalEquivalentLength > length) || (height > 0 && nPipingHDiff > height);
  return due ? v_diamCapForSizeUp.get() : nullptr;
}

const ObjectList& LTOutdoorPipingCache::GetAllowedHJCombs(Cls_OutdoorUnit& unit) {
  // Resolved once and then reused by every SelectHJ call.
  if (!v_hjComb)
    v_hjComb = ResolveKitRows(unit.GetAllOHJCombination(), OHJCombinationFld::HeaderJoint_CLS_REF);
  return *v_hjComb;
}

Cls_HeaderJoint* LTOutdoorPipingCache::SelectHJ(
    Cls_OutdoorUnit& unit, double nCapIxTotal, double nCapIxLargestBranch, double& nMaxCapIx,
    int nNbConnections, bool bFirstBranch, double nLiquid, double nGasSuction, double nGasDischarge,
    Cls_HeaderJoint*& pSizedUp, bool& bNbConnNotFound, bool& bCapIxLargestBranchNotFound,
    bool& bNbPipesNotFound) {
  return SelectOutdoorHJ(GetAllowedHJCombs(unit), nCapIxTotal, nCapIxLargestBranch, nMaxCapIx,
                         nNbConnections, bFirstBranch, nLiquid, nGasSuction, nGasDischarge,
                         pSizedUp, bNbConnNotFound, bCapIxLargestBranchNotFound, bNbPipesNotFound);
}

const ObjectList& LTOutdoorPipingCache::GetAllowedBS(Cls_OutdoorUnit& unit) {
  if (!v_cachedBS) {
    v_cachedBS = std::make_unique<ObjectList>();
    CTBaseFactory* f = unit.GetFactory();
    if (std::unique_ptr<ObjectList> rows = unit.GetAllOBCombination()) {
      for (CTDbObject* r : rows->As<CTDbObject>()) {
        int cls = 0, obj = 0;
        r->GetRefValues(OBCombinationFld::BSBox_CLS_REF, cls, obj);
        // Without a factory no box can be resolved, and the empty list is kept until Clear.
        if (auto* box = f ? dynamic_cast<Cls_BSBox*>(f->GetCachedObject(cls, obj)) : nullptr)
          v_cachedBS->Add(box);
      }
      // Only the combination rows are freed; the collected boxes are not part of them.
      ObjectList::ReleaseList(rows);
    }
  }
  return *v_cachedBS;
}
