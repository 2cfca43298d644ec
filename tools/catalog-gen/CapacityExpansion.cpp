/*
 * Turns the sections of the capacity folder's ini files into rows of the outdoor and indoor
 * capacity tables. Reading comes first and only sorts sections into three lists by kind. Expansion
 * then matches each section with its units in the catalogue, so the units and their
 * connection-ratio rows must already be there. Each table value is a nominal figure multiplied by
 * correction curves that equal 1 at the nominal point. Mistakes are collected with their source
 * position, and work goes on with the next section where it can, so one run reports as many as
 * possible.
 */
#include "tools/catalog-gen/CapacityExpansion.h"
#include "catalog/CapacityTable.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorCombinations.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/WaterCooled.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Row types of the capacity tables.
constexpr int kCoolHeader = 0, kHeatHeader = 1, kCoolCap = 2, kCoolPI = 3, kCoolLWT = 4,
              kHeatCap = 5, kHeatPI = 6, kHeatLWT = 7, kSensible = 8, kHydroIndex = 9,
              kCoolDBHeader = 10, kCoolFactor = 11, kSensibleFactor = 12;

// Specific heat of water, kJ/(kg K); a litre of water weighs a kilogram here.
constexpr double kWaterCp = 4.186;

// nearbyint follows the current rounding mode, so halves go to even only under the default one:
// 0.125 with perUnit 100 becomes 12.5, then 12, and gives 0.12.
double RoundTo(double v, double perUnit)  // perUnit 100 rounds to hundredths, halves to even
{
  return std::nearbyint(v * perUnit) / perUnit;
}

// A section header split into kind and name. The ini pointer refers to an element held in
// SExpander::m_files and is valid only as long as those vectors stay unchanged.
struct SSection {
  const SIniSection* ini = nullptr;
  std::string file;
  std::string name;  // after the kind
};

// Does the work for one catalogue. Read has to run before Expand, which works from the three
// section lists that Read fills.
class SExpander {
public:
  SExpander(SGenCatalog& cat, std::vector<SGenError>& errors) : m_cat(cat), m_errors(errors) {}

  void Read(const fs::path& dir);
  void Expand();

private:
  void Error(const SSourcePos& pos, std::string msg) { m_errors.push_back({pos, std::move(msg)}); }
  // With an entry the position points at its value; without one it points at the section's header
  // line, with column 0.
  SSourcePos Pos(const SSection& s, const SIniEntry* e = nullptr) const {
    return e ? SSourcePos{s.file, e->line, e->valueColumn} : SSourcePos{s.file, s.ini->line, 0};
  }

  // Reads a list of numbers; false (and an error) when the entry is missing or malformed.
  bool Numbers(const SSection& s, const char* key, std::vector<double>& out, std::size_t minCount,
               std::size_t maxCount, bool required = true);
  void CheckKeys(const SSection& s, const std::set<std::string>& allowed);

  void ExpandOutdoor(const SSection& unitSection, const SSection& profile, SGenTable& unitTable,
                     const SGenRow& unit);
  void ExpandIndoor(const SSection& profile, const SIniEntry& units);

  SGenCatalog& m_cat;
  std::vector<SGenError>& m_errors;
  // Owns the parsed sections, one vector per file. The three lists below point into it, so it must
  // not change once Read is done.
  std::vector<std::vector<SIniSection>> m_files;
  std::vector<SSection> m_outdoorProfiles, m_outdoorUnits, m_indoorProfiles;
};

void SExpander::Read(const fs::path& dir) {
  const fs::path capDir = dir / "capacity";
  // A missing folder is no error at this point. The lists stay empty, and Expand then reports each
  // outdoor unit as having no capacity section.
  if (!fs::is_directory(capDir)) return;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(capDir))
    if (e.is_regular_file() && e.path().extension() == ".ini") files.push_back(e.path());
  // The order of a directory listing is unspecified; sorting makes the generated rows and the
  // errors come out in the same order on every machine.
  std::sort(files.begin(), files.end());
  // Room for all files up front keeps m_files from growing while the section lists already point
  // into it.
  m_files.reserve(files.size());
  for (const fs::path& f : files) {
    const std::string name = "capacity/" + f.filename().string();
    std::ifstream in(f, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    m_files.push_back(ParseIni(ss.str(), name, m_errors));
    for (const SIniSection& s : m_files.back()) {
      // The header splits at its first blank: "outdoor KEY" gives the kind "outdoor" and the name
      // "KEY". Without a blank the whole text is the kind and the name is empty, which is refused
      // below.
      const std::size_t blank = s.name.find(' ');
      const std::string kind = s.name.substr(0, blank);
      const std::string rest = blank == std::string::npos
                                   ? std::string()
                                   : std::string(Trim(std::string_view(s.name).substr(blank)));
      SSection sec{&s, name, rest};
      if (rest.empty()) {
        Error({name, s.line, 0}, "section \"" + s.name + "\" has no name");
        continue;
      }
      if (kind == "outdoor-profile")
        m_outdoorProfiles.push_back(sec);
      else if (kind == "outdoor")
        m_outdoorUnits.push_back(sec);
      else if (kind == "indoor-profile")
        m_indoorProfiles.push_back(sec);
      else
        Error({name, s.line, 0},
              "unknown section kind \"" + kind + "\" (outdoor-profile, outdoor or indoor-profile)");
    }
  }
}

