/*
 * Checks how a BS box validates its fields, which indoor and outdoor units it goes with, and what
 * removing it takes along. CheckAll turns the messages of the field checks into a plain list of
 * numbers and captions, which the first test compares case by case. The later tests read lists and
 * counts, either from a sample catalogue shared by the whole SampleBSBoxes suite or from a small
 * CatalogDb that the test fills itself. Combination rows link a box to its units and kits, so the
 * lists and counts expected from a small catalogue follow from the rows added before.
 */
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CatalogTestSupport.h"
#include "PipesSampleCatalog.h"
#include "catalog/BSBox.h"
#include "catalog/BranchKit.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorPiping.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PowerSupply.h"
#include "db/DbMessages.h"

using cattest::CatalogDb;

namespace {

using Reported = std::vector<std::pair<int, std::string>>;

// Runs every field check of the box and answers the messages reported, with their captions.
Reported CheckAll(const Cls_BSBox& b) {
  CTRecordingDbMessageSink sink;
  // SetSink answers the sink it replaces. It has to be put back before this function returns,
  // because the recording sink is a local object and messages reported later would go to a dead
  // one.
  IDbMessageSink* previous = CTDbMessages::SetSink(&sink);
  // The single & evaluates both operands, so each check runs even after another has failed. With
  // && the run would end at the first failure, and the case that expects two messages would see
  // one.
  const bool ok = b.ChkMinCapIndex(nullptr) & b.ChkMaxCapIndex(nullptr) & b.ChkSeries(nullptr) &
                  b.ChkEquivalentLength(nullptr) & b.ChkMinIndoorUnits(nullptr) &
                  b.ChkMaxIndoorUnits(nullptr) & b.ChkMaxClosePipingKits(nullptr) &
                  b.ChkNrOfBSBoxes(nullptr);
  CTDbMessages::SetSink(previous);
  Reported r;
  // The first parameter of a message is taken as the caption of the field; a message without
  // parameters is kept with an empty caption instead of being dropped.
  for (const auto& e : sink.Entries())
    r.emplace_back(e.nMsg, e.params.isEmpty() ? std::string() : e.params.first().toStdString());
  // Ties the answers to the messages: a check that fails without reporting, or reports and still
  // answers true, is caught here whatever the case expects.
  EXPECT_EQ(ok, r.empty());
  return r;
}

}  // namespace

TEST(BSBox, FieldChecksWithTheirMessages) {
  struct Case {
    const char* what;
    // Applied to a box that passes all checks, so the expected messages come from this change
    // alone.
    std::function<void(Cls_BSBox&)> change;
    // Compared as a whole, so an additional message or another order fails the case too.
    Reported expected;
  } cases[] = {
      {"a sound single box", [](Cls_BSBox&) {}, {}},
      {"a sound combined unit",
       [](Cls_BSBox& b) {
         // Several boxes need at least one close piping kit and no more kits than boxes; 3 kits
         // for 4 boxes meets both rules.
         b.SetNrOfBSBoxes(4);
         b.SetMaxClosePipingKits(3);
       },
       {}},
      {"negative minimum capacity index",
       [](Cls_BSBox& b) { b.SetMinCapIndex(-1); },
       {{20002, "MinCapIndex"}}},
      {"maximum capacity index equal to the minimum",
       [](Cls_BSBox& b) { b.SetMaxCapIndex(0); },
       {{20003, "MaxCapIndex"}}},
      {"no series", [](Cls_BSBox& b) { b.SetSeries(QString()); }, {{20004, "Series"}}},
      {"no equivalent length",
       [](Cls_BSBox& b) { b.SetEquivalentLength(0); },
       {{20001, "EquivalentLength"}}},
      {"no indoor unit at least",
       [](Cls_BSBox& b) { b.SetMinIndoorUnits(0); },
       {{20001, "MinIndoorUnits"}}},
      {"as many indoor units at most as at least",
       [](Cls_BSBox& b) { b.SetMinIndoorUnits(5); },
       {{20005, "MaxIndoorUnits"}}},
      {"a single box with a close piping kit",
       [](Cls_BSBox& b) { b.SetMaxClosePipingKits(1); },
       {{20000, "NrOfBSBoxes"}}},
      {"a combined unit without close piping kits",
       [](Cls_BSBox& b) { b.SetNrOfBSBoxes(4); },
       {{20000, "NrOfBSBoxes"}}},
      {"more close piping kits than boxes",
       [](Cls_BSBox& b) {
         // With 5 kits for 4 boxes only the kit check reports. The box count is content, since
         // there are several boxes and there are kits.
         b.SetNrOfBSBoxes(4);
         b.SetMaxClosePipingKits(5);
       },
       {{20006, "MaxClosePipingKits"}}},
      {"no box at all",
       [](Cls_BSBox& b) {
         // 0 kits are not more than 0 boxes, so the kit check stays silent and the box count alone
         // is reported.
         b.SetNrOfBSBoxes(0);
         b.SetMaxClosePipingKits(0);
       },
       {{20000, "NrOfBSBoxes"}}},
      {"a negative count with a kit",
       [](Cls_BSBox& b) {
         // Both checks fail: 1 kit is more than -1 boxes, and the negative count gets 20001 here,
         // not the 20000 that a mismatch of boxes and kits gets.
         b.SetNrOfBSBoxes(-1);
         b.SetMaxClosePipingKits(1);
       },
       {{20006, "MaxClosePipingKits"}, {20001, "NrOfBSBoxes"}}},
  };
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cls_BSBox b;  // defaults: one box, no kit, 1 to 5 indoor units, 4 m
    b.SetName(QStringLiteral("B"));
    b.SetSeries(QStringLiteral("KRB"));
    b.SetMaxCapIndex(140);
    // Runs after the valid values are set so that a case can overwrite them: SetMaxCapIndex(0)
    // replaces the 140 and meets the minimum of 0, and SetMinIndoorUnits(5) meets the default
    // maximum of 5.
    c.change(b);
    EXPECT_EQ(CheckAll(b), c.expected);
  }
}

