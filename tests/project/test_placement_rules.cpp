// What placements check and decide: stored values out of range, Edit through the dialog
// seam, room checks and removal, the older ventilation checks, remote controllers and the
// price look-up.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <limits>

#include "ProjectTestDb.h"
#include "base/ScriptedMessagePresenter.h"
#include "catalog/DeviceOption.h"
#include "catalog/IndoorUnit.h"
#include "db/DbMessages.h"
#include "db/TableInfo.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/LegacyTables.h"
#include "project/OutPlacement.h"
#include "project/PriceLookup.h"
#include "project/ProjectDialogs.h"
#include "project/ProjectMessages.h"
#include "project/Room.h"

using prjtest::FileSettings;
using prjtest::ProjectDb;

namespace {

// Records what the database layer reports (the field checks' messages).
struct DbMessages : CTRecordingDbMessageSink {
  // Installs itself while the members are initialised, when the recording base is already built,
  // and keeps the sink it replaced. Nested instances must therefore end in reverse order, as local
  // variables do.
  IDbMessageSink* previous = CTDbMessages::SetSink(this);
  ~DbMessages() override { CTDbMessages::SetSink(previous); }
  // Empty both when nothing was reported and when the last message has no parameters.
  QString LastParam() const {
    return Last() && !Last()->params.isEmpty() ? Last()->params.first() : QString();
  }
};

// Records the message boxes of one test.
struct Boxes {
  // Must stay declared before the next member, whose initialiser hands out its address. The
  // destructor body puts the old presenter back while this one still exists.
  CTScriptedMessagePresenter presenter;
  IMessagePresenter* previous = TBaseMsg::SetPresenter(&presenter);
  ~Boxes() { TBaseMsg::SetPresenter(previous); }
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// A stored design condition or requirement outside its range is reported with the value it
// holds, is not used, and stays in the file as it was.
TEST(PlacementRules, ValuesOutOfRangeAreReportedAndKept) {
  // The value is named by its caption where the program has one.
  struct Case {
    // The text expected right after the room's name in the report: a caption, or the plain field
    // name where there is no caption.
    const char* field;
    // The room field to write, by index, so that one loop can reach every field.
    int ix;
    double value;
  } cases[] = {
      {"Indoor conditions in cooling (dry bulb temp. / RH)", DuvRoomFld::RoomCoolIndoorTemp,
       -300},  // below 0 K
      {"Indoor conditions in cooling (dry bulb temp. / RH)", DuvRoomFld::RoomCoolIndoorTemp, 85},
      {"Indoor conditions in cooling (dry bulb temp. / RH)", DuvRoomFld::RoomCoolIndoorRH, kNaN},
      {"RoomHeatIndoorRH", DuvRoomFld::RoomHeatIndoorRH, 101},
      {"Indoor temperature in heating", DuvRoomFld::RoomHeatIndoorTemp, 30},
      {"Required total cooling capacity", DuvRoomFld::RoomCoolCapReqTotal, -1},
      {"Required heating capacity", DuvRoomFld::RoomHeatCapReq, 1e9},
  };
  FileSettings settings(false);
  // Each case goes through three databases: one writes the bad value, the second opens the file
  // and reports it, and the third reads what the second saved.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " " << c.value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.nolra"));
    {
      // The inner scope closes the first database before the file is opened again, so everything
      // checked afterwards was read from the file.
      ProjectDb db;
      CTPreferences::ReadRegistry();
      Cls_DuvProject* p = db.NewProject();
      Cls_DuvIndPlacement* iu = p->CreateIndPlacement();
      p->AddToCache(iu);
      iu->GetRoom()->SetName(QStringLiteral("Hall"));
      iu->GetRoom()->SetDoubleValue(c.ix, c.value);
      iu->Update();
      ASSERT_TRUE(db.Save(path));
    }
    ProjectDb back(path);
    Cls_DuvProject* p = back.OpenedProject();
    ASSERT_NE(p, nullptr);
    // One bad field gives exactly one entry, which also shows that the room's other default values
    // are within range.
    ASSERT_EQ(p->GetInputProblems().size(), 1);
    const QString text = p->GetInputProblems().first();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Hall: ") + QString::fromLatin1(c.field)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("is not used in the calculations")))
        << text.toStdString();
    // The report shows the value in brackets with up to 15 digits, for instance "(-300 / " or
    // "(1000000000 / ". The text for NaN is not checked.
    if (!std::isnan(c.value)) {
      EXPECT_TRUE(text.contains(QStringLiteral("(") + QString::number(c.value, 'g', 15) +
                                QStringLiteral(" / ")))
          << text.toStdString();
    }
    auto* iu = p->GetAllIndPlacementSorted()->ItemAs<Cls_DuvIndPlacement>(0);
    // The bad value belongs to the room, but the error is carried by the unit in it, at level 1.
    EXPECT_EQ(iu->GetErrorCode(), ProjectMsg::ValueOutOfRange);
    EXPECT_EQ(iu->GetErrorLevel(), 1);
    Cls_DuvRoom* room = iu->GetRoom();
    // Each case spoils just one of the three groups, so only their combination is sure to be
    // false.
    const bool usable = room->CoolingConditionsUsable() && room->HeatingConditionsUsable() &&
                        room->RequirementsUsable();
    EXPECT_FALSE(usable);
    // Saving again writes the value as it was read.
    const QString again = dir.filePath(QStringLiteral("again.nolra"));
    ASSERT_TRUE(back.Save(again));
    ProjectDb third(again);
    // Fetches the room by its ID directly from the file saved second. 35 is the class number of
    // rooms.
    auto room2 = CTDbObject::Cast<Cls_DuvRoom>(third.factory->CreateObject(35, room->GetID()));
    const double stored = room2->GetDoubleValue(c.ix);
    // NaN is not equal to itself, so a plain comparison would fail even when it was kept
    // correctly.
    if (std::isnan(c.value))
      EXPECT_TRUE(std::isnan(stored));
    else
      EXPECT_EQ(stored, c.value);
  }
}

TEST(PlacementRules, SettingAValueChecksItAgain) {
  ProjectDb db;
  CTPreferences::ReadRegistry();
  Cls_DuvProject* p = db.NewProject();
  Cls_DuvIndPlacement* iu = p->CreateIndPlacement();
  p->AddToCache(iu);
  // 40 is above the upper limit of 32. The setter runs the check itself, so the error is there
  // without any further call.
  iu->SetIUCoolIndoorTemp(40);
  EXPECT_EQ(iu->GetErrorCode(), ProjectMsg::ValueOutOfRange);
  EXPECT_EQ(iu->GetIUCoolIndoorTemp(), 40);  // kept, not clamped
  // A value within range takes the range error away again.
  iu->SetIUCoolIndoorTemp(25);
  EXPECT_EQ(iu->GetErrorCode(), 0);
  // The dialogs' limits are inclusive.
  iu->SetIUCoolIndoorTemp(32);
  iu->SetIUHeatIndoorTemp(16);
  iu->SetIUCoolCapReqTotal(500);
  EXPECT_EQ(iu->GetErrorCode(), 0);
  // Another error is never replaced by this one.
  iu->SetError(10385, QStringLiteral("x"), QString(), 3);
  // -2 kW is out of range too, but the unit already holds 10385. The problem is not lost: it is
  // counted in the project's list further down.
  iu->SetIUHeatCapReq(-2);
  EXPECT_EQ(iu->GetErrorCode(), 10385);
  // An outdoor system's design conditions; -273 stands for the default evaporating temperature.
  Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
  p->AddToCache(s);
  EXPECT_TRUE(s->DesignConditionsUsable());
  s->SetEvaporatingTemp(-273);
  EXPECT_TRUE(s->DesignConditionsUsable());
  // Goes through the project, and the system's check has been run by the time the call returns.
  p->SetOutdoorDesignTempHeating(s, -40);
  EXPECT_FALSE(s->DesignConditionsUsable());
  EXPECT_EQ(s->GetErrorCode(), ProjectMsg::ValueOutOfRange);
  EXPECT_EQ(s->GetHeatOutdoorTemp(), -40);
  // Covers the whole project, so it still finds the room's -2 kW that the unit's own error code
  // does not show.
  EXPECT_FALSE(p->ValidateInputRanges());
  EXPECT_EQ(p->GetInputProblems().size(), 2);  // the system and the room set to -2 kW
  // -25 is accepted where -40 was not, and the system's error disappears at once.
  p->SetOutdoorDesignTempHeating(s, -25);
  EXPECT_EQ(s->GetErrorCode(), 0);
  // A hydrobox whose leaving water temperature is not physical contributes no capacity.
  Cls_DuvHydroboxPlacement* hb = p->CreateHydroboxPlacement();
  p->AddToCache(hb);
  hb->SetHeatIndoorTemp(-500);
  EXPECT_EQ(hb->GetTotalCapIxForCapCalc(false), 0);
}

TEST(PlacementRules, EditGoesThroughTheDialogSeam) {
  ProjectDb db;
  CTPreferences::ReadRegistry();
  Cls_DuvProject* p = db.NewProject();
  CTScriptedProjectDialogs dialogs;
  Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
  p->AddToCache(s);
  Cls_DuvBSBPlacement* b = p->CreateBSBPlacement(s, s, 1);
  p->AddToCache(b);
  struct Case {
    CTDbObject* placement;
    EPlacementDialog kind;
    bool hasMaker;
  } cases[] = {
      {s, EPlacementDialog::OutPlacement, false},
      {b, EPlacementDialog::BSBPlacement, false},
      {p->CreateIndPlacement(), EPlacementDialog::IndPlacement, true},
      {p->CreateRuxPlacement(), EPlacementDialog::VentilationDevice, true},
      {p->CreateTovoPlacement(), EPlacementDialog::VentilationDevice, true},
      {p->CreateHuxPlacement(), EPlacementDialog::HuxPlacement, false},
      {p->CreateVelantPlacement(), EPlacementDialog::VelantPlacement, false},
      {p->CreateHydroboxPlacement(), EPlacementDialog::HydroboxPlacement, false},
  };
  // Every kind is asked three times: accepted, accepted but read only, and cancelled. Edit reports
  // a change only for the first.
  for (const Case& c : cases) {
    // The system and the box are in the cache already and must not be added twice. The cast is
    // needed because the table holds plain object pointers.
    if (auto* d = dynamic_cast<Cls_DuvDevicePlacement*>(c.placement); d && d != s && d != b)
      p->AddToCache(d);
    SCOPED_TRACE(c.placement->GetName().toStdString());
    // The answer is queued before Edit is called: 1 stands for OK, 2 for Cancel.
    dialogs.Answer(1);
    EXPECT_TRUE(c.placement->Edit(nullptr, false, p));
    dialogs.Answer(1);
    EXPECT_FALSE(c.placement->Edit(nullptr, true, p));  // read only: never a change
    dialogs.Answer(2);
    EXPECT_FALSE(c.placement->Edit(nullptr, false, p));
    // The last of the three requests is examined. It names the dialog, the placement and the
    // project.
    const SPlacementDialogRequest& req = dialogs.placementRequests.back();
    EXPECT_EQ(req.kind, c.kind);
    EXPECT_EQ(req.placement, c.placement);
    EXPECT_EQ(req.project, p);
    // Only the indoor unit and the ventilation devices hand the dialog a function that creates
    // further placements.
    EXPECT_EQ(static_cast<bool>(req.maker), c.hasMaker);
  }
  // The indoor dialog's maker is the project's creator of the kind.
  Cls_DuvIndPlacement* made = dialogs.placementRequests[3 * 2].maker();
  // Three requests are recorded per case, read-only ones included, so request 6 is the first one
  // of the third case, the indoor unit.
  ASSERT_NE(made, nullptr);
  // 175 is the class number of indoor placements.
  EXPECT_EQ(made->TableIndex(), 175);
  p->AddToCache(made);
}

TEST(PlacementRules, WithoutDialogsEveryDialogIsCancelled) {
  ProjectDb db;
  CTPreferences::ReadRegistry();
  Cls_DuvProject* p = db.NewProject();
  Cls_DuvIndPlacement* iu = p->CreateIndPlacement();
  p->AddToCache(iu);
  // A dialog set left installed by an earlier test would be noticed here, before Edit could use
  // it.
  ASSERT_EQ(ProjectDialogs(), nullptr);
  EXPECT_FALSE(iu->Edit(nullptr, false, p));
  // No price file: no price.
  EXPECT_EQ(SearchPrice(109, 1, QStringLiteral("IU-M"), false), nullptr);
  // The search by placement answers the same way as the one by class, object and name above: a
  // null pointer, which callers have to expect.
  EXPECT_EQ(SearchPrice(iu, false), nullptr);
}

TEST(PlacementRules, RoomChecksAndRemoval) {
  ProjectDb db;
  CTPreferences::ReadRegistry();
  Cls_DuvProject* p = db.NewProject();
  Cls_DuvRoom* room = p->CreateRoom();
  // The values a new room starts with, before anything is entered.
  EXPECT_EQ(room->GetRoomDesignTempCooling(), 24);
  EXPECT_EQ(room->GetRoomDesignRHHeating(), 50);
  EXPECT_TRUE(room->GetRoomUseDeviations());
  EXPECT_FALSE(room->GetRoomManualSelect());
  DbMessages msgs;
  struct Case {
    double height;
    bool ok;
    const char* bound;
  } cases[] = {{0, false, "20"}, {20, true, ""}, {100000, true, ""}, {100000.5, false, "100000"}};
  // 20 and 100000 are both allowed. A refused height reports message 5011, whose parameter holds
  // the field's name and the bound that was crossed: 0 names 20, and 100000.5 names 100000.
  for (const Case& c : cases) {
    room->SetHeight(c.height);
    // Messages add up, so the list is emptied first. Otherwise an accepted height would still find
    // the message of the case before.
    msgs.ClearEntries();
    EXPECT_EQ(room->ChkHeight(nullptr), c.ok) << c.height;
    if (!c.ok) {
      ASSERT_NE(msgs.Last(), nullptr);
      EXPECT_EQ(msgs.Last()->nMsg, 5011);
      EXPECT_TRUE(msgs.LastParam().contains(QString::fromLatin1(c.bound)))
          << msgs.LastParam().toStdString();
      EXPECT_TRUE(msgs.LastParam().contains(QStringLiteral("Height")))
          << msgs.LastParam().toStdString();
    } else {
      EXPECT_EQ(msgs.Last(), nullptr);
    }
  }
  // Zero supply air is allowed, and anything below it is refused.
  room->SetSupAir(0);
  EXPECT_TRUE(room->ChkSupAir(nullptr));
  room->SetSupAir(-0.1);
  EXPECT_FALSE(room->ChkSupAir(nullptr));
  // Removing a room keeps its units, without a room reference.
  Cls_DuvIndPlacement* iu = p->CreateIndPlacement();
  p->AddToCache(iu);
  // Kept in a variable because the unit no longer knows its room once that is removed.
  Cls_DuvRoom* own = iu->GetRoom();
  own->Remove();
  EXPECT_EQ(iu->GetRoom(), nullptr);
  // Builds a second object from the stored record, which shows that the reference was cleared in
  // the database and not just in the unit in memory.
  auto stored = CTDbObject::Cast<Cls_DuvIndPlacement>(db.factory->CreateObject(175, iu->GetID()));
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->IsStored());
  int cls = 0, obj = 0;
  stored->GetRoomRef(cls, obj);
  // An object number of 0 means no room.
  EXPECT_EQ(obj, 0);
}

