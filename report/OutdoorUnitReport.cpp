/*
 * Writes the outdoor unit part of the report: tables of selection, electrical and efficiency data,
 * the key to their abbreviations, notes on modules and recharging, and then a material list or
 * piping limitations per system. The Fill functions take the systems that are not water cooled,
 * work out which rows or columns are needed and only then size the table. The selection table and
 * the abbreviation key test the same preference and the same manual-length condition, so their
 * entries agree. One table object serves throughout, so it has to be put out before the next fill.
 */
#include "report/OutdoorUnitReport.h"

#include <QLocale>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "base/BaseMsg.h"
#include "base/Units.h"
#include "catalog/DdbVersionInfo.h"
#include "catalog/Device.h"
#include "catalog/DeviceOption.h"
#include "catalog/ModuleCombination.h"
#include "catalog/OutdoorUnit.h"
#include "db/ObjectList.h"
#include "piping/PipingTree.h"
#include "project/BSBPlacement.h"
#include "project/OutPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/WaterCooledProject.h"
#include "report/DocOutput.h"
#include "report/DocTable.h"
#include "report/MaterialList.h"
#include "report/ReportText.h"

using namespace ReportText;

namespace OutdoorUnitReport {

namespace {

constexpr int kMsgName = 10260;
constexpr int kMsgModel = 10257;
constexpr int kMsgComb = 10147;
constexpr int kMsgTmpC = 10277;
constexpr int kMsgCC = 10128;
constexpr int kMsgEER = 10165;
constexpr int kMsgTmpH = 10278;
constexpr int kMsgHC = 10129;
constexpr int kMsgCOP = 10149;
constexpr int kMsgPiping = 10265;
constexpr int kMsgRefrig = 10269;
constexpr int kMsgBaseRefrig = 10130;
constexpr int kMsgExtraRefrig = 10235;
constexpr int kMsgPS = 10267;
constexpr int kMsgMCA = 10251;
constexpr int kMsgMFA = 10252;
constexpr int kMsgRunAmps = 10271;
constexpr int kMsgStCurr = 10274;
constexpr int kMsgFuses = 10237;
constexpr int kMsgWxHxD = 10299;
constexpr int kMsgWght = 10298;
constexpr int kMsgIEER = 10153;
constexpr int kMsgCOP47 = 10151;
constexpr int kMsgCOP17 = 10150;
constexpr int kMsgSCHE = 10155;
constexpr int kMsgDucted = 10152;
constexpr int kMsgNonDucted = 10154;
constexpr int kMsgAbbreviations = 10276;
constexpr int kMsgOutdoorDetails = 10263;
constexpr int kMsgModuleSpacing = 10258;
constexpr int kMsgNoAutoRecharge = 10330;

// Keeps the order of the list, which becomes the row order of the tables. A water-cooled placement
// can pass the first cast too, hence the second one.
std::vector<Cls_DuvOutPlacement*> AirSystems(const ObjectList& pSystems) {
  std::vector<Cls_DuvOutPlacement*> v;
  for (CTDbObject* o : pSystems.As<CTDbObject>())
    if (auto* s = dynamic_cast<Cls_DuvOutPlacement*>(o);
        s && !dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(s))
      v.push_back(s);
  return v;
}

// Null when the system has no model or one of another type; callers have to test it.
Cls_OutdoorUnit* ModelOf(const Cls_DuvOutPlacement* s) {
  return dynamic_cast<Cls_OutdoorUnit*>(s->GetCachedModel());
}

// One such system is enough to give the whole table the extra refrigerant column.
bool AnyManualLengths(const std::vector<Cls_DuvOutPlacement*>& systems) {
  for (Cls_DuvOutPlacement* s : systems)
    if (s->GetManualLengths()) return true;
  return false;
}

// The efficiency ratio as the table writes it: one significant digit.
QString RatioStr(double nValue) { return TBaseMsg::Number2Str(nValue, 1); }

// EER (cooling) or COP (heating) at the selection temperature, then " / " and the nominal one.
QString RatioText(Cls_DuvOutPlacement& s, Cls_OutdoorUnit* m, double nOutdoor, bool bCooling) {
  // Each ratio is capacity divided by power input: 28 over 8 gives 3.5. A half whose power input
  // is not positive is left out, which also keeps the division from running on 0.
  QString sz;
  const double pi = s.CalculatePI100(m, nOutdoor, bCooling);
  if (pi > 0) sz = RatioStr(s.CalculateCapacity100(m, nOutdoor, bCooling) / pi);
  const double nomCap = s.CalculateNominalCapacity100(m, bCooling);
  const double nomPI = s.CalculateNominalPI100(m, bCooling);
  if (nomCap > 0 && nomPI > 0) sz += QStringLiteral(" / ") + RatioStr(nomCap / nomPI);
  return sz;
}

// Width x height x depth in the short-length unit, empty when any of them is 0.
QString DimensionsText(double w, double h, double d) {
  // The product is 0 as soon as one side is, so a unit with an unknown depth shows no size at all.
  if (w * h * d == 0) return QString();
  return Cls_DuvProject::DeviceDimensionStr(w, false) + QLatin1Char('x') +
         Cls_DuvProject::DeviceDimensionStr(h, false) + QLatin1Char('x') +
         Cls_DuvProject::DeviceDimensionStr(d, false);
}

// Columns 3 to 10 of the electrical table for one device (column indexes 3 to 9).
void ElectricalData(CTDocTable& t, int nRow, Cls_Device& dev, bool bWeightWhenZero) {
  // Stands in the order of columns 3 to 6 of the electrical table; the titles in
  // FillElectricalTable have to keep the same order. Values of 0 leave their cell blank.
  const double values[] = {dev.GetMCA(), dev.GetMFA(), dev.GetRunningAmps(),
                           dev.GetStartingCurrent()};
  for (int i = 0; i < 4; ++i)
    if (values[i] > 0) t.SetText(3 + i, nRow, FloatStr(values[i]));
  t.SetText(7, nRow, dev.GetFuses());
  double w = 0, h = 0, d = 0, kg = 0;
  dev.GetDimensions(w, h, d, kg);
  t.SetText(8, nRow, DimensionsText(w, h, d));
  // Outdoor units and modules print a weight of 0 too, whereas a box without a weight leaves the
  // cell blank.
  if (bWeightWhenZero || kg != 0) t.SetText(9, nRow, Cls_DuvProject::WeightStr(kg, false, true));
}

// Depth first below pDev: every BS box, without looking below a box.
void CollectBoxes(Cls_DuvDevicePlacement* pDev, std::vector<Cls_DuvBSBPlacement*>& boxes) {
  // The order found here is the order of the box rows in the electrical table. Devices that are no
  // boxes are searched in turn, so boxes further down the piping are found as well.
  for (auto* c : pDev->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
    if (!c) continue;
    if (auto* box = dynamic_cast<Cls_DuvBSBPlacement*>(c))
      boxes.push_back(box);
    else
      CollectBoxes(c, boxes);
  }
}

const Cls_OutDocumentation* EfficiencyOf(const Cls_DuvOutPlacement* s) {
  return dynamic_cast<const Cls_OutDocumentation*>(s->GetCachedDocumentation());
}

// The efficiency values in column order: EER, IEER, COP 47 °F, COP 17 °F, SCHE, ducted first.
constexpr int kNbEfficiency = 5;
// The index of a value here is also the case number in EfficiencyValue and the position in the
// meanings of FillAbbreviationTable, so all three have to change together.
constexpr std::array<int, kNbEfficiency> kEfficiencyMsgs = {kMsgEER, kMsgIEER, kMsgCOP47, kMsgCOP17,
                                                            kMsgSCHE};

// Value i of a group (ducted or not), 0 where the system's family has no such rating.
double EfficiencyValue(const Cls_OutDocumentation& d, int nFamily, bool bDucted, int i) {
  const bool cooling = i <= 1, heating = i == 2 || i == 3;
  // Family 3 has no cooling values, family 2 no heating values, and SCHE is given for family 0
  // only. For family 2, i = 3 gives 0, which callers read as nothing to show.
  if ((cooling && nFamily == 3) || (heating && nFamily == 2) || (i == 4 && nFamily != 0)) return 0;
  switch (i) {
    case 0:
      return bDucted ? d.GetDucted_EER() : d.GetNonducted_EER();
    case 1:
      return bDucted ? d.GetDucted_IEER() : d.GetNonducted_IEER();
    case 2:
      return bDucted ? d.GetDucted_COP_47F() : d.GetNonducted_COP_47F();
    case 3:
      return bDucted ? d.GetDucted_COP_17F() : d.GetNonducted_COP_17F();
    default:
      return bDucted ? d.GetDucted_SCHE() : d.GetNonducted_SCHE();
  }
}

// Which of the ten efficiency columns (ducted 0-4, non-ducted 5-9) some system fills.
std::array<bool, 2 * kNbEfficiency> EfficiencyColumnsInUse(
    const std::vector<Cls_DuvOutPlacement*>& systems) {
  std::array<bool, 2 * kNbEfficiency> used{};
  // Without this flag no column counts as used, which drops the efficiency table and its
  // abbreviations together.
  if (!(Cls_DdbVersionInfo::GetAppFlags() & 1)) return used;
  // A column is in use as soon as one system has a positive value for it. The place is group * 5 +
  // value: non-ducted COP at 47 °F is 1 * 5 + 2 = 7.
  for (Cls_DuvOutPlacement* s : systems)
    if (const Cls_OutDocumentation* d = EfficiencyOf(s))
      for (int g = 0; g < 2; ++g)
        for (int i = 0; i < kNbEfficiency; ++i)
          if (EfficiencyValue(*d, s->GetFamily(), g == 0, i) > 0)
            used[g * kNbEfficiency + i] = true;
  return used;
}

}  // namespace

// The system's capacity index as a percentage of what its model takes at 100 %. An index of 260 on
// a model with 200 gives 260 * 100 / 200 = 130. No value comes back when there is no model or no
// usable 100 % index.
std::optional<double> ConnectionRatio(const Cls_DuvOutPlacement& pSystem) {
  Cls_OutdoorUnit* m = ModelOf(&pSystem);
  if (!m) return std::nullopt;
  const double at100 = m->GetCombCapIndex(100);
  // A model without a 100 % row has no ratio to give.
  if (at100 == 0 || !std::isfinite(at100)) return std::nullopt;
  return pSystem.GetTotalCapIxToDisplay() * 100 / at100;
}

QString ConnectionRatioText(const Cls_DuvOutPlacement& pSystem) {
  const std::optional<double> r = ConnectionRatio(pSystem);
  if (!r) return Msg(kMsgNotApplicable);
  // Printed as a whole number, with halves going to the even neighbour: 112.5 becomes 112.
  return QString::number(static_cast<long long>(std::nearbyint(*r)));
}

// The columns depend on the COP/EER preference and on manual lengths, so they are listed first and
// their positions noted for the rows. The order of the list is the order in the table.
void FillSelectionTable(Cls_DuvProject& pProject, CTDocTable& pDocTab, const ObjectList& pSystems) {
  const std::vector<Cls_DuvOutPlacement*> systems = AirSystems(pSystems);
  const bool copEer = CTPreferences::Values().rptCopEer;
  const bool manual = AnyManualLengths(systems);
  const QString power = TU_Form::GetCurrentString(U_Power);
  const QString temp = TU_Form::GetCurrentString(U_Temperature);
  const QString mass = TU_Form::GetCurrentString(U_Mass);
  struct SColumn {
    int msg;
    QString unit;
  };
  std::vector<SColumn> cols = {{kMsgName, {}},
                               {kMsgModel, {}},
                               {kMsgComb, QStringLiteral("%")},
                               {kMsgTmpC, temp},
                               {kMsgCC, power}};
  // A position is the size of the list just before its column is added; -1 marks a column that is
  // absent. With the preference on, EER is 5, the heating temperature 6, COP 8 and piping 9; with
  // it off, the heating temperature is 5 and piping 7.
  const int cEER = copEer ? static_cast<int>(cols.size()) : -1;
  if (copEer) cols.push_back({kMsgEER, {}});
  const int cTmpH = static_cast<int>(cols.size());
  cols.push_back({kMsgTmpH, temp});
  cols.push_back({kMsgHC, power});
  const int cCOP = copEer ? static_cast<int>(cols.size()) : -1;
  if (copEer) cols.push_back({kMsgCOP, {}});
  const int cPiping = static_cast<int>(cols.size());
  cols.push_back({kMsgPiping, TU_Form::GetCurrentString(U_Length)});
  // With a separate column for the extra charge, this one is titled as the base charge; otherwise
  // it is titled as refrigerant in general.
  cols.push_back({manual ? kMsgBaseRefrig : kMsgRefrig, mass});
  if (manual) cols.push_back({kMsgExtraRefrig, mass});
  const int nbCols = static_cast<int>(cols.size());

  // Two title rows: the abbreviations and below them the units.
  pDocTab.InitDimensions(nbCols, 2 + static_cast<int>(systems.size()), 0, 2, true);
  pDocTab.SetAllHasBorders(true);
  for (int c = 0; c < nbCols; ++c) {
    pDocTab.SetText(c, 0, Msg(cols[c].msg));
    pDocTab.SetText(c, 1, cols[c].unit);
  }
  int row = 2;
  for (Cls_DuvOutPlacement* s : systems) {
    Cls_OutdoorUnit* m = ModelOf(s);
    pDocTab.SetText(0, row, s->GetName());
    if (m) pDocTab.SetText(1, row, m->GetName());
    pDocTab.SetText(2, row, ConnectionRatioText(*s));
    const int family = s->GetFamily();
    for (bool cooling : {true, false}) {
      // Family 3 gets no cooling values and family 2 no heating values; their cells stay blank.
      if (family == (cooling ? 3 : 2)) continue;
      const double outdoor = cooling ? pProject.GetOutdoorDesignTempCooling(s)
                                     : pProject.GetOutdoorDesignTempHeating(s);
      // The capacity always stands right after its temperature. The cooling position is fixed,
      // because the three columns before it never change.
      const int c0 = cooling ? 3 : cTmpH;
      pDocTab.SetText(c0, row, Strip(Cls_DuvProject::TemperatureStr(outdoor, false)));
      // A system without a model still gets a capacity, printed from 0, but no ratio.
      const double cap = m ? s->CalculateCapacity(m, outdoor, cooling, true) : 0;
      pDocTab.SetText(c0 + 1, row, Strip(Cls_DuvProject::CapacityStr(cap, false, true)));
      const int cRatio = cooling ? cEER : cCOP;
      if (cRatio >= 0 && m) pDocTab.SetText(cRatio, row, RatioText(*s, m, outdoor, cooling));
    }
    pDocTab.SetText(cPiping, row,
                    Cls_DuvProject::LengthStr(s->CalculateMaxEqLenExact(), false, true));
    if (m) pDocTab.SetText(cPiping + 1, row, Cls_DuvProject::WeightStr(m->GetBaseCharge(), false));
    // The column exists for the systems with manual lengths; the others say that it does not
    // apply.
    if (manual)
      pDocTab.SetText(cPiping + 2, row,
                      s->GetManualLengths()
                          ? Cls_DuvProject::WeightStr(s->CalculateExtraCharge(), false)
                          : Msg(kMsgNotApplicable));
    for (int c = 2; c < nbCols; ++c) pDocTab.SetHorAlign(c, row, THorAlign::Right);
    ++row;
  }
}

void FillElectricalTable(CTDocTable& pDocTab, const ObjectList& pSystems) {
  const std::vector<Cls_DuvOutPlacement*> systems = AirSystems(pSystems);
  // The rows first: system, modules, function unit, boxes.
  struct SRow {
    Cls_DuvOutPlacement* system = nullptr;
    Cls_Device* module = nullptr;
    Cls_DeviceOption* functionUnit = nullptr;
    Cls_DuvBSBPlacement* box = nullptr;
  };
  std::vector<SRow> rows;
  for (Cls_DuvOutPlacement* s : systems) {
    // Collected before the table is sized. A system with two modules, a function unit and one box
    // gives 1 + 2 + 1 + 1 = 5 rows, or 7 with the two title rows.
    rows.push_back({s, nullptr, nullptr, nullptr});
    if (Cls_OutdoorUnit* m = ModelOf(s))
      for (auto* sub : m->GetSubUnits().As<Cls_OMCombination>())
        if (sub && sub->GetModel()) rows.push_back({s, sub->GetModel(), nullptr, nullptr});
    if (auto* fu = dynamic_cast<Cls_DeviceOption*>(CTPipingTree::GetFunctionUnit(s)))
      rows.push_back({s, nullptr, fu, nullptr});
    std::vector<Cls_DuvBSBPlacement*> boxes;
    CollectBoxes(s, boxes);
    for (Cls_DuvBSBPlacement* b : boxes) rows.push_back({s, nullptr, nullptr, b});
  }

  pDocTab.InitDimensions(10, 2 + static_cast<int>(rows.size()), 0, 2, true);
  pDocTab.SetAllHasBorders(true);
  const int titles[] = {kMsgName,    kMsgModel,  kMsgPS,    kMsgMCA,   kMsgMFA,
                        kMsgRunAmps, kMsgStCurr, kMsgFuses, kMsgWxHxD, kMsgWght};
  for (int c = 0; c < 10; ++c) pDocTab.SetText(c, 0, Msg(titles[c]));
  const QString current = TU_Form::GetCurrentString(U_Current);
  // Columns 3 to 6 are the four currents; the fuses in column 7 have no unit.
  for (int c = 3; c <= 6; ++c) pDocTab.SetText(c, 1, current);
  pDocTab.SetText(8, 1, TU_Form::GetCurrentString(U_ShortLength));
  pDocTab.SetText(9, 1, TU_Form::GetCurrentString(U_Mass));

  int row = 2;
  for (const SRow& r : rows) {
    if (r.module) {
      // The star marks a part of the system above, so the name column stays empty.
      pDocTab.SetText(1, row, QStringLiteral("* ") + r.module->GetName());
      ElectricalData(pDocTab, row, *r.module, true);
    } else if (r.functionUnit) {
      pDocTab.SetText(1, row, QStringLiteral("* ") + r.functionUnit->GetName());
      // Only the MCA and the size are written for a function unit; the other electrical cells stay
      // blank.
      pDocTab.SetText(3, row, r.functionUnit->GetMCA());
      pDocTab.SetText(8, row,
                      DimensionsText(r.functionUnit->GetWidth(), r.functionUnit->GetHeight(),
                                     r.functionUnit->GetDepth()));
    } else if (r.box) {
      pDocTab.SetText(0, row, r.box->GetName());
      // A box without a device model shows its name only.
      if (auto* m = dynamic_cast<Cls_Device*>(r.box->GetCachedModel())) {
        pDocTab.SetText(1, row, m->GetName());
        pDocTab.SetText(2, row, m->PowerSupplyDescription());
        ElectricalData(pDocTab, row, *m, false);
      }
    } else {
      pDocTab.SetText(0, row, r.system->GetName());
      if (Cls_OutdoorUnit* m = ModelOf(r.system)) {
        pDocTab.SetText(1, row, m->GetName());
        pDocTab.SetText(2, row, m->PowerSupplyDescription());
        // A unit of modules has its electrical data on the modules' rows.
        if (m->GetSubUnits().Count() == 0) ElectricalData(pDocTab, row, *m, true);
      }
    }
    // Column 8 is left out, as it holds the size text and not a single number.
    for (int c : {3, 4, 5, 6, 7, 9}) pDocTab.SetHorAlign(c, row, THorAlign::Right);
    ++row;
  }
}

// Shows only the columns that some system fills. The table is left untouched when there are none,
// and the caller must then not print it.
bool FillEfficiencyTable(CTDocTable& pDocTab, const ObjectList& pSystems) {
  const std::vector<Cls_DuvOutPlacement*> systems = AirSystems(pSystems);
  const std::array<bool, 2 * kNbEfficiency> used = EfficiencyColumnsInUse(systems);
  // With 0, 2 and 5 in use the table has four columns. The ducted title stands in column 1 and
  // spans two, the non-ducted title stands in column 3.
  std::vector<int> columns;  // efficiency column (0-9) of each table column after the name
  for (int i = 0; i < 2 * kNbEfficiency; ++i)
    if (used[i]) columns.push_back(i);
  if (columns.empty()) return false;

  const int nbCols = 1 + static_cast<int>(columns.size());
  pDocTab.InitDimensions(nbCols, 2 + static_cast<int>(systems.size()), 0, 2, true);
  pDocTab.SetAllHasBorders(true);
  pDocTab.SetText(0, 0, Msg(kMsgName));
  // The group titles span their columns in use.
  for (int g = 0; g < 2; ++g) {
    int first = -1, count = 0;
    // The list is ascending, so the columns of one group lie side by side and a single span covers
    // them.
    for (size_t k = 0; k < columns.size(); ++k)
      if (columns[k] / kNbEfficiency == g) {
        if (first < 0) first = static_cast<int>(k) + 1;
        ++count;
      }
    if (first < 0) continue;
    pDocTab.SetText(first, 0, Msg(g == 0 ? kMsgDucted : kMsgNonDucted));
    if (count > 1) pDocTab.SetColumnSpan(first, 0, count);
  }
  for (size_t k = 0; k < columns.size(); ++k)
    pDocTab.SetText(static_cast<int>(k) + 1, 1, Msg(kEfficiencyMsgs[columns[k] % kNbEfficiency]));

  int row = 2;
  for (Cls_DuvOutPlacement* s : systems) {
    // A system without such documentation leaves its row blank, but the row still counts, since
    // the table was sized for all systems.
    if (const Cls_OutDocumentation* d = EfficiencyOf(s)) {
      pDocTab.SetText(0, row, s->GetName());
      for (size_t k = 0; k < columns.size(); ++k) {
        // The stored number splits into group and value: 7 is non-ducted, since it is not below 5,
        // and 7 % 5 = 2 is COP at 47 °F.
        const double v = EfficiencyValue(*d, s->GetFamily(), columns[k] < kNbEfficiency,
                                         columns[k] % kNbEfficiency);
        if (v > 0) pDocTab.SetText(static_cast<int>(k) + 1, row, FloatStr(v));
      }
    }
    for (int c = 1; c < nbCols; ++c) pDocTab.SetHorAlign(c, row, THorAlign::Right);
    ++row;
  }
  return true;
}

void FillAbbreviationTable(CTDocTable& pDocTab, const ObjectList& pSystems) {
  const std::vector<Cls_DuvOutPlacement*> systems = AirSystems(pSystems);
  const bool copEer = CTPreferences::Values().rptCopEer;
  const bool manual = AnyManualLengths(systems);
  const std::array<bool, 2 * kNbEfficiency> used = EfficiencyColumnsInUse(systems);
  // The ducted and non-ducted columns share their abbreviations, so one entry serves both groups.
  auto inUse = [&](int i) { return used[i] || used[kNbEfficiency + i]; };

  pDocTab.InitDimensions(2, 0, 0, 0, true);
  pDocTab.SetAllHasBorders(false);
  int n = 0;
  auto add = [&](int a, int b) { Cls_DuvProject::AddAbbrevEntry(&pDocTab, n, a, b); };
  add(kMsgName, 10184);
  add(kMsgModel, 10182);
  add(kMsgComb, 10172);
  add(kMsgTmpC, 10211);
  add(kMsgCC, 10148);
  if (copEer) add(kMsgEER, 10186);
  add(kMsgTmpH, 10212);
  add(kMsgHC, 10210);
  if (copEer) add(kMsgCOP, 10173);
  add(kMsgPiping, 10213);
  // The same choice as for the column title in FillSelectionTable, so that the key names the title
  // the reader sees.
  add(manual ? kMsgBaseRefrig : kMsgRefrig, 10215);
  add(0, 10216);
  add(0, 10217);
  if (manual) add(kMsgExtraRefrig, 10187);
  const int electrical[][2] = {{kMsgPS, 10214},      {kMsgMCA, 10204},    {kMsgMFA, 10205},
                               {kMsgRunAmps, 10219}, {kMsgStCurr, 10221}, {kMsgFuses, 10237},
                               {kMsgWxHxD, 10233},   {kMsgWght, 10232}};
  for (const auto& r : electrical) add(r[0], r[1]);
  // In the order of kEfficiencyMsgs.
  const int meanings[kNbEfficiency] = {10176, 10177, 10175, 10174, 10178};
  for (int i = 0; i < kNbEfficiency; ++i)
    if (inUse(i)) add(kEfficiencyMsgs[i], meanings[i]);
}

void DoOutdoorUnitsAbbrev(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                          const ObjectList& pSystems) {
  pDocOut.TextHeading2(Msg(kMsgAbbreviations), true);
  pProject.FillDocTableForOutdoorAbbrev(&pDocTab, &pSystems);
  pDocTab.CalculatePixelSizes(0);
  // Has to follow the size calculation, which sets the width that is widened here.
  if (pDocTab.GetNbColumns() > 1) pDocTab.SetColumnWidth(1, pDocTab.GetColumnWidth(1) + 10);
  pDocOut.PutDocTable(pDocTab);
  pDocOut.TextWriteln();
}

void DoOutdoorUnitsReport(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                          const ObjectList& pSystems, bool bAddOUTable, bool bAddMaterialList,
                          bool bAddPricesToMatList, bool bAddPipingLimitations) {
  // Water-cooled systems stay in this list, unlike in the Fill functions, so they too get a
  // material list and piping limitations.
  std::vector<Cls_DuvOutPlacement*> systems;
  for (CTDbObject* o : pSystems.As<CTDbObject>())
    if (auto* s = dynamic_cast<Cls_DuvOutPlacement*>(o)) systems.push_back(s);

  if (bAddOUTable) {
    pDocOut.TextHeading2(Msg(kMsgOutdoorDetails), true);
    pProject.FillDocTableForOutdoorReportPart1(&pDocTab, &pSystems);
    pDocTab.CalculatePixelSizes(0);
    pDocOut.PutDocTable(pDocTab);
    FillElectricalTable(pDocTab, pSystems);
    pDocTab.CalculatePixelSizes(0);
    pDocOut.PutDocTable(pDocTab);
    // The note on module spacing is printed once, however many systems consist of modules.
    bool modules = false;
    for (Cls_DuvOutPlacement* s : systems)
      if (Cls_OutdoorUnit* m = ModelOf(s); m && m->GetSubUnits().Count() > 0) modules = true;
    if (modules) {
      pDocOut.TextWriteln();
      pDocOut.TextWrite(Msg(kMsgModuleSpacing));
      pDocOut.TextWriteln();
      pDocOut.TextWriteln();
    }
    if (FillEfficiencyTable(pDocTab, pSystems)) {
      pDocTab.CalculatePixelSizes(0);
      pDocOut.PutDocTable(pDocTab);
    }
    bool first = true;
    for (Cls_DuvOutPlacement* s : systems) {
      Cls_OutdoorUnit* m = ModelOf(s);
      // The note concerns only units that recharge by themselves and state a minimum ratio for it.
      if (!m || !m->GetAutoRecharge() || m->GetMinAutoRechargeConnectionRatio() <= 0) continue;
      // Without a ratio (no 100 % index) nothing can be said about recharging.
      const std::optional<double> ratio = ConnectionRatio(*s);
      // With a minimum of 90 a ratio of 80 gets the note, while exactly 90 does not.
      if (!ratio || *ratio >= m->GetMinAutoRechargeConnectionRatio()) continue;
      // One blank line parts the notes from the table above, and only if there is a note.
      if (first) pDocOut.TextWriteln();
      first = false;
      pDocOut.TextWrite(Msg(kMsgNoAutoRecharge,
                            {s->GetName(), FloatStr(m->GetMinAutoRechargeConnectionRatio())}));
      pDocOut.TextWriteln();
    }
  }
  if (bAddMaterialList || bAddPipingLimitations) {
    for (size_t i = 0; i < systems.size(); ++i) {
      // DoMaterialList gets one system per call here and breaks pages only between systems of the
      // same call, so the break is made here. The first system needs none when no table has been
      // printed before it.
      if (bAddOUTable || i > 0) pDocOut.NewPage();
      ObjectList one;
      one.Add(systems[i]);
      MaterialList::DoMaterialList(&pProject, pDocOut, pDocTab, &one, true, bAddMaterialList, false,
                                   bAddPricesToMatList, bAddPipingLimitations);
      one.Clear();
    }
  }
}

}  // namespace OutdoorUnitReport
