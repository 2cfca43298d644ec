/*
 * Fills the tables that a report shows about its outdoor units. For water-cooled systems the cells
 * are worked out here from the project's design temperatures and each system's cached model; for
 * the other kind the work is passed on to OutdoorUnitReport. The water-cooled data table and its
 * abbreviation table pick their refrigerant captions by the same test on the systems, so both must
 * be filled from the same list to match. The service object keeps no state of its own: what a call
 * produces goes into the table or writer it is handed.
 */
#include "report/ProjectReportServices.h"

#include <QLocale>
#include <cmath>
#include <vector>

#include "base/BaseMsg.h"
#include "base/Units.h"
#include "catalog/DdbVersionInfo.h"
#include "catalog/Device.h"
#include "catalog/OutdoorUnit.h"
#include "db/ObjectList.h"
#include "project/ProjectMessages.h"
#include "project/WaterCooledProject.h"
#include "report/DocOutput.h"
#include "report/DocTable.h"
#include "report/OutdoorUnitReport.h"

namespace {

// Number 0 stands for an empty text; the abbreviation table uses it for rows that only continue
// the explanation above them.
QString Msg(int nMsg) { return nMsg == 0 ? QString() : TBaseMsg::GetUnicodeString(nMsg); }

// The shortest decimal text with the program's decimal separator.
QString FloatToStr(double nValue) {
  QString sz = QString::number(nValue, 'g', QLocale::FloatingPointShortest);
  // QString::number writes a point whatever the locale is, so the separator is exchanged
  // afterwards.
  sz.replace(QLatin1Char('.'), TBaseMsg::DecimalSeparator());
  return sz;
}

QString Strip(const QString& sz) { return Cls_DuvProject::StripNumber(sz, QString()); }

// Objects of another kind are left out. The table's row count comes from this vector and not from
// the list, so a skipped object leaves no blank row. The pointers still belong to the list.
std::vector<Cls_DuvOutPlacementWaterCooled*> WaterSystems(const ObjectList& pSystems) {
  std::vector<Cls_DuvOutPlacementWaterCooled*> v;
  for (CTDbObject* o : pSystems.As<CTDbObject>())
    if (auto* s = dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(o)) v.push_back(s);
  return v;
}

// One system with manual lengths is enough to give the whole table its extra column; an empty list
// gives false.
bool AnyManualLengths(const std::vector<Cls_DuvOutPlacementWaterCooled*>& systems) {
  for (Cls_DuvOutPlacementWaterCooled* s : systems)
    if (s->GetManualLengths()) return true;
  return false;
}

// Message numbers of the table's columns.
constexpr int kMsgName = 10260;
constexpr int kMsgModel = 10257;
constexpr int kMsgComb = 10147;
constexpr int kMsgWfr = 10313;
constexpr int kMsgCC = 10128;
constexpr int kMsgPIC = 10311;
constexpr int kMsgInC = 10307;
constexpr int kMsgOutC = 10309;
constexpr int kMsgHC = 10129;
constexpr int kMsgPIH = 10312;
constexpr int kMsgInH = 10308;
constexpr int kMsgOutH = 10310;
constexpr int kMsgPiping = 10265;
constexpr int kMsgRefrig = 10269;
constexpr int kMsgBaseRefrig = 10130;
constexpr int kMsgExtraRefrig = 10235;

}  // namespace

// nSeqNr is both the row to write and the running count: it is advanced here, so successive calls
// append rows without the caller counting. The water-cooled abbreviation table starts with 0
// declared rows and relies on SetText accepting the next one.
void CTProjectReportServices::AddAbbrevEntry(CTDocTable& pDocTab, int& nSeqNr, int nMsgID1,
                                             int nMsgID2) {
  pDocTab.SetText(0, nSeqNr, Msg(nMsgID1));
  pDocTab.SetText(1, nSeqNr, Msg(nMsgID2));
  ++nSeqNr;
}

