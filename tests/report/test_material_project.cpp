// The material list of a project on the sample catalogue: device, option and kit lines with
// their categories and descriptions, pipe per diameter for lengths entered by hand, prices of
// the sample price file, metric and imperial; the refrigerant charge and the piping limitations
// of its system; the report section written as text and as RTF opened in the word processor.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "catalog/IndoorUnit.h"
#include "catalog/Ventilation.h"
#include "control/ControlRecords.h"
#include "catalog/OutdoorUnit.h"
#include "project/ProjectClasses.h"
#include "report/MaterialList.h"
#include "report/RTFOutput.h"
#include "report/RefrigerantCharge.h"
#include "report/StringsOutput.h"
#include "tests/report/MaterialSample.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/GTestQt.h"

namespace {

using matsample::SampleProject;
using R = std::vector<QString>;

// One heat-pump system of 10 HP with two 2.5 kW cassettes and a 4 kW wall unit; its tree sized
// on the catalogue and its lengths entered by hand: 10, 15, 20 ... m in depth-first order.
class MaterialProject : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(p.connected);
    ASSERT_TRUE(p.cached);
    ASSERT_NE(p.prices, nullptr);
    auto* ou = p.Model<Cls_OutdoorUnit>(QStringLiteral("AX4-10"));
    ASSERT_NE(ou, nullptr);
    sys = p.System(QStringLiteral("OU1"), ou);
    for (const char* m : {"CSA25", "CSA25", "WMA40"}) {
      auto* iu = p.Model<Cls_IndoorUnit>(QString::fromLatin1(m));
      ASSERT_NE(iu, nullptr) << m;
      p.Unit(iu, sys);
    }
    Cls_DuvPipingNode* top = SampleProject::Size(sys);
    ASSERT_NE(top, nullptr);
    sys->SetManualLengths(true);
    sys->Update();
    int i = 0;
    top->ForEachInBranch([&](Cls_DuvPipingNode* n) { n->SetBranchLength(10 + 5 * i++); });
  }
  void Imperial() {
    TU_Form::SetNewIndex(U_Length, 1, false);
    TU_Form::SetNewIndex(U_Appl1, 1, false);
    TU_Form::SetNewIndex(U_Mass, 1, false);
  }
  static QStringList Lines(const std::function<void(CTDocOutput&)>& write) {
    QStringList lines;
    CTStringsOutput out(&lines);
    write(out);
    return lines;
  }

  template <class T>
  T* Keep(std::unique_ptr<T> o) {
    T* raw = o.get();
    owned.push_back(std::move(o));
    return raw;
  }

  SampleProject p;
  Cls_DuvOutPlacement* sys = nullptr;
  std::vector<std::unique_ptr<CTDbObject>> owned;
};

TEST_F(MaterialProject, PricedListMetricCellByCell) {
  CTDocTable t(1, 1);
  EXPECT_TRUE(
      MaterialList::FillDocTableForMaterialList(p.project.get(), t, nullptr, false, true, true));
  ASSERT_EQ(t.GetNbRows(), 14);
  ASSERT_EQ(t.GetNbColumns(), 6);
  EXPECT_EQ(SampleProject::Row(t, 0),
            (R{"Model", "Qty", "Description", "Material cost", "Install. cost", "Subtotal (EUR)"}));
  // Outdoor, indoor units, branch kits, then options by their table; the cassettes' panel
  // and the remote controller every unit prefers are counted over the placements.
  EXPECT_EQ(SampleProject::Row(t, 1),
            (R{"AX4-10", "1", "Heat pump KX4", "13150", "1370", "14520"}));
  EXPECT_EQ(SampleProject::Row(t, 2),
            (R{"CSA25", "2", "CS - Cassette, 4-way", "930", "220", "2300"}));
  EXPECT_EQ(SampleProject::Row(t, 3), (R{"WMA40", "1", "WM - Wall mounted", "800", "244", "1044"}));
  EXPECT_EQ(SampleProject::Row(t, 4),
            (R{"KJ-22", "1", "Brakel branch piping kit", "78", "36", "114"}));
  EXPECT_EQ(SampleProject::Row(t, 5),
            (R{"KJ-33", "1", "Brakel branch piping kit", "98", "36", "134"}));
  EXPECT_EQ(SampleProject::Row(t, 6),
            (R{"PNL-CS", "2", "Decoration panel for cassettes", "64", "8", "144"}));
  EXPECT_EQ(SampleProject::Row(t, 7),
            (R{"RCW-10", "3", "Wired remote controller", "164", "20", "552"}));
  // Liquid 6.35 of the three units (20 + 30 + 35 m) and their gas pipes of 12.7; the
  // first branch and the joints carry 9.52 and 22.22 or 15.88.
  EXPECT_EQ(SampleProject::Row(t, 8),
            (R{"Piping 6.35", "85.0m", "", "7.58/m", "12.49/m", "1705.95"}));
  EXPECT_EQ(SampleProject::Row(t, 9), (R{"Piping 9.52", "50.0m", "", "10.1/m", "14.24/m", "1217"}));
  EXPECT_EQ(SampleProject::Row(t, 10),
            (R{"Piping 12.7", "85.0m", "", "12.85/m", "15.98/m", "2450.55"}));
  EXPECT_EQ(SampleProject::Row(t, 11),
            (R{"Piping 15.88", "25.0m", "", "15.82/m", "17.73/m", "838.75"}));
  EXPECT_EQ(SampleProject::Row(t, 12),
            (R{"Piping 22.22", "25.0m", "", "22.41/m", "21.22/m", "1090.75"}));
  EXPECT_EQ(SampleProject::Row(t, 13), (R{"Total cost (EUR)", "", "", "", "", "26111"}));
  EXPECT_EQ(t.GetStyles(5, 13), fsBold);
  EXPECT_EQ(t.GetHorAlign(1, 1), THorAlign::Right);
}

