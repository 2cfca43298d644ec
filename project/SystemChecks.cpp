// The checks of an outdoor system after its model is chosen, and its verbose details.

#include "project/OutPlacement.h"
#include "project/SystemCalc.h"

void Cls_DuvOutPlacement::CheckClosePipingKits(const CTSystemCalcState& st) { (void)st; }
void Cls_DuvOutPlacement::CheckVentilationAllowed(const CTSystemCalcState& st) { (void)st; }
void Cls_DuvOutPlacement::CheckCoolingOnlyRatio(const CTSystemCalcState& st) { (void)st; }
void Cls_DuvOutPlacement::CheckVentilationMix(const CTSystemCalcState& st) { (void)st; }
void Cls_DuvOutPlacement::CheckConnectionRatios(const CTSystemCalcState& st) { (void)st; }
void Cls_DuvOutPlacement::CheckTechnicalCooling(const CTSystemCalcState& st) { (void)st; }
void Cls_DuvOutPlacement::ListSystemDetails(const CTSystemCalcState& st,
                                            const CTManualLengthResults* pLengths) {
  (void)st;
  (void)pLengths;
}
