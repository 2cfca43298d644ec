// The controller calculation of a control group: packing systems into F1/F2 lines, the
// limits the controllers set, the controller instances, the port options, the messages, the
// stored order and split flags, and the controllers on the material list.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

#include "ControlTestDb.h"
#include "project/MaterialLines.h"

using namespace ctltest;

namespace {

// Writes the two cached counts straight onto the system, so a packing test needs no indoor units
// and no count calculation. nAddressed is what the addressed limit is held against, nTotal what
// the limit of 128 is held against.
Cls_DuvOutPlacement* Counted(ControlProject& p, const QString& szName, int nAddressed, int nTotal) {
  Cls_DuvOutPlacement* s = p.System(szName);
  s->v_nbOfAddressedIndoorsForCC = nAddressed;
  s->v_totalNbOfIndoorsForCC = nTotal;
  return s;
}

// Joins systems with "," and lines with "|", so two lines of A, B and C read "A,B|C". A list
// without lines gives an empty string, which the case of unaddressed systems relies on.
std::string LineText(const ObjectList& lines) {
  std::string s;
  for (CTF1F2Group* line : lines.As<CTF1F2Group>()) {
    if (!s.empty()) s += "|";
    for (int j = 0; j < line->v_systems.Count(); ++j)
      s += (j ? "," : "") + line->SystemAt(j)->GetName().toStdString();
  }
  return s;
}

// Gives the number of F1/F2 lines on each multi-port instance, in instance order. Five lines on
// two-port controllers read {2, 2, 1}.
std::vector<int> LinesPerInstance(const ObjectList* inst) {
  std::vector<int> out;
  for (CTMultiportControllerInstance* mp : inst->As<CTMultiportControllerInstance>())
    out.push_back(mp->v_lines.Count());
  return out;
}

// Returns a copy of the group's list, so a result held by a test does not change when the group is
// calculated again.
QStringList Messages(Cls_CenCoControllerGroup* g) { return g->Messages(); }

}  // namespace

// --- Packing ---

TEST(F1F2Packing, TableOfCases) {
  // The pairs in counts are named A, B, C in their order here, and the expected text uses those
  // names.
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> counts;  // addressed, total per system A, B, C ...
    int maxSystems, maxAddressed;
    const char* lines;
  };
  // The addressed counts add up per line: 30 + 30 = 60 fits in 64, a third 30 would make 90, so C
  // opens a second line. The total has its own limit: 100 + 100 = 200 is over 128 although only 20
  // units are addressed. A system that exceeds a limit on its own, such as 70 addressed, is left
  // out and the others are still packed.
  const Case cases[] = {
      {"three of 30 need two lines, the first packing meets the bound",
       {{30, 30}, {30, 30}, {30, 30}},
       10,
       64,
       "A,B|C"},
      {"everything on one line", {{20, 20}, {20, 25}, {20, 30}}, 10, 64, "A,B,C"},
      {"the systems limit cuts lines",
       {{5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}},
       2,
       64,
       "A,B|C,D|E"},
      {"the indoor limit of 128 keeps two large systems apart",
       {{10, 100}, {10, 100}},
       10,
       64,
       "A|B"},
      {"a system above the addressed limit fits no line", {{70, 70}, {10, 10}}, 10, 64, "B"},
      {"unaddressed systems take no line", {{0, 12}, {0, 3}}, 10, 64, ""},
      {"the addressed limit is clamped to 64", {{40, 40}, {40, 40}}, 10, 200, "A|B"},
      {"a systems limit of 0 is clamped to 1", {{1, 1}, {1, 1}}, 0, 64, "A|B"},
  };
  for (const Case& c : cases) {
    // Names the failing row in the test output, since the cases share the same expectations.
    SCOPED_TRACE(c.what);
    ControlProject p;
    std::vector<Cls_DuvOutPlacement*> systems;
    char name = 'A';
    // The systems are handed over in table order and are not sorted by the test, so the expected
    // lines show how the packing treats that very order.
    for (auto [a, t] : c.counts) systems.push_back(Counted(p, QString(QChar(name++)), a, t));
    std::unique_ptr<ObjectList> lines =
        CTOutdoorSolutionGrid::CalculateSolution(systems, c.maxSystems, 0, c.maxAddressed);
    EXPECT_EQ(LineText(*lines), c.lines);
    // The check above is an EXPECT, which does not leave the function on failure, so the lines are
    // still released and the next case still runs.
    ObjectList::ReleaseList(lines);
  }
}