TEST_F(MaterialProject, PricedListImperialPerFoot) {
  Imperial();
  CTDocTable t(1, 1);
  MaterialList::FillDocTableForMaterialList(p.project.get(), t, nullptr, false, true, true);
  ASSERT_EQ(t.GetNbRows(), 14);
  EXPECT_EQ(SampleProject::Row(t, 1),
            (R{"AX4-10", "1", "Heat pump KX4", "13150", "1370", "14520"}));
  // Costs per foot (x 0.3048); 85 m = 278.87 ft ordered as 279 ft: 279 x 20.07 x 0.3048.
  const std::vector<R> pipes = {
      {"Piping 1/4\"", "278.9ft", "", "2.310384/ft", "3.806952/ft", "1706.736744"},
      {"Piping 3/8\"", "164.0ft", "", "3.07848/ft", "4.340352/ft", "1216.688448"},
      {"Piping 1/2\"", "278.9ft", "", "3.91668/ft", "4.870704/ft", "2451.680136"},
      {"Piping 5/8\"", "82.0ft", "", "4.821936/ft", "5.404104/ft", "838.53528"},
      {"Piping 7/8\"", "82.0ft", "", "6.830568/ft", "6.467856/ft", "1090.470768"},
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SampleProject::Row(t, 8 + i), pipes[i]) << i;
  EXPECT_EQ(t.GetText(5, 13), QStringLiteral("26112.111376"));
}

TEST_F(MaterialProject, ModulesAndTheChosenSystems) {
  auto* ou2 = p.System(QStringLiteral("OU2"), p.Model<Cls_OutdoorUnit>(QStringLiteral("AX4-22")));
  p.Unit(p.Model<Cls_IndoorUnit>(QStringLiteral("WMA40")), ou2);
  ou2->SetManualLengths(false);
  ou2->Update();
  SampleProject::Size(ou2);
  CTDocTable t(1, 1);
  auto models = [&] {
    std::vector<std::pair<QString, QString>> res;
    for (int r = 1; r < t.GetNbRows(); ++r)
      if (!t.GetText(0, r).startsWith(QStringLiteral("Piping")))
        res.emplace_back(t.GetText(0, r), t.GetText(1, r));
    return res;
  };
  using M = std::vector<std::pair<QString, QString>>;
  // The 22 HP unit is made of a 12 HP and a 10 HP module: with module names the 10 HP module
  // joins the line of the first system's unit.
  MaterialList::FillDocTableForMaterialList(p.project.get(), t, nullptr, true, false, false);
  ASSERT_EQ(t.GetNbColumns(), 3);
  M got = models();
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[0], (std::pair<QString, QString>{"AX4-10", "2"}));
  EXPECT_EQ(got[1], (std::pair<QString, QString>{"AX4-12", "1"}));
  MaterialList::FillDocTableForMaterialList(p.project.get(), t, nullptr, false, false, false);
  got = models();
  EXPECT_EQ(got[0], (std::pair<QString, QString>{"AX4-10", "1"}));
  EXPECT_EQ(got[1], (std::pair<QString, QString>{"AX4-22", "1"}));

  // The second system alone: its unit, its indoor unit with its option; lengths are
  // automatic there, so no pipe.
  ObjectList only;
  only.Add(ou2);
  EXPECT_TRUE(
      MaterialList::FillDocTableForMaterialList(p.project.get(), t, &only, false, false, false));
  only.Clear();
  EXPECT_EQ(models(), (M{{"AX4-22", "1"}, {"WMA40", "1"}, {"RCW-10", "1"}, {"MPK-2L", "1"}}));
  EXPECT_EQ(t.GetNbRows(), 5);
}

