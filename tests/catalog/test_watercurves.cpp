/*
 * Checks catalogue curves against values worked out by hand: glycol correction polynomials,
 * strainer pressure drop, head loss over water flow and pipe heat loss factors over ambient
 * temperature. The glycol and table tests write rows to a database of their own and then query the
 * class, while the strainer test sets its coefficients directly on a record. Glycol polynomials
 * are evaluated at whatever percentage is given; the other curves hold the input at the ends of
 * their range. The heat loss rows are reached through static functions, so that test clears them
 * before, between and after its steps.
 */
#include <gtest/gtest.h>

#include <limits>

#include "CatalogTestSupport.h"
#include "catalog/Glycol.h"

using cattest::CatalogDb;

namespace {

// A polynomial of the glycol: a0 + a1 x + a2 x^2 (+ a7 x^7 when given).
void AddGlycolPoly(CatalogDb& db, Cls_Glycol& g, int type, double a0, double a1, double a2 = 0,
                   double a7 = 0) {
  db.Add<Cls_ChGlyPolynomial>([&](Cls_ChGlyPolynomial& p) {
    p.SetType(type);
    p.SetA0(a0);
    p.SetA1(a1);
    p.SetA2(a2);
    p.SetA7(a7);
    p.SetGlycol(&g);
  });
}

std::unique_ptr<Cls_Glycol> AddGlycol(CatalogDb& db, const char* name) {
  return db.Add<Cls_Glycol>([&](Cls_Glycol& g) { g.SetName(QString::fromLatin1(name)); });
}

}  // namespace

TEST(Glycol, CorrectionsFromTheFirstPolynomialOfEachType) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto glycol = AddGlycol(db, "Ethylene");
  AddGlycolPoly(db, *glycol, Cls_ChGlyPolynomial::kCapCorrectionType, 1.0, -0.002);
  AddGlycolPoly(db, *glycol, Cls_ChGlyPolynomial::kPICorrectionType, 1.0, 0.001, 0.0001);
  AddGlycolPoly(db, *glycol, Cls_ChGlyPolynomial::kPICorrectionType, 2.0,
                0.0);  // second of its type: unused
  auto other = AddGlycol(db, "Other");
  AddGlycolPoly(db, *other, Cls_ChGlyPolynomial::kCapCorrectionType, 0.5,
                0.0);  // another glycol's curve

  // Loaded by ID after the rows are written, so the corrections come from what the database holds.
  Cls_Glycol g(glycol->GetID());
  EXPECT_DOUBLE_EQ(g.GetCapCorrection(0), 1.0);
  EXPECT_DOUBLE_EQ(g.GetCapCorrection(30), 1.0 - 0.06);
  // The quadratic term is 0.0001 * 10 * 10 = 0.01, giving 1.02. At -10 it keeps its sign while the
  // linear term turns negative, giving 1.0.
  EXPECT_DOUBLE_EQ(g.GetPICorrection(10), 1.0 + 0.01 + 0.01);
  EXPECT_DOUBLE_EQ(g.GetPICorrection(-10), 1.0 - 0.01 + 0.01) << "any percentage is evaluated";
}

TEST(Glycol, WithoutPolynomialOfATypeTheFactorIsOne) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto glycol = AddGlycol(db, "Propylene");
  AddGlycolPoly(db, *glycol, Cls_ChGlyPolynomial::kPICorrectionType, 1.1, 0.0);
  auto bare = AddGlycol(db, "Bare");

  Cls_Glycol g(glycol->GetID());
  // A missing polynomial gives the neutral factor 1, judged per type: this glycol has no capacity
  // row, yet its power input row still yields 1.1.
  EXPECT_DOUBLE_EQ(g.GetCapCorrection(25), 1.0);
  EXPECT_DOUBLE_EQ(g.GetPICorrection(25), 1.1);
  Cls_Glycol b(bare->GetID());
  EXPECT_DOUBLE_EQ(b.GetCapCorrection(40), 1.0);
  EXPECT_DOUBLE_EQ(b.GetPICorrection(40), 1.0);
}

TEST(Glycol, ACorrectionThatOverflowsIsZero) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto glycol = AddGlycol(db, "Wild");
  // At 1e10 the seventh-power term is 1e300 * 1e70, beyond the range of a double, and the infinite
  // result is answered as 0. At 0 the term vanishes and a0 = 1 remains.
  AddGlycolPoly(db, *glycol, Cls_ChGlyPolynomial::kCapCorrectionType, 1.0, 0.0, 0.0, 1e300);
  Cls_Glycol g(glycol->GetID());
  EXPECT_EQ(g.GetCapCorrection(1e10), 0.0);
  EXPECT_EQ(g.GetCapCorrection(std::numeric_limits<double>::quiet_NaN()), 0.0);
  EXPECT_DOUBLE_EQ(g.GetCapCorrection(0), 1.0);
}

