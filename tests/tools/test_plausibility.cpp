// The physical rules of the catalogue generator: the sample passes them, its figures are
// the ones its parameters give, and each fault the rules exist for is found at its row
// when put back into a copy of the sample.

#include "tools/catalog-gen/CatalogSources.h"
#include "tools/catalog-gen/PlausibilityRules.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#ifdef TAMBER_CATALOG_DIR
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void Write(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream s(line);
  for (std::string c; std::getline(s, c, ',');) cells.push_back(Trim(c));
  return cells;
}

// A copy of the sample catalogue to break one value in.
class SampleCopy {
public:
  SampleCopy() { fs::copy(TAMBER_CATALOG_DIR, Dir(), fs::copy_options::recursive); }
  fs::path Dir() const { return fs::path(m_dir.path().toStdString()); }

  // Sets field of the first row whose leading cells are lead (a row of a CSV without
  // quoted commas); value "" with remove drops the row.
  void SetCell(const std::string& file, const std::vector<std::string>& lead,
               const std::string& field, const std::string& value, bool remove = false) {
    std::vector<std::string> lines;
    std::stringstream in(Read(Dir() / file));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    int column = -1;
    bool done = false;
    for (std::size_t i = 0; i < lines.size() && !done; ++i) {
      if (lines[i].empty() || lines[i][0] == '#') continue;
      std::vector<std::string> cells = Cells(lines[i]);
      if (column < 0 && !remove) {
        for (std::size_t c = 0; c < cells.size(); ++c)
          if (cells[c] == field) column = static_cast<int>(c);
        ASSERT_GE(column, 0) << file << " has no " << field;
        continue;
      }
      if (column < 0 && remove) {
        column = 0;
        continue;
      }
      if (cells.size() < lead.size() || !std::equal(lead.begin(), lead.end(), cells.begin()))
        continue;
      if (remove) {
        lines.erase(lines.begin() + static_cast<long>(i));
      } else {
        cells.resize(std::max(cells.size(), static_cast<std::size_t>(column) + 1));
        cells[static_cast<std::size_t>(column)] = value;
        std::string joined;
        for (std::size_t c = 0; c < cells.size(); ++c) joined += (c ? ", " : "") + cells[c];
        lines[i] = joined;
      }
      done = true;
    }
    ASSERT_TRUE(done) << file << ": no row " << lead.front();
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    Write(Dir() / file, text);
  }
  void RemoveRow(const std::string& file, const std::vector<std::string>& lead) {
    SetCell(file, lead, "", "", true);
  }

  // Replaces the first occurrence of a line's text in a capacity file.
  void Replace(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = Read(Dir() / file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << ": " << from;
    text.replace(at, from.size(), to);
    Write(Dir() / file, text);
  }

private:
  QTemporaryDir m_dir;
};

std::string Findings(const std::vector<SGenError>& errors) {
  std::string s;
  for (const SGenError& e : errors) s += e.ToString() + "\n";
  return s;
}

class SamplePhysics : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    s_sample = new SGenResult(LoadCatalogSources(TAMBER_CATALOG_DIR));
  }
  static void TearDownTestSuite() {
    delete s_sample;
    s_sample = nullptr;
  }
  static SGenResult* s_sample;
};
SGenResult* SamplePhysics::s_sample = nullptr;

TEST_F(SamplePhysics, TheSamplePassesEveryRule) {
  ASSERT_TRUE(s_sample->errors.empty()) << Findings(s_sample->errors);
  EXPECT_EQ(Findings(CheckPlausibility(s_sample->catalog)), "");
}