// A control group on the system with a central controller of its own, and a ventilation unit
// attached to nothing: the controller is listed after the kits, the ventilation unit after the
// indoor units.
TEST_F(MaterialProject, ControllersOfTheGroupsAndUnattachedDevices) {
  auto* group = Keep(std::make_unique<Cls_CenCoControllerGroup>());
  group->SetName(QStringLiteral("Control group 1"));
  group->SetDuvProject(p.project.get());
  group->Insert();
  auto* member = Keep(std::make_unique<Cls_CenCoOutdoorInGroup>());
  member->SetCenCoControllerGroup(group);
  member->SetDuvOutPlacement(sys);
  member->Insert();
  auto* cc = p.Model<Cls_CentralController>(QStringLiteral("CC-64"));
  ASSERT_NE(cc, nullptr);
  auto* model = Keep(std::make_unique<Cls_CenCoLocalControllerModel>());
  model->SetCenCoControllerGroup(group);
  model->SetDuvProject(p.project.get());
  model->SetDevice(cc);
  model->SetSelModelName(cc->GetName());
  model->SetSelSeries(cc->GetUntranslatedSeries());
  model->SetPrefOptionsAssigned(true);
  model->Insert();
  Cls_DuvHuxPlacement* hux = p.project->CreateHuxPlacement();
  hux->SetDevice(p.Model<Cls_Hux>(QStringLiteral("HRV-050")));
  hux->Update();
  p.project->AddToCache(hux);

  CTDocTable t(1, 1);
  MaterialList::FillDocTableForMaterialList(p.project.get(), t, nullptr, false, true, true);
  ASSERT_EQ(t.GetNbRows(), 17);
  EXPECT_EQ(SampleProject::Row(t, 4), (R{"HRV-050", "1", "Hux device", "1890", "265", "2155"}));
  EXPECT_EQ(SampleProject::Row(t, 7),
            (R{"CC-64", "1", "Central controller, 64 groups", "1480", "145", "1625"}));
  // The ventilation unit's preferred remote controller comes with it.
  EXPECT_EQ(SampleProject::Row(t, 10),
            (R{"HRC-1", "1", "Ventilation remote controller", "64", "8", "72"}));
  EXPECT_EQ(t.GetText(5, 16), QStringLiteral("29963"));  // 26111 + 2155 + 1625 + 72
  // Without controllers the group adds nothing.
  MaterialList::FillDocTableForMaterialList(p.project.get(), t, nullptr, false, true, false);
  EXPECT_EQ(t.GetNbRows(), 16);

  // The report section names the Hux devices before the table.
  const QStringList lines = Lines([&](CTDocOutput& o) {
    MaterialList::DoMaterialList(p.project.get(), o, t, nullptr, false, true, false, true, false);
  });
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("Material List"));
  const qsizetype note =
      lines.indexOf(QRegularExpression(QStringLiteral("^The use of Hux devices.*")));
  const qsizetype table = lines.indexOf(QRegularExpression(QStringLiteral("^Model .*")));
  EXPECT_GT(note, 0);
  EXPECT_GT(table, note);
  EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Rux devices")));
}