void CTProjectReportServices::FillDocTableForOutdoorReportPartWC(
    Cls_DuvProjectWaterCooled& pProject, CTDocTable& pDocTab, const ObjectList& pSystems) {
  const std::vector<Cls_DuvOutPlacementWaterCooled*> systems = WaterSystems(pSystems);
  const bool manual = AnyManualLengths(systems);
  // Columns 0 to 13 are always there; column 14, the extra charge, exists only when some system
  // has manual lengths.
  const int nbCols = manual ? 15 : 14;
  // Row 0 takes the captions and row 1 the units, so three systems need 5 rows and the first
  // system stands in row 2.
  pDocTab.InitDimensions(nbCols, 2 + static_cast<int>(systems.size()), 0, 2, true);
  pDocTab.SetAllHasBorders(true);
  const QString power = TU_Form::GetCurrentString(U_Power);
  const QString kw = TU_Form::GetSpecificString(U_Power, 0);
  const QString temp = TU_Form::GetCurrentString(U_Temperature);
  const QString mass = TU_Form::GetCurrentString(U_Mass);
  const struct {
    int msg;
    QString unit;
  } titles[] = {
      {kMsgName, QString()},
      {kMsgModel, QString()},
      {kMsgComb, QStringLiteral("%")},
      {kMsgWfr, TU_Form::GetCurrentString(U_Appl2)},
      {kMsgCC, power},
      {kMsgPIC, kw},
      {kMsgInC, temp},
      {kMsgOutC, temp},
      {kMsgHC, power},
      {kMsgPIH, kw},
      {kMsgInH, temp},
      {kMsgOutH, temp},
      {kMsgPiping, TU_Form::GetCurrentString(U_Length)},
      {manual ? kMsgBaseRefrig : kMsgRefrig, mass},
      {kMsgExtraRefrig, mass},
  };
  // The titles array always has 15 entries; stopping at nbCols drops the last one when there is no
  // extra charge column.
  for (int c = 0; c < nbCols; ++c) {
    pDocTab.SetText(c, 0, Msg(titles[c].msg));
    pDocTab.SetText(c, 1, titles[c].unit);
  }
  int row = 2;
  for (Cls_DuvOutPlacementWaterCooled* s : systems) {
    // Without a cached outdoor model the row still gets its name, water flow, piping length and,
    // where shown, extra charge; the cells that depend on the model stay unfilled.
    auto* m = dynamic_cast<Cls_OutdoorUnit*>(s->GetCachedModel());
    pDocTab.SetText(0, row, s->GetName());
    if (m) {
      pDocTab.SetText(1, row, m->GetName());
      // The combination ratio is the connected capacity index as a percentage of the model's index
      // at 100 %: 260 against 250 gives 104. An index of 0 would mean a division by zero, so the
      // cell is then left unfilled.
      const double at100 = m->GetCombCapIndex(100);
      if (at100 != 0)
        pDocTab.SetText(2, row,
                        FloatToStr(std::nearbyint(s->GetTotalCapIxToDisplay() * 100 / at100)));
    }
    pDocTab.SetText(3, row, Strip(Cls_DuvProject::WaterFlowStr(s->GetWfr(), false)));
    const int family = s->GetFamily();
    for (bool cooling : {true, false}) {
      // Family 3 gets no cooling values and family 2 no heating values; other families get both.
      // The skipped four cells are left as they are, which keeps the later columns in place.
      if (!m || family == (cooling ? 3 : 2)) continue;
      // Cooling fills columns 4 to 7 and heating 8 to 11, each in the order capacity, power input,
      // inlet and outlet temperature. The titles above follow the same order, so a change here
      // needs one there.
      const int c0 = cooling ? 4 : 8;
      const double outdoor = cooling ? pProject.GetOutdoorDesignTempCooling(s)
                                     : pProject.GetOutdoorDesignTempHeating(s);
      pDocTab.SetText(c0, row,
                      Strip(Cls_DuvProject::CapacityStr(
                          s->CalculateCapacity(m, outdoor, cooling, true), false, true)));
      pDocTab.SetText(
          c0 + 1, row,
          Strip(Cls_DuvProject::CapacityStrInKW(s->CalculatePI(m, outdoor, cooling), false)));
      pDocTab.SetText(
          c0 + 2, row,
          Strip(Cls_DuvProject::TemperatureStr(
              cooling ? pProject.GetCoolInletWaterTemp() : pProject.GetHeatInletWaterTemp(),
              false)));
      pDocTab.SetText(
          c0 + 3, row,
          Strip(Cls_DuvProject::TemperatureStr(s->CalculateOutletT(m, cooling), false)));
    }
    pDocTab.SetText(12, row, Cls_DuvProject::LengthStr(s->GetPipingLength(), false, true));
    if (m) pDocTab.SetText(13, row, Cls_DuvProject::WeightStr(m->GetBaseCharge(), false));
    // In a table with both sorts of system, one without manual lengths shows the not-applicable
    // text, as no extra charge is calculated for it.
    if (manual)
      pDocTab.SetText(14, row,
                      s->GetManualLengths()
                          ? Cls_DuvProject::WeightStr(s->CalculateExtraCharge(), false)
                          : Msg(ProjectMsg::NotApplicable));
    // Name and model keep their alignment; the columns from 2 on hold figures and line up at the
    // right.
    for (int c = 2; c < nbCols; ++c) pDocTab.SetHorAlign(c, row, THorAlign::Right);
    ++row;
  }
}

