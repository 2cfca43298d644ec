/*
 * Turns one outdoor system at a time into headings, tables and notes on a document output.
 * DoIndoorUnitsReport sets the order: it picks the units once with CapacityUnits, and each Fill
 * function then lays them out one row per unit in the same caller-supplied table. That table is
 * sized, filled, measured and put out before the next use overwrites it. Names and most capacity
 * cells are copied from the indoor list's rows, matched by placement pointer, while totals,
 * discharge temperatures and the 100 % figures are calculated here. DoIndoorUnitsAbbrev stands
 * apart and scans all systems first, to explain the captions of the special device tables that can
 * occur.
 */
#include "report/IndoorUnitReport.h"

#include <QPainter>
#include <QStringList>
#include <cmath>
#include <memory>

#include "base/RecordedDrawing.h"
#include "base/TAir.h"
#include "base/Units.h"
#include "catalog/DdbVersionInfo.h"
#include "catalog/Device.h"
#include "catalog/DeviceOption.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/Ventilation.h"
#include "db/BaseFactory.h"
#include "db/ObjectList.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/Room.h"
#include "report/DocGraphic.h"
#include "report/DocOutput.h"
#include "report/DocTable.h"
#include "report/OutdoorUnitReport.h"
#include "report/ReportText.h"

using namespace ReportText;
namespace Col = IndoorListColumn;