TEST(PlacementRules, OlderVentilationChecks) {
  ProjectDb db;
  DbMessages msgs;
  Cls_HuxPlacement hux;
  EXPECT_EQ(hux.GetPDrop(), 1);
  EXPECT_TRUE(hux.ChkESPE(nullptr));
  // ESPS is the upper bound for ESPE: 150 against 100 is refused and the message names 100. The
  // 0.5 tried next is well below that and is refused as well, so there is a lower bound too.
  hux.SetESPE(150);
  hux.SetESPS(100);
  EXPECT_FALSE(hux.ChkESPE(nullptr));
  EXPECT_TRUE(msgs.LastParam().contains(QStringLiteral("100"))) << msgs.LastParam().toStdString();
  hux.SetESPE(0.5);
  EXPECT_FALSE(hux.ChkESPE(nullptr));
  // The calculated value is the lower bound for the one entered: with 10 calculated, 5 is refused.
  // The fixed upper bound of 20000 is itself allowed.
  hux.SetSupplyHCalc(10);
  hux.SetSupplyHUser(5);
  EXPECT_FALSE(hux.ChkSupplyHUser(nullptr));
  hux.SetSupplyHUser(20001);
  EXPECT_FALSE(hux.ChkSupplyHUser(nullptr));
  hux.SetSupplyHUser(20000);
  EXPECT_TRUE(hux.ChkSupplyHUser(nullptr));
  Cls_RuxPlacement rux;
  EXPECT_EQ(rux.GetTableInfo()->GetFieldInfo().ItemAs<CTFieldInfo>(0)->GetName(),
            QStringLiteral("Fld_ID"));
  EXPECT_EQ(rux.GetPDrop(), 1);
}

