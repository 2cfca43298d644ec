// What the piping's sizing asks of the placements: the capacity index an indoor unit adds to
// the pipes above it, and the system's longest equivalent length before size-up.
#include "catalog/IndoorUnit.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/PipingServices.h"

double Cls_DuvIndPlacement::GetTotalCapIxForChecks(bool bCooling) const {
  const auto* model = dynamic_cast<const Cls_IndoorUnit*>(GetCachedModel());
  if (!model) return 0;
  if (bCooling ? !CanCool() : !CanHeat()) return 0;
  return model->GetCapIndex();
}

double Cls_DuvOutPlacement::CalculateMaxEqLenBeforeSizeUp() {
  std::unique_ptr<ObjectList> units = GetAllIUInSequence();
  double nMax = 0;
  if (units)
    for (const Cls_DuvIndPlacement* u : units->As<Cls_DuvIndPlacement>())
      if (u && u->v_eqLenBeforeSizeUp > nMax) nMax = u->v_eqLenBeforeSizeUp;
  return nMax;
}
