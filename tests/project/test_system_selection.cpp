// The selection of an outdoor system: the smallest outdoor model that carries its indoor
// units, the indoor models against it, and the limits of the chosen model.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "SelectionFixture.h"
#include "catalog/CapacityCorrection.h"
#include "catalog/PipeDiameter.h"
#include "catalog/Refrigerant.h"
#include "project/ProjectMessages.h"

using seltest::SelectionFixture;
using seltest::TestOutdoor;

namespace {

using OutdoorSelection = SelectionFixture;

// Rooms of 2.5, 3.4 and 5.0 kW take I28, I36 and I56 (index 120): A (100) is passed over
// without a message, B (160) carries them at 75 %.
TEST_F(OutdoorSelection, TheSmallestModelThatCarriesTheIndoorUnitsIsChosen) {
  AddABC();
  Cls_DuvIndPlacement* a = Unit(sys, 2.5);
  Cls_DuvIndPlacement* b = Unit(sys, 3.4);
  Cls_DuvIndPlacement* c = Unit(sys, 5.0);
  Calculate();
  EXPECT_EQ(ModelName(sys), "B");
  EXPECT_EQ(ModelName(a), "I28");
  EXPECT_EQ(ModelName(b), "I36");
  EXPECT_EQ(ModelName(c), "I56");
  EXPECT_DOUBLE_EQ(Ratio(), 75);
  EXPECT_EQ(sys->GetErrorLevel(), 0) << sys->GetErrorString().toStdString();
  for (auto* u : {a, b, c}) EXPECT_EQ(u->GetErrorCode(), 0) << u->GetErrorString().toStdString();
}

// With a selected combination of 130 % the smaller A carries the 120: the ratio is above A's
// comfort maximum of 100 %, which is a warning only.
TEST_F(OutdoorSelection, AHigherSelectedCombinationTakesTheSmallerModelWithAComfortWarning) {
  AddABC();
  sys->SetSelCombination(130);
  Unit(sys, 2.5);
  Unit(sys, 3.4);
  Unit(sys, 5.0);
  Calculate();
  EXPECT_EQ(ModelName(sys), "A");
  EXPECT_DOUBLE_EQ(Ratio(), 120);
  EXPECT_EQ(sys->GetErrorCode(), 10521);
  EXPECT_EQ(sys->GetErrorLevel(), -1);
  EXPECT_EQ(sys->GetErrorParam1(), "100");
  EXPECT_TRUE(sys->SystemOK(0));
}

// Four rooms of 7.0 kW (284) exceed the largest model's 250: only the last candidate reports
// it, and no model stays, outdoor or indoor.
TEST_F(OutdoorSelection, ExceedingTheLargestModelLeavesNoModels) {
  AddABC();
  std::vector<Cls_DuvIndPlacement*> units;
  for (int i = 0; i < 4; ++i) units.push_back(Unit(sys, 7.0));
  Calculate();
  EXPECT_EQ(ModelName(sys), "");
  EXPECT_EQ(sys->GetErrorCode(), 10448);
  EXPECT_EQ(sys->GetErrorLevel(), 3);
  EXPECT_EQ(sys->GetErrorParam1(), "Outdoor unit Out 1");
  EXPECT_EQ(sys->GetErrorParam2(), "250");
  for (auto* u : units) EXPECT_EQ(ModelName(u), "");
}

// A room that no indoor model can serve rejects every candidate in the first pass; the second
// accepts the smallest one for the others.
TEST_F(OutdoorSelection, TheSecondPassAcceptsIndoorUnitsWithoutModel) {
  AddABC();
  Cls_DuvIndPlacement* a = Unit(sys, 2.5);
  Cls_DuvIndPlacement* big = Unit(sys, 20.0);
  Cls_DuvIndPlacement* c = Unit(sys, 5.0);
  Calculate();
  EXPECT_EQ(ModelName(sys), "A");
  EXPECT_EQ(ModelName(a), "I28");
  EXPECT_EQ(ModelName(c), "I56");
  EXPECT_EQ(ModelName(big), "");
  EXPECT_EQ(big->GetErrorCode(), 10434);
  EXPECT_FALSE(sys->SystemOK(2));
}

// The error of the first pass's last candidate does not outlive a model the second pass
// accepts: A takes only small models, so the 6 kW rooms find none there in either pass; B, the
// last, takes I71 for each and exceeds its 160 in the first pass.
TEST_F(OutdoorSelection, AnErrorOfTheFirstPassDoesNotStayWithTheSecondPassModel) {
  AddOutdoor(QStringLiteral("A"), 100, 8, 1, true, 28);
  AddOutdoor(QStringLiteral("B"), 160, 8);
  for (int i = 0; i < 3; ++i) Unit(sys, 6.0);
  Calculate();
  EXPECT_EQ(ModelName(sys), "A");
  EXPECT_NE(sys->GetErrorCode(), 10448);
}

// The counts of indoor units against the model; a maximum of 0 is no limit.
TEST_F(OutdoorSelection, TheNumberOfIndoorUnitsIsCheckedAgainstTheModel) {
  struct Case {
    int maxIndoors, minIndoors, units, error;
  };
  for (Case c :
       {Case{4, 0, 5, 10417}, Case{0, 0, 5, 10521}, Case{8, 6, 5, 10387}, Case{8, 5, 5, 10521}}) {
    SCOPED_TRACE(testing::Message() << c.maxIndoors << " " << c.minIndoors);
    TestOutdoor* a = AddOutdoor(QStringLiteral("A"), 100, c.maxIndoors);
    a->SetMinIndoorUnits(c.minIndoors);
    a->Update();
    Cls_DuvOutPlacement* s = NewSystem(1);
    s->SetSelCombination(130);
    for (int i = 0; i < c.units; ++i) Unit(s, 1.5);  // I22 each: 110
    Calculate(nullptr, s);
    EXPECT_EQ(ModelName(s), "A");
    EXPECT_EQ(s->GetErrorCode(), c.error) << s->GetErrorString().toStdString();
    if (c.error == 10417) {
      EXPECT_EQ(s->GetErrorParam1(), "4");
      EXPECT_EQ(s->GetErrorParam2(), "A");
    }
    all.Clear();
  }
}

// A 10 % tolerance raises a 2.6 kW room to 2.86 kW: I36, below A's minimum ratio of 50 %.
TEST_F(OutdoorSelection, ARatioBelowTheMinimumIsAnError) {
  AddABC();
  p->SetDeviationCT(10);
  Cls_DuvIndPlacement* u = Unit(sys, 2.6);
  Calculate();
  EXPECT_EQ(ModelName(u), "I36");
  EXPECT_EQ(ModelName(sys), "A");
  EXPECT_EQ(sys->GetErrorCode(), 10384);
  EXPECT_EQ(sys->GetErrorLevel(), 3);
  EXPECT_EQ(sys->GetErrorParam1(), "Outdoor unit Out 1");
  EXPECT_EQ(sys->GetErrorParam2(), "50");
}

// Two automatic units share a room of 4.8 kW: the first is sized for half of it, the second
// for the rest; 50 % is not below the minimum.
TEST_F(OutdoorSelection, UnitsOfOneRoomShareItsLoad) {
  AddABC();
  Cls_DuvIndPlacement* a = Unit(sys, 4.8);
  Cls_DuvIndPlacement* b = p->CreateIndPlacement();
  p->AddToCache(b);
  b->SetSeries(QStringLiteral("IS"));
  b->SetFamily(QStringLiteral("F"));
  b->SetDuvRoom(a->GetRoom());
  b->Update();
  b->SetRoom(a->GetRoom());
  a->GetRoom()->GetIndoorDevices()->Add(b);
  b->ConnectToDevice(sys, nullptr);
  Calculate();
  EXPECT_EQ(ModelName(a), "I28");
  EXPECT_EQ(ModelName(b), "I22");
  EXPECT_DOUBLE_EQ(Ratio(), 50);
  EXPECT_EQ(sys->GetErrorCode(), 0) << sys->GetErrorString().toStdString();
}

// The capacities a calculation works out are kept for that calculation only, and the units'
// records are written once the selection has settled: edits of the room and of the system's
// design conditions between two calculations give the new models, in memory and as stored.
TEST_F(OutdoorSelection, EditsBetweenTwoCalculationsGiveTheNewModels) {
  AddABC();
  for (auto& o : outdoors) o->halfCoolingAbove = 35;
  Cls_DuvIndPlacement* a = Unit(sys, 2.5);
  Cls_DuvIndPlacement* b = Unit(sys, 3.4);
  auto stored = [](const Cls_DuvIndPlacement* u) {
    const Cls_DuvIndPlacement record(u->GetID(), u->GetFactory());
    return std::make_pair(ModelName(&record), record.GetSelectedCapIx());
  };
  Calculate();
  EXPECT_EQ(ModelName(sys), "A");
  EXPECT_EQ(ModelName(a), "I28");
  EXPECT_EQ(stored(a), std::make_pair(QStringLiteral("I28"), 28.0));
  EXPECT_EQ(stored(b), std::make_pair(QStringLiteral("I36"), 36.0));

  // A larger room: I56 (with I36, 92 of A's 100).
  a->GetRoom()->SetRoomCoolCapReqTotal(5.0);
  a->GetRoom()->Update();
  Calculate();
  EXPECT_EQ(ModelName(sys), "A");
  EXPECT_EQ(stored(a), std::make_pair(QStringLiteral("I56"), 56.0));
  EXPECT_EQ(stored(b), std::make_pair(QStringLiteral("I36"), 36.0));

  // Back to 2.5 kW, and a hotter design day: half the outdoor capacity, so every unit needs
  // twice the index (I56 and I71, 127 beyond A's 100: B).
  a->GetRoom()->SetRoomCoolCapReqTotal(2.5);
  a->GetRoom()->Update();
  sys->SetCoolOutdoorTemp(40);
  sys->Update();
  Calculate();
  EXPECT_EQ(ModelName(sys), "B");
  EXPECT_EQ(stored(a), std::make_pair(QStringLiteral("I56"), 56.0));
  EXPECT_EQ(stored(b), std::make_pair(QStringLiteral("I71"), 71.0));
  for (auto* u : {a, b}) EXPECT_EQ(u->GetErrorCode(), 0) << u->GetErrorString().toStdString();
}

// The height difference against the rows: the limit of the last row, and the smallest
// combination whose row allows it.
TEST_F(OutdoorSelection, HeightDifferencesAreCheckedOnTheirSide) {
  AddABC();
  Unit(sys, 5.0);  // I56 on A: 56 %
  struct Case {
    double hd;
    int error;
  } cases[] = {{40, 10367}, {-25, 10368}, {20, 10421}, {-15, 10422}, {5, 0}, {-5, 0}, {0, 0}};
  for (Case c : cases) {
    sys->SetPipingHeightDiff(c.hd);
    Calculate();
    EXPECT_EQ(ModelName(sys), "A");
    EXPECT_EQ(sys->GetErrorCode(), c.error) << c.hd << " " << sys->GetErrorString().toStdString();
  }
}

// Without manual lengths the lengths of the system against the model's limits; a limit of 0
// is no limit, and the longer length hides the first-branch distance.
TEST_F(OutdoorSelection, LengthLimitsOfZeroAreNoLimits) {
  TestOutdoor* a = AddOutdoor(QStringLiteral("A"), 100, 8);
  Unit(sys, 5.0);
  struct Case {
    double maxLen, maxFirst, length, dist;
    int error;
  } cases[] = {{100, 40, 30, 10, 0},    {20, 40, 30, 10, 10419}, {20, 5, 30, 10, 10419},
               {100, 5, 30, 10, 10415}, {0, 0, 300, 100, 0},     {0, 5, 30, 10, 10415}};
  for (Case c : cases) {
    a->SetMaxLength(c.maxLen);
    a->SetMaxFirstBranchToIndoor(c.maxFirst);
    sys->SetPipingLength(c.length);
    sys->SetDistBranchToIndoors(c.dist);
    CTMessageList list;
    Calculate(&list);
    EXPECT_EQ(sys->GetErrorCode(), c.error) << c.maxLen << " " << c.maxFirst;
    ASSERT_FALSE(list.Items().empty());
    EXPECT_EQ(list.Items().front().image, 10);
    EXPECT_EQ(list.FitCount(), 1);
  }
}

// Intermediate pipes: a distance from the first branch beyond the model's size-up length
// names each indoor unit in the piping messages.
TEST_F(OutdoorSelection, DistantBranchesSizeTheIntermediatePipesUp) {
  TestOutdoor* a = AddOutdoor(QStringLiteral("A"), 100, 8);
  a->SetLengthForSizeUpOthers(5);
  Cls_DuvIndPlacement* u = Unit(sys, 2.5);
  Unit(sys, 2.5);
  Calculate();
  ASSERT_EQ(sys->v_pipingMessages.size(), 2);
  EXPECT_TRUE(sys->v_pipingMessages.front().contains(u->GetName()));
  EXPECT_TRUE(sys->v_pipingMessages.front().startsWith("The actual length ("));
  sys->SetDistBranchToIndoors(5);
  Calculate();
  EXPECT_TRUE(sys->v_pipingMessages.isEmpty());
}

// The main pipe is sized up, where the size-up material is available, for a long equivalent
// length, else for a large height with the outdoor unit above.
TEST_F(OutdoorSelection, TheMainPipeIsSizedUpForLengthOrHeight) {
  TestOutdoor* a = AddOutdoor(QStringLiteral("A"), 100, 8);
  std::vector<std::unique_ptr<Cls_Diameter>> diameters;
  for (auto [d, liquid] : {std::pair{9.52, true}, std::pair{19.05, false}}) {
    auto r = std::make_unique<Cls_Diameter>();
    r->SetDiameter(d);
    r->SetIsLiquid(liquid);
    r->SetIsAvailable(true);
    r->Insert();
    diameters.push_back(std::move(r));
  }
  auto up = std::make_unique<Cls_DiameterCapacity>();
  up->SetIsSizeUp(true);
  up->SetMaxCap(1000);
  up->SetDiameter(diameters[0].get());
  up->SetDiameter2(diameters[1].get());
  up->SetConnectedOutdoorDevice(a);
  up->Insert();
  rows.push_back(std::move(up));
  a->ClearCache();
  Unit(sys, 2.5);
  struct Case {
    double sizeUpLength, sizeUpHeight, hd;
    const char* start;
  } cases[] = {{20, 0, 0, "The maximum equivalent length (30"},
               {20, 5, 10, "The maximum equivalent length (30"},
               {40, 5, 10, "The maximum height difference"},
               {40, 5, -10, nullptr},
               {0, 0, 10, nullptr}};
  for (Case c : cases) {
    a->SetLengthForSizeUpMain(c.sizeUpLength);
    a->SetHeightDiffSizeUpMainOUAbove(c.sizeUpHeight);
    sys->SetPipingHeightDiff(c.hd);
    Calculate();
    if (!c.start) {
      EXPECT_TRUE(sys->v_pipingMessages.isEmpty()) << c.sizeUpLength << " " << c.hd;
    } else {
      ASSERT_EQ(sys->v_pipingMessages.size(), 1) << c.sizeUpLength << " " << c.hd;
      EXPECT_TRUE(sys->v_pipingMessages.front().startsWith(c.start))
          << sys->v_pipingMessages.front().toStdString();
    }
  }
}

// The capacity corrections of the length: the model's variation rows at the equivalent
// length, rounded; the same length before and after size-up without a function unit.
TEST_F(OutdoorSelection, CorrectionsFollowTheEquivalentLength) {
  TestOutdoor* a = AddOutdoor(QStringLiteral("A"), 100, 8);
  for (auto [type, corr] : {std::pair{5, 0.8}, std::pair{6, 0.9}}) {
    auto r = std::make_unique<Cls_CapVariation>();
    r->SetType(type);
    r->SetLength(100);
    r->SetCorr(corr);
    r->SetConnectedOutdoorDevice(a);
    r->Insert();
    rows.push_back(std::move(r));
  }
  a->ClearCache();
  Cls_DuvIndPlacement* u = Unit(sys, 2.5);
  sys->SetPipingLength(30.4);
  Calculate();
  EXPECT_DOUBLE_EQ(u->v_eqLenBeforeSizeUp, 30.4);
  EXPECT_DOUBLE_EQ(u->v_eqLenAfterSizeUp, 30.4);
  EXPECT_NEAR(u->v_corrCool, 1 - 0.2 * 0.30, 1e-9);  // at 30 m
  EXPECT_NEAR(u->v_corrHeat, 1 - 0.1 * 0.30, 1e-9);
}

// A system without indoor units, and one whose series has no models.
TEST_F(OutdoorSelection, AnEmptySystemOrSeriesGetsNoModel) {
  AddABC();
  Calculate();
  EXPECT_EQ(ModelName(sys), "");
  EXPECT_EQ(sys->GetErrorCode(), 10386);
  EXPECT_EQ(sys->GetErrorString(),
            "At least one indoor unit must be connected to Outdoor unit Out 1");

  Unit(sys, 2.5);
  sys->SetSeries(QStringLiteral("X"));
  Calculate();
  EXPECT_EQ(ModelName(sys), "");
  EXPECT_EQ(sys->GetErrorCode(), 10438);
  EXPECT_EQ(sys->GetErrorParam1(), "X");
  EXPECT_EQ(sys->GetErrorParam2(), "Heat pump");
}

// Which indoor models may be combined follows from the outdoor model being tried, so an
// unchanged system gives the same result each time it is recalculated: I28 allows up to
// 140 %, as do the outdoor models, and the selected combination is 150 %.
TEST_F(OutdoorSelection, RecalculatingAnUnchangedSystemGivesTheSameResult) {
  AddABC();
  for (auto& o : outdoors) {
    o->SetMaxConnRatio(140);
    o->Update();
  }
  Model(28)->SetMaxConnRatio(140);
  Model(28)->Update();
  sys->SetSelCombination(150);
  sys->Update();
  Cls_DuvIndPlacement* first = Unit(sys, 2.5);
  Unit(sys, 3.4);
  Unit(sys, 5.0);
  // Every placement's record and error state, depth first.
  auto results = [&] {
    QList<QByteArray> out;
    std::function<void(Cls_DuvDevicePlacement*)> add = [&](Cls_DuvDevicePlacement* d) {
      QByteArray r;
      d->Values().AppendTo(r);
      out.append(r + ' ' + d->GetErrorString().toUtf8());
      for (Cls_DuvDevicePlacement* c : d->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
        add(c);
    };
    add(sys);
    return out;
  };
  Calculate();
  EXPECT_EQ(ModelName(sys), "A");
  EXPECT_EQ(ModelName(first), "I28");
  EXPECT_DOUBLE_EQ(Ratio(), 120);
  const QList<QByteArray> once = results();
  for (int run = 2; run <= 3; ++run) {
    Calculate();
    EXPECT_EQ(results(), once) << "run " << run;
  }
}

// Without a candidate no indoor unit is calculated, and none shows what an earlier
// calculation left: here the unit was unattached before it was connected.
TEST_F(OutdoorSelection, WithoutACandidateTheUnitsKeepNothingOfAnEarlierCalculation) {
  AddABC();
  sys->SetSeries(QStringLiteral("X"));
  Cls_DuvIndPlacement* u = Unit(nullptr, 2.5);
  p->RecalculateDevices(&all, nullptr);
  ASSERT_EQ(u->GetErrorCode(), ProjectMsg::MustBeConnected);
  u->v_cachedCapCoolTotal = u->v_cachedCapHeat = 2.8;
  u->ConnectToDevice(sys, nullptr);
  Calculate();
  EXPECT_EQ(sys->GetErrorCode(), 10438);
  EXPECT_EQ(u->GetErrorCode(), 0) << u->GetErrorString().toStdString();
  EXPECT_EQ(u->v_cachedCapCoolTotal, 0);
  EXPECT_EQ(u->v_cachedCapHeat, 0);
  EXPECT_FALSE(sys->SystemOK(2));
}

// A stored value out of its range (no number, infinite, or beyond its limits) is not used:
// the placement it belongs to keeps error 10526 through the selection, the system is not OK,
// and no text shows a number that is none.
TEST_F(OutdoorSelection, ValuesOutOfRangeAreNotUsed) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  AddABC();
  Cls_DuvIndPlacement* bad = Unit(sys, 2.5);
  Cls_DuvIndPlacement* good = Unit(sys, 3.4);
  auto restore = [&] {
    SetRoom(bad->GetRoom(), 2.5, 0);
    sys->SetPipingLength(30);
    sys->SetDistBranchToIndoors(10);
    sys->SetPipingHeightDiff(0);
    sys->SetDistToFuncUnit(0);
    sys->SetSelCombination(100);
  };
  struct Case {
    const char* what;
    std::function<void()> set;
    bool ofTheSystem;  // else of the unit's room
  } cases[] = {
      {"requirement NaN", [&] { bad->SetIUCoolCapReqTotal(kNaN); }, false},
      {"requirement -5 kW", [&] { bad->SetIUCoolCapReqTotal(-5); }, false},
      {"requirement infinite", [&] { bad->SetIUCoolCapReqTotal(kInf); }, false},
      {"requirement 1e9 kW", [&] { bad->SetIUCoolCapReqTotal(1e9); }, false},
      {"heating requirement NaN", [&] { bad->SetIUHeatCapReq(kNaN); }, false},
      {"room temperature NaN", [&] { bad->SetIUCoolIndoorTemp(kNaN); }, false},
      {"piping length NaN", [&] { sys->SetPipingLength(kNaN); }, true},
      {"piping length infinite", [&] { sys->SetPipingLength(kInf); }, true},
      {"height difference NaN", [&] { sys->SetPipingHeightDiff(kNaN); }, true},
      {"height difference -infinite", [&] { sys->SetPipingHeightDiff(-kInf); }, true},
      {"branch distance NaN", [&] { sys->SetDistBranchToIndoors(kNaN); }, true},
      {"distance to the function unit -1 m", [&] { sys->SetDistToFuncUnit(-1); }, true},
      {"selected combination NaN", [&] { sys->SetSelCombination(kNaN); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restore();
    c.set();
    Calculate();
    Cls_DuvDevicePlacement* flagged =
        c.ofTheSystem ? static_cast<Cls_DuvDevicePlacement*>(sys) : bad;
    EXPECT_EQ(flagged->GetErrorCode(), ProjectMsg::ValueOutOfRange);
    EXPECT_EQ(flagged->GetErrorLevel(), 3);
    const QString text = flagged->GetErrorString();
    EXPECT_FALSE(text.contains(QStringLiteral("inf"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("nan"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(sys->SystemOK(2));
    if (c.ofTheSystem) {
      EXPECT_EQ(ModelName(sys), "");
      EXPECT_EQ(ModelName(good), "");
      EXPECT_EQ(good->GetErrorCode(), 0) << good->GetErrorString().toStdString();
    } else {
      EXPECT_EQ(ModelName(bad), "");
      EXPECT_EQ(ModelName(good), "I36");
      EXPECT_EQ(ModelName(sys), "A");
    }
  }
  // A model chosen by hand stays, with the error, and its room's conditions weigh nothing in
  // the system's capacity configuration.
  restore();
  bad->GetRoom()->SetRoomManualSelect(true);
  bad->SetDeviceModel(Model(28));
  bad->SetIUCoolIndoorTemp(kNaN);
  Calculate();
  EXPECT_EQ(ModelName(bad), "I28");
  EXPECT_EQ(bad->GetErrorCode(), ProjectMsg::ValueOutOfRange);
  EXPECT_FALSE(sys->SystemOK(2));
  double total = 0, temp = 0, rh = 0;
  sys->ConfigurationForCapCalc(true, total, temp, rh);
  EXPECT_EQ(temp, 27);
  EXPECT_EQ(rh, 50);

  restore();
  Calculate();
  EXPECT_TRUE(sys->SystemOK(2)) << sys->GetErrorString().toStdString();
  EXPECT_EQ(ModelName(bad), "I28");
  EXPECT_EQ(bad->GetErrorCode(), 0);
}

// Candidates are of the project's refrigerant; a project without one has no unit of R1.
TEST_F(OutdoorSelection, CandidatesAreOfTheProjectsRefrigerant) {
  Cls_Refrigerant r1, r2;
  r1.SetName(QStringLiteral("R1"));
  r1.Insert();
  r2.SetName(QStringLiteral("R2"));
  r2.Insert();
  TestOutdoor* a = AddOutdoor(QStringLiteral("A"), 100, 8);
  a->SetRefrigerant(&r1);
  a->Update();
  Unit(sys, 2.5);
  struct Case {
    Cls_Refrigerant* project;
    const char* model;
  } cases[] = {{nullptr, ""}, {&r1, "A"}, {&r2, ""}};
  for (Case c : cases) {
    if (c.project)
      p->SetRefrigerant(c.project);
    else
      p->DropRefrigerant();
    Calculate();
    EXPECT_EQ(ModelName(sys), c.model);
  }
  EXPECT_EQ(sys->GetErrorCode(), 10438);
}

// A unit without a 100 % row has no index to share out: it is no candidate.
TEST_F(OutdoorSelection, AModelWithoutAFullRowIsNoCandidate) {
  AddOutdoor(QStringLiteral("A0"), 100, 8, 1, false);
  AddOutdoor(QStringLiteral("B"), 160, 8);
  Unit(sys, 2.5);
  Calculate();
  EXPECT_EQ(ModelName(sys), "B");
  all.Clear();
  all.Add(outdoors.front().get());
  Calculate();
  EXPECT_EQ(ModelName(sys), "");
  EXPECT_EQ(sys->GetErrorCode(), 10438);
}

// Whatever fails inside the calculation is an error of the system, and the list is fitted.
TEST_F(OutdoorSelection, AFailedCalculationIsAnErrorOfTheSystem) {
  TestOutdoor* a = AddOutdoor(QStringLiteral("A"), 100, 8);
  a->raise = true;
  Unit(sys, 2.5);
  CTMessageList list;
  Calculate(&list);
  EXPECT_EQ(sys->GetErrorCode(), 10529);
  EXPECT_EQ(sys->GetErrorLevel(), 3);
  EXPECT_EQ(sys->GetErrorString(), "The calculation of Outdoor unit Out 1 failed: table broken");
  EXPECT_FALSE(sys->SystemOK(2));
  EXPECT_EQ(list.FitCount(), 1);
}

// Joints without a kit: one list item each, naming the model above and the index, and the
// system's error once.
TEST_F(OutdoorSelection, JointsWithoutAKitAreListedAndReportedOnce) {
  TestOutdoor* a = AddOutdoor(QStringLiteral("A"), 100, 8);
  for (int i = 0; i < 3; ++i) Unit(sys, 2.5);
  for (auto& r : rows)
    if (auto* hj = dynamic_cast<Cls_OHJCombination*>(r.get())) {
      hj->Remove();
      r.reset();
    }
  a->ClearCache();
  CTMessageList list;
  Calculate(&list);
  EXPECT_EQ(ModelName(sys), "A");
  EXPECT_EQ(sys->GetErrorCode(), 10454);
  EXPECT_EQ(sys->GetErrorLevel(), 2);
  int joints = 0;
  for (const auto& item : list.Items())
    if (item.image == 3) {
      ++joints;
      EXPECT_TRUE(item.text.startsWith("No Brakel with connection index "))
          << item.text.toStdString();
      EXPECT_TRUE(item.text.endsWith("combined with device A")) << item.text.toStdString();
    }
  EXPECT_EQ(joints, 2);
}

// The details of one node after a verbose recalculation: its name, then the calculation log
// of its unit.
TEST_F(OutdoorSelection, CalculationDetailsListTheNodeAndTheLogOfItsUnit) {
  AddABC();
  Cls_DuvIndPlacement* u = Unit(sys, 2.5);
  Calculate();
  CTDbObject* node = sys->FindPipingNodeReferringTo(u->TableIndex(), u->GetID());
  ASSERT_NE(node, nullptr);
  const QString caption = node->GetQualifiedName(), first = node->GetDescriptiveName();
  EXPECT_FALSE(caption.isEmpty());
  CTMessageList list;
  sys->ListCalculationDetails(&all, node, &list);
  EXPECT_EQ(list.Caption(), caption);
  ASSERT_GE(list.Items().size(), 2u);
  EXPECT_EQ(list.Items().front().text, first);
  bool logged = false;
  for (const auto& item : list.Items())
    logged = logged || item.text.startsWith("Calculated total cooling capacity");
  EXPECT_TRUE(logged);
  EXPECT_EQ(list.FitCount(), 1);
  EXPECT_EQ(ModelName(sys), "A");
}

}  // namespace
