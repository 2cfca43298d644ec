// The choice of a branch-selector box's model: series, ports, the capacity below it and the
// indoor models it accepts, and the counts of indoor units and close piping kits.

#include <gtest/gtest.h>

#include "SelectionFixture.h"

using seltest::SelectionFixture;
using seltest::TestOutdoor;

namespace {

struct BSBoxSelection : SelectionFixture {
  TestOutdoor* h = nullptr;
  std::vector<std::unique_ptr<Cls_BSBox>> boxes;

  void SetUp() override {
    SelectionFixture::SetUp();
    h = AddOutdoor(QStringLiteral("H"), 160, 8, 0);
    sys->SetFamily(0);
    // The small box takes I22 and I28 only, the large one everything but I71.
    AddBox(QStringLiteral("BSS"), 1, 50, 0, {22, 28});
    AddBox(QStringLiteral("BSL"), 1, 100, 0, {22, 28, 36, 45, 56});
    AddBox(QStringLiteral("BS4"), 4, 100, 1, {22, 28, 36, 45, 56, 71});
  }
  void AddBox(const QString& name, int ports, double maxIx, int maxKits, std::vector<int> allowed) {
    auto b = std::make_unique<Cls_BSBox>();
    b->SetName(name);
    b->SetSeries(QStringLiteral("BS"));
    b->SetNrOfBSBoxes(ports);
    b->SetMaxCapIndex(maxIx);
    b->SetMinIndoorUnits(1);
    b->SetMaxIndoorUnits(6);
    b->SetMaxClosePipingKits(maxKits);
    b->Insert();
    auto ob = std::make_unique<Cls_OBCombination>();
    ob->SetBSBox(b.get());
    ob->SetOutdoorUnit(h);
    ob->Insert();
    rows.push_back(std::move(ob));
    for (int ix : allowed) {
      auto ib = std::make_unique<Cls_IBCombination>();
      ib->SetBSBox(b.get());
      ib->SetIndoorUnit(Model(ix));
      ib->Insert();
      rows.push_back(std::move(ib));
    }
    boxes.push_back(std::move(b));
  }
  Cls_DuvBSBPlacement* Box(int ports, std::vector<int> models) {
    Cls_DuvBSBPlacement* b = p->CreateBSBPlacement(sys, sys, ports);
    p->AddToCache(b);
    b->SetSeries(QStringLiteral("bs"));  // the case of the series does not matter
    b->Update();
    int i = 0;
    for (int ix : models) {
      auto* parent = ports > 1 ? b->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(i++) : b;
      Unit(parent, 1)->SetDeviceModel(Model(ix));
    }
    return b;
  }
  void Select(Cls_DuvBSBPlacement* b, Cls_OutdoorUnit* pModel) {
    b->ClearError();
    b->CalculateBSBoxDevice(pModel);
  }
};

// The smallest box that carries the index and takes every model below it; the limit is
// inclusive.
TEST_F(BSBoxSelection, TheSmallestBoxThatCarriesAndAcceptsTheUnitsIsChosen) {
  struct Case {
    std::vector<int> models;
    const char* box;
    int error;
    const char* index;
  } cases[] = {{{22, 28}, "BSS", 0, ""},      // 50, inclusive
               {{36}, "BSL", 0, ""},          // the small box refuses I36
               {{56, 56}, "", 10430, "112"},  // no box carries it
               {{71}, "", 10429, "71"}};      // the one that carries it refuses I71
  for (const Case& c : cases) {
    Cls_DuvBSBPlacement* b = Box(1, c.models);
    Select(b, h);
    EXPECT_EQ(ModelName(b), c.box) << c.index;
    EXPECT_EQ(b->GetErrorCode(), c.error) << b->GetErrorString().toStdString();
    if (c.error) {
      EXPECT_EQ(b->GetErrorParam1(), "bs");
      EXPECT_EQ(b->GetErrorParam2(), c.index);
    }
  }
}

// A box without indoor units, a system that is not heat recovery, a series without boxes.
TEST_F(BSBoxSelection, BoxesThatCannotBeChosenReportWhy) {
  Cls_DuvBSBPlacement* empty = Box(1, {});
  Select(empty, h);
  EXPECT_EQ(empty->GetErrorCode(), 10386);
  EXPECT_EQ(empty->GetErrorParam1(), empty->GetQualifiedName());
  EXPECT_EQ(ModelName(empty), "");

  Cls_DuvBSBPlacement* b = Box(1, {28});
  TestOutdoor* hp = AddOutdoor(QStringLiteral("P"), 100, 8, 1);
  Select(b, hp);
  EXPECT_EQ(b->GetErrorCode(), 10380);
  EXPECT_EQ(b->GetErrorParam2(), "P");
  EXPECT_EQ(ModelName(b), "");

  b->SetSeries(QStringLiteral("BX"));
  Select(b, h);
  EXPECT_EQ(b->GetErrorCode(), 10445);
  EXPECT_EQ(b->GetErrorParam1(), "BX");

  Select(b, nullptr);
  EXPECT_EQ(b->GetErrorCode(), 0);
  EXPECT_EQ(ModelName(b), "");
}

// A combined box carries its largest port; two unused ports need two close piping kits, one
// more than the box takes: the model stays with the error.
TEST_F(BSBoxSelection, ACombinedBoxCarriesItsLargestPortAndCountsItsEmptyPorts) {
  Cls_DuvBSBPlacement* b = Box(4, {71, 28});
  Select(b, h);
  EXPECT_EQ(ModelName(b), "BS4");
  EXPECT_EQ(b->GetErrorCode(), 10412);
  EXPECT_EQ(b->GetErrorLevel(), 3);
  EXPECT_EQ(b->GetErrorParam1(), "1");
  EXPECT_EQ(b->GetErrorParam2(), "BS4");
  for (auto* port : b->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
    EXPECT_EQ(port->GetErrorCode(), 0);  // an empty port is allowed

  Cls_DuvBSBPlacement* full = Box(4, {71, 28, 22, 56});  // 177 in all, 71 the largest port
  Select(full, h);
  EXPECT_EQ(ModelName(full), "BS4");
  EXPECT_EQ(full->GetErrorCode(), 0) << full->GetErrorString().toStdString();
}

// Through the system: a unit below a box on a heat-recovery system gets heating (the boxes
// themselves are calculated by the system's check of its close piping kits).
TEST_F(BSBoxSelection, TheSystemCalculationSelectsItsBoxes) {
  Cls_DuvBSBPlacement* b = p->CreateBSBPlacement(sys, sys, 1);
  p->AddToCache(b);
  b->SetSeries(QStringLiteral("BS"));
  b->Update();
  Cls_DuvIndPlacement* u = Unit(b, 2.5, 2.5);
  Calculate();
  EXPECT_EQ(ModelName(sys), "H");
  EXPECT_EQ(ModelName(u), "I28");
  EXPECT_EQ(u->GetErrorCode(), 0) << u->GetErrorString().toStdString();
}

}  // namespace