// The figures come from the expanded tables as the formulas of the capacity files give them.
TEST_F(SamplePhysics, FiguresAreThoseOfTheParameters) {
  std::map<std::string, double> fig;
  for (const SPlausibleFigure& f : PlausibilityFigures(s_sample->catalog))
    fig.emplace(f.device + "|" + f.quantity, f.value);  // the first of a kind: TE 6 to 9 below
  // AX4-08 heating at -15 degC, room 20 degC (row y = -22 from the nominal 7 degC):
  // capacity 25.0 (1 + 0.016729 y - 0.0000041 y^2) = 15.75, power 5.5 (1 + 0.013701 (-y)
  // - 0.0005195 y^2) = 5.77, both rounded to 0.01 kW as the table holds them.
  EXPECT_NEAR(fig.at("AX4-08|COP at -15 degC"), 15.75 / 5.77, 1e-9);
  EXPECT_NEAR(fig.at("AX4-08|heating power at -15 degC over nominal"), 5.77 / 5.5, 1e-9);
  // Part load: capacity r, power r^1.5, so EER at 50 % is 0.5^-0.5 = 1.414 times nominal
  // (the table values rounded to 0.01 kW).
  EXPECT_NEAR(fig.at("AX4-08|EER at 50 % over nominal"), std::sqrt(2.0), 0.005);
  // EER against TE: capacity (1 - 0.005 t), power (1 - 0.03 t) from the default TE 6 to 9;
  // from 9 to 12 it rises by 3 % per K.
  EXPECT_NEAR(fig.at("AX4-08|EER rise per K of TE"), std::cbrt(0.985 / 0.91) - 1.0, 0.001);
  // WMA15: 91 l/s high fan = 327.6 m3/h for 15 x 0.112 = 1.68 kW.
  EXPECT_NEAR(fig.at("WMA15|airflow m3/h per kW"), 91 * 3.6 / 1.68, 1e-9);
  // AX4-08: 13 units of index 15 on a 200 index.
  EXPECT_NEAR(fig.at("AX4-08|most indoor units filled with the smallest, %"), 97.5, 1e-9);
  // Rated at 27 degC dry bulb, the unit is read at the rating room's 19 degC wet bulb: its
  // 22.4 kW, 2.8 kW per HP and exactly what its index 200 names.
  EXPECT_NEAR(fig.at("AX4-08|kW per HP"), 22.4 / 8, 1e-9);
  EXPECT_NEAR(fig.at("AX4-08|nominal cooling over its index"), 1.0, 1e-9);
}

struct SFault {
  const char* name;
  std::function<void(SampleCopy&)> apply;
  const char* file;     // where the finding points
  const char* finding;  // part of its text
};

void PrintTo(const SFault& f, std::ostream* os) { *os << f.name; }

class PhysicalFault : public ::testing::TestWithParam<SFault> {};

TEST_P(PhysicalFault, IsFoundAtItsRow) {
  const SFault& f = GetParam();
  SampleCopy copy;
  f.apply(copy);
  const SGenResult r = LoadCatalogSources(copy.Dir());
  ASSERT_TRUE(r.errors.empty()) << Findings(r.errors);
  const std::vector<SGenError> found = CheckPlausibility(r.catalog);
  bool hit = false;
  for (const SGenError& e : found)
    hit |= e.pos.file == f.file && e.message.find(f.finding) != std::string::npos;
  EXPECT_TRUE(hit) << "expected in " << f.file << ": " << f.finding << "\nfound:\n"
                   << Findings(found);
}

