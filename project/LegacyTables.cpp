/*
 * Checks entered values against a bound held in the same record and a fixed limit, stopping at the
 * first failure.
 */
#include "project/LegacyTables.h"

bool Cls_HuxPlacement::ChkSupplyHUser(QObject* pRsc) const {
  // Equality passes: with SupplyHCalc at 500, an entry of 500 goes on and 499 is refused.
  if (GetSupplyHCalc() > GetSupplyHUser()) {
    ErrorLB(pRsc, CaptionForValue(pRsc, QStringLiteral("SupplyHUser")), GetSupplyHCalc());
    return false;
  }
  return ChkUpperBound(pRsc, QStringLiteral("SupplyHUser"), GetSupplyHUser(), 20000);
}

bool Cls_HuxPlacement::ChkInletHUser(QObject* pRsc) const {
  if (GetInletHCalc() > GetInletHUser()) {
    ErrorLB(pRsc, CaptionForValue(pRsc, QStringLiteral("InletHUser")), GetInletHCalc());
    return false;
  }
  return ChkUpperBound(pRsc, QStringLiteral("InletHUser"), GetInletHUser(), 20000);
}

bool Cls_HuxPlacement::ChkESPE(QObject* pRsc) const {
  if (!ChkLowerBound(pRsc, QStringLiteral("ESPE"), GetESPE(), 1)) return false;
  // The ceiling is the record's current ESPS, so lowering ESPS later can invalidate a stored ESPE.
  if (GetESPS() < GetESPE()) {
    ErrorUB(pRsc, CaptionForValue(pRsc, QStringLiteral("ESPE")), GetESPS());
    return false;
  }
  return true;
}
