// Device options: type captions of each option table, checks, captions, removal, and the
// options and combinations of a device.

#include <gtest/gtest.h>

#include "IndoorTestSupport.h"
#include "catalog/BSBox.h"
#include "catalog/DeviceOption.h"
#include "catalog/ModuleCombination.h"

using indoortest::AddIndoor;
using indoortest::IndoorDb;

namespace {

// The same number means different things in different tables: 0 is a remote controller for
// Cls_IndOption, a DX coil for Cls_HuxOption and has no caption for Cls_CentralOption. A number
// without a caption becomes "Other (n)", as with 12 or -1, while type 5 of Cls_IndOption has the
// plain caption "Other".
TEST(DeviceOptionType, CaptionsOfEachOptionTable) {
  IndoorDb t;
  const struct {
    int clsId, type;
    const char* text;
  } cases[] = {
      {Cls_IndOption::kClassIndex, 0, "Remote controller"},
      {Cls_IndOption::kClassIndex, 5, "Other"},
      {Cls_IndOption::kClassIndex, 6, "Wireless remote controller"},
      {Cls_IndOption::kClassIndex, 7, "Pexo box"},
      {Cls_IndOption::kClassIndex, 11, "Decoration panel"},
      {Cls_IndOption::kClassIndex, 12, "Other (12)"},
      {Cls_IndOption::kClassIndex, -1, "Other (-1)"},
      {Cls_HuxOption::kClassIndex, 0, "DX coil"},
      {Cls_HuxOption::kClassIndex, 4, "Wireless remote controller"},
      {Cls_HuxOption::kClassIndex, 5, "Other (5)"},
      {Cls_CentralOption::kClassIndex, 0, "Other (0)"},
      {Cls_OutOption::kClassIndex, Cls_OutOption::otStrainer, "Strainer"},
      {Cls_OutOption::kClassIndex, Cls_OutOption::otPiping, "Piping"},
      {Cls_OutOption::kClassIndex, 6, "Other (6)"},
      {Cls_BSOption::kClassIndex, Cls_BSOption::kTypeClosePipingKit, "Close piping kit"},
      {Cls_BSOption::kClassIndex, Cls_BSOption::kTypeRemoteController, "Remote controller"},
      {Cls_BSOption::kClassIndex, 3, "Other (3)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cls_DeviceOption::TypeStringOfClass(c.clsId, c.type), QString::fromUtf8(c.text))
        << c.clsId << " " << c.type;
    // The object answers for its own table.
    std::unique_ptr<CTDbObject> o = t.db.factory->CreateObject(c.clsId, 0);
    // The class ID alone decides which table's captions apply, so each created object must be
    // reachable through the common base. The assertion has to stop the test here, because the
    // pointer is dereferenced next.
    auto* option = dynamic_cast<Cls_DeviceOption*>(o.get());
    ASSERT_NE(option, nullptr);
    option->SetType(c.type);
    EXPECT_EQ(option->TypeCaption(), QString::fromUtf8(c.text));
  }
  EXPECT_EQ(Cls_IndOption::TypeString(9), QStringLiteral("Remote sensor"));
  EXPECT_EQ(Cls_HuxOption::TypeString(3), QStringLiteral("Remote controller"));
}

TEST(DeviceOptionRecord, DefaultsChecksAndQualifiedName) {
  IndoorDb t;
  Cls_IndOption o;
  EXPECT_EQ(o.GetType(), 1);
  EXPECT_EQ(o.GetQuantity(), 1);
  Cls_DevOptCombination c;
  EXPECT_EQ(c.GetNrRequired(), 1);
  EXPECT_FALSE(c.GetIsPreferred());

  // The description of a new option is empty, which the check refuses. The error's parameter names
  // the field at fault.
  EXPECT_FALSE(o.ChkDescription(nullptr));
  QString param;
  EXPECT_EQ(t.messages.TakeError(&param), 20004);
  EXPECT_EQ(param, QStringLiteral("Description"));
  o.SetName(QStringLiteral("RCW-10"));
  o.SetDescription(QStringLiteral("Wired remote controller"));
  EXPECT_TRUE(o.ChkDescription(nullptr));
  // TakeError also clears what it returns: 20004 was taken above, so 0 here means that the second
  // check raised nothing.
  EXPECT_EQ(t.messages.TakeError(), 0);
  EXPECT_EQ(o.GetQualifiedName(), QStringLiteral("RCW-10 (Wired remote controller)"));
}

// Two cassettes and a panel, a wired controller, a wireless one and two panels of the
// needed type 11.
class DeviceOptions : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(t.db.connected);
    unit = AddIndoor(t.db, QStringLiteral("CSA50"));
    other = AddIndoor(t.db, QStringLiteral("CSA63"));
    // The name doubles as description, so that no option has the empty description that
    // ChkDescription refuses.
    auto option = [&](const char* name, int type, bool needed) {
      return t.db.Add<Cls_IndOption>([&](Cls_IndOption& o) {
        o.SetName(QString::fromLatin1(name));
        o.SetType(type);
        o.SetNeedOneOfType(needed);
        o.SetDescription(QString::fromLatin1(name));
      });
    };
    wired = option("RCW-10", 0, false);
    wireless = option("RCR-10", 6, false);
    panel = option("PNL-CS", 11, true);
    panelWhite = option("PNL-CSW", 11, true);
    // The order of these calls matters, because the test of the option list expects the options of
    // unit in this sequence. The panel is linked to both units, giving five links in total: three
    // for unit and two for other.
    combine(*unit, *panel, true);
    combine(*unit, *wired, true);
    combine(*unit, *panelWhite, false);
    combine(*other, *wireless, false);
    combine(*other, *panel, false);
  }
  void combine(Cls_Device& d, Cls_DeviceOption& o, bool preferred) {
    // The object returned by Add is dropped at once; the tests work with the stored row only.
    t.db.Add<Cls_DevOptCombination>([&](Cls_DevOptCombination& c) {
      c.SetDevice(&d);
      c.SetDeviceOption(&o);
      c.SetIsPreferred(preferred);
    });
  }

