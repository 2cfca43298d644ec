// The piping limitations and the charge of a system whose model is written in the test: rows
// that a model without height limits or in another catalogue region leaves out, a single
// pipe-capacity row, and the pipe to the function unit counted with the top node.

#include <gtest/gtest.h>

#include <functional>

#include "base/MessageCatalogueData.h"
#include "base/Units.h"
#include "catalog/DdbVersionInfo.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PipeDiameter.h"
#include "catalog/Refrigerant.h"
#include "piping/PipingNode.h"
#include "piping/PipingTree.h"
#include "project/MaterialLines.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "report/DocTable.h"
#include "report/MaterialList.h"
#include "report/RefrigerantCharge.h"
#include "report/StringsOutput.h"
#include "tests/piping/PipingTestDb.h"
#include "tests/support/GTestQt.h"

namespace {

class LimitsFixture : public ::testing::Test {
protected:
  void SetUp() override {
    static const bool s_registered = [] {
      RegisterMessageCatalogues();
      return true;
    }();
    (void)s_registered;
    TU_Form::InitializeUnits();
    Cls_DuvProject::DefineAdditionalUnits();
    ASSERT_TRUE(db.connected);
  }
  void TearDown() override { TU_Form::InitializeUnits(); }

  // A new record; set is called before it is stored (the catalogue's object cache copies
  // the record as inserted).
  template <class T>
  T* New(const QString& szName = QString(), const std::function<void(T&)>& set = {}) {
    auto o = std::make_unique<T>();
    if (!szName.isEmpty()) o->SetName(szName);
    if (set) set(*o);
    o->Insert();
    T* raw = o.get();
    owned.push_back(std::move(o));
    return raw;
  }
  Cls_Diameter* Diameter(double nMm) {
    return New<Cls_Diameter>({}, [&](Cls_Diameter& d) {
      d.SetDiameter(nMm);
      d.SetMMString(QString::number(nMm));
    });
  }
  void Region(int nRegion) {
    New<Cls_DdbVersionInfo>({}, [&](Cls_DdbVersionInfo& v) { v.SetDataRegion(nRegion); });
  }
  // A 10 HP unit without height limits, with a function unit (10 m equivalent, at most 40 m
  // away), technical-cooling limits, one pipe-capacity row and a charge of 0.05 kg per m of
  // 9.52 liquid pipe.
  Cls_OutdoorUnit* Model() {
    auto* scheme =
        New<Cls_RefChargeScheme>({}, [](Cls_RefChargeScheme& c) { c.SetHRChargeMultiplier(1); });
    New<Cls_RefChargeCoefficient>({}, [&](Cls_RefChargeCoefficient& c) {
      c.SetCoefficient(0.05);
      c.SetDiameter(liq);
      c.SetRefChargeScheme(scheme);
    });
    auto* model = New<Cls_OutdoorUnit>(QStringLiteral("FU-10"), [&](Cls_OutdoorUnit& m) {
      m.SetMaxTotalPipingLength(300);
      m.SetMaxActualLength(100);
      m.SetMaxLength(120);
      m.SetMaxFirstBranchToIndoor(40);
      m.SetMaxLastBranchToIndoor(15);
      m.SetMaxPipingDiff(10);
      m.SetLengthForSizeUpMain(0);
      m.SetLengthForSizeUpOthers(0);
      m.SetAdjIndoors(15);
      m.SetMinAllowedTotalConnRatio(50);
      m.SetMaxConnRatio(130);
      m.SetMaxLevelDiffBelowTechnicalCooling(20);
      m.SetMaxLevelDiffAboveTechnicalCooling(30);
      m.SetFUEquivalentLength(10);
      m.SetFUMaxDistance(40);
      m.SetBaseCharge(6);
      m.SetRefChargeScheme(scheme);
    });
    New<Cls_DiameterCapacity>({}, [&](Cls_DiameterCapacity& row) {
      row.SetMaxCap(400);
      row.SetDiameter(liq);
      row.SetDiameter2(gas);
      row.SetConnectedOutdoorDevice(model);
    });
    return model;
  }
  // A system of the model whose top node carries 9.52 x 19.05 over 3 m, its function unit 7 m
  // away, lengths entered by hand.
  Cls_DuvOutPlacement* System(Cls_OutdoorUnit* pModel) {
    auto* s = New<Cls_DuvOutPlacement>(QStringLiteral("OU"));
    s->SetDevice(pModel);
    s->SetDistToFuncUnit(7);
    s->SetManualLengths(true);
    s->Update();
    CTPipingTree::CreateSystemNode(s);
    CTPipingTree::RebuildPipingTree(s);
    auto* top = dynamic_cast<Cls_DuvPipingNode*>(s->v_topPipingNode);
    EXPECT_NE(top, nullptr);
    if (!top) return s;
    top->SetBranchLength(3);
    top->v_hasPipLiq = top->v_hasPipGasSuction = true;
    top->v_pipLiqDiam = 9.52;
    top->v_pipGasSuctionDiam = 19.05;
    return s;
  }
  static std::vector<QString> Labels(const CTDocTable& t) {
    std::vector<QString> res;
    for (int r = 0; r < t.GetNbRows(); ++r) res.push_back(t.GetText(0, r));
    return res;
  }