// The section written to RTF and opened headless in the word processor: the overall list, then
// the system's own list, charge and limitations; every cell of the project's table comes back
// in reading order, and so do the per-system texts.
TEST_F(MaterialProject, SectionInRtfOpensInTheWordProcessorWithItsTables) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) GTEST_SKIP() << "soffice (LibreOffice Writer) is not installed";
  report_test::RegisterBaseMessages();
  CTDocTable overall(1, 1);
  MaterialList::FillDocTableForMaterialList(p.project.get(), overall, nullptr, false, true, true);
  QTemporaryDir dir;
  const QString rtf = dir.filePath(QStringLiteral("section.rtf"));
  {
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    CTRTFOutput writer = report_test::MakeWriter(f);
    CTDocTable t(1, 1);
    MaterialList::DoMaterialList(p.project.get(), writer, t, nullptr, false, true, false, true,
                                 false);
    ObjectList systems;
    systems.Add(sys);
    MaterialList::DoMaterialList(p.project.get(), writer, t, &systems, true, true, false, true,
                                 true);
    systems.Clear();
    writer.Close();
  }
  QProcess proc;
  proc.start(soffice, {QStringLiteral("-env:UserInstallation=") +
                           QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                       QStringLiteral("--headless"), QStringLiteral("--norestore"),
                       QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                       QStringLiteral("--outdir"), dir.path(), rtf});
  ASSERT_TRUE(proc.waitForFinished(180000));
  QFile txt(dir.filePath(QStringLiteral("section.txt")));
  ASSERT_TRUE(txt.open(QIODevice::ReadOnly)) << "the RTF file was not converted";
  const QString text = QString::fromUtf8(txt.readAll());
  QStringList expected{QStringLiteral("Material List")};
  for (int r = 0; r < overall.GetNbRows(); ++r)
    for (int c = 0; c < overall.GetNbColumns(); ++c)
      if (!overall.GetText(c, r).isEmpty()) expected << overall.GetText(c, r);
  expected << QStringLiteral("OU1 - AX4-10")
           << QStringLiteral("Extra refrigerant charge = 0.0 + 50.0m(9.52) x 0.059")
           << QStringLiteral("Piping Limitations") << QStringLiteral("Maximum total length")
           << QStringLiteral("1000.0m") << QStringLiteral("Pipe Capacities")
           << QStringLiteral("Main pipe size up") << QStringLiteral("12.7x25.4");
  qsizetype at = 0;
  for (const QString& cell : expected) {
    const qsizetype found = text.indexOf(cell, at);
    ASSERT_GE(found, 0) << "\"" << cell.toStdString() << "\" missing or out of order in:\n"
                        << text.toStdString();
    at = found + cell.size();
  }
}

// Per system: a heading for each, its own list, the charge only where lengths are entered by
// hand, the limitations after it.
TEST_F(MaterialProject, PerSystemSectionsInTheirOrder) {
  auto* ou2 = p.System(QStringLiteral("OU2"), p.Model<Cls_OutdoorUnit>(QStringLiteral("AX4-22")));
  p.Unit(p.Model<Cls_IndoorUnit>(QStringLiteral("WMA40")), ou2);
  ou2->SetManualLengths(false);
  ou2->Update();
  SampleProject::Size(ou2);
  ObjectList systems;
  systems.Add(sys);
  systems.Add(ou2);
  CTDocTable t(1, 1);
  const QStringList lines = Lines([&](CTDocOutput& o) {
    MaterialList::DoMaterialList(p.project.get(), o, t, &systems, true, true, false, false, true);
  });
  systems.Clear();
  auto at = [&](const QString& start, qsizetype from) {
    for (qsizetype i = from; i < lines.size(); ++i)
      if (lines[i].startsWith(start)) return i;
    return qsizetype(-1);
  };
  const qsizetype h1 = at(QStringLiteral("OU1 - AX4-10"), 0);
  const qsizetype charge = at(QStringLiteral("Extra refrigerant charge"), 0);
  const qsizetype limits1 = at(QStringLiteral("Piping Limitations"), 0);
  const qsizetype h2 = at(QStringLiteral("OU2 - AX4-22"), 0);
  const qsizetype limits2 = at(QStringLiteral("Piping Limitations"), h2);
  ASSERT_EQ(h1, 0);
  EXPECT_LT(h1, charge);
  EXPECT_LT(charge, limits1);
  EXPECT_LT(limits1, h2);
  EXPECT_LT(h2, limits2);
  EXPECT_EQ(at(QStringLiteral("Extra refrigerant charge"), h2), -1) << "automatic lengths";
  EXPECT_EQ(at(QStringLiteral("Material List"), 0), -1);
  // The second system's own list: its unit, not the first system's.
  EXPECT_GE(at(QStringLiteral("AX4-22"), h2), 0);
  EXPECT_EQ(at(QStringLiteral("AX4-10 "), h2), -1);
}

