// The piping lengths the engineer enters on the piping diagram, and their validation.

#include "project/MessageList.h"
#include "project/OutPlacement.h"
#include "project/SystemCalc.h"

bool Cls_DuvOutPlacement::HasAnyManualPipingLengthsFilledIn(bool bManual) {
  (void)bManual;
  return false;
}

bool Cls_DuvOutPlacement::HasAllPipingLengthsFilledIn(bool bManual) {
  (void)bManual;
  return true;
}

bool Cls_DuvOutPlacement::ValidateManualLengths(IMessageList* pLvw, CTManualLengthResults& results,
                                                bool bVerbose) {
  (void)pLvw;
  (void)bVerbose;
  results = CTManualLengthResults{};
  return true;
}

double Cls_DuvOutPlacement::CalculateExtraCharge() { return 0; }

double Cls_DuvOutPlacement::CalculateMaxEqLenExact() { return 0; }
