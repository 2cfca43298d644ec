/*
 * Checks a loaded device catalogue against engineering rules of thumb: each rule reads rows and
 * capacity tables, works out a figure and reports an error when the figure leaves its band. Both
 * public functions run the same rules; one returns the errors, the other the figures behind them.
 * A run first indexes the capacity rows by device, since the table lookups read that index. It
 * then goes through the outdoor units one by one, and after them through heat recovery units
 * against heat pumps, electrical data, indoor units and ventilation records. Capacities are found
 * by bilinear interpolation, and a point outside a table gives no value instead of an extrapolated
 * one.
 */
#include "tools/catalog-gen/PlausibilityRules.h"

#include "base/TAir.h"
#include "catalog/CapacityTable.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/WaterCooled.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace {

using namespace plausible;

// Row types of the capacity tables.
constexpr int kCoolHeader = 0, kHeatHeader = 1, kCoolCap = 2, kCoolPI = 3, kHeatCap = 5,
              kHeatPI = 6, kSensible = 8;
// Outdoor families.
constexpr int kFamilyHeatRecovery = 0, kFamilyCoolingOnly = 2, kFamilyHeatingOnly = 3;

// Four significant digits, for messages: 104.96 prints as "105". Two figures that differ beyond
// the fourth digit therefore look equal in a message although the check told them apart.
std::string Num(double v) {
  std::ostringstream s;
  s.precision(4);
  s << v;
  return s.str();
}

std::string Range(const SPlausibleRange& r) { return Num(r.low) + " to " + Num(r.high); }

// The tolerance is absolute, meant for figures of everyday size such as degC, mm, percent or kg
// that were read from text and should be the same number.
bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }

// The wet bulb at which a nominal cooling dry bulb is read: the rating room's humidity.
double RatingWetBulb(double dryBulb) {
  // The relative humidity is taken from the rating room first and then held while the dry bulb
  // changes. For a dry bulb equal to kRatingRoomDryBulb this leads back to the nominal wet bulb.
  const TAir air;
  return air.ConvertDBRH2WB(dryBulb, air.ConvertDBWB2RH(kRatingRoomDryBulb, kIndoorNominalWetBulb));
}

// A unit's capacity table of one kind: columns from its header, rows by their temperature.
struct STable {
  // In the order of the header row's columns. They are not sorted here, and Linear needs them
  // ascending.
  std::vector<double> cols;
  std::vector<std::pair<double, std::vector<double>>> rows;  // by ascending row temperature
};

// Piecewise linear value at x; xs must ascend. With xs 14, 16, 18, ys 10, 12, 15 and x = 17 the
// second segment is taken, f is 0.5 and the result 13.5. There is no value for empty input, for
// lists of unequal length or for x outside the ends.
std::optional<double> Linear(const std::vector<double>& xs, const std::vector<double>& ys,
                             double x) {
  // The emptiness test comes first because front() and back() need an element. The 1e-9 lets a
  // point that sits on the edge of the table pass despite rounding.
  if (xs.empty() || xs.size() != ys.size() || x < xs.front() - 1e-9 || x > xs.back() + 1e-9)
    return std::nullopt;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i)
    if (x <= xs[i + 1] + 1e-9) {
      // Two equal neighbours would divide by zero, so the first one's value is taken.
      const double f = xs[i + 1] == xs[i] ? 0.0 : (x - xs[i]) / (xs[i + 1] - xs[i]);
      return ys[i] + f * (ys[i + 1] - ys[i]);
    }
  // Reached with a single point, where the loop has no segment to try: x then matches that point
  // within the tolerance.
  return ys.back();
}

// Bilinear value of the table at row temperature y and column temperature x; none outside.
std::optional<double> At(const STable& t, double y, double x) {
  // Each row is first read at column x, then the results are interpolated over the row
  // temperatures. If rows at 30 and 35 degC give 28 and 26 at x, y = 32.5 gives 27. A table
  // without rows ends in Linear with empty lists and so has no value.
  std::vector<double> ys, vs;
  for (const auto& [rowT, values] : t.rows) {
    const std::optional<double> v = Linear(t.cols, values, x);
    if (!v) return std::nullopt;
    ys.push_back(rowT);
    vs.push_back(*v);
  }
  return Linear(ys, vs, y);
}

// One pass of the rules over one catalogue. It keeps pointers to the catalogue's rows, so the
// catalogue must outlive it and stay unchanged. Run is meant to be called once per instance,
// because a second call would append every capacity row to the index again.
class SRules {
public:
  // figures may be null; the rules then run just for their errors.
  SRules(const SGenCatalog& cat, std::vector<SGenError>& errors,
         std::vector<SPlausibleFigure>* figures = nullptr)
      : m_cat(cat), m_errors(errors), m_figures(figures) {}

  // The index has to be filled first: Table and Values look there, and with an empty index every
  // unit would seem to have no capacity tables. The later steps do not depend on one another.
  void Run() {
    IndexCapacityRows();
    for (const int cls : {Cls_OutdoorUnit::kClassIndex, Cls_OutdoorUnitWaterCooled::kClassIndex})
      if (const SGenTable* t = m_cat.Table(cls))
        for (const SGenRow& r : t->rows)
          OutdoorUnit(*t, r, cls == Cls_OutdoorUnitWaterCooled::kClassIndex);
    HeatRecoveryAgainstHeatPumps();
    ElectricalData();
    IndoorUnits();
    VentilationDocumentation();
  }

private:
  // Field access by name; a field the table lacks reads as 0 / empty.
  const SGenValue& V(const SGenTable& t, const SGenRow& r, std::string_view field) const {
    // Static, because a reference to it is returned and has to stay valid after the call.
    static const SGenValue none;
    const int ix = t.FieldIndex(field);
    return ix < 0 ? none : r.values[static_cast<std::size_t>(ix)];
  }
  double R(const SGenTable& t, const SGenRow& r, std::string_view f) const {
    return V(t, r, f).realValue;
  }
  long long I(const SGenTable& t, const SGenRow& r, std::string_view f) const {
    return V(t, r, f).intValue;
  }
  const std::string& S(const SGenTable& t, const SGenRow& r, std::string_view f) const {
    return V(t, r, f).text;
  }

  // The row a reference (named without _CLS_REF) points to, or nullptr.
  const SGenRow* Ref(const SGenTable& t, const SGenRow& r, const std::string& ref,
                     const SGenTable** target = nullptr) const {
    // Gives the referenced row and, through target, the table it lives in. Callers need that table
    // to read the row's fields, since a reference may lead to different tables.
    const int ix = t.FieldIndex(ref + "_CLS_REF");
    return ix < 0 ? nullptr : m_cat.Referenced(r, t, ix, target);
  }
  // Compares the stored class index and ID. The _OBJ_REF value is read from the position right
  // after _CLS_REF, so the two fields must be neighbours in the table plan.
  bool RefersTo(const SGenTable& t, const SGenRow& r, const std::string& ref,
                const SGenTable& target, const SGenRow& row) const {
    const int ix = t.FieldIndex(ref + "_CLS_REF");
    return ix >= 0 && r.values[static_cast<std::size_t>(ix)].intValue == target.decl->clsId &&
           r.values[static_cast<std::size_t>(ix) + 1].intValue == row.id;
  }
  // Rows of table name whose reference ref names the given row.
  std::vector<const SGenRow*> RowsOf(const char* name, const std::string& ref,
                                     const SGenTable& target, const SGenRow& row) const {
    // A scan of the whole table that keeps its row order, so front() of the result is the row
    // listed first. It is empty when the table is missing. The pointers go into the catalogue and
    // hold as long as its rows are not moved.
    std::vector<const SGenRow*> out;
    if (const SGenTable* t = m_cat.TableByName(name))
      for (const SGenRow& r : t->rows)
        if (RefersTo(*t, r, ref, target, row)) out.push_back(&r);
    return out;
  }
  // An unset reference gives 0, which callers compare or skip like a pipe that does not exist.
  double Diameter(const SGenTable& t, const SGenRow& r, const std::string& ref) const {
    const SGenTable* dt = nullptr;
    const SGenRow* d = Ref(t, r, ref, &dt);
    return d ? R(*dt, *d, "DIA_Diameter") : 0.0;
  }