  // Declared first and therefore destroyed last, so the database outlives the units and options
  // below.
  IndoorDb t;
  std::unique_ptr<Cls_IndoorUnit> unit, other;
  std::unique_ptr<Cls_IndOption> wired, wireless, panel, panelWhite;
};

TEST_F(DeviceOptions, OptionsCombinationsAndNeededTypesOfADevice) {
  std::unique_ptr<ObjectList> options = Cls_DeviceOption::OptionsOfDevice(*unit);
  QStringList names;
  // The names are copied out before the list is released, so no option pointer is used afterwards.
  for (Cls_DeviceOption* o : options->As<Cls_DeviceOption>()) names << o->GetName();
  ObjectList::ReleaseList(options);
  // This is the order in which the links were added. Sorted by name, PNL-CSW would come second; in
  // order of creation, RCW-10 would come first.
  EXPECT_EQ(names, (QStringList{"PNL-CS", "RCW-10", "PNL-CSW"}));

  std::unique_ptr<Cls_DevOptCombination> c = Cls_DevOptCombination::FindCombination(*unit, *wired);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->GetIsPreferred());
  EXPECT_FALSE(Cls_DevOptCombination::IsAllowed(*unit, *wireless));
  EXPECT_TRUE(Cls_DevOptCombination::IsAllowed(*other, *wireless));

  // Two linked panels need type 11, yet the type is listed once. The wired controller's type 0 is
  // left out because its need flag is false.
  EXPECT_EQ(Cls_DeviceOption::NeededTypesOfDevice(*unit), std::vector<int>{11});
  EXPECT_EQ(Cls_DeviceOption::NeededTypesOfDevice(*other), std::vector<int>{11});

  Cls_IndoorUnit unstored;
  // A device that was never stored gets an empty list, not a null pointer, so callers can use the
  // result directly.
  std::unique_ptr<ObjectList> none = Cls_DeviceOption::OptionsOfDevice(unstored);
  EXPECT_TRUE(none->IsEmpty());
  EXPECT_FALSE(Cls_DevOptCombination::IsAllowed(unstored, *wired));
}

TEST_F(DeviceOptions, RemovingAnOptionRemovesItsCombinationsFirst) {
  ASSERT_EQ(Cls_DevOptCombination::CountAllRecords(false), 5);
  panel->Remove();
  // Both links of the panel go, one from each unit: 5 - 2 = 3. Of the four options three remain.
  EXPECT_EQ(Cls_DevOptCombination::CountAllRecords(false), 3);
  EXPECT_EQ(Cls_IndOption::CountAllRecords(false), 3);
  // The removed panel's object still serves as an argument; only its rows are gone.
  EXPECT_FALSE(Cls_DevOptCombination::IsAllowed(*other, *panel));
  EXPECT_TRUE(Cls_DevOptCombination::IsAllowed(*unit, *panelWhite));
}

}  // namespace