  pipetest::PipingDb db;
  std::vector<std::unique_ptr<CTDbObject>> owned;
  Cls_Diameter* liq = Diameter(9.52);
  Cls_Diameter* gas = Diameter(19.05);
};

TEST_F(LimitsFixture, RowsLeftOutByTheModelAndTheRegion) {
  Cls_DuvOutPlacement* s = System(Model());
  CTDocTable t(1, 1);
  ASSERT_TRUE(RefrigerantCharge::FillLimitsTable(t, s));
  // No height limits: neither heights nor minimum ratios; no size-up lengths and no oil
  // equalizing pipes; the function unit's rows at the end.
  const std::vector<QString> region0 = {
      "Maximum total length",
      "Maximum longest actual length",
      "Maximum longest equivalent length",
      "Maximum length first branch to indoor units",
      "Maximum length of last branch to indoor units",
      "Maximum length difference between longest and shortest distance to indoor units",
      "Maximum height difference in technical cooling, outdoor unit below indoor units",
      "Maximum height difference in technical cooling, outdoor unit above indoor units",
      "Maximum height difference between indoor units",
      "Connection ratio range",
      "Refrigerant pipe diameters",
      "Function unit equivalent length",
      "Function unit maximum distance to outdoor unit"};
  EXPECT_EQ(Labels(t), region0);
  EXPECT_EQ(t.GetText(1, 9), QStringLiteral("50-130%"));
  EXPECT_EQ(t.GetText(1, 10), QStringLiteral("9.52 (liquid) x 19.05 (gas)"));
  EXPECT_EQ(t.GetText(1, 12), QStringLiteral("40.0m"));

  // Region 1 has no technical cooling.
  Region(1);
  ASSERT_EQ(Cls_DdbVersionInfo::GetRegion(), 1);
  RefrigerantCharge::FillLimitsTable(t, s);
  std::vector<QString> region1 = region0;
  region1.erase(region1.begin() + 6, region1.begin() + 8);
  EXPECT_EQ(Labels(t), region1);
}

TEST_F(LimitsFixture, ASingleCapacityRowReadsAboveZero) {
  Cls_DuvOutPlacement* s = System(Model());
  CTDocTable t(1, 1);
  ASSERT_TRUE(RefrigerantCharge::FillPipeCapacitiesTable(t, s));
  ASSERT_EQ(t.GetNbRows(), 2);
  EXPECT_EQ(t.GetText(0, 1), QStringLiteral("> 0"));
  EXPECT_EQ(t.GetText(1, 1), QStringLiteral("9.52x19.05"));
  EXPECT_EQ(t.GetHorAlign(1, 1), THorAlign::Right);
  // Without a model nothing is written.
  auto* bare = New<Cls_DuvOutPlacement>(QStringLiteral("Bare"));
  EXPECT_FALSE(RefrigerantCharge::FillPipeCapacitiesTable(t, bare));
  EXPECT_FALSE(RefrigerantCharge::FillLimitsTable(t, bare));
}

// The top node's pipe reaches on to the function unit: 3 m + 7 m, in the charge and on the
// material list.
TEST_F(LimitsFixture, TheFunctionUnitDistanceCountsWithTheTopNode) {
  Cls_DuvOutPlacement* s = System(Model());
  QStringList lines;
  CTStringsOutput out(&lines);
  RefrigerantCharge::DoExtraCharge(out, s);
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[1],
            QStringLiteral("Extra refrigerant charge = 0.0 + 10.0m(9.52) x 0.05 = 0.5kg"));
  ObjectList pipes;
  MaterialList::AddSystemPipes(pipes, s, false);
  MaterialList::SortPipeLines(pipes);
  ASSERT_EQ(pipes.Count(), 2);
  EXPECT_DOUBLE_EQ(pipes.ItemAs<CTModelAndQty>(0)->v_qty, 10);
  EXPECT_DOUBLE_EQ(pipes.ItemAs<CTModelAndQty>(1)->v_qty, 10);
  pipes.ClearAndDestroy();
}

}  // namespace