  // Called ahead of the band check, so a figure is recorded whether or not it passes. Without a
  // figure list it does nothing.
  void Note(const std::string& device, const char* quantity, double value) {
    if (m_figures) m_figures->push_back({device, quantity, value});
  }

  // The row passed decides which source position the error points to. Pass the row that holds the
  // wrong value, such as the documentation row, even when the message names the unit.
  void Fail(const SGenRow& r, const std::string& what, const std::string& msg) {
    m_errors.push_back({r.pos, what + ": " + msg});
  }

  // ---- capacity tables -------------------------------------------------------------

  void IndexCapacityRows() {
    // Groups the capacity rows by the class index and ID of their device, so that building a table
    // does not scan all rows of all devices. Outdoor and water-cooled units may share an ID; the
    // class index in the key keeps them apart.
    for (const int cls : {Cls_OutTabularCap::kClassIndex, Cls_OutTabularCapWaterCooled::kClassIndex,
                          Cls_IndTabularCap::kClassIndex}) {
      const SGenTable* t = m_cat.Table(cls);
      if (!t) continue;
      // The indoor capacity table names its device through a different reference field than the
      // two outdoor tables.
      const int ref =
          t->FieldIndex(cls == Cls_IndTabularCap::kClassIndex ? "Fld_IndoorUnit_CLS_REF"
                                                              : "Fld_OutdoorUnit_CLS_REF");
      if (ref < 0) continue;
      for (const SGenRow& r : t->rows) {
        const auto key = std::make_pair(r.values[static_cast<std::size_t>(ref)].intValue,
                                        r.values[static_cast<std::size_t>(ref) + 1].intValue);
        m_capRows[key].push_back({t, &r});
      }
    }
  }

  // In a header row Fld_Select holds the number of columns in use. A row has seven column fields,
  // so a larger count is cut to seven.
  std::vector<double> Columns(const SGenTable& t, const SGenRow& r) const {
    std::vector<double> cols;
    const int n = static_cast<int>(R(t, r, "Fld_Select"));
    for (int c = 1; c <= n && c <= 7; ++c) cols.push_back(R(t, r, "Fld_Col" + std::to_string(c)));
    return cols;
  }