TEST(Glycol, FindPolyOfType) {
  ObjectList empty;
  EXPECT_EQ(Cls_ChGlyPolynomial::FindPolyOfType(nullptr, 10), nullptr);
  EXPECT_EQ(Cls_ChGlyPolynomial::FindPolyOfType(&empty, 10), nullptr);
}

TEST(StrainerPressureDrop, FlowIsHeldWithinTheCurvesRange) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  Cls_StrainerPressureDrop s;
  s.SetA1(0.01);
  s.SetA2(0.001);  // drop = 0.01 q + 0.001 q^2
  s.SetWfrMin(40);
  s.SetWfrMax(160);
  struct Case {
    double wfr, readAt;
  } cases[] = {{10, 40}, {40, 40}, {100, 100}, {160, 160}, {250, 160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wfr);
    EXPECT_DOUBLE_EQ(s.ClampFlow(c.wfr), c.readAt);
    EXPECT_DOUBLE_EQ(s.GetPressureDrop(c.wfr), 0.01 * c.readAt + 0.001 * c.readAt * c.readAt);
  }
}

TEST(WaterFlowHeadLoss, LinearBetweenPointsAndHeldOutside) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  // This query comes before the rows exist, and no clearing call follows, so the curve must still
  // pick up the points added next.
  EXPECT_EQ(Cls_WaterFlowHeadLoss::CalcHeadLoss(50), 0.0) << "no points";
  // Stored out of order: the curve sorts them by flow.
  for (auto [flow, loss] : {std::pair{90.0, 30.0}, {40.0, 5.0}, {60.0, 10.0}})
    db.Add<Cls_WaterFlowHeadLoss>([&](Cls_WaterFlowHeadLoss& h) {
      h.SetWaterFlow(flow);
      h.SetHeadLoss(loss);
    });
  struct Case {
    double flow, loss;
  } cases[] = {{10, 5}, {40, 5}, {50, 7.5}, {60, 10}, {75, 20}, {90, 30}, {200, 30}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(Cls_WaterFlowHeadLoss::CalcHeadLoss(c.flow), c.loss) << c.flow;
}

TEST(PipeHeatLoss, FactorsOverAmbientTemperature) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  // The rows are held statically and can outlast a test's database, so rows left by an earlier
  // test are dropped first.
  Cls_PipeHeatLoss::ClearHeatLosses();
  EXPECT_EQ(Cls_PipeHeatLoss::GetCoolCorrection(20), 0.0) << "no rows";
  // The query above may have left an empty list in place; clearing it makes the rows written next
  // count.
  Cls_PipeHeatLoss::ClearHeatLosses();

  // A factor of -1 means the row has no value for that mode, and the row is passed over for that
  // mode alone. Cooling therefore starts at 0 degrees and heating ends at 20, each held at its end
  // value beyond that. At 10 degrees both interpolate between the rows at 0 and 20, giving 0.95
  // and 1.05.
  struct Row {
    double ambient, cool, heat;
  } rows[] = {{20, 1.0, 1.0}, {-10, -1, 1.2}, {0, 0.9, 1.1}, {40, 1.2, -1}};
  for (const Row& r : rows)
    db.Add<Cls_PipeHeatLoss>([&](Cls_PipeHeatLoss& p) {
      p.SetAmbientTemp(r.ambient);
      p.SetCoolingCorrFactor(r.cool);
      p.SetHeatingCorrFactor(r.heat);
    });
  // Rows with a -1 still belong to the list; they are passed over only when a factor is read.
  ASSERT_EQ(Cls_PipeHeatLoss::GetHeatLosses()->Count(), 4);
  struct Case {
    double t, cool, heat;
  } cases[] = {
      {-20, 0.9, 1.2},  // below the first row with a value of each mode
      {-10, 0.9, 1.2},  {-5, 0.9, 1.15}, {0, 0.9, 1.1},
      {10, 0.95, 1.05}, {20, 1.0, 1.0},  // the last heating value
      {30, 1.1, 1.0},   {50, 1.2, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_DOUBLE_EQ(Cls_PipeHeatLoss::GetCoolCorrection(c.t), c.cool);
    EXPECT_DOUBLE_EQ(Cls_PipeHeatLoss::GetHeatCorrection(c.t), c.heat);
  }
  // Keeps these rows from reaching later tests once this database is gone.
  Cls_PipeHeatLoss::ClearHeatLosses();
}