// Remote controllers: the controller option of a unit, the units sharing it and the rules of
// the controls editor.
TEST(PlacementRules, SharedRemoteControllers) {
  ProjectDb db;
  CTPreferences::ReadRegistry();
  Cls_IndoorUnit model;
  model.SetName(QStringLiteral("IU-R"));
  model.SetCapIndex(20);
  model.Insert();
  Cls_IndoorUnit plain;
  plain.SetName(QStringLiteral("IU-P"));
  plain.Insert();
  Cls_IndOption remote;
  remote.SetName(QStringLiteral("Remote"));
  remote.SetType(Cls_IndOption::kWiredRemoteController);
  // The number of units the controller can serve, counting the one it belongs to.
  remote.SetValue(2);
  remote.Insert();
  Cls_DevOptCombination combo;
  combo.SetDevice(&model);
  combo.SetDeviceOption(&remote);
  // A standard option is given to a unit together with its model, so a unit of this model has a
  // controller from the start.
  combo.SetIsStandard(true);
  combo.Insert();
  Cls_DuvProject* p = db.NewProject();
  Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
  p->AddToCache(s);
  // The order of these calls is the order of the units on the system, which the searches for the
  // next and previous controller follow: a, ctrl, b, c.
  auto unit = [&](CTDbObject* m) { return prjtest::ConnectedIndoorUnit(p, s, m); };
  Cls_DuvIndPlacement* a = unit(&plain);
  Cls_DuvIndPlacement* ctrl = unit(&model);
  Cls_DuvIndPlacement* b = unit(&plain);
  Cls_DuvIndPlacement* c = unit(&plain);
  EXPECT_TRUE(ctrl->HasRemoteController(true));  // the standard option was added
  EXPECT_EQ(ctrl->GetRemoteControllerName(), QStringLiteral("Remote"));
  EXPECT_FALSE(a->HasRemoteController(true));
  // Looks onward from the given unit, and GetPrevIUWithRemCo looks back. Nothing after b has a
  // controller, so the search ends with null and does not start over.
  EXPECT_EQ(s->GetNextIUWithRemCo(a), ctrl);
  EXPECT_EQ(s->GetPrevIUWithRemCo(b), ctrl);
  EXPECT_EQ(s->GetNextIUWithRemCo(b), nullptr);
  Boxes boxes;
  // c has no next unit with a controller.
  c->SetRemoteControllerType(nullptr, 2, false, nullptr);
  // A refused choice shows a single box and leaves the unit's type at 0.
  EXPECT_EQ(boxes.presenter.ShownNumbers(), std::vector<int>{10437});
  EXPECT_EQ(c->GetRemoteType(), 0);
  // a uses the next one, b the previous one; the controller takes 2 units, itself included.
  a->SetRemoteControllerType(nullptr, 2, false, nullptr);
  EXPECT_EQ(a->GetRemoteType(), 2);
  int connected = 0, maximum = 0;
  ctrl->GatherConnectedRemoteControllers(connected, maximum);
  // The count includes the controller's own unit: ctrl and a make 2, so the controller is now
  // full.
  EXPECT_EQ(connected, 2);
  EXPECT_EQ(maximum, 2);
  // The shown numbers add up over the test, so they are cleared before each new refusal is
  // checked.
  boxes.presenter.Clear();
  // b would be the third unit on a controller for two, so the choice is refused with 10420 and
  // nothing is connected.
  b->SetRemoteControllerType(nullptr, 3, false, nullptr);
  EXPECT_EQ(boxes.presenter.ShownNumbers(), std::vector<int>{10420});
  EXPECT_EQ(b->GetRemoteType(), 0);
  // A unit with its own controller cannot share another one.
  boxes.presenter.Clear();
  ctrl->SetRemoteControllerType(nullptr, 1, false, nullptr);
  EXPECT_EQ(boxes.presenter.ShownNumbers(), std::vector<int>{10456});
  // A controller whose value is 0 takes any number of units.
  static_cast<Cls_DeviceOption*>(db.factory->GetCachedObject(110, remote.GetID()))->SetValue(0);
  ctrl->HasRemoteController(true);
  b->SetRemoteControllerType(nullptr, 4, false, ctrl);
  // Type 4 takes the controller's unit from the last argument and does not search for a neighbour.
  EXPECT_EQ(b->GetRemoteType(), 4);
  ctrl->GatherConnectedRemoteControllers(connected, maximum);
  EXPECT_EQ(connected, 3);
  // No limit is reported as 0, so callers must not read it as no room left. The three units are
  // ctrl, a and b.
  EXPECT_EQ(maximum, 0);
}