// Larger means the sum of addressed and total units. Equal sums are decided by the addressed
// count, and equal counts by name.
TEST(F1F2Packing, BatchOrderPutsLargerSystemsFirst) {
  ControlProject p;
  auto* small = Counted(p, QStringLiteral("small"), 2, 2);
  auto* wide = Counted(p, QStringLiteral("wide"), 2, 10);
  auto* addressed = Counted(p, QStringLiteral("addressed"), 6, 6);
  auto* b = Counted(p, QStringLiteral("b"), 6, 6);
  auto* a = Counted(p, QStringLiteral("A"), 6, 6);
  // The addressed counts are equal here, so the totals decide: 2 + 10 = 12 against 2 + 2 = 4.
  EXPECT_TRUE(CTOutdoorSolutionGrid::CompareSystemsForGrid(wide, small));
  EXPECT_TRUE(
      CTOutdoorSolutionGrid::CompareSystemsForGrid(addressed, wide));  // 12 = 12, more addressed
  EXPECT_TRUE(CTOutdoorSolutionGrid::CompareSystemsForGrid(a, b));     // then by name, no case
  // Both have 6 and 6, so only the names are left to compare, and "A" comes before "addressed".
  EXPECT_FALSE(CTOutdoorSolutionGrid::CompareSystemsForGrid(addressed, a));
}

// --- The group ---

TEST(ControllerCalculation, GroupWithoutModel) {
  // Without a model the systems are still packed and a multi-port instance is still made to hold
  // the lines, but it has a null model and its line has no controllers. Code that walks the result
  // must expect both.
  ControlProject p;
  auto* g = p.Group();
  p.Member(g, p.CCSystem(QStringLiteral("S1"), 3));
  p.Member(g, p.CCSystem(QStringLiteral("S2"), 2));
  CTControllerInstances inst = CalculateControllers(g, &p.systems, nullptr);
  ASSERT_EQ(inst->Count(), 1);
  auto* mp = inst->ItemAs<CTMultiportControllerInstance>(0);
  EXPECT_EQ(mp->v_model, nullptr);
  EXPECT_TRUE(mp->v_firstInstance);
  EXPECT_EQ(ControlProject::Lines(inst.get()), "S1,S2");
  EXPECT_EQ(mp->LineAt(0)->v_controllers.Count(), 0);
  EXPECT_EQ(
      Messages(g),
      QStringList({"At least one controller model must be selected for control group Group A"}));
}

TEST(ControllerCalculation, ControlPointsLowerTheAddressedLimit) {
  ControlProject p;
  auto* c = p.Controller(QStringLiteral("CC"));
  // Five control points bring the addressed limit of a line down from 64 to 58, which is what
  // makes Big, with 60, too large.
  for (int i = 0; i < 5; ++i) p.Point(c, QStringLiteral("P%1").arg(i), true, true);
  auto* g = p.Group();
  p.Model(g, c);
  p.Member(g, p.CCSystem(QStringLiteral("Big"), 60));
  // The third argument adds units without an address: Silent has four units, none of them
  // addressed, so it is reported and takes no line.
  p.Member(g, p.CCSystem(QStringLiteral("Silent"), 0, 4));
  p.Member(g, p.CCSystem(QStringLiteral("Fine"), 8));
  CTControllerInstances inst = CalculateControllers(g, &p.systems, nullptr);
  // The two reported systems are left out, but the calculation goes on and still places the
  // remaining one.
  EXPECT_EQ(ControlProject::Lines(inst.get()), "Fine");
  EXPECT_EQ(
      Messages(g),
      QStringList(
          {"System Big has more addressed indoor units than allowed for the selected centralized "
           "controllers (58)",
           "System Silent has no addressed indoor units"}));
}

