// The indoor selection's requirements with the project's tolerance and the errors of a
// failed capacity look-up.

#include <gtest/gtest.h>

#include "ProjectTestDb.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Room.h"

using prjtest::ProjectDb;

namespace {

// One indoor placement, connected to nothing, whose room asks for 3.0 kW total and 2.0 kW sensible
// cooling and 4.0 kW heating. The expected figures below derive from these.
struct Requirements : testing::Test {
  ProjectDb db;
  Cls_DuvProject* p = nullptr;
  Cls_DuvIndPlacement* u = nullptr;
  void SetUp() override {
    CTPreferences::ReadRegistry();
    p = db.NewProject();
    u = p->CreateIndPlacement();
    p->AddToCache(u);
    u->GetRoom()->SetRoomCoolCapReqTotal(3.0);
    u->GetRoom()->SetRoomCoolCapReqSensible(2.0);
    u->GetRoom()->SetRoomHeatCapReq(4.0);
  }
};

// A tolerance above 0 always applies; 0 or below only in a room that uses tolerances.
TEST_F(Requirements, ToleranceAppliesWhenPositiveOrWhereTheRoomUsesIt) {
  struct Case {
    int cooling, heating;
    bool roomUses;
    double total, sensible, heat;
  };
  // Cooling and heating are judged separately. In the second case -10 % is ignored and cooling
  // stays 3.0, while +5 % still lifts heating from 4.0 to 4.2. In the third the room uses
  // tolerances, so 3.0 becomes 2.7 and 2.0 becomes 1.8.
  for (Case c : {Case{10, 0, false, 3.3, 2.2, 4.0}, Case{-10, 5, false, 3.0, 2.0, 4.2},
                 Case{-10, 0, true, 2.7, 1.8, 4.0}, Case{0, 0, false, 3.0, 2.0, 4.0}}) {
    p->SetDeviationCT(c.cooling);
    p->SetDeviationH(c.heating);
    u->GetRoom()->SetRoomUseDeviations(c.roomUses);
    EXPECT_NEAR(u->GetDeviatedCoolCapReqTotal(), c.total, 1e-12) << c.cooling << " " << c.roomUses;
    EXPECT_NEAR(u->GetDeviatedCoolCapReqSensible(), c.sensible, 1e-12) << c.cooling;
    EXPECT_NEAR(u->GetDeviatedHeatCapReq(), c.heat, 1e-12) << c.heating;
  }
}

TEST(IndoorSelection, CapacityErrorCodesGiveTheirMessages) {
  struct Case {
    int code, cooling, heating;
  };
  // Some codes have a message in one mode only: 1, 3 and 8 in cooling, 2 and 4 in heating. In the
  // other mode they fall back to the general 10450, as 5 does in both. Code 10 gives 10452 either
  // way, and 0 means no error.
  for (Case c : {Case{0, 0, 0}, Case{1, 10404, 10450}, Case{2, 10450, 10405}, Case{3, 10408, 10450},
                 Case{4, 10450, 10409}, Case{5, 10450, 10450}, Case{8, 10451, 10450},
                 Case{10, 10452, 10452}}) {
    EXPECT_EQ(Cls_DuvIndPlacement::CapacityCalcErrorMessage(c.code, true), c.cooling) << c.code;
    EXPECT_EQ(Cls_DuvIndPlacement::CapacityCalcErrorMessage(c.code, false), c.heating) << c.code;
  }
}

TEST_F(Requirements, CapacityErrorIsLevelThreeWithTheCodeWhereTheMessageNamesIt) {
  // Code 0 returns false and leaves the unit without an error.
  EXPECT_FALSE(u->SetCapacityCalcError(0, true));
  EXPECT_FALSE(u->HasError());
  EXPECT_TRUE(u->SetCapacityCalcError(5, false));
  EXPECT_EQ(u->GetErrorCode(), 10450);
  EXPECT_EQ(u->GetErrorLevel(), 3);
  EXPECT_EQ(u->GetErrorParam1(), QStringLiteral("5"));
  // A later failure replaces the earlier one completely: the parameter "5" must not survive beside
  // a message that has no place for it.
  EXPECT_TRUE(u->SetCapacityCalcError(3, true));
  EXPECT_EQ(u->GetErrorCode(), 10408);
  EXPECT_TRUE(u->GetErrorParam1().isEmpty());
}

}  // namespace

namespace {

// The share of the system's capacity: nothing without an indoor model, an outdoor model, or a
// 100 % row of the outdoor model (never NaN).
TEST_F(Requirements, CapacityShareNeedsBothModelsAndAHundredPercentRow) {
  // The pieces are added one at a time, so each zero has a single cause. The outdoor model is
  // stored without any connection-ratio rows.
  Cls_IndoorUnit iu;
  iu.SetName(QStringLiteral("IU-28"));
  iu.SetCapIndex(28);
  iu.Insert();
  Cls_OutdoorUnit ou;
  ou.SetName(QStringLiteral("OU-no-rows"));
  ou.Insert();
  Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
  s->SetFamily(1);
  s->Update();
  p->AddToCache(s);
  u->ConnectToDevice(s, nullptr);
  int err = 0;
  EXPECT_EQ(u->CalculateCapacity(true, true, true, err, nullptr, false), 0);  // no indoor model
  u->SetDeviceModel(&iu);
  u->Update();
  EXPECT_EQ(u->CalculateCapacity(true, true, true, err, nullptr, false), 0);  // no outdoor model
  s->SetDevice(&ou);
  s->Update();
  // Proves that both models are in place, so the zeros below can come only from the absent 100 %
  // row.
  ASSERT_NE(s->GetCachedModel(), nullptr);
  ASSERT_NE(u->GetCachedModel(), nullptr);
  for (bool cooling : {true, false}) {
    const double c = u->CalculateCapacity(cooling, true, true, err, nullptr, true);
    // NaN compares unequal to everything, so this check also fails if the share was divided by a
    // missing capacity.
    EXPECT_EQ(c, 0) << cooling;
    EXPECT_EQ(err, 0);
  }
}

}  // namespace