// The list is emptied first, so an absent optional entry leaves it empty, and Factor reads an
// empty list as 1. False is also returned for an absent optional entry, without an error; callers
// use this to put in a default. A wrong count or a malformed number is reported even for optional
// entries.
bool SExpander::Numbers(const SSection& s, const char* key, std::vector<double>& out,
                        std::size_t minCount, std::size_t maxCount, bool required) {
  out.clear();
  const SIniEntry* e = s.ini->Find(key);
  if (!e) {
    if (required) Error(Pos(s), "\"" + std::string(key) + "\" is missing");
    return false;
  }
  for (const std::string_view part : SplitBlanks(e->value)) {
    double d = 0;
    // Infinities and NaN are refused as well, since they would spread through every product
    // computed from the entry.
    if (!ParseDouble(part, d) || !std::isfinite(d)) {
      Error(Pos(s, e),
            "\"" + std::string(key) + "\": \"" + std::string(part) + "\" is not a number");
      return false;
    }
    out.push_back(d);
  }
  if (out.size() < minCount || out.size() > maxCount) {
    Error(Pos(s, e), "\"" + std::string(key) + "\" needs " +
                         (minCount == maxCount
                              ? std::to_string(minCount)
                              : std::to_string(minCount) + " to " + std::to_string(maxCount)) +
                         " numbers, not " + std::to_string(out.size()));
    return false;
  }
  return true;
}

// Matters most for optional keys: Numbers says nothing when one is absent, so a misspelt
// "cool.cap.rwo" would otherwise just drop its curve. A repeated unknown key is reported as
// unknown each time, not as a duplicate.
void SExpander::CheckKeys(const SSection& s, const std::set<std::string>& allowed) {
  std::set<std::string> seen;
  for (const SIniEntry& e : s.ini->entries) {
    if (!allowed.count(e.key))
      Error({s.file, e.line, 0}, "unknown key \"" + e.key + "\" in [" + s.ini->name + "]");
    else if (!seen.insert(e.key).second)
      Error({s.file, e.line, 0}, "key \"" + e.key + "\" given twice in [" + s.ini->name + "]");
  }
}

// 1 + c1 d + c2 d^2 for the coefficients given (none: 1).
double Factor(const std::vector<double>& c, double d) {
  // With c = {0.02, -0.001} and d = 5 this is 1 + 0.1 - 0.025 = 1.075. At d = 0 it is 1 whatever
  // the coefficients, which is what keeps the nominal point at its nominal value.
  double f = 1.0;
  if (!c.empty()) f += c[0] * d;
  if (c.size() > 1) f += c[1] * d * d;
  return f;
}

// Strictly ascending: the search looks for a neighbour pair whose first value is greater or equal,
// so 20 20 25 fails. Empty and single-element lists pass.
bool Ascending(const std::vector<double>& v) {
  return std::adjacent_find(v.begin(), v.end(), std::greater_equal<double>()) == v.end();
}

// One mode's part of an outdoor profile. nominal[0] belongs to the columns and nominal[1] to the
// rows. The cap and pi lists are curve coefficients for Factor and may be empty; present is true
// only when columns, rows and nominal point were all read and both axes ascend.
struct SOutdoorShape {
  std::vector<double> cols, rows, nominal, cap_col, cap_row, cap_te, cap_flow, pi_col, pi_row,
      pi_te, pi_flow;
  bool present = false;
};