namespace IndoorUnitReport {

namespace {

// Message numbers for Msg. Several serve both as a table caption and as an entry of the
// abbreviation list, so changing one here keeps the two in step.
constexpr int kMsgSuct = 10280;
constexpr int kMsgDisch = 10279;
constexpr int kMsgAirflow = 10127;
constexpr int kMsgTotal = 10285;
constexpr int kMsgName = 10260;
constexpr int kMsgModel = 10257;
constexpr int kMsgSound = 10273;
constexpr int kMsgPS = 10267;
constexpr int kMsgMCA = 10251;
constexpr int kMsgFuses = 10237;
constexpr int kMsgWxHxD = 10299;
constexpr int kMsgWght = 10298;
constexpr int kMsgDBA = 10163;
constexpr int kMsgActualCapacities = 10326;
constexpr int kMsgDiversified = 10327;
constexpr int kMsgEvaporating = 10329;
constexpr int kMsgTolerances = 10179;
constexpr int kMsgTolCooling = 10180;
constexpr int kMsgTolHeating = 10181;
constexpr int kMsgDischargeNote = 10185;
constexpr int kMsgSameLevel = 10336;
constexpr int kMsgAbove = 10334;
constexpr int kMsgBelow = 10335;
constexpr int kMsgMainSizedUp = 10328;
constexpr int kMsgOptionsNeeded = 10323;
constexpr int kMsgMinRatio = 10322;
constexpr int kMsgAbbreviations = 10276;
constexpr int kMsgYes = 10315;
constexpr int kMsgNo = 10261;
constexpr int kMsgKgPerH = 10287;

// The specific heat of dry air, kJ/(kg K).
constexpr double kAirSpecificHeat = 1.006;

// Matches by pointer identity, so the rows must come from the same loaded project as the
// placement. A placement without a row gives null, which Text turns into empty cells.
const SIndoorListRow* RowOf(const Rows& rows, const Cls_DuvIndPlacement* iu) {
  for (const SIndoorListRow& r : rows)
    if (r.placement == iu) return &r;
  return nullptr;
}

QString Text(const SIndoorListRow* r, int nCol) { return r ? r->texts[nCol] : QString(); }

// The list's caption, preceded by the room's name and ":" when the room has one.
QString NameText(const SIndoorListRow* r, const Cls_DuvIndPlacement* iu) {
  QString sz = Text(r, Col::Name);
  // A room called "Office" and the caption "IU1" give "Office:IU1"; a unit without a room, or in
  // an unnamed one, keeps the bare caption.
  if (const Cls_DuvRoom* room = iu->GetRoom(); room && !room->GetName().isEmpty())
    sz = room->GetName() + QLatin1Char(':') + sz;
  return sz;
}

QString DimensionsText(double w, double h, double d) {
  // The product is zero as soon as one dimension is zero, so a device with incomplete data gets an
  // empty cell instead of something like "840x0x300".
  if (w * h * d == 0) return QString();
  return Cls_DuvProject::DeviceDimensionStr(w, false) + QLatin1Char('x') +
         Cls_DuvProject::DeviceDimensionStr(h, false) + QLatin1Char('x') +
         Cls_DuvProject::DeviceDimensionStr(d, false);
}

// Dimensions and rounded weight of a device into two cells.
void PhysicalData(CTDocTable& t, int nCol, int nRow, Cls_Device& dev) {
  // Fills nCol with the dimensions and nCol + 1 with the weight, so the caller must keep two
  // neighbouring columns free.
  double w = 0, h = 0, d = 0, kg = 0;
  dev.GetDimensions(w, h, d, kg);
  t.SetText(nCol, nRow, DimensionsText(w, h, d));
  t.SetText(nCol + 1, nRow, Cls_DuvProject::WeightStr(kg, false, true));
}

// The airflow the discharge temperature is worked out with: low speed, else high speed.
double DischargeAirflow(const Cls_IndoorUnit* m) {
  // Zero stands for "no airflow known"; FillCapacityTable then leaves the discharge cells empty
  // and never divides by it.
  if (!m) return 0;
  return m->GetLowFanM3h() > 0 ? m->GetLowFanM3h() : m->GetHighFanM3h();
}

// Gives "low-high" when both fan speeds are known, such as "400-600", the single value when only
// one is, and an empty text when neither is or the unit has no such model.
QString AirflowText(const Cls_IndoorUnit* m) {
  if (!m) return QString();
  const double lo = m->GetLowFanM3h(), hi = m->GetHighFanM3h();
  QString sz;
  if (lo > 0) sz = Cls_DuvProject::AirflowStr(lo, false);
  if (hi > 0) {
    if (!sz.isEmpty()) sz += QLatin1Char('-');
    sz += Cls_DuvProject::AirflowStr(hi, false);
  }
  return sz;
}

// Follows the unit's reference, a class and an object number, through the factory's cache. Number
// 0 means no reference, and an object of another class fails the cast; both give null, as does a
// null unit. Callers only read the result and never release it.
Cls_Hux* CachedHux(Cls_IndoorUnit* m) {
  if (!m) return nullptr;
  int nCls = 0, nObj = 0;
  m->GetHux_REF(nCls, nObj);
  CTBaseFactory* f = m->GetFactory();
  return nObj != 0 && f ? dynamic_cast<Cls_Hux*>(f->GetCachedObject(nCls, nObj)) : nullptr;
}

// One device table: subtitle, the titles and units, the rows; nothing without rows.
struct SDeviceTable {
  // A message number, resolved only when the table is written.
  int subtitle = 0;
  std::vector<std::pair<QString, QString>> columns;  // after Name and Model: caption, unit
  std::vector<std::vector<QString>> rows;            // every cell, Name and Model first
};

void WriteDeviceTable(CTDocOutput& out, CTDocTable& t, const SDeviceTable& d) {
  if (d.rows.empty()) return;
  const int nbCols = 2 + static_cast<int>(d.columns.size());
  // Two heading rows, captions and units, come before the data, so data row r lands in table row r
  // + 2.
  t.InitDimensions(nbCols, 2 + static_cast<int>(d.rows.size()), 0, 2, true);
  t.SetAllHasBorders(true);
  t.SetText(0, 0, Msg(kMsgName));
  t.SetText(1, 0, Msg(kMsgModel));
  for (int c = 2; c < nbCols; ++c) {
    // The columns vector leaves out Name and Model, hence the shift by two between table column
    // and vector index.
    t.SetText(c, 0, d.columns[c - 2].first);
    t.SetText(c, 1, d.columns[c - 2].second);
  }
  for (size_t r = 0; r < d.rows.size(); ++r) {
    const int row = 2 + static_cast<int>(r);
    // The second bound lets a row be shorter than the heading; its remaining cells stay empty.
    for (int c = 0; c < nbCols && c < static_cast<int>(d.rows[r].size()); ++c)
      t.SetText(c, row, d.rows[r][c]);
    for (int c = 2; c < nbCols; ++c) t.SetHorAlign(c, row, THorAlign::Right);
  }
  // The subtitle goes out only here, after the early return for an empty table, so no subtitle can
  // appear without its table.
  out.TextSubTitle(Msg(d.subtitle));
  // Sizes are worked out after the last cell is filled and before the table is put out.
  t.CalculatePixelSizes(0);
  out.PutDocTable(t);
  out.TextWriteln();
}

QString Temp(double v) { return Cls_DuvProject::TemperatureStr(v, false); }
QString Dim(double v) { return Cls_DuvProject::DeviceDimensionStr(v, false); }
// Zero counts as "not given" and is shown as an empty cell.
QString FloatOrEmpty(double v) { return v == 0 ? QString() : FloatStr(v); }

void WriteDeviceTables(CTDocOutput& out, CTDocTable& t, Cls_DuvOutPlacement& sys) {
  const QString temp = TU_Form::GetCurrentString(U_Temperature);
  const QString shortLen = TU_Form::GetCurrentString(U_ShortLength);
  const QString mass = TU_Form::GetCurrentString(U_Mass);
  const QString airflow = TU_Form::GetCurrentString(U_Airflow);
  // The captions must stand in the order in which the loop below appends the cells, because
  // nothing else ties a value to its column. Here the minimum fan-only temperature (10256) comes
  // before the maximum (10255), against the order of the numbers.
  SDeviceTable qel{10283,
                   {{Msg(kMsgWxHxD), shortLen},
                    {Msg(kMsgWght), mass},
                    {Msg(10253), temp},
                    {Msg(10254), temp},
                    {Msg(10256), temp},
                    {Msg(10255), temp}},
                   {}};
  // The last two columns hold the colour and a yes or no, so they have no unit.
  SDeviceTable velant{10281,
                      {{Msg(kMsgWxHxD), shortLen},
                       {Msg(kMsgWght), mass},
                       {Msg(10133), shortLen},
                       {Msg(10135), shortLen},
                       {Msg(10134), shortLen},
                       {Msg(10131), {}},
                       {Msg(10132), {}}},
                      {}};
  // Nine captions for the nine cells appended after the name and model; the relative humidity
  // comes first after the weight, hence its percent sign.
  SDeviceTable huxRux{10284,
                      {{Msg(kMsgWxHxD), shortLen},
                       {Msg(kMsgWght), mass},
                       {Msg(10291), QStringLiteral("%")},
                       {Msg(10294), temp},
                       {Msg(10292), temp},
                       {Msg(10293), airflow},
                       {Msg(10290), airflow},
                       {Msg(10296), airflow},
                       {Msg(10297), Msg(kMsgKgPerH)}},
                      {}};
  SDeviceTable tovo{10282, {{Msg(kMsgWxHxD), shortLen}, {Msg(kMsgWght), mass}}, {}};

  const std::unique_ptr<ObjectList> all = sys.GetAllIUInSequence();
  for (Cls_DuvIndPlacement* iu : all->As<Cls_DuvIndPlacement>()) {
    if (!iu) continue;
    // The model is kept under its base type because for some placements it is a Cls_Hux itself and
    // not an indoor unit; unit is then null.
    CTDbObject* model = iu->GetCachedModel();
    auto* unit = dynamic_cast<Cls_IndoorUnit*>(model);
    const int cls = iu->TableIndex();
    std::vector<QString> row = {iu->GetName()};
    // Appends dimensions and weight to the row under construction, so it has to be called straight
    // after the model name to match the first two captions of each table.
    auto physical = [&](Cls_Device& dev) {
      double w = 0, h = 0, d = 0, kg = 0;
      dev.GetDimensions(w, h, d, kg);
      row.push_back(DimensionsText(w, h, d));
      row.push_back(Cls_DuvProject::WeightStr(kg, false, true));
    };
    // Classes are compared exactly, so a placement of a class not named in this chain adds no row
    // to any of the tables.
    if (cls == Cls_DuvQelPlacement::kClassIndex && unit) {
      Cls_Hux* hux = CachedHux(unit);
      // The temperatures exist only on the referenced device. Without it the whole placement is
      // left out, not just its temperature cells.
      if (!hux) continue;
      row.push_back(unit->GetName());
      physical(*unit);
      // Cooling supply, heating supply, lowest and highest fan-only temperature, in the order of
      // the qel captions.
      for (double v : {hux->GetCSupplyAirTemp(), hux->GetHSupplyAirTemp(), hux->GetMinTempFanOnly(),
                       hux->GetMaxTempFanOnly()})
        row.push_back(Temp(v));
      qel.rows.push_back(row);
    } else if (cls == Cls_DuvVelantPlacement::kClassIndex && unit) {
      row.push_back(unit->GetName());
      physical(*unit);
      for (double v : {unit->GetDoorWidth(), unit->GetMinDoorHeight(), unit->GetMaxDoorHeight()})
        row.push_back(Dim(v));
      row.push_back(unit->GetColor());
      row.push_back(Msg(unit->GetHasController() ? kMsgYes : kMsgNo));
      velant.rows.push_back(row);
    } else if (cls == Cls_DuvHuxPlacement::kClassIndex || cls == Cls_DuvRuxPlacement::kClassIndex) {
      Cls_Hux* hux = dynamic_cast<Cls_Hux*>(model);
      // The model may be the device itself or an indoor unit that refers to one. CachedHux accepts
      // the null unit of the first case, so the fallback needs no test of its own.
      if (!hux) hux = CachedHux(unit);
      if (!hux) continue;
      // Name, dimensions and weight are the device's own here, unlike in the qel branch, which
      // takes them from the indoor unit.
      row.push_back(hux->GetName());
      physical(*hux);
      row.push_back(FloatOrEmpty(hux->GetRH()));
      row.push_back(Temp(hux->GetTempLow()));
      row.push_back(Temp(hux->GetTempHigh()));
      row.push_back(Cls_DuvProject::AirflowStr(hux->GetMinAirflowM3h(), false));
      row.push_back(Cls_DuvProject::AirflowStr(hux->GetMaxAirflowM3h(), false));
      // A missing nominal airflow gives an empty cell, whereas the minimum and maximum are printed
      // even when zero.
      row.push_back(hux->GetNomAirflow() == 0
                        ? QString()
                        : Cls_DuvProject::AirflowStr(hux->GetNomAirflowM3h(), false));
      row.push_back(FloatOrEmpty(hux->GetNomHumidity()));
      huxRux.rows.push_back(row);
    } else if (cls == Cls_DuvTovoPlacement::kClassIndex && unit) {
      row.push_back(unit->GetName());
      physical(*unit);
      tovo.rows.push_back(row);
    }
  }
  all->Clear();
  // All four go through the one table t in turn; those that collected no rows write nothing.
  for (const SDeviceTable* d : {&qel, &velant, &huxRux, &tovo}) WriteDeviceTable(out, t, *d);
}

// The evaporating-temperature note when the system runs away from its model's default.
bool EvaporatingNote(CTDocOutput& out, Cls_DuvOutPlacement& sys) {
  auto* m = dynamic_cast<Cls_OutdoorUnit*>(sys.GetCachedModel());
  // The comparison is exact, so the smallest departure from the default brings the note. The
  // result tells the caller that the note was written and has already left a blank line behind it.
  if (!m || sys.GetEvaporatingTemp() == m->GetDefaultTE()) return false;
  out.TextWriteln();
  out.TextWrite(
      Msg(kMsgEvaporating, {Cls_DuvProject::TemperatureStr(sys.GetEvaporatingTemp(), true)}));
  out.TextWriteln();
  out.TextWriteln();
  return true;
}

// The option names of the large height difference, each with " (xn)" when the model needs n.
QString LargeHeightOptionNames(Cls_DuvOutPlacement& sys, Cls_OutdoorUnit& m) {
  QStringList names;
  // Both lists own their records.
  std::unique_ptr<ObjectList> used = sys.GetSelectedLargeHeightDiffOptions();
  // The model's combinations say how many pieces of an option it needs; the selected options alone
  // do not carry that number.
  std::unique_ptr<ObjectList> combis = m.GetAllDevOptCombination();
  for (CTDbObject* u : used->As<CTDbObject>()) {
    auto* option = dynamic_cast<Cls_DeviceOption*>(Cls_DuvDevicePlacement::OptionOf(u));
    if (!option) continue;
    QString sz = option->GetName();
    for (auto* c : combis->As<Cls_DevOptCombination>()) {
      int nCls = 0, nObj = 0;
      if (c) c->GetDeviceOption_REF(nCls, nObj);
      // A combination belongs to the option when both class and object number agree. A count of 3
      // gives " (x3)", a count of 1 adds nothing, and the first match that needs two or more ends
      // the search.
      if (c && nCls == option->TableIndex() && nObj == option->GetID() && c->GetNrRequired() >= 2) {
        sz += QStringLiteral(" (x") + QString::number(c->GetNrRequired()) + QLatin1Char(')');
        break;
      }
    }
    names.push_back(sz);
  }
  // Released only after the loop, which reads records of both lists; names holds its own copies of
  // the texts and outlives them.
  ObjectList::ReleaseList(used);
  ObjectList::ReleaseList(combis);
  return names.join(QStringLiteral(", "));
}

void HeightSection(CTDocOutput& out, Cls_DuvOutPlacement& sys) {
  // Positive means the outdoor unit stands above its indoor units, negative below, and exactly
  // zero level with them. Picture and text both follow this sign.
  const double diff = sys.GetPipingHeightDiff();
  auto* m = dynamic_cast<Cls_OutdoorUnit*>(sys.GetCachedModel());
  const CTDocGraphic picture = HeightPicture(diff > 0 ? 1 : diff < 0 ? -1 : 0);
  out.PutGraphic(1.0, &picture, true);
  if (diff == 0) {
    out.TextWrite(Msg(kMsgSameLevel));
  } else if (diff > 0) {
    out.TextWrite(Msg(kMsgAbove, {Cls_DuvProject::LengthStr(diff, true)}));
    if (m) {
      const double threshold = m->GetHeightDiffSizeUpMainOUAbove();
      const QString thresholdText = Cls_DuvProject::LengthStr(threshold, true);
      // A threshold of 0 means the model sets none, and reaching it exactly is not enough: with 50
      // m, a difference of 50 m adds nothing and 60 m adds the notes. The model must also have an
      // enlarged main pipe.
      if (threshold != 0 && diff > threshold && m->HasSizeUpDiameterForMainPipe()) {
        out.TextWriteln();
        if (m->SizeUpDiameterMaterialAvailable())
          out.TextWrite(Msg(kMsgMainSizedUp, {thresholdText}));
        // The option note depends only on whether options are selected, not on whether the pipe
        // material is available, so either note can appear without the other.
        const QString names = LargeHeightOptionNames(sys, *m);
        if (!names.isEmpty()) {
          out.TextWriteln();
          out.TextWrite(Msg(kMsgOptionsNeeded, {thresholdText, names}));
        }
      }
      // Asked for at any height above, whether or not the threshold was passed; zero or less means
      // no minimum ratio applies.
      const double minRatio = m->GetMinCombForOUAbove(diff);
      if (minRatio > 0) {
        out.TextWriteln();
        out.TextWrite(Msg(kMsgMinRatio, {FloatStr(minRatio)}));
      }
    }
  } else {
    out.TextWrite(Msg(kMsgBelow, {Cls_DuvProject::LengthStr(-diff, true)}));
    if (m) {
      // The difference is negative in this branch, so it is negated to give the model and the text
      // a positive distance.
      const double minRatio = m->GetMinCombForOUBelow(-diff);
      if (minRatio > 0) {
        out.TextWriteln();
        out.TextWrite(Msg(kMsgMinRatio, {FloatStr(minRatio)}));
      }
    }
  }
  out.TextWriteln();
}

}  // namespace

Units CapacityUnits(Cls_DuvOutPlacement& pSystem) {
  Units units;
  // The list is only a means of walking the units; the pointers copied from it are used by the
  // callers after the list has been emptied and destroyed.
  const std::unique_ptr<ObjectList> all = pSystem.GetAllIUInSequence();
  for (Cls_DuvIndPlacement* iu : all->As<Cls_DuvIndPlacement>())
    if (iu && (iu->TableIndex() == Cls_DuvHydroboxPlacement::kClassIndex ||
               (iu->IsNolraIndoorUnit() && iu->HasCapacity())))
      units.push_back(iu);
  all->Clear();
  return units;
}

double DischargeTemperature(double nSuction, double nHeatingKW, double nAirflowM3h,
                            double nDryAirDensity) {
  // Dividing by 3600 turns m3/h into m3/s, so the divisor is kW per kelvin. At 20 °C suction, 3
  // kW, 600 m3/h and 1.2 kg/m3 the flow is 0.2 kg/s, the divisor 0.2012 and the rise 14.9 K,
  // giving about 34.9 °C. The airflow must be above zero, which FillCapacityTable checks before
  // calling.
  return nSuction + nHeatingKW / (nDryAirDensity * nAirflowM3h / 3600 * kAirSpecificHeat);
}

void FillCapacityTable(Cls_DuvProject& pProject, CTDocTable& pDocTab, const Rows& pRows,
                       const Units& pIU, bool bReqCapForManual, bool bMarkDeviated, bool& bHaveDevC,
                       bool& bHaveDevH) {
  // Both flags are reset first, so they describe this call alone, even with no units.
  bHaveDevC = false;
  bHaveDevH = false;
  const SPreferenceValues& pref = CTPreferences::Values();
  const QString mark = bMarkDeviated ? QStringLiteral("*") : QString();
  // The list columns copied, then the report's own.
  std::vector<int> listCols;
  // Relies on the column numbers running without gaps from Name to HC in display order. The list
  // built here is the only link between a table column and its list column.
  for (int c = Col::Name; c <= Col::HC; ++c) {
    if (c == Col::RvTC) continue;
    if (!pref.rptReqCap && (c == Col::RqTC || c == Col::RqSC || c == Col::RqHC)) continue;
    listCols.push_back(c);
  }
  const int nList = static_cast<int>(listCols.size());
  // With 8 list columns and discharge shown, "Suct" is column 8, "Disch" 9 and "Airflow" 10, 11
  // columns in all; without it cSuct is -1 and "Airflow" moves up to column 8.
  const int cSuct = pref.rptDischarge ? nList : -1;
  const int cAirflow = nList + (pref.rptDischarge ? 2 : 0);
  const int nbCols = cAirflow + 1;
  // Two heading rows, one per unit and the total: 5 units give 8 rows, with the total in row 7.
  const int nbRows = 2 + static_cast<int>(pIU.size()) + 1;
  pDocTab.InitDimensions(nbCols, nbRows, 0, 2, true);
  pDocTab.SetAllHasBorders(true);

  const QString temp = TU_Form::GetCurrentString(U_Temperature);
  const QString power = TU_Form::GetCurrentString(U_Power);
  // The places of TC, SC and HC shift when the required capacities are left out, so they are noted
  // while the headings are written and used for the totals.
  int cTC = -1, cSC = -1, cHC = -1;
  for (int k = 0; k < nList; ++k) {
    const int c = listCols[k];
    pDocTab.SetText(k, 0, QString::fromLatin1(kIndoorListCaptions[c]));
    if (c == Col::TmpC || c == Col::TmpH) pDocTab.SetText(k, 1, temp);
    if (c == Col::RqTC || c == Col::TC || c == Col::RqSC || c == Col::SC || c == Col::RqHC ||
        c == Col::HC)
      pDocTab.SetText(k, 1, power);
    if (c == Col::TC) cTC = k;
    if (c == Col::SC) cSC = k;
    if (c == Col::HC) cHC = k;
  }
  if (cSuct >= 0) {
    pDocTab.SetText(cSuct, 0, Msg(kMsgSuct));
    pDocTab.SetText(cSuct + 1, 0, Msg(kMsgDisch));
    pDocTab.SetText(cSuct, 1, temp);
    pDocTab.SetText(cSuct + 1, 1, temp);
  }
  pDocTab.SetText(cAirflow, 0, Msg(kMsgAirflow));
  pDocTab.SetText(cAirflow, 1, TU_Form::GetCurrentString(U_Airflow));

  // One air object serves every capacity calculation and the density below, so all figures of the
  // table rest on the same air data.
  const std::unique_ptr<TAir> air = pProject.CreateAirObject();
  double sumTC = 0, sumSC = 0, sumHC = 0;
  int row = 2;
  for (Cls_DuvIndPlacement* iu : pIU) {
    const SIndoorListRow* r = RowOf(pRows, iu);
    // Manually chosen units count towards the tolerance flags only if the caller asks for it, and
    // units without capacity never do. For cooling, a change in either the total or the sensible
    // requirement is enough.
    if (iu->HasCapacity() && (!iu->GetIUManualSelect() || bReqCapForManual)) {
      if (iu->GetIUCoolCapReqTotal() != iu->GetDeviatedCoolCapReqTotal() ||
          iu->GetIUCoolCapReqSensible() != iu->GetDeviatedCoolCapReqSensible())
        bHaveDevC = true;
      if (iu->GetIUHeatCapReq() != iu->GetDeviatedHeatCapReq()) bHaveDevH = true;
    }
    // The name gains its room and FCU is copied unaltered; the other columns go through Strip,
    // each with the characters that suit its content.
    for (int k = 0; k < nList; ++k) {
      const int c = listCols[k];
      QString sz;
      if (c == Col::Name)
        sz = NameText(r, iu);
      else if (c == Col::FCU)
        sz = Text(r, c);
      else if (c == Col::TmpC)
        sz = Strip(Text(r, c), QStringLiteral("/"));
      else
        sz = Strip(Text(r, c), QStringLiteral("()") + mark);
      pDocTab.SetText(k, row, sz);
    }
    auto* model = dynamic_cast<Cls_IndoorUnit*>(iu->GetCachedModel());
    int err = 0;
    if (cSuct >= 0) {
      // A placement whose model is not an indoor unit, or has no fan data, gives 0 here and keeps
      // both discharge cells empty.
      const double airflow = DischargeAirflow(model);
      if (airflow > 0) {
        // The heating capacity at the chosen ambient, passed as a parameter: the system's
        // design temperature stays as it is.
        const double q =
            iu->CalculateCapacityAt(pref.rptDTOutside, false, true, true, err, air.get(), false);
        // The same suction temperature is printed, sets the air density and starts the discharge
        // calculation, so the two printed cells agree with each other.
        const double suction = pref.rptDTSuction;
        pDocTab.SetText(cSuct, row, Cls_DuvProject::TemperatureStr(suction, false));
        pDocTab.SetText(
            cSuct + 1, row,
            Cls_DuvProject::TemperatureStr(
                DischargeTemperature(suction, q, airflow, air->DryAirDensity(suction)), false));
      }
    }
    pDocTab.SetText(cAirflow, row, AirflowText(model));
    // The calls share err, so it is cleared before each one and no result of an earlier call
    // carries over.
    err = 0;
    // The first two flags choose the figure: cooling and total give TC, cooling without total
    // gives SC, and no cooling gives HC. The sums use the calculated values instead of the printed
    // texts, so rounding can make the total differ slightly from the sum of the cells.
    sumTC += iu->CalculateCapacity(true, true, true, err, air.get(), false);
    err = 0;
    sumSC += iu->CalculateCapacity(true, false, true, err, air.get(), false);
    err = 0;
    sumHC += iu->CalculateCapacity(false, true, true, err, air.get(), false);
    // The first two columns and "Airflow", which may hold a range such as "400-600", keep the
    // table's own alignment.
    for (int c = 2; c < cAirflow; ++c) pDocTab.SetHorAlign(c, row, THorAlign::Right);
    ++row;
  }
  pDocTab.SetText(0, row, Msg(kMsgTotal), fsBold);
  const std::pair<int, double> sums[] = {{cTC, sumTC}, {cSC, sumSC}, {cHC, sumHC}};
  // A column that is not in the table has the index -1 and is passed over.
  for (const auto& [c, v] : sums)
    if (c >= 0) pDocTab.SetText(c, row, Cls_DuvProject::CapacityStr(v, false, true));
  for (int c = 2; c < cAirflow; ++c) pDocTab.SetHorAlign(c, row, THorAlign::Right);
}

void FillElectricalTable(CTDocTable& pDocTab, const Rows& pRows, const Units& pIU) {
  const bool region0 = Cls_DdbVersionInfo::GetRegion() == 0;
  // The last four titles are the power inputs shown only in region 0. The number of columns cuts
  // the title array short elsewhere, so these four must stay at its end.
  const int nbCols = region0 ? 11 : 7;
  // Without units one empty row remains under the two heading rows.
  pDocTab.InitDimensions(nbCols, pIU.empty() ? 3 : 2 + static_cast<int>(pIU.size()), 0, 2, true);
  pDocTab.SetAllHasBorders(true);
  const int titles[] = {kMsgName, kMsgSound, kMsgPS, kMsgMCA, kMsgFuses, kMsgWxHxD,
                        kMsgWght, 10242,     10243,  10244,   10245};
  for (int c = 0; c < nbCols; ++c) pDocTab.SetText(c, 0, Msg(titles[c]));
  pDocTab.SetText(1, 1, Msg(kMsgDBA));
  pDocTab.SetText(3, 1, TU_Form::GetSpecificString(U_Current, 0));
  pDocTab.SetText(5, 1, TU_Form::GetCurrentString(U_ShortLength));
  pDocTab.SetText(6, 1, TU_Form::GetCurrentString(U_Mass));
  for (int c = 7; c < nbCols; ++c) pDocTab.SetText(c, 1, TU_Form::GetSpecificString(U_Power, 0));
  int row = 2;
  for (Cls_DuvIndPlacement* iu : pIU) {
    pDocTab.SetText(0, row, NameText(RowOf(pRows, iu), iu));
    // The wider device class is enough for all cells but the sound pressure, so a model that is no
    // indoor unit still gets its electrical and physical data.
    if (auto* dev = dynamic_cast<Cls_Device*>(iu->GetCachedModel())) {
      if (auto* unit = dynamic_cast<Cls_IndoorUnit*>(dev))
        pDocTab.SetText(1, row, unit->SoundPressureString());
      pDocTab.SetText(2, row, dev->PowerSupplyDescription());
      // No value is printed for an MCA of zero or less.
      if (dev->GetMCA() > 0) pDocTab.SetText(3, row, FloatStr(dev->GetMCA()));
      pDocTab.SetText(4, row, dev->GetFuses());
      // Fills columns 5 and 6, the dimensions and the weight.
      PhysicalData(pDocTab, 5, row, *dev);
      if (region0)
        if (auto* doc = dynamic_cast<Cls_IndDocumentation*>(dev->GetCachedDocumentation())) {
          // The order must match titles 7 to 10: cooling at 50 and 60 Hz, then heating at 50 and
          // 60 Hz. A device without documentation leaves these cells empty.
          const double pi[] = {doc->GetPiCool50Hz(), doc->GetPiCool60Hz(), doc->GetPiHeat50Hz(),
                               doc->GetPiHeat60Hz()};
          for (int i = 0; i < 4; ++i)
            pDocTab.SetText(7 + i, row, Cls_DuvProject::CapacityStrInKW(pi[i], false, true));
        }
    }
    pDocTab.SetHorAlign(3, row, THorAlign::Right);
    for (int c = 6; c < nbCols; ++c) pDocTab.SetHorAlign(c, row, THorAlign::Right);
    ++row;
  }
}

void FillDiversifiedTable(CTDocTable& pDocTab, const Rows& pRows, const Units& pIU) {
  // At least one row is kept under the headings, as in the electrical table.
  pDocTab.InitDimensions(4, 2 + std::max<int>(1, static_cast<int>(pIU.size())), 0, 2, true);
  pDocTab.SetAllHasBorders(true);
  const int cols[] = {Col::Name, Col::TC, Col::SC, Col::HC};
  for (int k = 0; k < 4; ++k) {
    pDocTab.SetText(k, 0, QString::fromLatin1(kIndoorListCaptions[cols[k]]));
    if (k > 0) pDocTab.SetText(k, 1, TU_Form::GetCurrentString(U_Power));
  }
  int row = 2;
  for (Cls_DuvIndPlacement* iu : pIU) {
    pDocTab.SetText(0, row, NameText(RowOf(pRows, iu), iu));
    // Cooling flag and total flag for TC, SC and HC, in the order of the columns.
    const std::pair<bool, bool> modes[] = {{true, true}, {true, false}, {false, true}};
    for (int k = 0; k < 3; ++k) {
      int err = 0;
      const double v =
          iu->CalculateCapacity(modes[k].first, modes[k].second, true, err, nullptr, true);
      pDocTab.SetText(k + 1, row, Strip(Cls_DuvProject::CapacityStr(v, false, true)));
      pDocTab.SetHorAlign(k + 1, row, THorAlign::Right);
    }
    ++row;
  }
}

CTDocGraphic HeightPicture(int nSign) {
  // An outdoor unit beside a storey of two indoor units, above, level with or below them.
  const QSize size(240, 150);
  CTDrawingRecorder recorder(size);
  {
    // The painter lives in its own block so that it has finished on the recorder before the
    // drawing is taken from it.
    QPainter p(&recorder);
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const int indoorY = 65;
    // y grows downwards, so 10 puts the outdoor unit above the indoor units at 65 and 110 puts it
    // below. At 55 its box of height 30 spans 55 to 85 and encloses their 65 to 81, which reads as
    // level.
    const int outdoorY = nSign > 0 ? 10 : nSign < 0 ? 110 : 55;
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.drawLine(0, indoorY + 30, size.width(), indoorY + 30);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(200, 210, 230));
    p.drawRect(20, outdoorY, 50, 30);
    p.setBrush(QColor(240, 240, 200));
    p.drawRect(120, indoorY, 40, 16);
    p.drawRect(180, indoorY, 40, 16);
    p.setPen(QPen(QColor(0, 90, 180), 2));
    // The pipe leaves the outdoor unit's right edge at x 70, runs up or down at x 100 to the
    // middle of the indoor units, enters the first at 120 and goes on from its right edge at 160
    // to the second.
    p.drawLine(70, outdoorY + 15, 100, outdoorY + 15);
    p.drawLine(100, outdoorY + 15, 100, indoorY + 8);
    p.drawLine(100, indoorY + 8, 120, indoorY + 8);
    p.drawLine(160, indoorY + 8, 180, indoorY + 8);
  }
  return CTDocGraphic(recorder.TakeDrawing());
}

