#include "catalog/OutdoorDevice.h"

#include <algorithm>
#include <cmath>

#include "db/DbMessages.h"

namespace {

// The numbered base messages of the family captions.
constexpr int msgCoolingOnly = 21;
constexpr int msgHeatingOnly = 22;
constexpr int msgHeatPump = 23;
constexpr int msgHeatRecovery = 24;
constexpr int msgRemoteEvaporator = 26;

// The text of a base message from the message service the program installs; the English
// text where none is installed (tools, tests).
QString FamilyText(int nMsg) {
  const QString s = CTDbMessages::Text(nMsg);
  if (!s.isEmpty()) return s;
  switch (nMsg) {
    case msgHeatingOnly: return QStringLiteral("Heating only");
    case msgHeatPump: return QStringLiteral("Heat pump");
    case msgHeatRecovery: return QStringLiteral("Heat recovery");
    case msgRemoteEvaporator: return QStringLiteral("Remote evaporator");
    default: return QStringLiteral("Cooling only");
  }
}

}  // namespace

// --- Record ---------------------------------------------------------------------------------

QString Cls_OutdoorDevice::Family2Str(int nFam) {
  switch (nFam) {
    case famHeatRecovery: return FamilyText(msgHeatRecovery);
    case famHeatPump: return FamilyText(msgHeatPump);
    case famHeatingOnly: return FamilyText(msgHeatingOnly);
    case famRemoteEvaporator: return FamilyText(msgRemoteEvaporator);
    default: return FamilyText(msgCoolingOnly);
  }
}

void Cls_OutdoorDevice::FillFamily(std::uint32_t nFamilies, std::vector<std::pair<QString, int>>& list) {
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