// One point leaves the limit at 64, five lower it to 58, and doubling those to ten halves it to
// 29.
TEST(ControllerCalculation, AddressedLimitByNumberOfPoints) {
  for (auto [points, limit] : {std::pair{1, 64}, {5, 58}, {10, 29}}) {
    SCOPED_TRACE(points);
    ControlProject p;
    auto* c = p.Controller(QStringLiteral("CC"));
    for (int i = 0; i < points; ++i) p.Point(c, QStringLiteral("P%1").arg(i), true, true);
    auto* g = p.Group();
    p.Model(g, c);
    // 65 is above even the highest of the three limits, so the message that carries the limit
    // appears in each case.
    p.Member(g, p.CCSystem(QStringLiteral("Big"), 65));
    CalculateControllers(g, &p.systems, nullptr);
    // The count is asserted first because the next check indexes the list, which must not be
    // empty.
    ASSERT_EQ(Messages(g).size(), 1);
    EXPECT_TRUE(Messages(g)[0].endsWith(QStringLiteral("(%1)").arg(limit)))
        << Messages(g)[0].toStdString();
  }
}

TEST(ControllerCalculation, MemberWhoseSystemIsGoneIsSkippedAndKeepsItsPlace) {
  ControlProject p;
  auto* c = p.Controller(QStringLiteral("CC"));
  auto* g = p.Group();
  p.Model(g, c);
  auto* first = p.Member(g, p.CCSystem(QStringLiteral("S1"), 2));
  // A membership of a system the list of the project's systems does not hold.
  Cls_DuvOutPlacement* stray = p.System(QStringLiteral("Stray"));
  auto* gone = p.Member(g, stray);
  auto* last = p.Member(g, p.CCSystem(QStringLiteral("S3"), 30));
  CTControllerInstances inst = CalculateControllers(g, &p.systems, nullptr);
  // The larger system goes first, 30 units before 2, although S1 was added earlier. The stray one
  // appears on no line and causes no message.
  EXPECT_EQ(ControlProject::Lines(inst.get()), "S3,S1");
  EXPECT_TRUE(Messages(g).isEmpty());
  // The calculation also rewrites the order of the memberships: the packed ones come first in line
  // order, and the one without a system follows them instead of being dropped.
  ObjectList* order = g->GetCachedOutdoorAssocs();
  ASSERT_EQ(order->Count(), 3);
  EXPECT_EQ(order->ItemAs<CTDbObject>(0)->GetID(), last->GetID());
  EXPECT_EQ(order->ItemAs<CTDbObject>(1)->GetID(), first->GetID());
  EXPECT_EQ(order->ItemAs<CTDbObject>(2)->GetID(), gone->GetID());
}