void DoIndoorUnitsAbbrev(CTDocOutput& pDocOut, CTDocTable& pDocTab, const ObjectList& pSystems) {
  const SPreferenceValues& pref = CTPreferences::Values();
  // The systems are scanned before anything is written because these flags decide which entries
  // the single list gets.
  bool revised = false, huxRux = false, qel = false, velant = false;
  for (auto* sys : pSystems.As<Cls_DuvOutPlacement>()) {
    if (!sys) continue;
    const std::unique_ptr<ObjectList> all = sys->GetAllIUInSequence();
    for (Cls_DuvIndPlacement* iu : all->As<Cls_DuvIndPlacement>()) {
      if (!iu) continue;
      const int cls = iu->TableIndex();
      // Only automatically selected units of the plain class count, and only when the tolerance
      // raises the total cooling requirement.
      if (cls == Cls_DuvIndPlacement::kClassIndex && !iu->GetIUManualSelect() &&
          iu->GetIUCoolCapReqTotal() < iu->GetDeviatedCoolCapReqTotal())
        revised = true;
      if (cls == Cls_DuvHuxPlacement::kClassIndex || cls == Cls_DuvRuxPlacement::kClassIndex)
        huxRux = true;
      if (cls == Cls_DuvQelPlacement::kClassIndex) qel = true;
      if (cls == Cls_DuvVelantPlacement::kClassIndex) velant = true;
    }
    all->Clear();
  }
  pDocOut.TextHeading2(Msg(kMsgAbbreviations), true);
  // Starts without rows; the entries are added one by one through AddAbbrevEntry.
  pDocTab.InitDimensions(2, 0, 0, 0, true);
  pDocTab.SetAllHasBorders(false);
  int n = 0;
  auto add = [&](int a, int b) { Cls_DuvProject::AddAbbrevEntry(&pDocTab, n, a, b); };
  add(kMsgName, 10183);
  add(10236, 10182);
  // The preference for the indoor condition type selects which of two explanations goes with the
  // same abbreviation.
  add(10277, pref.indCondType == 1 ? 10201 : 10200);
  if (pref.rptReqCap) add(10248, 10198);
  if (pref.rptReqCap && revised) add(10270, 10218);
  add(10241, 10191);
  if (pref.rptReqCap) add(10247, 10197);
  add(10240, 10190);
  add(10278, 10203);
  if (pref.rptReqCap) add(10246, 10196);
  add(10129, 10189);
  if (pref.rptDischarge) {
    add(kMsgSuct, 10223);
    add(kMsgDisch, 10222);
  }
  const int always[][2] = {{kMsgAirflow, 10166}, {kMsgSound, 10220}, {kMsgPS, 10214},
                           {kMsgMCA, 10204},     {kMsgFuses, 10237}, {kMsgWxHxD, 10233},
                           {kMsgWght, 10232}};
  for (const auto& r : always) add(r[0], r[1]);
  if (Cls_DdbVersionInfo::GetRegion() == 0) {
    add(10242, 10192);
    add(10243, 10193);
    add(10244, 10194);
    add(10245, 10195);
  }
  // Entries for the special tables follow the column order used in WriteDeviceTables; a column
  // added there needs its entry here too.
  if (qel)
    for (const auto& r : {std::pair{10253, 10206}, {10254, 10207}, {10256, 10209}, {10255, 10208}})
      add(r.first, r.second);
  if (velant)
    for (const auto& r :
         {std::pair{10133, 10169}, {10135, 10171}, {10134, 10170}, {10131, 10167}, {10132, 10168}})
      add(r.first, r.second);
  if (huxRux)
    for (const auto& r : {std::pair{10291, 10225},
                          {10294, 10229},
                          {10292, 10226},
                          {10293, 10227},
                          {10290, 10224},
                          {10296, 10230},
                          {10297, 10231}})
      add(r.first, r.second);
  pDocTab.CalculatePixelSizes(0);
  // The extra 10 for the explanation column is added after the sizes are calculated, since it
  // builds on the width found there.
  pDocTab.SetColumnWidth(1, pDocTab.GetColumnWidth(1) + 10);
  pDocOut.PutDocTable(pDocTab);
}

