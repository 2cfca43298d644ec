/*
 * Turns indoor-side placements into display rows. FillRow does the work for one placement, while
 * ShowIUData, IndoorListRows and IndoorListRowsFor prepare what it needs: an air object and the
 * answer whether the project has outdoor systems. The two list functions prepare these once before
 * their loop and hold a capacity read scope around it. Which cells get text depends on the
 * placement's class index and on whether it can cool or heat.
 */
#include "project/IndoorListRow.h"

#include <cmath>

#include "base/TAir.h"
#include "catalog/IndoorUnit.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/Room.h"
#include "project/SystemCalc.h"

namespace {

namespace Col = IndoorListColumn;

// Class indexes of the indoor-side kinds whose rows differ from a plain indoor unit's.
constexpr int kHux = 227;
constexpr int kRux = 228;
constexpr int kQel = 256;
constexpr int kTovo = 275;
constexpr int kVelant = 277;
constexpr int kHydrobox = 336;

// Scans the placement list up to the first outdoor placement, so list callers ask once and pass
// the answer to each row.
bool HasOutdoorSystems(Cls_DuvProject& project) {
  for (const Cls_DuvDevicePlacement* p :
       project.GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>())
    if (p && p->AsOutPlacement()) return true;
  return false;
}

// " (n)" when the room has two or more providers of the mode.
QString ProvidersSuffix(const Cls_DuvIndPlacement& iu, bool bCooling) {
  // A unit without a room counts as 0 providers and gets no suffix; three cooling providers in the
  // room give " (3)".
  const Cls_DuvRoom* room = iu.GetRoom();
  const int n = room ? room->NumberOfCapacityProviders(bCooling) : 0;
  return n >= 2 ? QStringLiteral(" (%1)").arg(n) : QString();
}

// The required capacity text: shown for an automatically selected unit, or for a unit chosen
// by hand when asked and not 0; "*" when the tolerance raised it, then the providers suffix.
QString RequirementText(const Cls_DuvIndPlacement& iu, double nRequired, double nDeviated,
                        bool bUnDeviated, bool bShowReqForManual, const QString& szSuffix) {
  const bool bShow =
      (iu.HasCapacity() && !iu.GetIUManualSelect()) || (bShowReqForManual && nRequired != 0);
  if (!bShow) return QString();
  // The star compares the two values, whichever is printed: 5 kW with a 10 % tolerance gives 5.5
  // with a star, or 5 with a star when bUnDeviated is set. An empty text returns early, so star
  // and suffix never stand alone.
  const QString sz = Cls_DuvProject::CapacityStr(bUnDeviated ? nRequired : nDeviated, true, true);
  if (sz.isEmpty()) return sz;
  return sz + (nDeviated != nRequired ? QStringLiteral("*") : QString()) + szSuffix;
}

// The cooling condition with the project's air object.
QString CoolCondText(const Cls_DuvIndPlacement& iu, const TAir& air) {
  const double nDBT = iu.GetIUCoolIndoorTemp();
  const double nRH = iu.GetIUCoolIndoorRH();
  const QString szDBT = Cls_DuvProject::TemperatureStr(nDBT, true);
  if (CTPreferences::Values().indCondType == 1)
    return szDBT + QStringLiteral(" / ") +
           Cls_DuvProject::TemperatureStr(air.ConvertDBRH2WB(nDBT, nRH), true);
  // Halves round away from zero: 47.5 reads 48%.
  return szDBT + QStringLiteral(" / ") + QString::number(std::lround(nRH)) + QStringLiteral("%");
}

// pAir: the project's air object, shared by the rows of a list.
void FillRow(Cls_DuvProject& project, Cls_DuvIndPlacement& iu, SIndoorListRow& row,
             bool bUnDeviated, bool bShowReqForManual, bool bHasSystems, TAir* pAir) {
  // 1. Caption, data and picture.
  row.placement = &iu;
  row.imageIndex = Cls_DuvProject::ImageIndexFor(&iu);
  // 2. The state picture, only once there are systems to be wrong about.
  row.stateIndex = -1;
  if (bHasSystems) {
    // A placement with both an error and a warning gets the error picture.
    if (iu.HasError())
      row.stateIndex = kRowStateError;
    else if (iu.HasWarning())
      row.stateIndex = kRowStateWarning;
  }
  // 3.
  for (QString& t : row.texts) t.clear();
  row.texts[Col::Name] = iu.GetName();
  // 4.
  const CTDbObject* model = iu.GetCachedModel();
  if (model) row.texts[Col::FCU] = iu.GetModelName(false);
  // 5. Heat-reclaim units are always addressed; expansion-valve kits and hydroboxes never.
  const int nCls = iu.TableIndex();
  bool bAddressed = iu.GetHasGroupAddress();
  if (nCls == kHux)
    bAddressed = true;
  else if (nCls == kTovo || nCls == kHydrobox)
    bAddressed = false;
  // 6. and 7.
  switch (nCls) {
    // These kinds keep only name, model, room and address mark; their condition, requirement and
    // capacity cells stay empty.
    case kHux:
    case kRux:
    case kQel:
    case kVelant:
    case kTovo:
      break;
    case kHydrobox:
      // The cast of a null model gives null, so a hydrobox without a model leaves the cell empty.
      if (auto* unit = dynamic_cast<const Cls_IndoorUnit*>(model))
        row.texts[Col::HC] = Cls_DuvProject::CapacityStr(unit->GetNominalHydroBoxCap(), true, true);
      break;
    default: {
      if (!model) row.texts[Col::FCU] = iu.GetFamily();
      int nErr = 0;
      if (iu.CanCool()) {
        const QString szSuffix = ProvidersSuffix(iu, true);
        row.texts[Col::TmpC] = CoolCondText(iu, *pAir);
        row.texts[Col::RqTC] =
            RequirementText(iu, iu.GetIUCoolCapReqTotal(), iu.GetDeviatedCoolCapReqTotal(),
                            bUnDeviated, bShowReqForManual, szSuffix);
        row.texts[Col::RqSC] =
            RequirementText(iu, iu.GetIUCoolCapReqSensible(), iu.GetDeviatedCoolCapReqSensible(),
                            bUnDeviated, bShowReqForManual, szSuffix);
        // The last argument, false, asks for the share at the system's actual index total, not at
        // 100 %. With a unit index of 50, a system total of 125 and a 100 % index of 100, the unit
        // gets 50/125 of the outdoor capacity; a total of 80 is lifted to 100, which gives 50/100.
        row.texts[Col::TC] = Cls_DuvProject::CapacityStr(
            iu.CalculateCapacity(true, true, true, nErr, pAir, false), true, true);
        row.texts[Col::SC] = Cls_DuvProject::CapacityStr(
            iu.CalculateCapacity(true, false, true, nErr, pAir, false), true, true);
      }
      if (iu.CanHeat()) {
        const QString szSuffix = ProvidersSuffix(iu, false);
        row.texts[Col::TmpH] = Cls_DuvProject::TemperatureStr(iu.GetIUHeatIndoorTemp(), true);
        row.texts[Col::RqHC] = RequirementText(iu, iu.GetIUHeatCapReq(), iu.GetDeviatedHeatCapReq(),
                                               bUnDeviated, bShowReqForManual, szSuffix);
        // In heating the second argument changes nothing, as there is no sensible part.
        row.texts[Col::HC] = Cls_DuvProject::CapacityStr(
            iu.CalculateCapacity(false, true, true, nErr, pAir, false), true, true);
      }
      break;
    }
  }
  // 8.
  if (const Cls_DuvRoom* room = iu.GetRoom()) row.texts[Col::Room] = room->GetName();
  // Must agree with IndoorListColumnShown, which hides the column under the same project setting.
  if (bAddressed && !project.GetAllIndoorsHaveGroupAddress())
    row.texts[Col::Addr] = QString(QChar(kGroupAddressMark));
}

}  // namespace

