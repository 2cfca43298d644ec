// Placements of every kind: creation with their defaults and unique names, the device tree
// (connect, insert before a sibling, disconnect, renumber, find) and the questions it
// answers (parent, top-level system, room, cooling and heating).
#include <gtest/gtest.h>

#include "ProjectTestDb.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/LegacyTables.h"
#include "project/OutPlacement.h"
#include "project/Room.h"

using prjtest::ProjectDb;

namespace {

// A project with the program's first-run preferences.
struct Tree {
  ProjectDb db;
  Cls_DuvProject* p = nullptr;
  Tree() {
    prjtest::ClearStoredPreferences();
    p = db.NewProject();
  }
  Cls_DuvOutPlacement* System(int nFamily = 1) {
    Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
    s->SetFamily(nFamily);
    s->Update();
    p->AddToCache(s);
    return s;
  }
  template <class T = Cls_DuvIndPlacement>
  T* Unit(Cls_DuvDevicePlacement* pParent, Cls_DuvDevicePlacement* pBefore = nullptr) {
    T* u = nullptr;
    if constexpr (std::is_same_v<T, Cls_DuvIndPlacement>)
      u = p->CreateIndPlacement();
    else if constexpr (std::is_same_v<T, Cls_DuvHuxPlacement>)
      u = p->CreateHuxPlacement();
    else if constexpr (std::is_same_v<T, Cls_DuvRuxPlacement>)
      u = p->CreateRuxPlacement();
    else if constexpr (std::is_same_v<T, Cls_DuvQelPlacement>)
      u = p->CreateQelPlacement();
    else if constexpr (std::is_same_v<T, Cls_DuvTovoPlacement>)
      u = p->CreateTovoPlacement();
    else if constexpr (std::is_same_v<T, Cls_DuvVelantPlacement>)
      u = p->CreateVelantPlacement();
    else
      u = p->CreateHydroboxPlacement();
    p->AddToCache(u);
    if (pParent) u->ConnectToDevice(pParent, pBefore);
    return u;
  }
  Cls_DuvBSBPlacement* Box(Cls_DuvOutPlacement* s, Cls_DuvDevicePlacement* pParent, int n = 1) {
    Cls_DuvBSBPlacement* b = p->CreateBSBPlacement(s, pParent, n);
    p->AddToCache(b);
    return b;
  }
};

std::vector<QString> Names(const ObjectList* lst) {
  std::vector<QString> v;
  for (const CTDbObject* o : lst->As<CTDbObject>()) v.push_back(o->GetName());
  return v;
}

std::vector<int> SeqNrs(const ObjectList* lst) {
  std::vector<int> v;
  for (const Cls_DuvDevicePlacement* o : lst->As<Cls_DuvDevicePlacement>()) {
    v.push_back(o->GetSeqNr());
    // The stored record agrees with the tree.
    auto stored = CTDbObject::Cast<Cls_DuvDevicePlacement>(
        o->GetFactory()->CreateObject(o->TableIndex(), o->GetID()));
    EXPECT_EQ(stored->GetSeqNr(), o->GetSeqNr()) << o->GetName().toStdString();
  }
  return v;
}

}  // namespace

TEST(PlacementTree, NewPlacementsTakeTheirDefaultsAndPrefixedNames) {
  Tree t;
  CTPreferences::Values().ouCombPerc = 100;
  Cls_DuvOutPlacement* s = t.System();
  EXPECT_EQ(s->GetName(), QStringLiteral("Out 1"));
  EXPECT_TRUE(s->GetManualLengths());
  EXPECT_EQ(s->GetPipingLength(), 45);  // the preference, not the field's default of 5
  EXPECT_EQ(s->GetCoolOutdoorTemp(), 32);
  EXPECT_EQ(s->GetHeatOutdoorTemp(), 0);
  EXPECT_EQ(s->GetEvaporatingTemp(), 6);
  EXPECT_EQ(s->GetSelCombination(), 100);
  EXPECT_EQ(s->GetQualifier(), QStringLiteral("Outdoor unit"));
  EXPECT_EQ(t.System()->GetName(), QStringLiteral("Out 2"));
  Cls_DuvBSBPlacement* b = t.Box(s, s);
  EXPECT_EQ(b->GetName(), QStringLiteral("BS 1"));
  EXPECT_EQ(b->GetNbConnections(), 1);
  // Every indoor-side kind shares one numbering.
  EXPECT_EQ(t.Unit(b)->GetName(), QStringLiteral("Ind 1"));
  EXPECT_EQ(t.Unit<Cls_DuvHuxPlacement>(nullptr)->GetName(), QStringLiteral("Ind 2"));
  EXPECT_EQ(t.Unit<Cls_DuvHydroboxPlacement>(nullptr)->GetName(), QStringLiteral("Ind 3"));
  // Each indoor-side placement gets a room of its own with the preferences' conditions.
  Cls_DuvIndPlacement* iu = t.Unit(nullptr);
  ASSERT_NE(iu->GetRoom(), nullptr);
  EXPECT_EQ(iu->GetIUCoolIndoorTemp(), 24);
  EXPECT_EQ(iu->GetIUHeatIndoorTemp(), 20);
  EXPECT_EQ(iu->GetIUCoolCapReqTotal(), 2);
  int cls = 0, obj = 0;
  iu->GetRoomRef(cls, obj);
  EXPECT_EQ(cls, 35);
  EXPECT_EQ(obj, iu->GetRoom()->GetID());
  EXPECT_EQ(t.p->GetCachedRoomList()->Count(), 4);
}