void DoIndoorUnitsReport(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                         const Rows& pRows, Cls_DuvOutPlacement& pPlac) {
  const SPreferenceValues& pref = CTPreferences::Values();
  pDocOut.TextHeading2(pPlac.GetName() + QStringLiteral(" - ") + pPlac.GetModelName(false), true);
  pDocOut.TextSubTitle(Msg(kMsgActualCapacities, {OutdoorUnitReport::ConnectionRatioText(pPlac)}));
  // One selection serves all the capacity and electrical tables, so their rows show the same units
  // in the same order.
  const Units units = CapacityUnits(pPlac);
  bool devC = false, devH = false;
  // Manual units are left out of the tolerance flags, so they alone do not bring up the tolerance
  // note below.
  FillCapacityTable(pProject, pDocTab, pRows, units, false, true, devC, devH);
  pDocTab.CalculatePixelSizes(0);
  pDocOut.PutDocTable(pDocTab);
  const bool evaporating = EvaporatingNote(pDocOut, pPlac);
  // The tolerance note explains the required capacities, so it is dropped when those columns are
  // hidden. The evaporating note already ends with a blank line, so one is added only if it was
  // not written.
  if (pref.rptReqCap && (devC || devH)) {
    if (!evaporating) pDocOut.TextWriteln();
    QString sz;
    if (devC)
      sz = QStringLiteral(" ") +
           Msg(kMsgTolCooling, {QString::number(std::abs(pProject.GetDeviationCT()))});
    if (devH)
      sz += (devC ? QStringLiteral(",") : QString()) + QStringLiteral(" ") +
            Msg(kMsgTolHeating, {QString::number(std::abs(pProject.GetDeviationH()))});
    pDocOut.TextWrite(Msg(kMsgTolerances, {sz}));
    pDocOut.TextWriteln();
    pDocOut.TextWriteln();
  }
  FillElectricalTable(pDocTab, pRows, units);
  pDocTab.CalculatePixelSizes(0);
  pDocOut.PutDocTable(pDocTab);
  if (pref.rptDischarge) {
    pDocOut.TextWriteln();
    pDocOut.TextWrite(
        Msg(kMsgDischargeNote, {Cls_DuvProject::TemperatureStr(pref.rptDTOutside, true)}));
    pDocOut.TextWriteln();
  }
  if (pref.rptDiversified) {
    pDocOut.TextSubTitle(Msg(kMsgDiversified));
    FillDiversifiedTable(pDocTab, pRows, units);
    pDocTab.CalculatePixelSizes(0);
    pDocOut.PutDocTable(pDocTab);
    // Repeated because it applies to this table as well; the result is ignored, as no spacing
    // depends on it here.
    EvaporatingNote(pDocOut, pPlac);
  }
  pDocOut.TextWriteln();
  HeightSection(pDocOut, pPlac);
  WriteDeviceTables(pDocOut, pDocTab, pPlac);
}

}  // namespace IndoorUnitReport