QString IndoorCoolCondStr(const Cls_DuvProject& project, const Cls_DuvIndPlacement& iu) {
  const std::unique_ptr<TAir> air = project.CreateAirObject();
  return CoolCondText(iu, *air);
}

// The caller may reuse a row: its pictures are set anew and its texts cleared before filling.
void ShowIUData(Cls_DuvProject& project, Cls_DuvIndPlacement& iu, SIndoorListRow& row,
                bool bUnDeviated, bool bShowReqForManual) {
  const std::unique_ptr<TAir> air = project.CreateAirObject();
  FillRow(project, iu, row, bUnDeviated, bShowReqForManual, HasOutdoorSystems(project), air.get());
}

std::vector<SIndoorListRow> IndoorListRows(Cls_DuvProject& project, bool bShowReqForManual) {
  // Must outlive the loop: while it lives, each system's index total is worked out once per mode
  // and reused, so indexes must not change meanwhile.
  const CTCapacityReadScope reading;
  const bool bHasSystems = HasOutdoorSystems(project);
  const std::unique_ptr<TAir> air = project.CreateAirObject();
  const std::unique_ptr<ObjectList> placements = project.GetAllIndPlacementSorted();
  std::vector<SIndoorListRow> rows;
  rows.reserve(static_cast<std::size_t>(placements->Count()));
  for (Cls_DuvIndPlacement* iu : placements->As<Cls_DuvIndPlacement>()) {
    // Null entries are dropped here, so there can be fewer rows than list entries.
    if (!iu) continue;
    rows.emplace_back();
    FillRow(project, *iu, rows.back(), false, bShowReqForManual, bHasSystems, air.get());
  }
  return rows;
}

std::vector<SIndoorListRow> IndoorListRowsFor(Cls_DuvProject& project,
                                              const std::vector<Cls_DuvIndPlacement*>& placements,
                                              bool bShowReqForManual) {
  const CTCapacityReadScope reading;
  const bool bHasSystems = HasOutdoorSystems(project);
  const std::unique_ptr<TAir> air = project.CreateAirObject();
  // One row per entry, so row i belongs to placement i; a null entry keeps a default row with no
  // placement, no pictures and empty texts.
  std::vector<SIndoorListRow> rows(placements.size());
  for (std::size_t i = 0; i < placements.size(); ++i)
    if (placements[i])
      FillRow(project, *placements[i], rows[i], false, bShowReqForManual, bHasSystems, air.get());
  return rows;
}

bool IndoorListColumnShown(const Cls_DuvProject& project, int nColumn) {
  // Count is no column itself: the valid numbers run from 0 to 12, and others are reported as not
  // shown.
  if (nColumn < 0 || nColumn >= IndoorListColumn::Count) return false;
  return nColumn != IndoorListColumn::Addr || !project.GetAllIndoorsHaveGroupAddress();
}