TEST(PlacementTree, OtherIndoorKindsTakeOnlyTheirOwnPreferences) {
  Tree t;
  SPreferenceValues& v = CTPreferences::Values();
  v.coolRoomTemp = 26;
  v.heatRoomTemp = 22;
  v.coolLoadT = 7;
  // Tovo, air curtain and Hux keep the room defaults; Rux and Qel take the four conditions.
  EXPECT_EQ(t.Unit<Cls_DuvTovoPlacement>(nullptr)->GetIUCoolIndoorTemp(), 24);
  EXPECT_EQ(t.Unit<Cls_DuvVelantPlacement>(nullptr)->GetIUHeatIndoorTemp(), 20);
  EXPECT_EQ(t.Unit<Cls_DuvHuxPlacement>(nullptr)->GetIUCoolIndoorTemp(), 24);
  Cls_DuvQelPlacement* qel = t.Unit<Cls_DuvQelPlacement>(nullptr);
  EXPECT_EQ(qel->GetIUCoolIndoorTemp(), 26);
  EXPECT_EQ(qel->GetIUHeatIndoorTemp(), 22);
  EXPECT_EQ(qel->GetIUCoolCapReqTotal(), 0);
  EXPECT_EQ(t.Unit(nullptr)->GetIUCoolCapReqTotal(), 7);
  // Without capacity the selection is always manual, and setting it changes nothing.
  Cls_DuvRuxPlacement* rux = t.Unit<Cls_DuvRuxPlacement>(nullptr);
  EXPECT_TRUE(rux->GetIUManualSelect());
  rux->SetIUManualSelect(false);
  EXPECT_TRUE(rux->GetIUManualSelect());
  EXPECT_FALSE(rux->GetRoom()->GetRoomManualSelect());
}

TEST(PlacementTree, UniqueNamesFollowTheLargestTrailingNumber) {
  Tree t;
  struct Case {
    std::vector<QString> others;
    QString expected;
  } cases[] = {
      {{}, "Ind 1"},
      {{"Ind 1", "Ind 7", "Kitchen"}, "Ind 8"},
      {{"Kitchen"}, "Ind 1"},
      {{"A009"}, "Ind 10"},
      // A run longer than any integer still counts as the larger number.
      {{"Ind 99999999999999999999", "Ind 5"}, "Ind 100000000000000000000"},
      {{"Ind 4294967297", "Ind 3"}, "Ind 4294967298"},
      // Letters beyond ASCII before the digits; digits of other scripts are no digits here.
      {{QStringLiteral("K\u00fcche 12"), QStringLiteral("Salle \u00e0 \u0661\u0662")}, "Ind 13"},
      {{QStringLiteral("\u00e9t\u00e9 019"), "Ind 3"}, "Ind 20"},
  };
  for (const Case& c : cases) {
    ProjectDb db;
    CTPreferences::ReadRegistry();
    Cls_DuvProject* p = db.NewProject();
    for (const QString& n : c.others) {
      Cls_DuvIndPlacement* o = p->CreateIndPlacement();
      o->SetName(n);
      o->Update();
      p->AddToCache(o);
    }
    Cls_DuvIndPlacement* u = p->CreateIndPlacement();
    p->AddToCache(u);
    EXPECT_EQ(u->GetName(), c.expected);
    // Asking again for the same placement skips its own name.
    EXPECT_EQ(u->InventUniqueName(), c.expected);
  }
}