TEST(MaterialProjectEmpty, AProjectWithoutDevicesHasOnlyTitleAndTotal) {
  SampleProject p;
  ASSERT_TRUE(p.connected);
  CTDocTable t(1, 1);
  EXPECT_FALSE(
      MaterialList::FillDocTableForMaterialList(p.project.get(), t, nullptr, false, true, true));
  EXPECT_EQ(t.GetNbRows(), 2);
  EXPECT_EQ(SampleProject::Row(t, 1), (R{"Total cost (EUR)", "", "", "", "", ""}));
}

TEST_F(MaterialProject, ChargeOfTheSystemMetricAndImperial) {
  QStringList lines = Lines([&](CTDocOutput& o) { RefrigerantCharge::DoExtraCharge(o, sys); });
  // 50 m of 9.52 at 0.059 and 85 m of 6.35 at 0.022: 2.95 + 1.87 = 4.82 kg.
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(
      lines[0],
      QStringLiteral("Standard factory refrigerant charge (5m actual piping length) = 10.0kg"));
  EXPECT_EQ(lines[1], QStringLiteral("Extra refrigerant charge = 0.0 + 50.0m(9.52) x 0.059 + "
                                     "85.0m(6.35) x 0.022 = 4.8kg"));
  Imperial();
  lines = Lines([&](CTDocOutput& o) { RefrigerantCharge::DoExtraCharge(o, sys); });
  ASSERT_GE(lines.size(), 2);
  // The coefficients stay kg per m and say so; the total of 4.8 kg is 10.6 lbs.
  EXPECT_EQ(
      lines[0],
      QStringLiteral("Standard factory refrigerant charge (5m actual piping length) = 22.0lbs"));
  EXPECT_EQ(lines[1],
            QStringLiteral("Extra refrigerant charge = 0.0 + 164.0ft(3/8\") x 0.059kg/m + "
                           "278.9ft(1/4\") x 0.022kg/m = 10.6lbs"));
}

TEST_F(MaterialProject, LimitsAndPipeCapacitiesOfTheModel) {
  CTDocTable t(1, 1);
  ASSERT_TRUE(RefrigerantCharge::FillLimitsTable(t, sys));
  const std::vector<R> limits = {
      {"Maximum total length", "1000.0m"},
      {"Maximum longest actual length", "140.0m"},
      {"Maximum longest equivalent length", "165.0m"},
      {"Maximum main pipe length (size up of main pipe required if longer)", "90.0m"},
      {"Maximum length first branch to last branch (size up of intermediate pipes required if "
       "longer)",
       "40.0m"},
      {"Maximum length first branch to indoor units", "90.0m"},
      {"Maximum length of last branch to indoor units", "40.0m"},
      {"Maximum length difference between longest and shortest distance to indoor units", "40.0m"},
      {"Maximum height difference, outdoor unit below indoor units", "40.0m"},
      {"Minimum connection ratio, outdoor unit below indoor units", "90%"},
      {"Maximum height difference, outdoor unit above indoor units", "50.0m"},
      {"Minimum connection ratio, outdoor unit above indoor units", "90%"},
      {"Maximum height difference in technical cooling, outdoor unit below indoor units", "40.0m"},
      {"Maximum height difference in technical cooling, outdoor unit above indoor units", "40.0m"},
      {"Maximum height difference between indoor units", "30.0m"},
      {"Connection ratio range", "50-130%"},
      {"Refrigerant pipe diameters", "9.52 (liquid) x 22.22 (gas)"},
  };
  ASSERT_EQ(t.GetNbRows(), static_cast<int>(limits.size()));
  EXPECT_EQ(t.GetNbTitleRows(), 0);
  for (int r = 0; r < t.GetNbRows(); ++r) EXPECT_EQ(SampleProject::Row(t, r), limits[r]) << r;
  EXPECT_EQ(t.GetHorAlign(1, 0), THorAlign::Right);

  ASSERT_TRUE(RefrigerantCharge::FillPipeCapacitiesTable(t, sys));
  const std::vector<R> capacities = {{"Maximum Connection Index", "Diameters"},
                                     {"150", "9.52x15.88"},
                                     {"200", "9.52x19.05"},
                                     {"> 200", "9.52x22.22"},
                                     {"Main pipe size up", "12.7x25.4"}};
  ASSERT_EQ(t.GetNbRows(), static_cast<int>(capacities.size()));
  EXPECT_EQ(t.GetNbTitleRows(), 1);
  for (int r = 0; r < t.GetNbRows(); ++r) EXPECT_EQ(SampleProject::Row(t, r), capacities[r]) << r;
}

}  // namespace
