/*
 * Turns the stored fields of an outdoor device into family captions, constraint messages and the
 * operating envelope of one mode. The checks return true or pass through ConstraintFailed, which
 * reports and yields false. The envelope is assembled anew from the fields on each call, so it
 * follows any change to them.
 */
#include "catalog/OutdoorDevice.h"

#include <algorithm>
#include <cmath>

#include "catalog/CatalogText.h"
#include "db/DbMessages.h"

// --- Record ---------------------------------------------------------------------------------

QString Cls_OutdoorDevice::Family2Str(int nFam) {
  switch (nFam) {
    case famHeatRecovery:
      return CatalogBaseText(CatalogMsg::HeatRecovery);
    case famHeatPump:
      return CatalogBaseText(CatalogMsg::HeatPump);
    case famHeatingOnly:
      return CatalogBaseText(CatalogMsg::HeatingOnly);
    case famRemoteEvaporator:
      return CatalogBaseText(CatalogMsg::RemoteEvaporator);
    // Cooling only shares this branch with unknown codes, so a new family needs its own case here.
    default:
      return CatalogBaseText(CatalogMsg::CoolingOnly);
  }
}

void Cls_OutdoorDevice::FillFamily(std::uint32_t nFamilies,
                                   std::vector<std::pair<QString, int>>& list) {
  // The loop relies on the family codes being contiguous. A mask of 5 has bits 0 and 2 set and
  // lists heat recovery, then cooling only.
  for (int code = famHeatRecovery; code <= famRemoteEvaporator; ++code)
    if (nFamilies & (std::uint32_t{1} << code)) list.emplace_back(Family2Str(code), code);
}

bool Cls_OutdoorDevice::ConstraintFailed(QObject* pRsc, int nMsg, const QString& szScope) {
  CTDbMessages::Error(nMsg, {CaptionForValue(pRsc, szScope)});
  return false;
}

bool Cls_OutdoorDevice::ChkSeries(QObject* pRsc) const {
  if (!GetSeries().isEmpty()) return true;
  return ConstraintFailed(pRsc, msgNonEmpty, QStringLiteral("Series"));
}

// --- Operating envelope ---------------------------------------------------------------------

TOperatingEnvelope Cls_OutdoorDevice::GetEnvelope(bool bCooling) const {
  TOperatingEnvelope e;
  if (bCooling) {
    e.ownIndMin = GetCMinITemp();
    e.ownIndMax = GetCMaxITemp();
    // The floor of 10 can only be lowered: a device minimum of 14 gives 10, a minimum of 5 gives
    // 5. The device's own limits stay available in ownIndMin and ownIndMax.
    e.indLow = std::min(e.ownIndMin, TOperatingEnvelope::kCoolingIndoorFloor);
    e.indHigh = TOperatingEnvelope::kCoolingIndoorTop;
    e.outLow = GetCMinOTemp();
    e.outHigh = GetCMaxOTemp();
    e.upperLeft = {GetCDIndUL(), GetCDOutUL()};
    e.upperRight = {GetCDIndUR(), GetCDOutUR()};
    e.lowerLeft = {GetCDIndLL(), GetCDOutLL()};
    e.lowerRight = {GetCDIndLR(), GetCDOutLR()};
  } else {
    e.ownIndMin = GetHMinITemp();
    e.ownIndMax = GetHMaxITemp();
    e.indLow = TOperatingEnvelope::kHeatingIndoorBottom;
    // Mirrors the cooling case at the upper end: a device maximum of 27 gives 32, a maximum of 35
    // gives 35.
    e.indHigh = std::max(e.ownIndMax, TOperatingEnvelope::kHeatingIndoorCeiling);
    e.outLow = GetHMinOTemp();
    e.outHigh = GetHMaxOTemp();
    e.upperLeft = {GetHDIndUL(), GetHDOutUL()};
    e.upperRight = {GetHDIndUR(), GetHDOutUR()};
    e.lowerLeft = {GetHDIndLL(), GetHDOutLL()};
    e.lowerRight = {GetHDIndLR(), GetHDOutLR()};
  }
  return e;
}