INSTANTIATE_TEST_SUITE_P(
    Sample, PhysicalFault,
    ::testing::Values(
        SFault{"FuseBelowCircuitCurrent",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_NolraPSAllowed.csv", {"AX4-22", "TL"}, "Fld_MFA", "50");
               },
               "Tbl_NolraPSAllowed.csv",
               "AX4-22 on TL: maximum fuse 50 A below the minimum circuit current 56.1 A"},
        SFault{"NominalCoolingPointAWetBulb",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_OutdoorUnit.csv", {"AX4-08"}, "OUT_NomIndoorTempCooling", "19");
               },
               "Tbl_OutdoorUnit.csv",
               "AX4-08: nominal indoor cooling temperature 19 degC is not a room dry bulb"},
        SFault{"EerFallingWithTe",
               [](SampleCopy& c) {
                 c.Replace("capacity/outdoor.ini", "cool.cap.te  = -0.005", "cool.cap.te  = -0.03");
                 c.Replace("capacity/outdoor.ini", "cool.pi.te   = -0.03", "cool.pi.te   = -0.015");
               },
               "Tbl_OutdoorUnit.csv", "AX4-08: EER changes by -"},
        // Capacity falling 3 % per K of TE: AR4-08, rated at TE 9, cools 9 % more at TE 6.
        SFault{"HeatRecoveryAboveItsHeatPump",
               [](SampleCopy& c) {
                 c.Replace("capacity/outdoor.ini", "cool.cap.te  = -0.005", "cool.cap.te  = -0.03");
               },
               "Tbl_OutdoorUnit.csv",
               "AR4-08: cools 24.42 kW at TE 6, the heat pump AX4-08 22.4 kW"},
        SFault{"PowerFallingInTheCold",
               [](SampleCopy& c) {
                 c.Replace("capacity/outdoor.ini", "heat.pi.row  = -0.013701 -0.0005195",
                           "heat.pi.row  = 0.004 -0.0002");
               },
               "Tbl_OutdoorUnit.csv", "AX4-08: COP 3.5"},
        SFault{"PartLoadNoBetterThanFullLoad",
               [](SampleCopy& c) {
                 c.Replace("capacity/outdoor.ini", "comb.pi      = 1.5", "comb.pi      = 1.1");
               },
               "Tbl_OutdoorUnit.csv", "AX4-08: EER at 50 % connection is 1.07"},
        SFault{"RatedEerOffTheTables",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_OutDocumentation.csv", {"AX4-08"}, "ODC_Nonducted_EER", "4.6");
               },
               "Tbl_OutDocumentation.csv", "AX4-08: rated EER 4.6 against 4.299"},
        SFault{
            "SmallUnitBlowingTooMuchAir",
            [](SampleCopy& c) { c.SetCell("Tbl_IndoorUnit.csv", {"CSA25"}, "Fld_HighFan", "183"); },
            "Tbl_IndoorUnit.csv", "CSA25: high-fan airflow 235.3 m3/h per kW outside 150 to 200"},
        // Too much air for the coil: it hardly dehumidifies, against its own tables' 0.72.
        SFault{
            "AirSideAgainstTheTables",
            [](SampleCopy& c) { c.SetCell("Tbl_IndoorUnit.csv", {"CSA25"}, "Fld_HighFan", "183"); },
            "Tbl_IndoorUnit.csv", "CSA25: sensible heat ratio 0.8"},
        SFault{"SensibleIgnoringTheRoom",
               [](SampleCopy& c) {
                 c.Replace("capacity/indoor.ini", "shr          = 0.72 -0.011",
                           "shr          = 0.72 -0.025");
               },
               "Tbl_IndoorUnit.csv", "CSA25: sensible capacity rises 1."},
        SFault{"BranchPipeLargerThanTheUnits",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_DiameterCapacity.csv", {"AX4-08", "290"}, "DCA_Diameter2", "22.22");
               },
               "Tbl_DiameterCapacity.csv",
               "AX4-08: the gas pipe up to index 290 is 22.22 mm, larger than the unit's own 19.05 "
               "mm"},
        SFault{"BandsShortOfTheHighCombinations",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_DiameterCapacity.csv", {"AX4-28", "1120"}, "DCA_MaxCap", "920");
               },
               "Tbl_DiameterCapacity.csv",
               "AX4-28: the pipe bands end at index 920, below the unit's largest index 1120"},
        SFault{"HeaderRatedBeyondItsSuction",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_OHJCombination.csv", {"AX4-12", "KH-4"}, "OHJ_MaxCapIndex", "300");
               },
               "Tbl_OHJCombination.csv",
               "AX4-12: KH-4 rated to index 300 takes 22.22 mm gas, the pipe of that index is "
               "28.58 mm"},
        SFault{"LiquidDiameterWithoutChargeCoefficient",
               [](SampleCopy& c) {
                 c.RemoveRow("Tbl_RefChargeCoefficient.csv", {"R410A standard", "19.05"});
               },
               "Tbl_OutdoorUnit.csv",
               "AX4-28: liquid diameter 19.05 mm (its liquid connection) has no charge coefficient "
               "in \"R410A standard\""},
        SFault{"IndoorUnitsLiquidWithoutChargeCoefficient",
               [](SampleCopy& c) {
                 c.RemoveRow("Tbl_RefChargeCoefficient.csv", {"R32 standard", "6.35"});
               },
               "Tbl_OutdoorUnit.csv", "BM2-04: liquid diameter 6.35 mm (indoor unit "},
        // AR4-08's own pipes stop at 12.7 mm; the multi-port box it allows takes 15.88 mm.
        SFault{"BoxLiquidWithoutChargeCoefficient",
               [](SampleCopy& c) {
                 c.RemoveRow("Tbl_RefChargeCoefficient.csv", {"R410A heat recovery", "15.88"});
               },
               "Tbl_OutdoorUnit.csv",
               "AR4-08: liquid diameter 15.88 mm (box BSA-8) has no charge coefficient"},
        SFault{"HighCombinationsWithoutRows",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_OutdoorUnit.csv", {"AX4-08"}, "OUT_SupportsHighCombPerc", "1");
               },
               "Tbl_OutdoorUnit.csv",
               "AX4-08: supports high combinations without a connection-ratio row above 130 %"},
        SFault{"SizeUpAtTheHeightLimit",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_OutdoorUnit.csv", {"AX4-08"}, "OUT_HeightDiffSizeUpMainOUAbove",
                           "40");
               },
               "Tbl_OutdoorUnit.csv",
               "AX4-08: the main pipe is sized up from a height difference of 40 m, not below"},
        SFault{"TooManyIndoorUnits",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_OutdoorUnit.csv", {"AX4-08"}, "OUT_MaxIndoorUnits", "20");
               },
               "Tbl_OutdoorUnit.csv", "AX4-08: 20 indoor units of index 15 come to 150 %"},
        SFault{"ModulesHeavierThanTheirUnit",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_OutDocumentation.csv", {"AX4-16"}, "Fld_Weight", "352");
               },
               "Tbl_OutDocumentation.csv", "AX4-16: weighs 352 kg, its modules 432 kg"},
        // Two 63.6 dB modules make 66.6 dB, not 69.2.
        SFault{"ModulesLouderThanTheirSum",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_OutDocumentation.csv", {"AX4-28"}, "Fld_SoundPressure", "69.2");
               },
               "Tbl_OutDocumentation.csv",
               "AX4-28: sound pressure 69.2 dB, its modules together 66.6"},
        // The rows of the earlier sample: cooling ending at 39 degC and heating starting at
        // -18 degC, for units that run from -5 to 43 and from -20 degC.
        SFault{"CoolingTablesShortOfTheOperatingRange",
               [](SampleCopy& c) { c.Replace("capacity/outdoor.ini", "35 39 43 ;", "35 39 ;"); },
               "Tbl_OutdoorUnit.csv",
               "AX4-08: its cooling tables run from -5 to 39 degC outdoors, its operating range "
               "from -5 to 43 degC"},
        SFault{"HeatingTablesShortOfTheOperatingRange",
               [](SampleCopy& c) {
                 c.Replace("capacity/outdoor.ini", "heat.rows    = -20 -18", "heat.rows    = -18");
               },
               "Tbl_OutdoorUnit.csv",
               "AX4-08: its heating tables run from -18 to 15.5 degC outdoors, its operating "
               "range from -20 to 15.5 degC"},
        SFault{"IndoorColumnsShortOfTheOperatingRange",
               [](SampleCopy& c) {
                 c.Replace("capacity/outdoor.ini", "cool.cols    = 14 16 18 19 20 22 25 ",
                           "cool.cols    = 14 16 18 19 20 22 ");
               },
               "Tbl_OutdoorUnit.csv",
               "AX4-08: its cooling tables run from 14 to 22 degC indoors, its operating range "
               "from 14 to 25 degC"},
        // The earlier rows: 50 m above at 50-110 %, 40 m at 130 %, which the project reads as
        // a 40 m limit for every ratio.
        SFault{"HeightLimitFallingWithTheRatio",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_OutCombination.csv", {"AX4-08", "130"}, "OCT_MaxHeightDiffOUAbove",
                           "40");
               },
               "Tbl_OutCombination.csv",
               "AX4-08: the height limit with the outdoor unit above falls to 40 m at 130 % from "
               "50 m at 90 %"},
        SFault{"LastRowWithoutHeightLimit",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_OutCombination.csv", {"AX4-08", "130"}, "OCT_MaxHeightDiffOUBelow",
                           "0");
               },
               "Tbl_OutCombination.csv",
               "AX4-08: the last connection-ratio row gives no height limit with the outdoor unit "
               "below"},
        // The earlier 6 HP unit: index 150 (16.8 kW) rated 15.5 kW, 2.58 kW per HP at its
        // rating point.
        SFault{"RatedBelowItsIndex",
               [](SampleCopy& c) {
                 c.Replace("capacity/outdoor.ini", "cool = 16.8 4.36", "cool = 15.5 4.02");
               },
               "Tbl_OutdoorUnit.csv",
               "BM2-06: cools 15.5 kW at its rating point, its index 150 names 16.8 kW"},
        SFault{"TooLittleCoolingPerHorsepower",
               [](SampleCopy& c) {
                 c.Replace("capacity/outdoor.ini", "cool = 16.8 4.36", "cool = 15.5 4.02");
               },
               "Tbl_OutdoorUnit.csv", "BM2-06: 2.583 kW per HP outside 2.6 to 3"},
        // The earlier compact R32 unit: 148 kg and 59.6 dB for 4 HP.
        SFault{"CompactUnitTooHeavy",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_OutDocumentation.csv", {"BM2-04"}, "Fld_Weight", "148");
               },
               "Tbl_OutDocumentation.csv", "BM2-04: weighs 37 kg per HP (17 to 30)"},
        SFault{"CompactUnitTooLoud",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_OutDocumentation.csv", {"BM2-04"}, "Fld_SoundPressure", "59.6");
               },
               "Tbl_OutDocumentation.csv",
               "BM2-04: sound pressure 59.6 dB is 53.58 dB per HP (44 to 52.5)"},
        // The earlier maximum charge of every unit, 100 kg.
        SFault{"MaximumChargeOutOfProportion",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_OutdoorUnit.csv", {"AX4-08"}, "OUT_MaxTotalRefrigCharge", "100");
               },
               "Tbl_OutdoorUnit.csv", "AX4-08: maximum charge 100 kg is 12.5 kg per HP (3 to 4.5)"},
        SFault{"MaximumChargeOutOfReach",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_OutdoorUnit.csv", {"AX4-08"}, "OUT_MaxTotalRefrigCharge", "100");
               },
               "Tbl_OutdoorUnit.csv",
               "AX4-08: maximum charge 100 kg cannot be reached: its base charge and 1000 m of its "
               "own liquid pipe hold 67.3 kg"},
        SFault{"VentilationDeviceUnlikeItsIndoorRecord",
               [](SampleCopy& c) {
                 c.SetCell("Tbl_HuxDocumentation.csv", {"Tbl_Hux:RUX-080"}, "Fld_Width", "1000");
               },
               "Tbl_HuxDocumentation.csv",
               "RUX-080: Fld_Width 1000 differs from its indoor record's 1100"}),
    [](const ::testing::TestParamInfo<SFault>& info) { return std::string(info.param.name); });

}  // namespace
#endif