// Appends all capacity rows of one outdoor unit: us holds its nominal figures, ps the shape of its
// tables. Inputs are read and checked before the first row is appended, so an early return leaves
// no half-written unit behind.
void SExpander::ExpandOutdoor(const SSection& us, const SSection& ps, SGenTable& unitTable,
                              const SGenRow& unit) {
  const bool water = unitTable.decl->clsId == Cls_OutdoorUnitWaterCooled::kClassIndex;
  const int family = static_cast<int>(
      unit.values[static_cast<std::size_t>(unitTable.FieldIndex("Fld_Family"))].intValue);
  const double defaultTe =
      unit.values[static_cast<std::size_t>(unitTable.FieldIndex("OUT_DefaultTE"))].realValue;
  // Family 3 gets no cooling tables, families 2 and 4 no heating tables, and any other value gets
  // both.
  const bool wantCool = family != 3;
  const bool wantHeat = family != 2 && family != 4;

  // The unit's connection-ratio rows, by combination.
  std::vector<std::pair<double, double>> combos;  // combination, capacity index
  {
    // A reference takes two neighbouring fields, the class number and then the object ID, hence
    // refIx and refIx + 1. Both must match, since the ID alone does not tell which unit table is
    // meant.
    const SGenTable& oct = *m_cat.Table(Cls_OutCombination::kClassIndex);
    const int refIx = oct.FieldIndex("OCT_OutdoorUnit_CLS_REF");
    const int combIx = oct.FieldIndex("OCT_Combination");
    const int capIx = oct.FieldIndex("OCT_CapIndex");
    for (const SGenRow& r : oct.rows)
      if (r.values[static_cast<std::size_t>(refIx)].intValue == unitTable.decl->clsId &&
          r.values[static_cast<std::size_t>(refIx) + 1].intValue == unit.id)
        combos.push_back({r.values[static_cast<std::size_t>(combIx)].realValue,
                          r.values[static_cast<std::size_t>(capIx)].realValue});
    // Sorting puts equal combinations next to each other for the check below and makes the table
    // rows come out by ascending combination.
    std::sort(combos.begin(), combos.end());
  }
  if (combos.size() < 2) {
    Error(unit.pos, unitTable.name + ":" + unit.key + " has " + std::to_string(combos.size()) +
                        " connection-ratio rows; its capacity tables need at least two");
    return;
  }
  // Combinations are compared as whole percents, so 99.6 and 100.4 clash because both round to
  // 100.
  for (std::size_t i = 1; i < combos.size(); ++i)
    if (std::nearbyint(combos[i].first) == std::nearbyint(combos[i - 1].first))
      Error(unit.pos, unitTable.name + ":" + unit.key + " has two connection-ratio rows at " +
                          FormatDouble(combos[i].first) + " %");

  // Two numbers for each mode: the nominal capacity, then the nominal power input.
  std::vector<double> coolNominal, heatNominal;
  if (wantCool && !Numbers(us, "cool", coolNominal, 2, 2)) return;
  if (wantHeat && !Numbers(us, "heat", heatNominal, 2, 2)) return;

  auto readShape = [&](const char* mode, SOutdoorShape& sh) {
    const std::string m = mode;
    // The single & is deliberate: it evaluates all three calls, so every missing entry is reported
    // in one run, where && would stop at the first.
    sh.present = Numbers(ps, (m + ".cols").c_str(), sh.cols, 1, 7) &
                 Numbers(ps, (m + ".rows").c_str(), sh.rows, 1, 64) &
                 Numbers(ps, (m + ".nominal").c_str(), sh.nominal, 2, 2);
    // The results are ignored on purpose. An absent curve stays empty and counts as 1, and a
    // malformed one has already been reported.
    Numbers(ps, (m + ".cap.col").c_str(), sh.cap_col, 1, 2, false);
    Numbers(ps, (m + ".cap.row").c_str(), sh.cap_row, 1, 2, false);
    Numbers(ps, (m + ".pi.col").c_str(), sh.pi_col, 1, 2, false);
    Numbers(ps, (m + ".pi.row").c_str(), sh.pi_row, 1, 2, false);
    Numbers(ps, (m + ".cap.flow").c_str(), sh.cap_flow, 1, 2, false);
    Numbers(ps, (m + ".pi.flow").c_str(), sh.pi_flow, 1, 2, false);
    // Only cooling has curves over the evaporating temperature, because heating tables exist at a
    // single one.
    if (m == "cool") {
      Numbers(ps, "cool.cap.te", sh.cap_te, 1, 2, false);
      Numbers(ps, "cool.pi.te", sh.pi_te, 1, 2, false);
    }
    if (sh.present && (!Ascending(sh.cols) || !Ascending(sh.rows))) {
      Error(Pos(ps), "[" + ps.ini->name + "]: the " + m + " columns and rows must ascend");
      sh.present = false;
    }
  };
  SOutdoorShape cool, heat;
  if (wantCool) readShape("cool", cool);
  if (wantHeat) readShape("heat", heat);
  if ((wantCool && !cool.present) || (wantHeat && !heat.present)) return;

  std::vector<double> tes, flows, above, piExp, flowNominal;
  // Without a usable cool.te list the unit gets its default evaporating temperature only.
  if (!Numbers(ps, "cool.te", tes, 1, 8, false)) tes = {defaultTe};
  // The default must be in the list exactly, because the heating rows are emitted only in the pass
  // whose te equals it. With 4 6 8 and a default of 6, cooling is written three times and heating
  // once, at 6; with a default of 7 there would be no heating rows.
  if (wantCool && std::find(tes.begin(), tes.end(), defaultTe) == tes.end())
    Error(Pos(ps, ps.ini->Find("cool.te")), "[" + ps.ini->name +
                                                "]: the evaporating temperatures leave out " +
                                                unit.key + "'s default " + FormatDouble(defaultTe));
  std::sort(tes.begin(), tes.end());
  // A heating-only unit needs a single pass, so a cool.te list in its profile has no effect here.
  if (!wantCool) tes = {defaultTe};
  if (water) {
    if (!Numbers(ps, "flows", flows, 1, 16) || !Numbers(ps, "flow.nominal", flowNominal, 1, 1))
      return;
    // Water-cooled units vary by flow rate instead, and keep to the default evaporating
    // temperature whatever cool.te lists.
    tes = {defaultTe};
  } else {
    if (ps.ini->Find("flows"))
      Error(Pos(ps, ps.ini->Find("flows")),
            "flow rates belong to water-cooled units only, not " + unit.key);
    // One dummy flow makes the flow loop below run exactly once for the other units.
    flows = {0.0};
    flowNominal = {0.0};
  }
  // The defaults mean that capacity stays level above 100 % combination and that power input
  // follows the same scale as capacity.
  if (!Numbers(ps, "comb.above", above, 1, 1, false)) above = {0.0};
  if (!Numbers(ps, "comb.pi", piExp, 1, 1, false)) piExp = {1.0};

  SGenTable& out = *m_cat.Table(water ? Cls_OutTabularCapWaterCooled::kClassIndex
                                      : Cls_OutTabularCap::kClassIndex);
  const int ixType = out.FieldIndex("Fld_Type"), ixTe = out.FieldIndex("Fld_Te"),
            ixSelect = out.FieldIndex("Fld_Select"), ixGeneric = out.FieldIndex("Fld_Generic"),
            ixRef = out.FieldIndex("Fld_OutdoorUnit_CLS_REF"), ixWfr = out.FieldIndex("Fld_WFR");
  // Indexed 1 to 7 like the field names, with slot 0 unused; a zero-based column c is therefore
  // found at ixCol[c + 1]. The limit of 7 columns in readShape keeps this in range.
  int ixCol[8];
  for (int c = 1; c <= 7; ++c) ixCol[c] = out.FieldIndex("Fld_Col" + std::to_string(c));

  // The base of every outdoor row. Its position is the unit's own section, so a later error about
  // a generated row leads back there. select holds the column count in a header and the row value
  // elsewhere; generic holds the combination, 0 in a header.
  auto newRow = [&](int type, double te, double select, double generic, double wfr) {
    SGenRow r = DefaultRow(out);
    r.pos = {us.file, us.ini->line, 0};
    r.values[static_cast<std::size_t>(ixType)].intValue = type;
    r.values[static_cast<std::size_t>(ixTe)].realValue = te;
    r.values[static_cast<std::size_t>(ixSelect)].realValue = select;
    r.values[static_cast<std::size_t>(ixGeneric)].realValue = generic;
    r.values[static_cast<std::size_t>(ixRef)].intValue = unitTable.decl->clsId;
    r.values[static_cast<std::size_t>(ixRef) + 1].intValue = unit.id;
    // The flow rate is written only where the table has such a field.
    if (ixWfr >= 0) r.values[static_cast<std::size_t>(ixWfr)].realValue = wfr;
    return r;
  };
  auto header = [&](int type, double te, const std::vector<double>& cols) {
    SGenRow r = newRow(type, te, static_cast<double>(cols.size()), 0.0, 0.0);
    for (std::size_t c = 0; c < cols.size(); ++c)
      r.values[static_cast<std::size_t>(ixCol[c + 1])].realValue = cols[c];
    AppendRow(out, std::move(r));
  };

  // Headers: the cooling header of each evaporating temperature leads its own rows; the
  // heating header sits with the first cooling header.
  if (wantCool)
    for (const double te : tes) header(kCoolHeader, te, cool.cols);
  // With temperatures 4 6 8 and a default of 6, this header carries 4 while the heating rows carry
  // 6.
  if (wantHeat) header(kHeatHeader, wantCool ? tes.front() : defaultTe, heat.cols);

  // Load factor for a combination in percent. Up to 100 it is proportional; beyond that it rises
  // with slope comb.above. With a slope of 0.3, 50 gives 0.5 and 120 gives 1 + 0.3 * 0.2 = 1.06.
  // Power input is that factor raised to comb.pi: 1.06 to the power 1.2 is about 1.072.
  auto scale = [&](double comb, bool capacity) {
    const double r = comb / 100.0;
    const double s = r <= 1.0 ? r : 1.0 + above[0] * (r - 1.0);
    return capacity ? s : std::pow(s, piExp[0]);
  };

  for (const double wfr : flows) {
    // Relative deviation from the nominal flow: 120 against a nominal 100 gives 0.2. It is 0 for
    // units without flow rates, which makes their flow factors 1.
    const double df = water ? wfr / flowNominal[0] - 1.0 : 0.0;
    for (const double te : tes) {
      for (const auto& combo : combos) {
        const auto comb = combo.first;  // not a structured binding: the lambda below uses it
        auto emitRows = [&](const SOutdoorShape& sh, const std::vector<double>& nominal,
                            bool cooling) {
          const double dte = cooling ? te - defaultTe : 0.0;
          for (const double row : sh.rows) {
            // The three rows are filled side by side, one value per column. The leaving water row
            // is built for every unit but appended only for water-cooled ones.
            SGenRow cap = newRow(cooling ? kCoolCap : kHeatCap, te, row, comb, wfr);
            SGenRow pi = newRow(cooling ? kCoolPI : kHeatPI, te, row, comb, wfr);
            SGenRow lwt = newRow(cooling ? kCoolLWT : kHeatLWT, te, row, comb, wfr);
            for (std::size_t c = 0; c < sh.cols.size(); ++c) {
              // Distances from the nominal point. Where both are 0, at 100 % combination, the
              // default temperature and the nominal flow, every factor is 1 and the result is the
              // nominal figure itself.
              const double dx = sh.cols[c] - sh.nominal[0], dy = row - sh.nominal[1];
              // A quadratic curve can fall below zero far from its nominal point; the lower limit
              // keeps negative capacities and power inputs out of the tables.
              const double q = std::max(0.0, nominal[0] * scale(comb, true) *
                                                 Factor(sh.cap_col, dx) * Factor(sh.cap_row, dy) *
                                                 Factor(sh.cap_te, dte) * Factor(sh.cap_flow, df));
              const double p = std::max(0.0, nominal[1] * scale(comb, false) *
                                                 Factor(sh.pi_col, dx) * Factor(sh.pi_row, dy) *
                                                 Factor(sh.pi_te, dte) * Factor(sh.pi_flow, df));
              const auto col = static_cast<std::size_t>(ixCol[c + 1]);
              cap.values[col].realValue = RoundTo(q, 100);
              pi.values[col].realValue = RoundTo(p, 100);
              if (water) {
                const double kgPerS = wfr / 60.0;  // l/min
                // Cooling gives the water the capacity plus the power input; heating draws only
                // the capacity less the power input from it. At 60 l/min, which is 1 kg/s, q = 20
                // and p = 4 warm the water by 24 / 4.186 = 5.73 K, so a row of 30 gives 35.7.
                // Heating with the same figures cools it by 3.82 K. The unrounded q and p are
                // used.
                const double dt = (cooling ? q + p : q - p) / (kgPerS * kWaterCp);
                lwt.values[col].realValue = RoundTo(cooling ? row + dt : row - dt, 10);
              }
            }
            AppendRow(out, std::move(cap));
            AppendRow(out, std::move(pi));
            if (water) AppendRow(out, std::move(lwt));
          }
        };
        if (wantCool) emitRows(cool, coolNominal, true);
        // Heating tables exist once: only at the default evaporating temperature.
        if (wantHeat && te == (wantCool ? defaultTe : tes.front()))
          emitRows(heat, heatNominal, false);
      }
    }
  }
}