TEST(BSBox, OptionTypesAndNames) {
  EXPECT_EQ(Cls_BSOption::TypeString(0), QStringLiteral("Remote controller"));
  EXPECT_EQ(Cls_BSOption::TypeString(1), QStringLiteral("Other"));
  EXPECT_EQ(Cls_BSOption::TypeString(2), QStringLiteral("Close piping kit"));
  // A number without a text of its own keeps the number visible, which tells it apart from type 1,
  // plain "Other".
  EXPECT_EQ(Cls_BSOption::TypeString(7), QStringLiteral("Other (7)"));
  CatalogDb db;
  Cls_BSBox b;
  b.SetName(QStringLiteral("BSA-1"));
  EXPECT_EQ(b.GetQualifier(), QStringLiteral("BS-box"));
  EXPECT_EQ(b.GetQualifiedName(), QStringLiteral("BSA-1"));
}

// ---------------------------------------------------------------------------------------------
// The sample catalogue

class SampleBSBoxes : public ::testing::Test {
protected:
  // Built once for the suite and shared by its tests, so a test that changed the catalogue would
  // change what the next one sees.
  static void SetUpTestSuite() { sample = new pipetest::SampleCatalog; }
  static void TearDownTestSuite() {
    delete sample;
    sample = nullptr;
  }
  // Collects each family once, however many models of it the box accepts.
  static std::set<std::string> Families(Cls_BSBox& box) {
    std::set<std::string> f;
    for (Cls_IndoorUnit* iu : box.GetAllowedIU().As<Cls_IndoorUnit>())
      f.insert(iu->GetFamily().toStdString());
    return f;
  }
  // Keeps the order of the list, so comparing the result checks the sequence as well as the
  // content.
  static std::vector<std::string> Names(const ObjectList& lst) {
    std::vector<std::string> n;
    for (CTDbObject* o : lst.As<CTDbObject>()) n.push_back(o->GetName().toStdString());
    return n;
  }
  // Static because the suite set-up runs before any fixture object exists.
  static pipetest::SampleCatalog* sample;
};
pipetest::SampleCatalog* SampleBSBoxes::sample = nullptr;