TEST(PlacementTree, ConnectInsertDisconnectKeepTheOrderAndTheStoredNumbers) {
  Tree t;
  Cls_DuvOutPlacement* s = t.System();
  Cls_DuvIndPlacement* a = t.Unit(s);
  Cls_DuvIndPlacement* c = t.Unit(s);
  Cls_DuvIndPlacement* b = t.Unit(s, c);  // in front of c
  EXPECT_EQ(Names(s->GetConnectedDevices()),
            (std::vector<QString>{a->GetName(), b->GetName(), c->GetName()}));
  EXPECT_EQ(SeqNrs(s->GetConnectedDevices()), (std::vector<int>{0, 1, 2}));
  int cls = 0, obj = 0;
  b->GetParentRef(cls, obj);
  EXPECT_EQ(cls, 176);
  EXPECT_EQ(obj, s->GetID());
  b->Disconnect();
  EXPECT_EQ(Names(s->GetConnectedDevices()), (std::vector<QString>{a->GetName(), c->GetName()}));
  EXPECT_EQ(SeqNrs(s->GetConnectedDevices()), (std::vector<int>{0, 1}));
  EXPECT_EQ(b->GetImmediateParent(), nullptr);
  b->GetParentRef(cls, obj);
  EXPECT_EQ(obj, 0);
  b->Disconnect();  // without parent: nothing
  // Moving a placement under another parent takes it out of the first one.
  Cls_DuvBSBPlacement* box = t.Box(s, s);
  a->ConnectToDevice(box, nullptr);
  EXPECT_EQ(Names(s->GetConnectedDevices()), (std::vector<QString>{c->GetName(), box->GetName()}));
  EXPECT_EQ(Names(box->GetConnectedDevices()), (std::vector<QString>{a->GetName()}));
  EXPECT_EQ(a->GetImmediateParent(), box);
  // A placement cannot go below itself or below one of its own placements.
  box->ConnectToDevice(box, nullptr);
  box->ConnectToDevice(a, nullptr);
  EXPECT_EQ(box->GetImmediateParent(), s);
  EXPECT_EQ(a->GetImmediateParent(), box);
}

TEST(PlacementTree, TreeAnswersParentSystemAndSearches) {
  Tree t;
  Cls_DuvOutPlacement* s = t.System(0);
  Cls_DuvBSBPlacement* multi = t.Box(s, s, 3);
  ASSERT_EQ(multi->GetConnectedDevices()->Count(), 3);
  auto* port = multi->GetConnectedDevices()->ItemAs<Cls_DuvBSBPlacement>(1);
  EXPECT_TRUE(port->IsModule());
  EXPECT_EQ(multi->GetNbConnections(), 3);
  Cls_DuvIndPlacement* deep = t.Unit(port);
  Cls_DuvIndPlacement* direct = t.Unit(s);
  Cls_DuvIndPlacement* loose = t.Unit(nullptr);
  EXPECT_EQ(deep->GetParentDevice(), port);
  EXPECT_EQ(deep->GetTopLevelDevice(), s);
  EXPECT_EQ(s->GetTopLevelDevice(), s);
  EXPECT_EQ(loose->GetTopLevelDevice(), nullptr);
  EXPECT_EQ(loose->GetParentDevice(), nullptr);
  EXPECT_EQ(s->FindDevice(deep->TableIndex(), deep->GetID()), deep);
  EXPECT_EQ(s->FindDevice(175, 9999), nullptr);
  EXPECT_EQ(s->NumberOfIndoors(), 2);
  std::unique_ptr<ObjectList> seq = s->GetAllIUInSequence();
  EXPECT_EQ(Names(seq.get()), (std::vector<QString>{deep->GetName(), direct->GetName()}));
  // The top-level list holds systems and unattached placements.
  std::unique_ptr<ObjectList> top = t.p->GetAllTopLevelDevicesSorted(false);
  EXPECT_TRUE(top->Contains(s));
  EXPECT_TRUE(top->Contains(loose));
  EXPECT_FALSE(top->Contains(direct));
  EXPECT_EQ(t.p->GetAllTopLevelDevicesSorted(true)->Count(), 1);
}