// Appends the rows of every unit listed in one indoor profile. The whole profile is read and
// checked before the loop over the units, so a faulty profile adds no rows at all.
void SExpander::ExpandIndoor(const SSection& ps, const SIniEntry& unitsEntry) {
  SGenTable& units = *m_cat.Table(Cls_IndoorUnit::kClassIndex);
  SGenTable& out = *m_cat.Table(Cls_IndTabularCap::kClassIndex);
  std::vector<double> tes, coolCols, coolDb, heatCols, coolKw, coolNominal, capCol, capTe, shr,
      shrTe, heatKw, heatNominal, heatCol, hydro, hydroNominal;
  // The column lists decide what the profile offers. Once cool.cols is there, the entries cool.db,
  // cool.kw, cool.nominal and shr are needed too.
  const bool hasCool = Numbers(ps, "cool.cols", coolCols, 1, 7, false);
  const bool hasHeat = Numbers(ps, "heat.cols", heatCols, 1, 7, false);
  const bool hasHydro = Numbers(ps, "hydro.index", hydro, 1, 2, false);
  if (!Numbers(ps, "te", tes, 1, 8)) return;
  // The order counts: the first temperature gets absolute capacities, each later one only factors
  // relative to it.
  if (!Ascending(tes)) {
    Error(Pos(ps, ps.ini->Find("te")),
          "\"te\": the first evaporating temperature carries the absolute "
          "values, the others ascend after it");
    return;
  }
  if (hasCool) {
    // cool.db must have exactly as many numbers as cool.cols, since the two are paired column by
    // column.
    if (!Numbers(ps, "cool.db", coolDb, coolCols.size(), coolCols.size()) ||
        !Numbers(ps, "cool.kw", coolKw, 1, 1) || !Numbers(ps, "cool.nominal", coolNominal, 1, 1) ||
        !Numbers(ps, "shr", shr, 1, 2))
      return;
    Numbers(ps, "cool.cap.col", capCol, 1, 2, false);
    Numbers(ps, "cool.cap.te", capTe, 1, 2, false);
    Numbers(ps, "shr.te", shrTe, 1, 2, false);
  }
  if (hasHeat) {
    // A hydrobox profile takes its heating values from hydro.index, so it needs neither heat.kw
    // nor heat.nominal.
    if (!hasHydro &&
        (!Numbers(ps, "heat.kw", heatKw, 1, 1) || !Numbers(ps, "heat.nominal", heatNominal, 1, 1)))
      return;
    Numbers(ps, "heat.cap.col", heatCol, 1, 2, false);
  }
  // Numbers reports a missing hydro.nominal itself; only the missing heating columns still need a
  // message here.
  if (hasHydro && (!hasHeat || !Numbers(ps, "hydro.nominal", hydroNominal, 1, 1))) {
    if (!hasHeat)
      Error(Pos(ps),
            "[" + ps.ini->name + "]: hydrobox rows are read over the heating columns (heat.cols)");
    return;
  }
  if ((hasCool && !Ascending(coolCols)) || (hasHeat && !Ascending(heatCols))) {
    Error(Pos(ps), "[" + ps.ini->name + "]: the columns must ascend");
    return;
  }

  const int ixType = out.FieldIndex("Fld_Type"), ixTe = out.FieldIndex("Fld_Te"),
            ixSelect = out.FieldIndex("Fld_Select"),
            ixRef = out.FieldIndex("Fld_IndoorUnit_CLS_REF");
  int ixCol[8];
  for (int c = 1; c <= 7; ++c) ixCol[c] = out.FieldIndex("Fld_Col" + std::to_string(c));
  const int ixCapIndex = units.FieldIndex("Fld_CapIndex"),
            ixFan = units.FieldIndex("IND_PIFanMotor");

  for (const std::string_view key : SplitBlanks(unitsEntry.value)) {
    // An unknown key costs only that unit its rows; the rest of the list is still expanded.
    const SGenRow* unit = units.FindKey(std::string(key));
    if (!unit) {
      Error(Pos(ps, &unitsEntry), "no indoor unit \"" + std::string(key) + "\" in " + units.name);
      continue;
    }
    const double capIndex = unit->values[static_cast<std::size_t>(ixCapIndex)].realValue;
    const double fan = unit->values[static_cast<std::size_t>(ixFan)].realValue;
    // Appends one row, calling value(c) for each column. Apart from headers, cols serves only for
    // its length. Headers also store the column count in Fld_Select, which other rows leave at its
    // default.
    auto row = [&](int type, double te, const std::vector<double>& cols, auto value) {
      SGenRow r = DefaultRow(out);
      r.pos = Pos(ps, &unitsEntry);
      r.values[static_cast<std::size_t>(ixType)].intValue = type;
      r.values[static_cast<std::size_t>(ixTe)].realValue = te;
      r.values[static_cast<std::size_t>(ixRef)].intValue = Cls_IndoorUnit::kClassIndex;
      r.values[static_cast<std::size_t>(ixRef) + 1].intValue = unit->id;
      const bool isHeader = type == kCoolHeader || type == kHeatHeader || type == kCoolDBHeader;
      if (isHeader)
        r.values[static_cast<std::size_t>(ixSelect)].realValue = static_cast<double>(cols.size());
      for (std::size_t c = 0; c < cols.size(); ++c)
        r.values[static_cast<std::size_t>(ixCol[c + 1])].realValue = value(c);
      AppendRow(out, std::move(r));
    };
    const double te0 = tes.front();
    if (hasCool) {
      row(kCoolHeader, te0, coolCols, [&](std::size_t c) { return coolCols[c]; });
      row(kCoolDBHeader, te0, coolCols, [&](std::size_t c) { return coolDb[c]; });
      // Capacity index times kW per index point, corrected for the column: index 40 with cool.kw
      // 0.1 gives 4.0 at the nominal column.
      auto total = [&](std::size_t c) {
        return capIndex * coolKw[0] * Factor(capCol, coolCols[c] - coolNominal[0]);
      };
      // Sensible share of the total, a straight line that adds to shr[0] instead of multiplying
      // it. With shr 0.75 0.02, a column 3 above nominal gives 0.81; one 15 above would give 1.05
      // and is held at 1, so the sensible capacity cannot exceed the total.
      auto ratio = [&](std::size_t c) {
        const double d = coolCols[c] - coolNominal[0];
        return std::clamp(shr[0] + (shr.size() > 1 ? shr[1] * d : 0.0), 0.0, 1.0);
      };
      row(kCoolCap, te0, coolCols, [&](std::size_t c) { return RoundTo(total(c), 100); });
      row(kSensible, te0, coolCols,
          [&](std::size_t c) { return RoundTo(total(c) * ratio(c), 100); });
      // The fan's power input does not depend on the column, so all columns hold the same value.
      row(kCoolPI, te0, coolCols, [&](std::size_t) { return fan; });
      // Later temperatures hold one factor in all columns. For a temperature 3 above the first and
      // a coefficient of -0.05, that is 1 - 0.15 = 0.85.
      for (std::size_t t = 1; t < tes.size(); ++t) {
        const double dte = tes[t] - te0;
        row(kCoolFactor, tes[t], coolCols,
            [&](std::size_t) { return RoundTo(Factor(capTe, dte), 1000); });
        row(kSensibleFactor, tes[t], coolCols,
            [&](std::size_t) { return RoundTo(Factor(shrTe, dte), 1000); });
      }
    }
    if (hasHeat) {
      row(kHeatHeader, te0, heatCols, [&](std::size_t c) { return heatCols[c]; });
      if (!hasHydro) {
        row(kHeatCap, te0, heatCols, [&](std::size_t c) {
          return RoundTo(capIndex * heatKw[0] * Factor(heatCol, heatCols[c] - heatNominal[0]), 100);
        });
      } else {
        // Hydrobox units store a corrected capacity index in tenths here, in place of a capacity
        // in hundredths.
        row(kHydroIndex, te0, heatCols, [&](std::size_t c) {
          return RoundTo(capIndex * Factor(hydro, heatCols[c] - hydroNominal[0]), 10);
        });
      }
      row(kHeatPI, te0, heatCols, [&](std::size_t) { return fan; });
    }
  }
}