TEST(ControllerCalculation, ModelsOfOneControllerCountOnceAndIncompatibleOnesAreReported) {
  ControlProject p;
  auto* a = p.Controller(QStringLiteral("A"), 10, 64);
  auto* b = p.Controller(QStringLiteral("B"), 10, 64);
  auto* m1 = p.Controller(QStringLiteral("M1"), 10, 64, 2);
  auto* m2 = p.Controller(QStringLiteral("M2"), 10, 64, 2);
  auto* g = p.Group();
  p.Model(g, a);
  // The same controller a second time gives no message and no second instance on the line.
  p.Model(g, a);
  p.Model(g, m1);
  p.Model(g, m2);
  // A global model belongs to no group, hence the null. It takes part in the calculation only
  // through the list passed as the third argument.
  p.Model<Cls_CenCoGlobalControllerModel>(nullptr, b);
  p.Member(g, p.CCSystem(QStringLiteral("S"), 10));
  std::unique_ptr<ObjectList> globals = Cls_CenCoGlobalControllerModel::GetAllRecords(false);
  CTControllerInstances inst = CalculateControllers(g, &p.systems, globals.get());
  // A controller is compared with those accepted before it, the group's own first and the global
  // ones after them. M2 is rejected as a second multi-port type, so B is compared with A and M1
  // but not with M2.
  EXPECT_EQ(Messages(g),
            QStringList({"Controller types S-M1 and S-A cannot be combined",
                         "Controller types S-M2 and S-A cannot be combined",
                         "Controller types S-M2 and S-M1 cannot be combined",
                         "A control group can only have 1 type of multi-port controller",
                         "Controller types S-B and S-A cannot be combined",
                         "Controller types S-B and S-M1 cannot be combined"}));
  // One instance of A and one of B on the line; M1 is the multi-port controller.
  CTF1F2Group* line = inst->ItemAs<CTMultiportControllerInstance>(0)->LineAt(0);
  // M1 is not counted here: a multi-port controller is the model of the instance that holds the
  // lines, not a controller on a line.
  ASSERT_EQ(line->v_controllers.Count(), 2);
  EXPECT_EQ(line->v_controllers.ItemAs<CTControllerInstance>(0)->Controller()->GetName(),
            QStringLiteral("A"));
  EXPECT_EQ(line->v_controllers.ItemAs<CTControllerInstance>(1)->Controller()->GetName(),
            QStringLiteral("B"));
  EXPECT_EQ(inst->ItemAs<CTMultiportControllerInstance>(0)->Controller()->GetName(),
            QStringLiteral("M1"));
  ObjectList::ReleaseList(globals);
}

// The option value is the number of further instances that can be linked behind one controller.
// With 1, the second links to the first and the third starts a new chain; with 2, both the second
// and the third are linked, each to the one before it.
TEST(ControllerCalculation, InstancesPerLineAndConnectionChains) {
  struct Case {
    int chain;  // value of the connection option, 0 without
    std::vector<bool> optionUsed;
    std::vector<int> previous;  // index of the previous instance, -1 none
  };
  for (const Case& c :
       {Case{0, {false, false, false}, {-1, -1, -1}}, Case{1, {false, true, false}, {-1, 0, -1}},
        Case{2, {false, true, true}, {-1, 0, 1}}}) {
    SCOPED_TRACE(c.chain);
    ControlProject p;
    // This controller handles 16 addressed units, so the 40 units of S need 3 instances (16 + 16 +
    // 8). They stay on one line: the 16 raises the number of instances and does not limit the
    // line.
    auto* ctrl = p.Controller(QStringLiteral("CC"), 10, 16);
    if (c.chain) p.Option(ctrl, CenCoOptionType::OtherConnection0, c.chain, QStringLiteral("LINK"));
    auto* g = p.Group();
    p.Model(g, ctrl);
    p.Member(g, p.CCSystem(QStringLiteral("S"), 40));
    CTControllerInstances inst = CalculateControllers(g, &p.systems, nullptr);
    const ObjectList& ctl =
        inst->ItemAs<CTMultiportControllerInstance>(0)->LineAt(0)->v_controllers;
    ASSERT_EQ(ctl.Count(), 3);
    for (int i = 0; i < 3; ++i) {
      auto* ci = ctl.ItemAs<CTControllerInstance>(i);
      EXPECT_EQ(ci->v_optionUsed, c.optionUsed[i]) << i;
      EXPECT_EQ(ci->v_previous,
                c.previous[i] < 0 ? nullptr : ctl.ItemAs<CTControllerInstance>(c.previous[i]))
          << i;
    }
  }
}