// Cooling and heating by the system family (0 heat recovery, 1 heat pump, 2 cooling only,
// 3 heating only) and the place of the unit.
TEST(PlacementTree, CoolingAndHeatingFollowTheSystemAndTheBox) {
  struct Case {
    int family;
    bool behindBox;
    bool cool, heat;
  } cases[] = {
      {0, false, true, false}, {0, true, true, true},   {1, false, true, true},
      {2, false, true, false}, {3, false, false, true}, {3, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "family " << c.family << (c.behindBox ? " behind a box" : ""));
    Tree t;
    Cls_DuvOutPlacement* s = t.System(c.family);
    Cls_DuvDevicePlacement* parent =
        c.behindBox ? static_cast<Cls_DuvDevicePlacement*>(t.Box(s, s)) : s;
    Cls_DuvIndPlacement* iu = t.Unit(parent);
    EXPECT_EQ(iu->CanCool(), c.cool);
    EXPECT_EQ(iu->CanHeat(), c.heat);
    // Air curtains and hydroboxes only heat, whatever their model.
    auto* curtain = t.Unit<Cls_DuvVelantPlacement>(parent);
    EXPECT_FALSE(curtain->CanCool());
    EXPECT_TRUE(curtain->CanHeat());
  }
  Tree t;
  EXPECT_TRUE(t.Unit(nullptr)->CanCool());
  EXPECT_TRUE(t.Unit(nullptr)->CanHeat());
}

TEST(PlacementTree, RoomsCountTheirCapacityProviders) {
  Tree t;
  Cls_DuvOutPlacement* s = t.System(1);
  Cls_DuvIndPlacement* a = t.Unit(s);
  Cls_DuvRoom* room = a->GetRoom();
  // Two more units and a ventilation unit share a's room.
  for (int i = 0; i < 3; ++i) {
    Cls_DuvIndPlacement* u =
        i < 2 ? static_cast<Cls_DuvIndPlacement*>(t.Unit(s)) : t.Unit<Cls_DuvRuxPlacement>(s);
    u->GetRoom()->GetIndoorDevices()->Clear();
    u->SetRoom(room);
    u->SetDuvRoom(room);
    u->Update();
    room->GetIndoorDevices()->Add(u);
  }
  EXPECT_EQ(room->NumberOfCapacityProviders(true), 3);
  EXPECT_EQ(room->NumberOfCapacityProviders(false), 3);
  room->SetRoomCoolCapReqTotal(9);
  room->SetRoomCoolCapReqSensible(6);
  room->SetRoomHeatCapReq(12);
  a->StoreDevicePreferences();
  EXPECT_EQ(CTPreferences::Values().coolLoadT, 3);
  EXPECT_EQ(CTPreferences::Values().coolLoadS, 2);
  EXPECT_EQ(CTPreferences::Values().heatLoad, 4);
  // A room whose only device has no capacity has no providers.
  Cls_DuvHuxPlacement* hux = t.Unit<Cls_DuvHuxPlacement>(nullptr);
  EXPECT_EQ(hux->GetRoom()->NumberOfCapacityProviders(true), 0);
  EXPECT_EQ(hux->GetRoom()->NumberOfCapacityProviders(false), 0);
  // Storing a Hux without model leaves its model preference and still writes the rest.
  CTPreferences::Values().huxModel = 17;
  hux->StoreDevicePreferences();
  CTPreferences::Reset();
  CTPreferences::ReadRegistry();
  EXPECT_EQ(CTPreferences::Values().huxModel, 17);
  EXPECT_EQ(CTPreferences::Values().coolLoadT, 3);
}

TEST(PlacementTree, ErrorStateAndSystemCheck) {
  Tree t;
  Cls_DuvOutPlacement* s = t.System();
  EXPECT_FALSE(s->SystemOK(3));  // nothing connected, though no error
  Cls_DuvIndPlacement* iu = t.Unit(s);
  iu->SetError(10385, QStringLiteral("X"), QString(), -1);
  EXPECT_TRUE(iu->HasWarning());
  EXPECT_FALSE(iu->HasError());
  EXPECT_EQ(iu->GetErrorString(), QStringLiteral("X must be connected to an outdoor unit"));
  iu->ClearError();
  EXPECT_FALSE(iu->HasWarning());
  EXPECT_EQ(iu->GetErrorString(), QString());
  // Placements without a model count as level 3.
  EXPECT_FALSE(s->SystemOK(2));
  EXPECT_TRUE(s->SystemOK(3));
}

