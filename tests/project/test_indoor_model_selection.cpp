// The choice of an indoor unit's model against the outdoor model of its system, the model
// chosen by hand, and the errors of a unit that cannot be served.

#include <gtest/gtest.h>

#include "SelectionFixture.h"

using seltest::SelectionFixture;
using seltest::TestOutdoor;

namespace {

struct IndoorModelSelection : SelectionFixture {
  TestOutdoor* a = nullptr;
  void SetUp() override {
    SelectionFixture::SetUp();
    a = AddOutdoor(QStringLiteral("A"), 100, 8, 1, true, 56);
  }
  void Select(Cls_DuvIndPlacement* u, bool bVerbose = false) {
    u->ClearError();
    u->CalculateIndoorDevice(sys, a, 100, 100, nullptr, bVerbose);
  }
};

// An error code of the outdoor capacity in a mode the unit needs gives the error of the code.
TEST_F(IndoorModelSelection, CapacityErrorsOfTheOutdoorUnitGiveTheirMessages) {
  struct Case {
    int coolErr, heatErr, error;
    const char* param;
  } cases[] = {{1, 0, 10404, ""}, {3, 0, 10408, ""}, {8, 0, 10451, ""},  {5, 0, 10450, "5"},
               {0, 2, 10405, ""}, {0, 4, 10409, ""}, {0, 9, 10450, "9"}, {0, 0, 0, ""}};
  Cls_DuvIndPlacement* u = Unit(sys, 2.5, 2.5);
  for (Case c : cases) {
    a->coolErr = c.coolErr;
    a->heatErr = c.heatErr;
    Select(u);
    EXPECT_EQ(u->GetErrorCode(), c.error) << c.coolErr << " " << c.heatErr;
    EXPECT_EQ(u->GetErrorParam1(), c.param);
    if (c.error == 0) {
      EXPECT_EQ(ModelName(u), "I28");
    }
  }
}

// A negative tolerance only applies in rooms that use tolerances.
TEST_F(IndoorModelSelection, ANegativeToleranceAppliesWhereTheRoomUsesIt) {
  p->SetDeviationCT(-10);
  Cls_DuvIndPlacement* u = Unit(sys, 3.0);
  Select(u);
  EXPECT_EQ(ModelName(u), "I36");
  u->GetRoom()->SetRoomUseDeviations(true);
  Select(u);
  EXPECT_EQ(ModelName(u), "I28");
}

// A model chosen by hand: one the outdoor model does not take is kept with an error; without a
// model the selected capacity index finds one.
TEST_F(IndoorModelSelection, AModelChosenByHandIsCheckedAndKept) {
  Cls_IndoorUnit* limited = AddIndoorModel(QStringLiteral("I30"), 30);
  limited->SetMaxConnRatio(80);
  limited->Update();
  Allow(*a, *limited);
  Cls_DuvIndPlacement* u = Unit(sys, 2.5);
  u->GetRoom()->SetRoomManualSelect(true);
  u->SetDeviceModel(Model(71));
  Select(u);
  EXPECT_EQ(ModelName(u), "I71");
  EXPECT_EQ(u->GetErrorCode(), 10381);
  EXPECT_EQ(u->GetErrorParam1(), "I71");
  EXPECT_EQ(u->GetErrorParam2(), "S/Heat pump");
  // The refused model is still logged, as is one whose ratio is below the system's limit.
  for (auto [model, error] : {std::pair{Model(71), 10381}, std::pair{limited, 10403}}) {
    u->SetDeviceModel(model);
    Select(u, true);
    EXPECT_EQ(u->GetErrorCode(), error);
    const QStringList& log = *u->GetCalculationLog();
    EXPECT_FALSE(log.filter("Calculated total cooling capacity").isEmpty()) << error;
  }

  u->SetDevice(nullptr);
  u->SetSelectedCapIx(45);
  Select(u);
  EXPECT_EQ(ModelName(u), "I45");
  EXPECT_EQ(u->GetErrorCode(), 0);
  u->SetDevice(nullptr);
  u->SetSelectedCapIx(50);  // none exactly: the first candidate
  Select(u);
  EXPECT_EQ(ModelName(u), "I22");
}

// No model of the unit's series and family, and a last candidate whose own table fails.
TEST_F(IndoorModelSelection, UnitsWithoutAFittingCandidateReportWhy) {
  Cls_DuvIndPlacement* u = Unit(sys, 2.5);
  u->SetFamily(QStringLiteral("Z"));
  Select(u);
  EXPECT_EQ(u->GetErrorCode(), 10432);
  EXPECT_EQ(u->GetErrorParam1(), "IS/Z");
  EXPECT_EQ(u->GetErrorParam2(), "A");
  EXPECT_EQ(ModelName(u), "");

  Cls_IndoorUnit* noTable = AddIndoorModel(QStringLiteral("I99"), 30, false);
  noTable->SetFamily(QStringLiteral("Z"));
  noTable->Update();
  Allow(*a, *noTable);
  a->ClearCache();
  Select(u);
  EXPECT_EQ(u->GetErrorCode(), 10450);
  EXPECT_EQ(u->GetErrorParam1(), "5");
  EXPECT_EQ(ModelName(u), "");

  u->SetFamily(QStringLiteral("F"));
  u->GetRoom()->SetRoomCoolCapReqTotal(6.0);  // above the largest allowed, I56
  Select(u);
  EXPECT_EQ(u->GetErrorCode(), 10434);
  EXPECT_EQ(u->GetErrorParam1(), "IS/F");
}

// The system's family limits what its units may give.
TEST_F(IndoorModelSelection, TheSystemsFamilyLimitsTheModes) {
  struct Case {
    int family;
    double cool, heat;
    int error, level;
    const char* model;
  } cases[] = {{2, 2.5, 2.5, 10400, 3, ""},
               {3, 2.5, 0, 10399, 3, ""},
               {0, 2.5, 2.5, 10401, 3, ""},
               {0, 2.5, 0, 10402, 3, "I28"},
               {1, 2.5, 2.5, 0, 0, "I28"}};
  for (Case c : cases) {
    SCOPED_TRACE(c.family);
    sys->SetFamily(c.family);
    a->SetFamily(c.family);
    Cls_DuvIndPlacement* u = Unit(sys, c.cool, c.heat);
    Select(u);
    EXPECT_EQ(u->GetErrorCode(), c.error) << u->GetErrorString().toStdString();
    EXPECT_EQ(u->GetErrorLevel(), c.level);
    EXPECT_EQ(ModelName(u), c.model);
  }
  // A heat-recovery model that takes cooling-only units only warns.
  sys->SetFamily(0);
  a->SetFamily(0);
  a->SetMaxCoolingOnlyIU(2);
  Cls_DuvIndPlacement* u = Unit(sys, 2.5);
  Select(u);
  EXPECT_EQ(u->GetErrorCode(), 10401);
  EXPECT_EQ(u->GetErrorLevel(), -1);
  EXPECT_EQ(ModelName(u), "I28");
}

// The calculation log of a chosen unit, and what it asks of the outdoor unit.
TEST_F(IndoorModelSelection, TheLogAndTheCapacityAskedOfTheOutdoorUnit) {
  Cls_DuvIndPlacement* u = Unit(sys, 2.5, 2.0);
  Select(u, true);
  ASSERT_EQ(ModelName(u), "I28");
  const QStringList& log = *u->GetCalculationLog();
  ASSERT_FALSE(log.isEmpty());
  EXPECT_TRUE(log.front().startsWith("Calculated total cooling capacity"))
      << log.front().toStdString();
  EXPECT_TRUE(log.filter("Calculated heating capacity").size() == 1);
  EXPECT_TRUE(log.filter(QStringLiteral("    Total connection index outdoor 100")).size() == 2);

  EXPECT_DOUBLE_EQ(u->GetCapacityRequiredFromOutdoor(true, false, nullptr), 2.5);
  EXPECT_DOUBLE_EQ(u->GetCapacityRequiredFromOutdoor(false, false, nullptr), 2.0);
  u->GetRoom()->SetRoomManualSelect(true);
  EXPECT_NEAR(u->GetCapacityRequiredFromOutdoor(true, false, nullptr), 2.8, 1e-9);
  EXPECT_NEAR(u->GetCapacityRequiredFromOutdoor(false, false, nullptr), 2.8, 1e-9);
  u->SetUsedForOperationalLoad(false);
  EXPECT_DOUBLE_EQ(u->GetCapacityRequiredFromOutdoor(true, true, nullptr), 0);
}

// A unit connected to nothing loses its automatic model and keeps one chosen by hand.
TEST_F(IndoorModelSelection, AnUnattachedUnitKeepsOnlyAModelChosenByHand) {
  Cls_DuvIndPlacement* u = Unit(nullptr, 2.5);
  u->SetDeviceModel(Model(28));
  u->CalculateIndoorDevice(nullptr, nullptr, 0, 0, nullptr, false);
  EXPECT_EQ(ModelName(u), "");
  u->GetRoom()->SetRoomManualSelect(true);
  u->SetDeviceModel(Model(28));
  u->CalculateIndoorDevice(nullptr, nullptr, 0, 0, nullptr, false);
  EXPECT_EQ(ModelName(u), "I28");
  EXPECT_EQ(u->GetErrorCode(), 0);
}

// Technical cooling, where the project allows it, needs a BS box above the unit.
TEST_F(IndoorModelSelection, TechnicalCoolingNeedsABox) {
  Cls_DuvIndPlacement* u = Unit(sys, 2.5);
  u->SetTechCooling(true);
  p->SetCanUseTechCooling(false);
  Select(u);
  EXPECT_EQ(u->GetErrorCode(), 0);
  p->SetCanUseTechCooling(true);
  Select(u);
  EXPECT_EQ(u->GetErrorCode(), 10462);
  EXPECT_EQ(u->GetErrorLevel(), 1);
  EXPECT_EQ(ModelName(u), "I28");
}

}  // namespace