// The chain is not restarted at a new line. Each of the three lines has one instance; the one on
// the second line links back to the first line's, which uses up the chain of 1, so the third
// stands alone again.
TEST(ControllerCalculation, ChainsCarryAcrossLines) {
  ControlProject p;
  auto* ctrl = p.Controller(QStringLiteral("CC"), 1, 64);  // one system per line
  p.Option(ctrl, CenCoOptionType::OtherConnection1, 1, QStringLiteral("LINK"));
  auto* g = p.Group();
  p.Model(g, ctrl);
  p.Member(g, p.CCSystem(QStringLiteral("S1"), 5));
  p.Member(g, p.CCSystem(QStringLiteral("S2"), 4));
  p.Member(g, p.CCSystem(QStringLiteral("S3"), 3));
  CTControllerInstances inst = CalculateControllers(g, &p.systems, nullptr);
  auto* mp = inst->ItemAs<CTMultiportControllerInstance>(0);
  ASSERT_EQ(mp->v_lines.Count(), 3);
  std::vector<bool> used;
  for (CTF1F2Group* line : mp->v_lines.As<CTF1F2Group>())
    for (CTControllerInstance* ci : line->v_controllers.As<CTControllerInstance>())
      used.push_back(ci->v_optionUsed);
  EXPECT_EQ(used, std::vector<bool>({false, true, false}));
}

TEST(ControllerCalculation, MultiportInstancesAndPortOptions) {
  struct Case {
    const char* what;
    int optionType;  // -1 none
    double value;
    std::vector<int> lines;
    std::vector<bool> used;
  };
  const Case cases[] = {
      {"two ports, no option", -1, 0, {2, 2, 1}, {false, false, false}},
      {"two added ports", CenCoOptionType::AddedPorts, 2, {4, 1}, {true, false}},
      {"an alternative of three ports",
       CenCoOptionType::AlternativePorts,
       3,
       {2, 2, 1},
       {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ControlProject p;
    auto* mp = p.Controller(QStringLiteral("MP"), 1, 64, 2);
    if (c.optionType >= 0) p.Option(mp, c.optionType, c.value, QStringLiteral("PORTS"));
    auto* g = p.Group();
    p.Model(g, mp);
    // One system per line is the limit of this controller, so five systems give five lines to
    // spread over the ports.
    for (int i = 1; i <= 5; ++i) p.Member(g, p.CCSystem(QStringLiteral("S%1").arg(i), i));
    CTControllerInstances inst = CalculateControllers(g, &p.systems, nullptr);
    EXPECT_EQ(LinesPerInstance(inst.get()), c.lines);
    std::vector<bool> used;
    for (CTMultiportControllerInstance* m : inst->As<CTMultiportControllerInstance>()) {
      used.push_back(m->v_optionUsed);
      // Only the instance at index 0 may carry the first-instance mark, and the lines must point
      // back to the instance that holds them.
      EXPECT_EQ(m->v_firstInstance, m == inst->ItemAs<CTMultiportControllerInstance>(0));
      for (CTF1F2Group* line : m->v_lines.As<CTF1F2Group>()) EXPECT_EQ(line->v_parent, m);
    }
    EXPECT_EQ(used, c.used);
    EXPECT_TRUE(Messages(g).isEmpty());
  }
}

TEST(ControllerCalculation, UserSplitSurvivesOnTheFirstSystemOfEachBatchThroughSaveAndOpen) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("split.nolra"));
  // Declared outside the block because the values must outlive the first project, which is closed
  // before the file is opened again.
  std::vector<std::pair<QString, bool>> flags;
  {
    ControlProject p;
    auto* c = p.Controller(QStringLiteral("CC"));
    auto* g = p.Group();
    p.Model(g, c);
    // Sizes chosen so that the packing reorders each batch.
    const int sizes[] = {2, 6, 3, 9, 5};
    // The split is set on S3, which makes two batches: S1 and S2, then S3, S4 and S5. Systems are
    // reordered within a batch but never cross the split.
    for (int i = 0; i < 5; ++i)
      p.Member(g, p.CCSystem(QStringLiteral("S%1").arg(i + 1), sizes[i]), i == 2);
    CTControllerInstances inst = CalculateControllers(g, &p.systems, nullptr);
    EXPECT_EQ(ControlProject::Lines(inst.get()), "S2,S1|S4,S5,S3");
    for (Cls_CenCoOutdoorInGroup* m : g->GetCachedOutdoorAssocs()->As<Cls_CenCoOutdoorInGroup>()) {
      std::unique_ptr<CTDbObject> s = m->GetDuvOutPlacement();
      flags.push_back({s->GetName(), m->GetStartNewF1F2Group()});
    }
    // The flag belongs to the position and not to the system: it moves from S3 to S4, which now
    // leads the second batch. S2 gets it too, as the leader of the first.
    EXPECT_EQ(flags, (std::vector<std::pair<QString, bool>>{
                         {"S2", true}, {"S1", false}, {"S4", true}, {"S5", false}, {"S3", false}}));
    p.db.factory->SetDatabaseName(kDbProject, path);
    ASSERT_TRUE(p.db.factory->SaveFile(kDbProject, true));
  }
  ControlProject back(path);
  ASSERT_TRUE(back.db.connected);
  std::unique_ptr<Cls_CenCoControllerGroup> g = Cls_CenCoControllerGroup::GetUniqueRecord(true);
  std::vector<std::pair<QString, bool>> read;
  for (Cls_CenCoOutdoorInGroup* m : g->GetCachedOutdoorAssocs()->As<Cls_CenCoOutdoorInGroup>()) {
    std::unique_ptr<CTDbObject> s = m->GetDuvOutPlacement();
    read.push_back({s->GetName(), m->GetStartNewF1F2Group()});
  }
  // Nothing is calculated after opening, so equality here means that the order and the flags came
  // from the file.
  EXPECT_EQ(read, flags);
}