TEST(PlacementTree, DescriptiveNames) {
  Tree t;
  Cls_DuvOutPlacement* s = t.System();
  Cls_DuvIndPlacement* iu = t.Unit(s);
  iu->SetFamily(QStringLiteral("Wall"));
  iu->GetRoom()->SetName(QStringLiteral("Office"));
  EXPECT_EQ(iu->GetDescriptiveName(),
            iu->GetName().prepend(QStringLiteral("Office:")) + QStringLiteral(" [Wall]"));
  iu->GetRoom()->SetName(QString());
  EXPECT_EQ(iu->GetDescriptiveName(), iu->GetName() + QStringLiteral(" [Wall]"));
  // Without a model the system's name has no connection ratio.
  EXPECT_EQ(s->GetDescriptiveName(), s->GetName());
  Cls_DuvBSBPlacement* b = t.Box(s, s);
  EXPECT_EQ(b->GetDescriptiveName(), b->GetName());
  EXPECT_EQ(b->GetQualifiedName(), QStringLiteral("BS-box ") + b->GetName());
  EXPECT_EQ(iu->GetQualifier(), QStringLiteral("Indoor unit"));
  EXPECT_EQ(t.Unit<Cls_DuvHuxPlacement>(nullptr)->GetQualifier(), QStringLiteral("Hux"));
}

TEST(PlacementTree, OtherIndoorKindsWithoutModel) {
  Tree t;
  Cls_DuvOutPlacement* s = t.System();
  Cls_DuvHydroboxPlacement* hb = t.Unit<Cls_DuvHydroboxPlacement>(s);
  for (bool cooling : {true, false}) {
    EXPECT_EQ(hb->GetTotalCapIxForCapCalc(cooling), 0);
    EXPECT_EQ(hb->GetTotalCapIxForChecks(cooling), 0);
  }
  Cls_DuvTovoPlacement* tovo = t.Unit<Cls_DuvTovoPlacement>(s);
  EXPECT_EQ(tovo->GetModelName(true), QString());
  EXPECT_EQ(s->GetTotalConnectedMCA(), 0);
  EXPECT_EQ(s->GetCachedDocumentation(), nullptr);
  // Only the Hux is no indoor unit of the refrigerant piping; only the Qel shares its controller.
  EXPECT_FALSE(t.Unit<Cls_DuvHuxPlacement>(nullptr)->IsNolraIndoorUnit());
  EXPECT_TRUE(tovo->IsNolraIndoorUnit());
  EXPECT_TRUE(t.Unit<Cls_DuvQelPlacement>(nullptr)->OthersCanConnectToController());
  EXPECT_FALSE(t.Unit<Cls_DuvRuxPlacement>(nullptr)->OthersCanConnectToController());
  EXPECT_TRUE(tovo->IsOtherVentilationDevice());
}

// Without piping services (tools of the model alone) the device tree is kept all the same.
TEST(PlacementTree, DeviceTreeWithoutPipingServices) {
  Tree t;
  IPipingServices* services = SetPipingServices(nullptr);
  Cls_DuvOutPlacement* s = t.System();
  Cls_DuvIndPlacement* a = t.Unit(s);
  Cls_DuvIndPlacement* c = t.Unit(s);
  Cls_DuvIndPlacement* b = t.Unit(s, c);
  EXPECT_EQ(Names(s->GetConnectedDevices()),
            (std::vector<QString>{a->GetName(), b->GetName(), c->GetName()}));
  EXPECT_EQ(SeqNrs(s->GetConnectedDevices()), (std::vector<int>{0, 1, 2}));
  Cls_DuvBSBPlacement* box = t.Box(s, s);
  a->ConnectToDevice(box, nullptr);
  EXPECT_EQ(SeqNrs(s->GetConnectedDevices()), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(s->GetAllIUInSequence()->Count(), 3);
  b->Disconnect();
  EXPECT_EQ(Names(s->GetConnectedDevices()), (std::vector<QString>{c->GetName(), box->GetName()}));
  EXPECT_EQ(s->GetPipingNodes(), nullptr);
  EXPECT_EQ(s->GetTopPipingNode(), nullptr);
  s->ClearPiping();
  SetPipingServices(services);
}