// Checks the sections against each other and against the catalogue, and expands those that fit:
// outdoor units first, then indoor profiles.
void SExpander::Expand() {
  // Every key that the expansion reads must also be listed here; a new one left out would be
  // reported as unknown wherever it is used.
  static const std::set<std::string> kOutdoorProfileKeys = {
      "cool.te",      "cool.cols",    "cool.rows",     "cool.nominal", "cool.cap.col",
      "cool.cap.row", "cool.cap.te",  "cool.cap.flow", "cool.pi.col",  "cool.pi.row",
      "cool.pi.te",   "cool.pi.flow", "heat.cols",     "heat.rows",    "heat.nominal",
      "heat.cap.col", "heat.cap.row", "heat.cap.flow", "heat.pi.col",  "heat.pi.row",
      "heat.pi.flow", "comb.above",   "comb.pi",       "flows",        "flow.nominal"};
  static const std::set<std::string> kOutdoorKeys = {"profile", "cool", "heat"};
  static const std::set<std::string> kIndoorProfileKeys = {
      "units",        "te",           "cool.cols",   "cool.db",      "cool.kw",   "cool.nominal",
      "cool.cap.col", "cool.cap.te",  "shr",         "shr.te",       "heat.cols", "heat.kw",
      "heat.nominal", "heat.cap.col", "hydro.index", "hydro.nominal"};

  std::map<std::string, const SSection*> profiles;
  for (const SSection& s : m_outdoorProfiles) {
    CheckKeys(s, kOutdoorProfileKeys);
    // emplace keeps the first definition, so units naming a profile that is defined twice are
    // expanded with the first.
    if (!profiles.emplace(s.name, &s).second)
      Error(Pos(s), "outdoor profile \"" + s.name + "\" is defined twice");
  }

  // Every outdoor unit (the water-cooled ones included) needs exactly one section.
  std::map<std::pair<int, int>, const SSection*> sectionOf;
  for (const SSection& s : m_outdoorUnits) {
    CheckKeys(s, kOutdoorKeys);
    std::vector<std::pair<SGenTable*, const SGenRow*>> hits;
    // Outdoor units are spread over several tables, so the key is looked up in each table of a
    // class derived from the outdoor unit. Only a key found exactly once is usable.
    for (SGenTable& t : m_cat.tables)
      if (DerivesFrom(t.decl->clsId, Cls_OutdoorUnit::kClassIndex))
        if (const SGenRow* r = t.FindKey(s.name)) hits.push_back({&t, r});
    if (hits.size() != 1) {
      Error(Pos(s), hits.empty() ? "no outdoor unit \"" + s.name + "\""
                                 : "key \"" + s.name + "\" names two outdoor units");
      continue;
    }
    auto [table, unit] = hits.front();
    // Recorded before the profile is looked up, so a unit with a wrong profile gets that one error
    // and not a second one about a missing section.
    if (!sectionOf.emplace(std::pair{table->decl->clsId, unit->id}, &s).second) {
      Error(Pos(s), "outdoor unit \"" + s.name + "\" has a second capacity section");
      continue;
    }
    const SIniEntry* pe = s.ini->Find("profile");
    const auto pit = pe ? profiles.find(pe->value) : profiles.end();
    if (pit == profiles.end()) {
      Error(pe ? Pos(s, pe) : Pos(s),
            pe ? "no outdoor profile \"" + pe->value + "\"" : "\"profile\" is missing");
      continue;
    }
    ExpandOutdoor(s, *pit->second, *table, *unit);
  }
  // The reverse check, from units to sections: it finds units that no section names.
  for (SGenTable& t : m_cat.tables) {
    if (!DerivesFrom(t.decl->clsId, Cls_OutdoorUnit::kClassIndex)) continue;
    for (const SGenRow& r : t.rows)
      if (!sectionOf.count({t.decl->clsId, r.id}))
        Error(r.pos, t.name + ":" + r.key + " has no capacity section ([outdoor " + r.key +
                         "] in capacity/)");
  }

  std::set<std::string> indoorDone;
  for (const SSection& s : m_indoorProfiles) {
    CheckKeys(s, kIndoorProfileKeys);
    const SIniEntry* ue = s.ini->Find("units");
    if (!ue) {
      Error(Pos(s), "\"units\" is missing");
      continue;
    }
    // Also catches a key listed twice within one profile. The rows are still generated; the error
    // is what marks the result as unusable.
    for (const std::string_view k : SplitBlanks(ue->value))
      if (!indoorDone.insert(std::string(k)).second)
        Error(Pos(s, ue), "indoor unit \"" + std::string(k) + "\" is listed in a second profile");
    ExpandIndoor(s, *ue);
  }
}

}  // namespace

// Adds to the catalogue in place and appends to errors. Rows may have been added even when errors
// were reported, so the caller has to look at errors before using the catalogue.
void ExpandCapacityFiles(SGenCatalog& catalog, const fs::path& dir,
                         std::vector<SGenError>& errors) {
  SExpander e(catalog, errors);
  e.Read(dir);
  e.Expand();
}