TEST(ControllerCalculation, WendralOptionNeedsEveryIndoorUnitAddressed) {
  ControlProject p;
  auto* c = p.Controller(QStringLiteral("CC"));
  auto* wdl = p.Option(c, CenCoOptionType::Wendral, 0, QStringLiteral("WDL"));
  auto* g = p.Group();
  auto* m = p.Model(g, c);
  // Stores the option as used by this model in the group. Defining it on the controller alone is
  // not the same as choosing it.
  auto used = std::make_unique<Cls_DuvUsedOption>();
  used->SetDuvDevicePlacement(m);
  used->SetDeviceOption(wdl);
  used->Insert();
  m->SetPrefOptionsAssigned(true);
  m->Update();
  // One addressed unit and one without an address; the latter is S-u1, which the message names.
  p.Member(g, p.CCSystem(QStringLiteral("S"), 1, 1));
  CalculateControllers(g, &p.systems, nullptr);
  ASSERT_EQ(Messages(g).size(), 1);
  EXPECT_TRUE(Messages(g)[0].startsWith(
      QStringLiteral("When using a Wendral (WDL) option, all indoor units must be "
                     "addressed. S-u1")));
}

TEST(ControllerCalculation, DisplayShowsTheFirstThreeMessages) {
  ControlProject p;
  auto* g = p.Group();
  // Messages() gives access to the group's own list, so the test can fill it without running a
  // calculation.
  g->Messages() = QStringList({"one", "two", "three", "four", "five"});
  // Clears earlier entries, so that Last() can only return what DisplayMessages adds.
  p.messages.ClearEntries();
  g->DisplayMessages(nullptr);
  ASSERT_NE(p.messages.Last(), nullptr);
  EXPECT_EQ(p.messages.Last()->nMsg, -100);
  EXPECT_EQ(p.messages.Last()->params, QStringList({"one\r\ntwo\r\nthree"}));
}