TEST_F(SampleBSBoxes, IndoorModelsAcceptedAndRefusedByFamily) {
  ASSERT_TRUE(sample->ok);
  Cls_BSBox bsa4(sample->IdOf("Tbl_BSBox", "BSA-4"));
  Cls_BSBox bsa8(sample->IdOf("Tbl_BSBox", "BSA-8"));
  auto* dma50 = sample->Cached<Cls_IndoorUnit>("Tbl_IndoorUnit", "DMA50");
  auto* csa25 = sample->Cached<Cls_IndoorUnit>("Tbl_IndoorUnit", "CSA25");
  ASSERT_NE(dma50, nullptr);
  ASSERT_NE(csa25, nullptr);

  // Every regular indoor unit up to index 125 (high-static ducted units need the large box).
  EXPECT_EQ(bsa4.GetAllowedIU().Count(), 35);
  EXPECT_TRUE(Families(bsa4).count("DM"));
  EXPECT_TRUE(bsa4.AllowsIndoorUnit(dma50));
  // BSA-8 takes no DM unit: the five of them less.
  EXPECT_EQ(bsa8.GetAllowedIU().Count(), 29);
  EXPECT_FALSE(Families(bsa8).count("DM"));
  EXPECT_FALSE(bsa8.AllowsIndoorUnit(dma50));
  EXPECT_TRUE(bsa8.AllowsIndoorUnit(csa25));
  // Has the same ID as the cached unit but another address, so the box has to compare records and
  // not pointers.
  Cls_IndoorUnit copy(dma50->GetID());  // a working copy of the same model counts as the model
  EXPECT_TRUE(bsa4.AllowsIndoorUnit(&copy));
  EXPECT_FALSE(bsa4.AllowsIndoorUnit(nullptr));
  // Borrowed from the object cache and kept.
  EXPECT_EQ(bsa4.GetAllowedIU()[0], sample->Cached<Cls_IndoorUnit>("Tbl_IndoorUnit", "CSA25"));
  // Two calls answer the same list object, so the box fills its list once and hands out a
  // reference to it.
  EXPECT_EQ(&bsa4.GetAllowedIU(), &bsa4.GetAllowedIU());

  // Every sample box passes its checks.
  for (const char* name : {"BSA-1", "BSA-1L", "BSA-4", "BSA-8"}) {
    Cls_BSBox b(sample->IdOf("Tbl_BSBox", name));
    EXPECT_EQ(CheckAll(b), Reported{}) << name;
  }
}

TEST_F(SampleBSBoxes, BoxesAllowedWithAnOutdoorUnit) {
  ASSERT_TRUE(sample->ok);
  struct Case {
    const char* unit;
    std::vector<std::string> boxes;
  } cases[] = {
      {"AR4-10", {"BSA-1", "BSA-1L", "BSA-4", "BSA-8"}},
      {"BR2-06", {"BSA-1", "BSA-1L", "BSA-4"}},
      {"AX4-10", {}},  // heat pumps take no box
  };
  for (const Case& c : cases) {
    Cls_OutdoorUnit unit(sample->IdOf("Tbl_OutdoorUnit", c.unit));
    // A fresh cache for each unit, so that no list found for the unit before can be answered
    // again.
    LTOutdoorPipingCache piping;
    EXPECT_EQ(Names(piping.GetAllowedBS(unit)), c.boxes) << c.unit;
    if (!c.boxes.empty()) {
      // The list holds the shared object from the cache and not a copy, which is why it is not
      // released here, unlike the list of applied boxes below.
      EXPECT_EQ(piping.GetAllowedBS(unit)[0], sample->Cached<Cls_BSBox>("Tbl_BSBox", "BSA-1"));
    }
  }
  std::unique_ptr<ObjectList> applied = Cls_BSBox::GetAppliedBSBoxes();
  EXPECT_EQ(Names(*applied), (std::vector<std::string>{"BSA-1", "BSA-1L", "BSA-4", "BSA-8"}));
  ObjectList::ReleaseList(applied);
}

// ---------------------------------------------------------------------------------------------
// Small catalogues

