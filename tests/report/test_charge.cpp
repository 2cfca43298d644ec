// The refrigerant-charge lines: factory charge, the additional charge per liquid diameter and
// the total, metric and imperial.

#include <gtest/gtest.h>

#include "base/MessageCatalogueData.h"
#include "base/Units.h"
#include "project/Project.h"
#include "report/RefrigerantCharge.h"

namespace {

using RefrigerantCharge::ChargeLines;
using RefrigerantCharge::SLiquidPipe;

class ChargeText : public ::testing::Test {
protected:
  void SetUp() override {
    static const bool s_owner = [] {
      RegisterMessageCatalogues();
      return true;
    }();
    (void)s_owner;
    TU_Form::InitializeUnits();
    Cls_DuvProject::DefineAdditionalUnits();
  }
  void TearDown() override { TU_Form::InitializeUnits(); }
  const std::vector<SLiquidPipe> kPipes{{9.52, 30, 0.054}, {6.35, 10, 0.022}, {12.7, 5, 0}};
};

TEST_F(ChargeText, PipesPerDiameterAddUpToTheTotal) {
  const QStringList lines = ChargeLines(4.25, 0, 0, 1, kPipes);
  ASSERT_EQ(lines.size(), 2);
  // 4.25 to a tenth, halves to even.
  EXPECT_EQ(lines[0], QStringLiteral(
                          "Standard factory refrigerant charge (5m actual piping length) = 4.2kg"));
  // 1.62 + 0.22 = 1.84; the 12.7 mm pipe has no coefficient and no term.
  EXPECT_EQ(lines[1], QStringLiteral("Extra refrigerant charge = 0.0 + 30.0m(9.52) x 0.054 + "
                                     "10.0m(6.35) x 0.022 = 1.8kg"));
}

TEST_F(ChargeText, ModelExtrasAndMultiplier) {
  const QStringList lines = ChargeLines(10, 1.5, 0.5, 2, {{9.52, 10, 0.05}});
  EXPECT_EQ(
      lines[1],
      QStringLiteral("Extra refrigerant charge = 1.5 + 0.5 + 2 x (10.0m(9.52) x 0.05) = 3.0kg"));
}

// No pipe term (no liquid pipe, or none with a coefficient): neither " + " nor the
// multiplier stands before the total.
TEST_F(ChargeText, WithoutPipeTermsOnlyTheModelExtras) {
  for (const std::vector<SLiquidPipe>& pipes :
       {std::vector<SLiquidPipe>{}, std::vector<SLiquidPipe>{{12.7, 5, 0}, {9.52, 0, 0.05}}}) {
    EXPECT_EQ(ChargeLines(10, 0.5, 0, 1, pipes)[1],
              QStringLiteral("Extra refrigerant charge = 0.5 = 0.5kg"));
    EXPECT_EQ(ChargeLines(10, 0.5, 1.5, 2, pipes)[1],
              QStringLiteral("Extra refrigerant charge = 0.5 + 1.5 = 2.0kg"));
  }
}

TEST_F(ChargeText, ANegativeTotalIsZeroAndLeftEmpty) {
  const QStringList lines = ChargeLines(0, -3, 0, 1, {{9.52, 10, 0.05}});
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" = ")));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(") x 0.05 = "))) << lines[1].toStdString();
}

TEST_F(ChargeText, ImperialNamesTheCoefficientUnit) {
  TU_Form::SetNewIndex(U_Length, 1, false);
  TU_Form::SetNewIndex(U_Mass, 1, false);
  const QStringList lines = ChargeLines(0, 0, 0, 1, {{9.52, 30, 0.054}});
  // 1.62 kg = 3.57 lbs.
  EXPECT_EQ(lines[1],
            QStringLiteral("Extra refrigerant charge = 0.0 + 98.4ft(9.52) x 0.054kg/m = 3.5lbs"));
}

}  // namespace