void CTProjectReportServices::FillDocTableForOutdoorAbbrevWC(Cls_DuvProjectWaterCooled&,
                                                             CTDocTable& pDocTab,
                                                             const ObjectList& pSystems) {
  const std::vector<Cls_DuvOutPlacementWaterCooled*> systems = WaterSystems(pSystems);
  // This must stay the same test as in the data table, or the abbreviations would explain a base
  // charge column that the data table does not show.
  const bool manual = AnyManualLengths(systems);
  // The efficiency rows, when the catalogue rates its units and some system has a value.
  bool eer = false, ieer = false, cop17 = false, cop47 = false, sche = false;
  // With this bit unset all five flags stay false and none of the efficiency rows is written.
  if (Cls_DdbVersionInfo::GetAppFlags() & 1) {
    for (Cls_DuvOutPlacementWaterCooled* s : systems) {
      const auto* d = dynamic_cast<const Cls_OutDocumentation*>(s->GetCachedDocumentation());
      if (!d) continue;
      const int family = s->GetFamily();
      // A single positive figure, ducted or non-ducted, in one system is enough for a row. Cooling
      // figures of family 3 and heating figures of family 2 are not looked at, and SCHE counts for
      // family 0 only.
      if (family != 3) {
        eer = eer || d->GetDucted_EER() > 0 || d->GetNonducted_EER() > 0;
        ieer = ieer || d->GetDucted_IEER() > 0 || d->GetNonducted_IEER() > 0;
      }
      if (family != 2) {
        cop17 = cop17 || d->GetDucted_COP_17F() > 0 || d->GetNonducted_COP_17F() > 0;
        cop47 = cop47 || d->GetDucted_COP_47F() > 0 || d->GetNonducted_COP_47F() > 0;
      }
      if (family == 0) sche = sche || d->GetDucted_SCHE() > 0 || d->GetNonducted_SCHE() > 0;
    }
  }
  pDocTab.InitDimensions(2, 0, 0, 0, true);
  pDocTab.SetAllHasBorders(false);
  int n = 0;
  const int rows[][2] = {
      {kMsgName, 10184},   {kMsgModel, 10182}, {kMsgComb, 10172}, {kMsgWfr, 10300},
      {kMsgCC, 10148},     {kMsgPIC, 10305},   {kMsgInC, 10301},  {kMsgOutC, 10303},
      {kMsgHC, 10210},     {kMsgPIH, 10306},   {kMsgInH, 10302},  {kMsgOutH, 10304},
      {kMsgPiping, 10213},
  };
  // The counter n runs on through all the blocks below, so their order is the order of the rows.
  // The 13 fixed entries take rows 0 to 12, the refrigerant caption row 13 and its two
  // continuation lines rows 14 and 15.
  for (const auto& r : rows) AddAbbrevEntry(pDocTab, n, r[0], r[1]);
  AddAbbrevEntry(pDocTab, n, manual ? kMsgBaseRefrig : kMsgRefrig, 10215);
  AddAbbrevEntry(pDocTab, n, 0, 10216);
  AddAbbrevEntry(pDocTab, n, 0, 10217);
  if (manual) AddAbbrevEntry(pDocTab, n, kMsgExtraRefrig, 10187);
  const int electrical[][2] = {
      {10267, 10214}, {10251, 10204}, {10252, 10205}, {10271, 10219},
      {10274, 10221}, {10237, 10237}, {10299, 10233}, {10298, 10232},
  };
  for (const auto& r : electrical) AddAbbrevEntry(pDocTab, n, r[0], r[1]);
  if (eer) AddAbbrevEntry(pDocTab, n, 10165, 10176);
  if (ieer) AddAbbrevEntry(pDocTab, n, 10153, 10177);
  if (cop47) AddAbbrevEntry(pDocTab, n, 10151, 10175);
  if (cop17) AddAbbrevEntry(pDocTab, n, 10150, 10174);
  if (sche) AddAbbrevEntry(pDocTab, n, 10155, 10178);
}

// The caller's table is reused and dimensioned anew, so whatever it held must have been put out
// before this call.
void CTProjectReportServices::WriteStrainerNote(CTDocTable& pDocTab, CTDocOutput& pDocOut) {
  pDocTab.InitDimensions(2, 1, 0, 0, true);
  pDocTab.SetAllHasBorders(false);
  pDocTab.SetText(0, 0, Msg(ProjectMsg::Strainer));
  pDocTab.SetText(1, 0, Msg(ProjectMsg::NoStrainerOption));
  pDocOut.TextWriteln();
  // The pixel sizes depend on the texts, so they are calculated after the cells are set and before
  // the writer asks for the column widths.
  pDocTab.CalculatePixelSizes(0);
  pDocOut.PutDocTable(pDocTab);
}

void CTProjectReportServices::FillDocTableForOutdoorReportPartAC(Cls_DuvProject& pProject,
                                                                 CTDocTable& pDocTab,
                                                                 const ObjectList& pSystems) {
  OutdoorUnitReport::FillSelectionTable(pProject, pDocTab, pSystems);
}

// The project is not needed here: the abbreviations are chosen from the systems alone.
void CTProjectReportServices::FillDocTableForOutdoorAbbrevAC(Cls_DuvProject&, CTDocTable& pDocTab,
                                                             const ObjectList& pSystems) {
  OutdoorUnitReport::FillAbbreviationTable(pDocTab, pSystems);
}

// The static object is built on the first call and lives until the program ends, so the registered
// pointer stays valid; a repeated call hands over the same object.
void RegisterProjectReportServices() {
  static CTProjectReportServices s_services;
  SetReportServices(&s_services);
}