TEST(BSBox, AppliedAndAllowedBoxes) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto unit = db.Add<Cls_OutdoorUnit>([](Cls_OutdoorUnit& u) {
    u.SetName(QStringLiteral("U"));
    u.SetFamily(0);
  });
  auto kept = db.Add<Cls_BSBox>([](Cls_BSBox& b) { b.SetName(QStringLiteral("KEPT")); });
  auto gone = db.Add<Cls_BSBox>([](Cls_BSBox& b) {
    b.SetName(QStringLiteral("GONE"));
    b.SetDeleted(true);
  });
  auto iu = db.Add<Cls_IndoorUnit>([](Cls_IndoorUnit& i) { i.SetName(QStringLiteral("I")); });
  // The rows of GONE are added first although KEPT is the older box. GONE in first place at the
  // end of the test therefore shows the order of the rows, not that of the boxes.
  for (Cls_BSBox* b : {gone.get(), kept.get()}) {
    db.Add<Cls_OBCombination>([&](Cls_OBCombination& c) {
      c.SetBSBox(b);
      c.SetOutdoorUnit(unit.get());
    });
    db.Add<Cls_IBCombination>([&](Cls_IBCombination& c) {
      c.SetBSBox(b);
      c.SetIndoorUnit(iu.get());
    });
  }
  // Withdrawn boxes are applied but not allowed.
  std::unique_ptr<ObjectList> applied = Cls_BSBox::GetAppliedBSBoxes();
  EXPECT_EQ(applied->Count(), 2);
  ObjectList::ReleaseList(applied);
  std::unique_ptr<ObjectList> allowed = Cls_BSBox::GetAllowedBSBoxes();
  // Stops the test if the list is empty, since the next line reads its first item.
  ASSERT_EQ(allowed->Count(), 1);
  EXPECT_EQ(allowed->ItemAs<CTDbObject>(0)->GetName(), QStringLiteral("KEPT"));
  ObjectList::ReleaseList(allowed);

  // The boxes allowed with the unit, withdrawn or not, in the order of its rows.
  LTOutdoorPipingCache piping;
  const ObjectList& boxes = piping.GetAllowedBS(*unit);
  ASSERT_EQ(boxes.Count(), 2);
  EXPECT_EQ(boxes.ItemAs<CTDbObject>(0)->GetName(), QStringLiteral("GONE"));
}

TEST(BSBox, RemoveTakesItsRowsAlong) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto unit = db.Add<Cls_OutdoorUnit>([](Cls_OutdoorUnit& u) { u.SetName(QStringLiteral("U")); });
  auto box = db.Add<Cls_BSBox>([](Cls_BSBox& b) { b.SetName(QStringLiteral("B")); });
  auto other = db.Add<Cls_BSBox>([](Cls_BSBox& b) { b.SetName(QStringLiteral("O")); });
  auto iu = db.Add<Cls_IndoorUnit>([](Cls_IndoorUnit& i) { i.SetName(QStringLiteral("I")); });
  auto kit = db.Add<Cls_HeaderJoint>([](Cls_HeaderJoint& k) { k.SetName(QStringLiteral("K")); });
  // Both boxes get one row of each kind and share the unit, the indoor unit and the kit. Each
  // count of 2 must fall to 1: a 0 would mean that the other box lost its rows, a 2 that nothing
  // was removed.
  for (Cls_BSBox* b : {box.get(), other.get()}) {
    db.Add<Cls_OBCombination>([&](Cls_OBCombination& c) {
      c.SetBSBox(b);
      c.SetOutdoorUnit(unit.get());
    });
    db.Add<Cls_IBCombination>([&](Cls_IBCombination& c) {
      c.SetBSBox(b);
      c.SetIndoorUnit(iu.get());
    });
    db.Add<Cls_BHJCombination>([&](Cls_BHJCombination& c) {
      c.SetBSBox(b);
      c.SetHeaderJoint(kit.get());
    });
  }
  // Only the removed box has documentation, so this count must fall to 0.
  db.Add<Cls_BSDocumentation>([&](Cls_BSDocumentation& d) { d.SetDevice(box.get()); });

  box->Remove();
  EXPECT_EQ(Cls_BSBox::CountAllRecords(false), 1);
  EXPECT_EQ(Cls_OBCombination::CountAllRecords(false), 1);
  EXPECT_EQ(Cls_IBCombination::CountAllRecords(false), 1);
  EXPECT_EQ(Cls_BHJCombination::CountAllRecords(false), 1);
  EXPECT_EQ(Cls_BSDocumentation::CountAllRecords(false), 0);
  // Removal takes the row that links the box to the kit, not the kit itself, which the other box
  // still uses.
  EXPECT_EQ(Cls_HeaderJoint::CountAllRecords(false), 1) << "the kit stays";
}