TEST(ControllerCalculation, CountsForCentralizedControl) {
  ControlProject p;
  Cls_DuvOutPlacement* s = p.CCSystem(QStringLiteral("System 1"), 3, 5);
  p.Unit<Cls_DuvTovoPlacement>(QStringLiteral("kit"), s);
  p.Unit<Cls_DuvHydroboxPlacement>(QStringLiteral("water"), s);
  CacheNbOfIndoorsForCC(s);
  // 3 addressed and 5 unaddressed units make 8. The kit and the hydrobox are attached to the
  // system but add nothing to the count.
  EXPECT_EQ(s->v_totalNbOfIndoorsForCC, 8);
  EXPECT_EQ(s->v_nbOfAddressedIndoorsForCC, 3);
  // With this project setting, units count as addressed whatever their own address, so the
  // addressed count rises from 3 to the total of 8. The counts are cached, so they must be
  // calculated again to show it.
  p.project->SetAllIndoorsHaveGroupAddress(true);
  p.project->Update();
  CacheNbOfIndoorsForCC(s);
  EXPECT_EQ(s->v_nbOfAddressedIndoorsForCC, 8);
  EXPECT_EQ(GetDescriptiveNameForCC(s), QStringLiteral("System 1 (8)"));
}

// --- Material list ---

TEST(ControllerCalculation, ControllersReachTheMaterialListWithTheirCounts) {
  ControlProject p;
  auto* mp = p.Controller(QStringLiteral("MP"), 1, 64, 2);
  auto* added = p.Option(mp, CenCoOptionType::AddedPorts, 2, QStringLiteral("PORTS+2"));
  auto* ctrl = p.Controller(QStringLiteral("CC"), 10, 16);
  auto* link = p.Option(ctrl, CenCoOptionType::OtherConnection0, 1, QStringLiteral("LINK"));
  auto* g = p.Group();
  p.Model(g, mp);
  p.Model(g, ctrl);
  // Declares the two controllers as a permitted pair. Without such a record they would be reported
  // as not combinable, and the check for an empty message list would fail.
  auto combo = std::make_unique<Cls_CentralCombination>();
  combo->SetCentralController(mp);
  combo->SetCentralController2(ctrl);
  combo->Insert();
  // Five lines (one system each) of 40, 8, 8, 8 and 8 addressed units.
  const int sizes[] = {40, 8, 8, 8, 8};
  for (int i = 0; i < 5; ++i) p.Member(g, p.CCSystem(QStringLiteral("S%1").arg(i + 1), sizes[i]));
  ObjectList mat;
  // No calculation is run beforehand: this call leads to the instances as well as to the list
  // entries.
  AddAllToMatList(g, &mat, &p.systems, nullptr);
  EXPECT_TRUE(Messages(g).isEmpty()) << Messages(g).join(';').toStdString();
  std::map<QString, double> qty;
  for (CTModelAndQty* l : mat.As<CTModelAndQty>()) {
    // Controllers are listed as such, their options by their own table.
    const bool isController = l->v_model->TableIndex() == Cls_CentralController::ClassIndex();
    EXPECT_EQ(l->v_sortOrder, isController ? MaterialCategory::CentralControllers
                                           : MaterialCategory::Other(l->v_model->TableIndex()))
        << l->v_model->GetName().toStdString();
    // Sums the quantities, because a model may be spread over several entries. A name not seen
    // before starts at 0.
    qty[l->v_model->GetName()] += l->v_qty;
  }
  // Ports: 4 and 1 lines, the first with the added ports. Lines: 3 + 1 + 1 + 1 + 1 instances
  // of CC in one chain of 1: 40 -> CC, LINK, CC; then LINK, CC, LINK, CC.
  EXPECT_EQ(qty[QStringLiteral("MP")], 2);
  // The added ports are listed next to their controller, so MP still counts 2.
  EXPECT_EQ(qty[QStringLiteral("PORTS+2")], 1);
  // A linked instance is listed as the option in place of the controller: the 7 instances split
  // into 4 CC and 3 LINK.
  EXPECT_EQ(qty[QStringLiteral("CC")], 4);
  EXPECT_EQ(qty[QStringLiteral("LINK")], 3);
  (void)added;
  (void)link;
  mat.ClearAndDestroy();
}