  // The table of one kind of a device. Outdoor: at a TE (cooling), connection ratio comb
  // and water flow wfr (water-cooled; 0 otherwise). Indoor: at TE, rows left out.
  STable Table(const SGenTable& devT, const SGenRow& dev, int type, double te, double comb,
               double wfr) const {
    // Collects the rows in two passes: the header sets the columns, then the rows of the wanted
    // type supply the values. A device without capacity rows gives an empty table, from which At
    // returns no value.
    STable out;
    const auto it = m_capRows.find({devT.decl->clsId, dev.id});
    if (it == m_capRows.end()) return out;
    // Heating rows are picked without regard to TE, in the header and in the values alike; te
    // matters for cooling and sensible tables.
    const bool heating = type == kHeatCap || type == kHeatPI;
    const bool indoor = devT.decl->clsId == Cls_IndoorUnit::kClassIndex;
    for (const auto& [t, r] : it->second) {
      const long long rt = I(*t, *r, "Fld_Type");
      // The first fitting header wins. Connection ratio and water flow are not compared here, so
      // all ratios and flows at one TE share the same columns.
      if ((heating && rt == kHeatHeader) ||
          (!heating && rt == kCoolHeader && Near(R(*t, *r, "Fld_Te"), te))) {
        out.cols = Columns(*t, *r);
        break;
      }
    }
    // A second pass, because a value row may stand before its header in the list and the number of
    // columns has to be known to read it.
    for (const auto& [t, r] : it->second) {
      if (I(*t, *r, "Fld_Type") != type || (!heating && !Near(R(*t, *r, "Fld_Te"), te))) continue;
      // Indoor tables have no connection ratio or water flow, so comb and wfr are ignored for
      // them.
      if (!indoor && (!Near(R(*t, *r, "Fld_Generic"), comb) || !Near(R(*t, *r, "Fld_WFR"), wfr)))
        continue;
      std::vector<double> values;
      // Reads exactly as many values as there are columns, since Linear rejects lists of unequal
      // length. Without a header both stay empty and the table yields no value.
      for (std::size_t c = 1; c <= out.cols.size(); ++c)
        values.push_back(R(*t, *r, "Fld_Col" + std::to_string(c)));
      // Indoor rows carry no outdoor temperature and are filed under 0, so callers read an indoor
      // table with a row temperature of 0.
      out.rows.push_back({indoor ? 0.0 : R(*t, *r, "Fld_Select"), std::move(values)});
    }
    // Linear needs ascending row temperatures, and the source rows may come in another order.
    std::sort(out.rows.begin(), out.rows.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
  }

  // The cooling evaporating temperatures of a unit's tables, ascending, and its flow rates.
  std::set<double> Values(const SGenTable& devT, const SGenRow& dev, int type,
                          const char* field) const {
    // The set removes duplicates by exact comparison, so a TE repeated over many rows counts once.
    std::set<double> out;
    const auto it = m_capRows.find({devT.decl->clsId, dev.id});
    if (it != m_capRows.end())
      for (const auto& [t, r] : it->second)
        if (I(*t, *r, "Fld_Type") == type) out.insert(R(*t, *r, field));
    return out;
  }

  // ---- outdoor units ---------------------------------------------------------------

  void OutdoorUnit(const SGenTable& t, const SGenRow& u, bool water) {
    // A unit without a key is named by its table and ID so that messages can still identify it.
    const std::string name = u.key.empty() ? t.name + ":" + std::to_string(u.id) : u.key;
    const int family = static_cast<int>(I(t, u, "Fld_Family"));
    // Heat recovery units and heat pumps do both; the other two families have one mode, and the
    // rules for the missing mode are skipped.
    const bool cools = family != kFamilyHeatingOnly, heats = family != kFamilyCoolingOnly;
    const double defaultTe = R(t, u, "OUT_DefaultTE");

    // Connection-ratio rows, ascending.
    std::vector<const SGenRow*> combos = RowsOf("Tbl_OutCombination", "OCT_OutdoorUnit", t, u);
    const SGenTable& oct = *m_cat.TableByName("Tbl_OutCombination");
    // Ascending order matters to HeightLimits, which compares each row with those before it and
    // takes the last row as the highest ratio.
    std::sort(combos.begin(), combos.end(), [&](const SGenRow* a, const SGenRow* b) {
      return R(oct, *a, "OCT_Combination") < R(oct, *b, "OCT_Combination");
    });
    // Zero stands for "not found": without a 100 % row index100 stays 0 and the rules that need it
    // are skipped.
    double index100 = 0, indexMax = 0, minAbove = 0;
    bool hasHigh = false, has50 = false;
    const double maxRatio = R(t, u, "OUT_MaxConnRatio");
    for (const SGenRow* c : combos) {
      const double comb = R(oct, *c, "OCT_Combination");
      if (std::lround(comb) == 100) index100 = R(oct, *c, "OCT_CapIndex");
      has50 = has50 || Near(comb, 50);
      indexMax = std::max(indexMax, R(oct, *c, "OCT_CapIndex"));
      hasHigh = hasHigh || comb > maxRatio + 1e-9;
      // Keeps the smallest limit above zero, since a row with 0 gives no limit.
      const double above = R(oct, *c, "OCT_MaxHeightDiffOUAbove");
      if (above > 0 && (minAbove == 0 || above < minAbove)) minAbove = above;
    }
    HeightLimits(oct, combos, name);
    // Checked both ways. With a maximum of 130 %, a row at 160 % requires the flag, and the flag
    // requires such a row.
    if ((I(t, u, "OUT_SupportsHighCombPerc") != 0) != hasHigh)
      Fail(u, name,
           hasHigh ? "has connection-ratio rows above its maximum " + Num(maxRatio) +
                         " % but does not support high combinations"
                   : "supports high combinations without a connection-ratio row above " +
                         Num(maxRatio) + " %");

    // Height: the main pipe is sized up before the height limit is reached.
    const double sizeUpHeight = R(t, u, "OUT_HeightDiffSizeUpMainOUAbove");
    // Written as a negation so that a missing size-up height, which reads as 0, fails too. Units
    // without a height limit are not checked.
    if (minAbove > 0 && !(sizeUpHeight > 0 && sizeUpHeight < minAbove))
      Fail(u, name,
           "the main pipe is sized up from a height difference of " + Num(sizeUpHeight) +
               " m, not below the height limit " + Num(minAbove) + " m");

    // Water-cooled units: their table sets at the middle flow rate.
    double wfr = 0;
    if (water) {
      // A heating-only unit has no cooling rows, so its flow rates are read from the heating
      // table.
      const std::set<double> flows = Values(t, u, heats && !cools ? kHeatCap : kCoolCap, "Fld_WFR");
      // Three flow rates give the second, four give the third. Air-cooled units keep 0, which
      // Table then compares with the Fld_WFR of their rows.
      if (!flows.empty()) wfr = *std::next(flows.begin(), static_cast<long>(flows.size() / 2));
    }

    // These stay 0 when a mode is missing or its nominal point lies outside the tables. The later
    // rules test for values above 0, so one missing point does not set off further errors.
    double nomCool = 0, nomCoolPi = 0, nomHeat = 0, nomHeatPi = 0;
    const TAir air;
    if (cools) {
      const double db = R(t, u, "OUT_NomIndoorTempCooling");
      // The columns of the cooling tables are indoor wet bulbs while the unit states a dry bulb,
      // so it is converted before the lookup. Heating further down uses the dry bulb directly.
      const double wb = RatingWetBulb(db);
      const double oa = R(t, u, "OUT_NomAmbientTempCooling");
      if (!kNomIndoorCoolingDryBulb.Holds(db))
        Fail(u, name,
             "nominal indoor cooling temperature " + Num(db) + " degC is not a room dry bulb (" +
                 Range(kNomIndoorCoolingDryBulb) + ")");
      const std::optional<double> q = At(Table(t, u, kCoolCap, defaultTe, 100, wfr), oa, wb);
      const std::optional<double> p = At(Table(t, u, kCoolPI, defaultTe, 100, wfr), oa, wb);
      // The power input must be above zero as well, because efficiencies divide by it.
      if (!q || !p || *p <= 0)
        Fail(u, name,
             "the nominal cooling point " + Num(db) + " degC (wet bulb " + Num(wb) + ") / " +
                 Num(oa) + " degC lies outside its cooling tables");
      else {
        nomCool = *q;
        nomCoolPi = *p;
      }
      if (nomCool > 0) CoolingEfficiency(t, u, name, water, defaultTe, wfr, wb, oa, has50);
    }
    if (heats) {
      const double db = R(t, u, "OUT_NomIndoorTempHeating");
      const double oa = R(t, u, "OUT_NomAmbientTempHeating");
      if (!kNomIndoorHeatingDryBulb.Holds(db))
        Fail(u, name,
             "nominal indoor heating temperature " + Num(db) + " degC outside " +
                 Range(kNomIndoorHeatingDryBulb));
      // Kept as variables because ColdHeating reads the same two tables again at lower outdoor
      // temperatures.
      const STable cap = Table(t, u, kHeatCap, defaultTe, 100, wfr);
      const STable pi = Table(t, u, kHeatPI, defaultTe, 100, wfr);
      const std::optional<double> q = At(cap, oa, db), p = At(pi, oa, db);
      if (!q || !p || *p <= 0)
        Fail(u, name,
             "the nominal heating point " + Num(db) + " / " + Num(oa) +
                 " degC lies outside its heating tables");
      else {
        nomHeat = *q;
        nomHeatPi = *p;
        const SPlausibleRange& band = water ? kCopWaterCooled : kCopAirCooled;
        Note(name, "COP", nomHeat / nomHeatPi);
        if (!band.Holds(nomHeat / nomHeatPi))
          Fail(u, name, "nominal COP " + Num(nomHeat / nomHeatPi) + " outside " + Range(band));
        // The cold points are outdoor air temperatures, whereas the rows of a water-cooled unit
        // are entering water temperatures.
        if (!water) ColdHeating(u, name, cap, pi, db, nomHeatPi);
      }
    }
    const double hp = static_cast<double>(I(t, u, "OUT_Horsepower"));
    // A unit that cools is judged by its cooling capacity, a heating-only unit by its heating
    // capacity with a band of its own. A nominal 28 kW at 10 HP gives 2.8 kW per HP.
    const double nominal = cools ? nomCool : nomHeat;
    const SPlausibleRange& perHp = cools ? kKwPerHorsepower : kHeatingKwPerHorsepower;
    if (hp > 0 && nominal > 0) Note(name, cools ? "kW per HP" : "heating kW per HP", nominal / hp);
    if (hp > 0 && nominal > 0 && !perHp.Holds(nominal / hp))
      Fail(u, name, Num(nominal / hp) + " kW per HP outside " + Range(perHp));
    if (cools && nomCool > 0 && index100 > 0) {
      // The capacity that the index at 100 % stands for. If it names 28 kW and the tables give
      // 28.7 kW, the ratio is 1.025 and the deviation 0.025 is held against the tolerance.
      const double named = index100 * kKwPerCapacityIndex;
      Note(name, "nominal cooling over its index", nomCool / named);
      if (std::fabs(nomCool / named - 1.0) > kCapacityIndexTolerance)
        Fail(u, name,
             "cools " + Num(nomCool) + " kW at its rating point, its index " + Num(index100) +
                 " names " + Num(named) + " kW");
    }

    Envelope(t, u, name, cools, heats, defaultTe, wfr);
    SizeAndCharge(t, u, name, hp);
    RatedEfficiencies(t, u, name, nomCool, nomCoolPi, nomHeat, nomHeatPi);
    MaxIndoorUnits(t, u, name, index100, maxRatio);
    Pipes(t, u, name, family, indexMax);
    ChargeCoefficients(t, u, name);
    Modules(t, u, name);
  }

  // The height limits of the connection-ratio rows rise with the ratio: the project takes
  // the last row as the limit and the first row that allows a height as the least ratio
  // for it, so a row below an earlier one's limit would be read as no limit at all.
  void HeightLimits(const SGenTable& oct, const std::vector<const SGenRow*>& combos,
                    const std::string& name) {
    // The same check runs for the outdoor unit above and below; side is the word used in the
    // message.
    const struct {
      const char *field, *side;
    } sides[] = {{"OCT_MaxHeightDiffOUAbove", "above"}, {"OCT_MaxHeightDiffOUBelow", "below"}};
    for (const auto& side : sides) {
      double highest = 0;
      const SGenRow* at = nullptr;
      // Limits of 50 m at 100 % and 40 m at 130 % are reported as a fall from 50 to 40. The
      // highest limit so far is kept after a fall, so later rows are still measured against 50.
      // Rows with 0 are passed over here.
      for (const SGenRow* c : combos) {
        const double limit = R(oct, *c, side.field);
        if (limit > 0 && limit < highest - 1e-9)
          Fail(*c, name,
               "the height limit with the outdoor unit " + std::string(side.side) + " falls to " +
                   Num(limit) + " m at " + Num(R(oct, *c, "OCT_Combination")) + " % from " +
                   Num(highest) + " m at " + Num(R(oct, *at, "OCT_Combination")) + " %");
        // highest and at change together. A limit can fall below highest only once highest is
        // above 0, so at is set whenever the message above reads it.
        if (limit > highest) {
          highest = limit;
          at = c;
        }
      }
      // A zero in the last row would read as no limit at the highest ratio, although lower ratios
      // have one.
      if (highest > 0 && !combos.empty() && R(oct, *combos.back(), side.field) <= 0)
        Fail(*combos.back(), name,
             "the last connection-ratio row gives no height limit with the outdoor unit " +
                 std::string(side.side));
    }
  }

  // The capacity tables cover the unit's operating range: their rows the outdoor (or
  // entering water) temperatures, their columns the indoor temperatures it runs at, so the
  // project finds a value wherever the unit may run.
  void Envelope(const SGenTable& t, const SGenRow& u, const std::string& name, bool cools,
                bool heats, double defaultTe, double wfr) {
    // Pairs each mode with its table type and the four fields of its operating range, so that
    // cooling and heating share the code below. The check covers the tables at the default TE and
    // 100 % connection.
    const struct {
      bool wanted;
      int type;
      const char *mode, *minO, *maxO, *minI, *maxI;
    } modes[] = {
        {cools, kCoolCap, "cooling", "Fld_CMinOTemp", "Fld_CMaxOTemp", "Fld_CMinITemp",
         "Fld_CMaxITemp"},
        {heats, kHeatCap, "heating", "Fld_HMinOTemp", "Fld_HMaxOTemp", "Fld_HMinITemp",
         "Fld_HMaxITemp"},
    };
    for (const auto& m : modes) {
      if (!m.wanted) continue;
      const STable table = Table(t, u, m.type, defaultTe, 100, wfr);
      if (table.rows.empty() || table.cols.empty()) continue;  // reported with the nominal point
      // The rows are sorted by temperature, so the first and last give the range covered; the
      // columns are taken to ascend in the header. Rows from -5 to 43 against an operating range
      // up to 46 are reported.
      const double rowLo = table.rows.front().first, rowHi = table.rows.back().first;
      const double colLo = table.cols.front(), colHi = table.cols.back();
      const double oLo = R(t, u, m.minO), oHi = R(t, u, m.maxO);
      const double iLo = R(t, u, m.minI), iHi = R(t, u, m.maxI);
      if (rowLo > oLo + 1e-9 || rowHi < oHi - 1e-9)
        Fail(u, name,
             "its " + std::string(m.mode) + " tables run from " + Num(rowLo) + " to " + Num(rowHi) +
                 " degC outdoors, its operating range from " + Num(oLo) + " to " + Num(oHi) +
                 " degC");
      if (colLo > iLo + 1e-9 || colHi < iHi - 1e-9)
        Fail(u, name,
             "its " + std::string(m.mode) + " tables run from " + Num(colLo) + " to " + Num(colHi) +
                 " degC indoors, its operating range from " + Num(iLo) + " to " + Num(iHi) +
                 " degC");
    }
  }

  // Weight and sound grow with the size; the largest refrigerant charge too, and it lies
  // below what the longest total piping would hold, so the charge check can be met.
  void SizeAndCharge(const SGenTable& t, const SGenRow& u, const std::string& name, double hp) {
    // Every figure here is per horsepower, so a unit without one cannot be judged.
    if (hp <= 0) return;
    const std::vector<const SGenRow*> docs = RowsOf("Tbl_OutDocumentation", "Fld_Device", t, u);
    if (!docs.empty()) {
      const SGenTable& dt = *m_cat.TableByName("Tbl_OutDocumentation");
      const double weight = R(dt, *docs.front(), "Fld_Weight") / hp;
      // Equal sources add up by 10 log n, so this takes the size out of the sound level: 61 dB at
      // 10 HP gives 51, and 64 dB at 20 HP about 51 as well. One band can then serve all sizes.
      const double sound = R(dt, *docs.front(), "Fld_SoundPressure") - 10.0 * std::log10(hp);
      Note(name, "weight per HP, kg", weight);
      Note(name, "sound pressure less 10 log HP, dB", sound);
      if (!kWeightPerHorsepower.Holds(weight))
        Fail(*docs.front(), name,
             "weighs " + Num(weight) + " kg per HP (" + Range(kWeightPerHorsepower) + ")");
      if (!kSoundPressurePerHorsepower.Holds(sound))
        Fail(*docs.front(), name,
             "sound pressure " + Num(R(dt, *docs.front(), "Fld_SoundPressure")) + " dB is " +
                 Num(sound) + " dB per HP (" + Range(kSoundPressurePerHorsepower) + ")");
    }
    const double most = R(t, u, "OUT_MaxTotalRefrigCharge");
    Note(name, "maximum charge per HP, kg", most / hp);
    if (!kMaxChargePerHorsepower.Holds(most / hp))
      Fail(u, name,
           "maximum charge " + Num(most) + " kg is " + Num(most / hp) + " kg per HP (" +
               Range(kMaxChargePerHorsepower) + ")");
    const SGenTable* st = nullptr;
    const SGenRow* scheme = Ref(t, u, "Fld_RefChargeScheme", &st);
    if (!scheme) return;
    const SGenTable& rcc = *m_cat.TableByName("Tbl_RefChargeCoefficient");
    // Charge per metre of the unit's own liquid pipe size, including the scheme's multiplier. It
    // stays 0 when the scheme has no coefficient for that diameter, and the reach check is then
    // skipped; ChargeCoefficients reports the missing diameter.
    double perMetre = 0;
    for (const SGenRow* c : RowsOf("Tbl_RefChargeCoefficient", "RCC_RefChargeScheme", *st, *scheme))
      if (Near(Diameter(rcc, *c, "RCC_Diameter"), R(t, u, "OUT_LiquidPipes"))) {
        perMetre = R(rcc, *c, "RCC_Coefficient") * R(*st, *scheme, "Fld_HRChargeMultiplier");
        break;
      }
    // With a base charge of 10 kg and 1000 m at 0.06 kg per metre the reach is 70 kg. A maximum
    // charge of 70 kg or more is reported, as piping within the length limit could not exceed it.
    const double reach = R(t, u, "OUT_BaseCharge") + R(t, u, "OUT_MaxTotalPipingLength") * perMetre;
    if (perMetre > 0 && R(t, u, "OUT_MaxTotalPipingLength") > 0 && most >= reach)
      Fail(u, name,
           "maximum charge " + Num(most) + " kg cannot be reached: its base charge and " +
               Num(R(t, u, "OUT_MaxTotalPipingLength")) + " m of its own liquid pipe hold " +
               Num(reach) + " kg");
  }

  void CoolingEfficiency(const SGenTable& t, const SGenRow& u, const std::string& name, bool water,
                         double defaultTe, double wfr, double wb, double oa, bool has50) {
    // Capacity over power input at the nominal temperatures for a given TE and connection ratio;
    // no value when either table misses the point or the power is not positive.
    auto eer = [&](double te, double comb) -> std::optional<double> {
      const std::optional<double> q = At(Table(t, u, kCoolCap, te, comb, wfr), oa, wb);
      const std::optional<double> p = At(Table(t, u, kCoolPI, te, comb, wfr), oa, wb);
      if (!q || !p || *p <= 0) return std::nullopt;
      return *q / *p;
    };
    // Everything below is judged relative to this value or along with it, so without it the method
    // ends.
    const std::optional<double> nominal = eer(defaultTe, 100);
    if (!nominal) return;
    const SPlausibleRange& band = water ? kEerWaterCooled : kEerAirCooled;
    Note(name, "EER", *nominal);
    if (!band.Holds(*nominal))
      Fail(u, name, "nominal EER " + Num(*nominal) + " outside " + Range(band));
    // EER against the evaporating temperature, between neighbouring TEs.
    const std::set<double> tes = Values(t, u, kCoolHeader, "Fld_Te");
    std::optional<double> prevTe, prevEer;
    for (const double te : tes) {
      const std::optional<double> e = eer(te, 100);
      if (e && prevEer) {
        // The yearly-interest form of a rise: the constant factor per kelvin that leads from one
        // EER to the next. From 3.0 at TE 6 to 3.3 at TE 9 it is 1.1 to the power 1/3, less 1,
        // about 3.2 % per K. The divisor is above zero because the set holds distinct ascending
        // TEs.
        const double perK = std::pow(*e / *prevEer, 1.0 / (te - *prevTe)) - 1.0;
        Note(name, "EER rise per K of TE", perK);
        if (!kEerRisePerKelvinTe.Holds(perK))
          Fail(u, name,
               "EER changes by " + Num(perK * 100) + " % per K from TE " + Num(*prevTe) + " to " +
                   Num(te) + " (rises by " + Num(kEerRisePerKelvinTe.low * 100) + " to " +
                   Num(kEerRisePerKelvinTe.high * 100) + " %)");
      }
      prevTe = te;
      // Stored even when there is no value. The next TE is then not compared across the gap, and
      // the rise stays between direct neighbours.
      prevEer = e;
    }
    if (has50) {
      // A 50 % row without a usable table point is passed over without an error. An EER of 4.4
      // against a nominal 4.0 gives 1.1.
      const std::optional<double> e50 = eer(defaultTe, 50);
      if (e50) Note(name, "EER at 50 % over nominal", *e50 / *nominal);
      if (e50 && !kPartLoadEerGain50.Holds(*e50 / *nominal))
        Fail(u, name,
             "EER at 50 % connection is " + Num(*e50 / *nominal) + " times the nominal (" +
                 Range(kPartLoadEerGain50) + ")");
    }
  }

  void ColdHeating(const SGenRow& u, const std::string& name, const STable& cap, const STable& pi,
                   double db, double nomPi) {
    // The cold outdoor temperatures at which heating is judged, each with its own COP band.
    const struct {
      double oa;
      const SPlausibleRange& cop;
    } points[] = {{-15.0, kCopAtMinus15}, {-7.0, kCopAtMinus7}};
    for (const auto& pt : points) {
      // Indoor temperature stays at the nominal dry bulb, so the outdoor temperature is the one
      // thing that differs from the nominal point.
      const std::optional<double> q = At(cap, pt.oa, db), p = At(pi, pt.oa, db);
      if (!q || !p || *p <= 0) {
        Fail(u, name, "its heating tables do not reach " + Num(pt.oa) + " degC outdoors");
        // Goes on to the next point, so a table that is too short at -15 can still be judged at
        // -7.
        continue;
      }
      Note(name, pt.oa < -10 ? "COP at -15 degC" : "COP at -7 degC", *q / *p);
      // Power input relative to the nominal input, which the caller has already found to be above
      // zero. 8 kW against a nominal 7.5 kW is about 1.07.
      Note(name,
           pt.oa < -10 ? "heating power at -15 degC over nominal"
                       : "heating power at -7 degC over nominal",
           *p / nomPi);
      if (!pt.cop.Holds(*q / *p))
        Fail(u, name,
             "COP " + Num(*q / *p) + " at " + Num(pt.oa) + " degC outdoors outside " +
                 Range(pt.cop));
      if (!kColdPowerShare.Holds(*p / nomPi))
        Fail(u, name,
             "heating power at " + Num(pt.oa) + " degC outdoors is " + Num(*p / nomPi * 100) +
                 " % of nominal (" + Num(kColdPowerShare.low * 100) + " to " +
                 Num(kColdPowerShare.high * 100) + " %)");
    }
  }

  // q and p are nominal cooling capacity and power input, qh and ph the same for heating. They
  // arrive as 0 when the nominal point was not found, and the tests for p and ph above 0 then skip
  // the comparison and prevent a division by zero.
  void RatedEfficiencies(const SGenTable& t, const SGenRow& u, const std::string& name, double q,
                         double p, double qh, double ph) {
    const std::vector<const SGenRow*> docs = RowsOf("Tbl_OutDocumentation", "Fld_Device", t, u);
    if (docs.empty()) return;
    const SGenTable& dt = *m_cat.TableByName("Tbl_OutDocumentation");
    const SGenRow& d = *docs.front();
    const double eer = R(dt, d, "ODC_Nonducted_EER"), cop = R(dt, d, "ODC_Nonducted_COP_47F"),
                 ieer = R(dt, d, "ODC_Nonducted_IEER");
    // The deviation is relative: a rated 3.9 against 4.0 from the tables is 0.025 off.
    if (eer > 0 && p > 0 && std::fabs(eer / (q / p) - 1.0) > kRatedEfficiencyTolerance)
      Fail(d, name, "rated EER " + Num(eer) + " against " + Num(q / p) + " from its tables");
    if (cop > 0 && ph > 0 && std::fabs(cop / (qh / ph) - 1.0) > kRatedEfficiencyTolerance)
      Fail(d, name, "rated COP " + Num(cop) + " against " + Num(qh / ph) + " from its tables");
    if (eer > 0 && ieer > 0) Note(name, "IEER over EER", ieer / eer);
    if (eer > 0 && ieer > 0 && !kIeerOverEer.Holds(ieer / eer))
      Fail(d, name,
           "IEER " + Num(ieer) + " is " + Num(ieer / eer) + " times its EER (" +
               Range(kIeerOverEer) + ")");
  }

  // The most indoor units: filled with the smallest indoor unit allowed, they come to a
  // connection ratio the unit accepts, so the limit bites inside the unit's range.
  void MaxIndoorUnits(const SGenTable& t, const SGenRow& u, const std::string& name,
                      double index100, double maxRatio) {
    const long long most = I(t, u, "OUT_MaxIndoorUnits");
    // May be null, but the loop below has no rows in that case, so it is not dereferenced.
    const SGenTable* oi = m_cat.TableByName("Tbl_OICombination");
    double smallest = 0;
    for (const SGenRow* c : RowsOf("Tbl_OICombination", "CIO_ConnectedOutdoorDevice", t, u)) {
      const SGenTable* it = nullptr;
      const SGenRow* iu = Ref(*oi, *c, "CIO_IndoorUnit", &it);
      if (!iu || I(*it, *iu, "IND_HUX_CLS_REF") != 0)
        continue;  // ventilation-side records do not fill a system
      // Finds the smallest index above zero among the allowed indoor units; 0 means none found
      // yet.
      const double ci = R(*it, *iu, "Fld_CapIndex");
      if (ci > 0 && (smallest == 0 || ci < smallest)) smallest = ci;
    }
    if (most <= 0 || smallest <= 0 || index100 <= 0) return;
    // The connection ratio with every place taken by the smallest unit. 16 units of index 20 on an
    // outdoor unit of index 250 come to 320 / 250, or 128 %.
    const double fill = static_cast<double>(most) * smallest * 100.0 / index100;
    Note(name, "most indoor units filled with the smallest, %", fill);
    if (fill < kFewestUnitsFillRatio || fill > maxRatio + 1e-9)
      Fail(u, name,
           Num(static_cast<double>(most)) + " indoor units of index " + Num(smallest) +
               " come to " + Num(fill) + " % (" + Num(kFewestUnitsFillRatio) + " to " +
               Num(maxRatio) + " %)");
  }

  // No pipe below the unit larger than the unit's own connection; the bands reach the
  // largest index the unit carries; the size-up row is larger than the unit's pipes.
  void Pipes(const SGenTable& t, const SGenRow& u, const std::string& name, int family,
             double indexMax) {
    // own, refs and kinds share one order, liquid, gas, discharge, and so do the kit fields
    // further down. Position k must mean the same pipe in all of them.
    const double own[3] = {R(t, u, "OUT_LiquidPipes"), R(t, u, "OUT_GasPipes"),
                           R(t, u, "OUT_DischargePipes")};
    const char* refs[3] = {"DCA_Diameter", "DCA_Diameter2", "DCA_Diameter3"};
    const char* kinds[3] = {"liquid", "gas", "discharge"};
    const SGenTable& dca = *m_cat.TableByName("Tbl_DiameterCapacity");
    std::vector<const SGenRow*> bands;
    for (const SGenRow* r : RowsOf("Tbl_DiameterCapacity", "DCA_ConnectedOutdoorDevice", t, u)) {
      const bool sizeUp = I(dca, *r, "DCA_IsSizeUp") != 0;
      bool larger = false;
      for (int k = 0; k < 3; ++k) {
        // The discharge pipe is compared for heat recovery units alone.
        if (k == 2 && family != kFamilyHeatRecovery) continue;
        const double d = Diameter(dca, *r, refs[k]);
        // Ordinary bands may not exceed the unit's own pipe, while a size-up row may not fall
        // below it in any pipe and must exceed it in at least one.
        if (!sizeUp && d > own[k] + 1e-9)
          Fail(*r, name,
               "the " + std::string(kinds[k]) + " pipe up to index " +
                   Num(R(dca, *r, "DCA_MaxCap")) + " is " + Num(d) +
                   " mm, larger than the unit's own " + Num(own[k]) + " mm");
        if (sizeUp && d < own[k] - 1e-9)
          Fail(*r, name,
               "the sized-up " + std::string(kinds[k]) + " pipe " + Num(d) +
                   " mm is smaller than the unit's own " + Num(own[k]) + " mm");
        larger = larger || d > own[k] + 1e-9;
      }
      if (sizeUp && !larger) Fail(*r, name, "the size-up row sizes no pipe up");
      // Size-up rows are kept out of the bands, which describe the ordinary pipe for each range of
      // index.
      if (!sizeUp) bands.push_back(r);
    }
    // The smallest upper limit first, so that the search for a kit's band below can stop at the
    // first one that reaches far enough.
    std::sort(bands.begin(), bands.end(), [&](const SGenRow* a, const SGenRow* b) {
      return R(dca, *a, "DCA_MaxCap") < R(dca, *b, "DCA_MaxCap");
    });
    if (!bands.empty() && R(dca, *bands.back(), "DCA_MaxCap") < indexMax - 1e-9)
      Fail(*bands.back(), name,
           "the pipe bands end at index " + Num(R(dca, *bands.back(), "DCA_MaxCap")) +
               ", below the unit's largest index " + Num(indexMax));

    // A branch kit rated for an index takes the pipes of that index.
    const SGenTable& ohj = *m_cat.TableByName("Tbl_OHJCombination");
    for (const SGenRow* c : RowsOf("Tbl_OHJCombination", "OHJ_ConnectedOutdoorDevice", t, u)) {
      const SGenTable* kt = nullptr;
      const SGenRow* kit = Ref(ohj, *c, "OHJ_HeaderJoint", &kt);
      if (!kit || bands.empty()) continue;
      const double limit = R(ohj, *c, "OHJ_MaxCapIndex");
      // The band is the first whose upper index reaches the kit's limit, otherwise the largest.
      // With bands to 150, 400 and 900, a kit rated to 400 takes the second and one rated to 1000
      // the third.
      const SGenRow* band = bands.back();
      for (const SGenRow* b : bands)
        if (R(dca, *b, "DCA_MaxCap") >= limit - 1e-9) {
          band = b;
          break;
        }
      const char* kitFields[3] = {"PHJ_MaxLiquidDiameter", "PHJ_MaxSuctionDiameter",
                                  "PHJ_MaxDischargeDiameter"};
      const bool threePipe = I(*kt, *kit, "PHJ_NrOfPipes") == 3;
      // The third pipe is compared when the kit has three; a two-pipe kit has no discharge side to
      // hold against the band.
      for (int k = 0; k < (threePipe ? 3 : 2); ++k) {
        const double need = Diameter(dca, *band, refs[k]), takes = R(*kt, *kit, kitFields[k]);
        if (need > takes + 1e-9)
          Fail(*c, name,
               kit->key + " rated to index " + Num(limit) + " takes " + Num(takes) + " mm " +
                   kinds[k] + ", the pipe of that index is " + Num(need) + " mm");
      }
    }
  }

  // Every liquid diameter a unit can have has an additional-charge coefficient in its scheme.
  void ChargeCoefficients(const SGenTable& t, const SGenRow& u, const std::string& name) {
    const SGenTable* st = nullptr;
    const SGenRow* scheme = Ref(t, u, "Fld_RefChargeScheme", &st);
    if (!scheme) return;
    // Diameters with a coefficient go into this set, diameters that can occur go into the map
    // below, and the loop at the end looks for each of the latter among the former.
    std::set<double> have;
    const SGenTable& rcc = *m_cat.TableByName("Tbl_RefChargeCoefficient");
    for (const SGenRow* c : RowsOf("Tbl_RefChargeCoefficient", "RCC_RefChargeScheme", *st, *scheme))
      have.insert(Diameter(rcc, *c, "RCC_Diameter"));
    // emplace keeps the first entry of a diameter, so each one is reported once, with the first
    // place it was found in. The order of the insertions below thus decides which place the
    // message names.
    std::map<double, std::string> used;
    used.emplace(R(t, u, "OUT_LiquidPipes"), "its liquid connection");
    const SGenTable& dca = *m_cat.TableByName("Tbl_DiameterCapacity");
    for (const SGenRow* r : RowsOf("Tbl_DiameterCapacity", "DCA_ConnectedOutdoorDevice", t, u))
      used.emplace(Diameter(dca, *r, "DCA_Diameter"), "its pipe sizes");
    const SGenTable& com = *m_cat.TableByName("Tbl_OMCombination");
    for (const SGenRow* r : RowsOf("Tbl_OMCombination", "COM_ConnectedOutdoorDevice", t, u))
      used.emplace(R(com, *r, "COM_LiquidPipe"), "its module pipes");
    const SGenTable& oi = *m_cat.TableByName("Tbl_OICombination");
    for (const SGenRow* r : RowsOf("Tbl_OICombination", "CIO_ConnectedOutdoorDevice", t, u)) {
      const SGenTable* it = nullptr;
      if (const SGenRow* iu = Ref(oi, *r, "CIO_IndoorUnit", &it))
        used.emplace(R(*it, *iu, "Fld_PipLiquid"), "indoor unit " + iu->key);
    }
    // The boxes it allows: their pipes to the unit and to the indoor units.
    if (const SGenTable* ob = m_cat.TableByName("Tbl_OBCombination"))
      for (const SGenRow* r : RowsOf("Tbl_OBCombination", "OBS_OutdoorUnit", t, u)) {
        const SGenTable* bt = nullptr;
        if (const SGenRow* box = Ref(*ob, *r, "OBS_BSBox", &bt))
          for (const char* f : {"BSU_LiquidPipesOutdoor", "BSU_LiquidPipesIndoor"})
            used.emplace(R(*bt, *box, f), "box " + box->key);
      }
    for (const auto& [d, where] : used) {
      // A diameter of 0 comes from a pipe or reference that is not set.
      if (d <= 0) continue;
      // Compared with Near instead of a set lookup, because the diameters come from different
      // tables and need not be bit for bit equal. The capture d = d gives the lambda its own copy
      // of the structured binding.
      const bool found =
          std::any_of(have.begin(), have.end(), [&, d = d](double h) { return Near(h, d); });
      if (!found)
        Fail(u, name,
             "liquid diameter " + Num(d) + " mm (" + where + ") has no charge coefficient in \"" +
                 scheme->key + "\"");
    }
  }

  // A multi-module unit weighs its modules together and is as wide as they are.
  void Modules(const SGenTable& t, const SGenRow& u, const std::string& name) {
    const SGenTable& com = *m_cat.TableByName("Tbl_OMCombination");
    const SGenTable& doc = *m_cat.TableByName("Tbl_OutDocumentation");
    // The first documentation row stands for the device; null when there is none.
    auto docOf = [&](const SGenTable& dt, const SGenRow& d) -> const SGenRow* {
      const std::vector<const SGenRow*> rows = RowsOf("Tbl_OutDocumentation", "Fld_Device", dt, d);
      return rows.empty() ? nullptr : rows.front();
    };
    const std::vector<const SGenRow*> modules =
        RowsOf("Tbl_OMCombination", "COM_ConnectedOutdoorDevice", t, u);
    const SGenRow* own = docOf(t, u);
    // Units without module rows are single units and have nothing to add up.
    if (modules.empty() || !own) return;
    double weight = 0, width = 0, pressure = 0, power = 0;  // sound as energies
    for (const SGenRow* m : modules) {
      const SGenTable* mt = nullptr;
      const SGenRow* module = Ref(com, *m, "COM_ConnectedOutdoorDevice2", &mt);
      const SGenRow* md = module ? docOf(*mt, *module) : nullptr;
      // One module without documentation ends the check, since sums over the remaining modules
      // would be too low and cause false errors.
      if (!md) return;
      weight += R(doc, *md, "Fld_Weight");
      width += R(doc, *md, "Fld_Width");
      // Sound levels in dB cannot be added directly. They are turned into energies, summed and
      // turned back below: two modules of 60 dB give about 63 dB together.
      pressure += std::pow(10.0, R(doc, *md, "Fld_SoundPressure") / 10.0);
      power += std::pow(10.0, R(doc, *md, "Fld_SoundPower") / 10.0);
    }
    const struct {
      const char *field, *what;
      double modules;
    } sounds[] = {{"Fld_SoundPressure", "sound pressure", 10.0 * std::log10(pressure)},
                  {"Fld_SoundPower", "sound power", 10.0 * std::log10(power)}};
    for (const auto& snd : sounds)
      if (std::fabs(R(doc, *own, snd.field) - snd.modules) > kModuleSoundTolerance)
        Fail(*own, name,
             std::string(snd.what) + " " + Num(R(doc, *own, snd.field)) +
                 " dB, its modules together " + Num(snd.modules) + " dB");
    // Weight has a tolerance, whereas the width must match the sum of the modules.
    if (std::fabs(R(doc, *own, "Fld_Weight") - weight) > kModuleWeightTolerance)
      Fail(*own, name,
           "weighs " + Num(R(doc, *own, "Fld_Weight")) + " kg, its modules " + Num(weight) + " kg");
    if (!Near(R(doc, *own, "Fld_Width"), width))
      Fail(*own, name,
           "is " + Num(R(doc, *own, "Fld_Width")) + " mm wide, its modules " + Num(width) + " mm");
  }

  // Cooling capacity at 100 %, TE te, at the unit's nominal cooling point; none outside.
  std::optional<double> CoolingAt(const SGenTable& t, const SGenRow& u, double te) const {
    // The flow rate is passed as 0, so this serves units without a water flow; its caller takes
    // its units from the air-cooled table.
    const double wb = RatingWetBulb(R(t, u, "OUT_NomIndoorTempCooling"));
    return At(Table(t, u, kCoolCap, te, 100, 0), R(t, u, "OUT_NomAmbientTempCooling"), wb);
  }

  // Compares every heat recovery unit with each heat pump of the same horsepower, group and
  // refrigerant. Heat pumps that require a hydrobox are left out. A unit with several matches can
  // be reported several times.
  void HeatRecoveryAgainstHeatPumps() {
    const SGenTable* t = m_cat.Table(Cls_OutdoorUnit::kClassIndex);
    if (!t) return;
    for (const SGenRow& hr : t->rows) {
      if (I(*t, hr, "Fld_Family") != kFamilyHeatRecovery) continue;
      for (const SGenRow& hp : t->rows) {
        if (I(*t, hp, "Fld_Family") != 1 ||
            I(*t, hp, "OUT_Horsepower") != I(*t, hr, "OUT_Horsepower") ||
            S(*t, hp, "Fld_GroupName") != S(*t, hr, "Fld_GroupName") ||
            I(*t, hp, "Fld_Refrigerant_OBJ_REF") != I(*t, hr, "Fld_Refrigerant_OBJ_REF") ||
            I(*t, hp, "OUT_RequiresHydrobox") != 0)
          continue;
        // Both are read at the heat pump's default TE, because capacity depends on the TE and two
        // different ones would not be comparable. The nominal temperatures are those of each unit.
        const double te = R(*t, hp, "OUT_DefaultTE");
        const std::optional<double> a = CoolingAt(*t, hr, te), b = CoolingAt(*t, hp, te);
        // A unit whose tables lack this TE or the nominal point is passed over; a missing nominal
        // point is already reported in OutdoorUnit.
        if (!a || !b || *b <= 0) continue;
        Note(hr.key, "cooling over the heat pump's", *a / *b);
        if (std::fabs(*a / *b - 1.0) > kHeatRecoveryAgainstHeatPump)
          Fail(hr, hr.key,
               "cools " + Num(*a) + " kW at TE " + Num(te) + ", the heat pump " + hp.key + " " +
                   Num(*b) + " kW");
      }
    }
  }

  // ---- electrical data -------------------------------------------------------------

  void ElectricalData() {
    const SGenTable* t = m_cat.TableByName("Tbl_NolraPSAllowed");
    if (!t) return;
    for (const SGenRow& r : t->rows) {
      const SGenTable *dt = nullptr, *pt = nullptr;
      const SGenRow* dev = Ref(*t, r, "Fld_Device", &dt);
      const SGenRow* ps = Ref(*t, r, "Fld_PowerSupply", &pt);
      // An unresolved device or supply shows as "?", so the row can still be checked and reported.
      const std::string name =
          (dev ? dev->key : std::string("?")) + " on " + (ps ? ps->key : std::string("?"));
      const double running = R(*t, r, "Fld_RunningAmps"), mca = R(*t, r, "Fld_MCA"),
                   mfa = R(*t, r, "Fld_MFA");
      // Together the two tests demand running current <= minimum circuit current <= maximum fuse,
      // for example 16, 20 and 25 A. Equal values pass.
      if (mfa < mca)
        Fail(
            r, name,
            "maximum fuse " + Num(mfa) + " A below the minimum circuit current " + Num(mca) + " A");
      if (mca < running)
        Fail(r, name,
             "minimum circuit current " + Num(mca) + " A below the running current " +
                 Num(running) + " A");
    }
  }

  // ---- indoor units ----------------------------------------------------------------

  void IndoorUnits() {
    const SGenTable* t = m_cat.Table(Cls_IndoorUnit::kClassIndex);
    if (!t) return;
    for (const SGenRow& u : t->rows) {
      if (I(*t, u, "IND_HUX_CLS_REF") != 0)
        continue;  // ventilation-side records follow their devices
      const std::string& name = u.key;
      // Units without a cooling header have no tables to judge.
      const std::set<double> tes = Values(*t, u, kCoolHeader, "Fld_Te");
      if (tes.empty()) continue;
      // The lowest TE of the unit is used for all its checks, so total and sensible capacity
      // belong to the same TE.
      const double te = *tes.begin();
      const STable total = Table(*t, u, kCoolCap, te, 0, 0),
                   sensible = Table(*t, u, kSensible, te, 0, 0);
      // The row temperature is 0, under which Table files the indoor rows.
      const std::optional<double> nominal = At(total, 0, kIndoorNominalWetBulb);
      const double high = R(*t, u, "Fld_HighFan"), low = R(*t, u, "Fld_LowFan");
      if (nominal && *nominal > 0) {
        // An airflow of 150 l/s is 540 m3/h, which at 3.6 kW gives 150 m3/h per kW.
        const double perKw = high * 3.6 / *nominal;  // l/s to m3/h
        Note(name, "airflow m3/h per kW", perKw);
        if (!kAirflowPerKw.Holds(perKw))
          Fail(u, name,
               "high-fan airflow " + Num(perKw) + " m3/h per kW outside " + Range(kAirflowPerKw));
      }
      if (low > high) Fail(u, name, "low-fan airflow above the high-fan airflow");
      // The nominal room, 27 degC dry bulb at the nominal wet bulb, as the coil sees it.
      const std::optional<double> nominalSensible = At(sensible, 0, kIndoorNominalWetBulb);
      if (nominal && *nominal > 0 && nominalSensible && high > 0) {
        const TAir air;
        const double rh = air.ConvertDBWB2RH(27.0, kIndoorNominalWetBulb);
        // The sensible capacity worked out from airflow and bypass, divided by the total capacity.
        // The bypass is stored as a fraction and handed over in percent, the airflow in m3/h.
        const double airSide = air.CalcSensibleCap(*nominal, 27.0, rh, high * 3.6,
                                                   R(*t, u, "Fld_HighBypass") * 100.0) /
                               *nominal;
        // The same ratio as the capacity tables state it. The two are compared by their plain
        // difference, so 0.75 against 0.72 is 0.03.
        const double tables = *nominalSensible / *nominal;
        Note(name, "sensible heat ratio, air side less tables", airSide - tables);
        if (std::fabs(airSide - tables) > kAirSideShrTolerance)
          Fail(u, name,
               "sensible heat ratio " + Num(airSide) + " from its airflow and bypass against " +
                   Num(tables) + " in its tables");
      }
      // The sensible table is read at the wet bulbs of a cool and a warm room; a unit whose
      // columns do not reach both is not judged.
      const std::optional<double> cool = At(sensible, 0, kCoolRoomWetBulb),
                                  warm = At(sensible, 0, kWarmRoomWetBulb);
      if (cool && warm && *cool > 0)
        Note(name, "sensible rise 20/14 to 31/22 degC", *warm / *cool - 1.0);
      // From 3.0 kW to 3.3 kW the rise is 0.1, shown as 10 % in the message.
      if (cool && warm && *cool > 0 && !kSensibleRiseWarmRoom.Holds(*warm / *cool - 1.0))
        Fail(u, name,
             "sensible capacity rises " + Num((*warm / *cool - 1.0) * 100) +
                 " % from the cool to the warm room (" + Num(kSensibleRiseWarmRoom.low * 100) +
                 " to " + Num(kSensibleRiseWarmRoom.high * 100) + " %)");
    }
  }

  // A ventilation-side device and its indoor record are one box: the same dimensions,
  // weight and supply current.
  void VentilationDocumentation() {
    const SGenTable* iu = m_cat.Table(Cls_IndoorUnit::kClassIndex);
    const SGenTable* hd = m_cat.TableByName("Tbl_HuxDocumentation");
    const SGenTable* id = m_cat.TableByName("Tbl_IndDocumentation");
    const SGenTable* ps = m_cat.TableByName("Tbl_NolraPSAllowed");
    if (!iu || !hd || !id || !ps) return;
    auto docOf = [&](const SGenTable& docs, const SGenTable& dt,
                     const SGenRow& d) -> const SGenRow* {
      for (const SGenRow& r : docs.rows)
        if (RefersTo(docs, r, "Fld_Device", dt, d)) return &r;
      return nullptr;
    };
    // The running currents in the order of the supply table's rows.
    auto amps = [&](const SGenTable& dt, const SGenRow& d) {
      std::vector<double> a;
      for (const SGenRow& r : ps->rows)
        if (RefersTo(*ps, r, "Fld_Device", dt, d)) a.push_back(R(*ps, r, "Fld_RunningAmps"));
      return a;
    };
    for (const SGenRow& u : iu->rows) {
      const SGenTable* ht = nullptr;
      const SGenRow* hux = Ref(*iu, u, "IND_HUX", &ht);
      // Indoor units without a ventilation-side device have no second record to compare.
      if (!hux) continue;
      const SGenRow *a = docOf(*hd, *ht, *hux), *b = docOf(*id, *iu, u);
      // Dimensions and weight are compared when both records exist. The message names the field
      // that differs, so each difference is an error of its own.
      if (a && b)
        for (const char* f : {"Fld_Width", "Fld_Height", "Fld_Depth", "Fld_Weight"})
          if (!Near(R(*hd, *a, f), R(*id, *b, f)))
            Fail(*a, hux->key,
                 std::string(f) + " " + Num(R(*hd, *a, f)) + " differs from its indoor record's " +
                     Num(R(*id, *b, f)));
      // The lists must agree exactly in number, value and order, so the supplies of both records
      // have to be listed in the same sequence. Two devices without supplies agree.
      if (amps(*ht, *hux) != amps(*iu, u))
        Fail(*hux, hux->key, "its supplies' running currents differ from its indoor record's");
    }
  }

  const SGenCatalog& m_cat;
  std::vector<SGenError>& m_errors;
  std::vector<SPlausibleFigure>* m_figures;
  // Filled by IndexCapacityRows. The key is the device's class index and ID; each entry keeps the
  // table beside the row, since field positions depend on the table.
  std::map<std::pair<long long, long long>,
           std::vector<std::pair<const SGenTable*, const SGenRow*>>>
      m_capRows;
};

}  // namespace

// An empty result means that no rule objected. The errors come in the order of the rules, not of
// the source files.
std::vector<SGenError> CheckPlausibility(const SGenCatalog& catalog) {
  std::vector<SGenError> errors;
  SRules(catalog, errors).Run();
  return errors;
}

// Runs the same rules and drops their errors, so the figures include those that lie outside their
// bands. This shows where the whole catalogue stands relative to the bands.
std::vector<SPlausibleFigure> PlausibilityFigures(const SGenCatalog& catalog) {
  std::vector<SGenError> errors;
  std::vector<SPlausibleFigure> figures;
  SRules(catalog, errors, &figures).Run();
  return figures;
}
