#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "PipingTestDb.h"
#include "base/VirtualCanvas.h"
#include "piping/DiagramGeometry.h"

using pipetest::PipingDb;

namespace {

class PipeGeometry : public ::testing::Test {
protected:
  std::unique_ptr<Cls_DuvPipePiece> Piece(double x1, double y1, double x2, double y2) {
    auto p = std::make_unique<Cls_DuvPipePiece>();
    p->SetEndPoints(x1, y1, x2, y2);
    return p;
  }
  PipingDb db;
};

}  // namespace

TEST(PipePoint, ToleranceTests) {
  EXPECT_TRUE(CTPoint::SamePoints(1, 2, 1, 2));
  EXPECT_FALSE(CTPoint::SamePoints(1, 2, 1, 2 + 1e-9));
  // Coincidence is below 1e-6 in each coordinate.
  EXPECT_TRUE(CTPoint::PointsCoincide(1, 2, 1 + 9e-7, 2 - 9e-7));
  EXPECT_FALSE(CTPoint::PointsCoincide(1, 2, 1 + 2e-6, 2));
  EXPECT_DOUBLE_EQ(CTPoint::DistanceBetween(0, 0, 3, 4), 5.0);
  // A square of plus or minus 5, not a circle: (5, 5) is hit, (5.01, 0) is not.
  EXPECT_TRUE(CTPoint::PointIsSelected(10, 10, 15, 15));
  EXPECT_TRUE(CTPoint::PointIsSelected(10, 10, 5, 5));
  EXPECT_FALSE(CTPoint::PointIsSelected(10, 10, 15.01, 10));
  EXPECT_FALSE(CTPoint::PointIsSelected(10, 10, 10, 4.99));
  const CTPoint a(1, 1), b(a);
  EXPECT_TRUE(a.Same(b));
  EXPECT_TRUE(a.Coincides(CTPoint(1 + 1e-7, 1)));
  EXPECT_TRUE(a.IsSelection(CTPoint(6, -4)));
  EXPECT_DOUBLE_EQ(a.DistanceFrom(CTPoint(4, 5)), 5.0);
}

TEST_F(PipeGeometry, LineEquationIsNormalisedWithPositiveA) {
  struct Case {
    double x1, y1, x2, y2;
  };
  // Every direction, including the ones whose raw A or B comes out negative.
  for (const Case& c : {Case{0, 0, 10, 0}, Case{10, 0, 0, 0}, Case{0, 0, 0, 10}, Case{0, 10, 0, 0},
                        Case{1, 2, 4, 6}, Case{4, 6, 1, 2}, Case{-3, 5, 7, -1}}) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
    auto p = Piece(c.x1, c.y1, c.x2, c.y2);
    EXPECT_NEAR(std::hypot(p->v_normA, p->v_normB), 1.0, 1e-12);
    EXPECT_TRUE(p->v_normA > 0 || (p->v_normA == 0 && p->v_normB > 0));
    // Both end points lie on the line.
    EXPECT_NEAR(p->v_normA * c.x1 + p->v_normB * c.y1 + p->v_normC, 0.0, 1e-12);
    EXPECT_NEAR(p->v_normA * c.x2 + p->v_normB * c.y2 + p->v_normC, 0.0, 1e-12);
    // The range spans the segment's length.
    EXPECT_LE(p->v_min, p->v_max);
    EXPECT_NEAR(p->v_max - p->v_min, CTPoint::DistanceBetween(c.x1, c.y1, c.x2, c.y2), 1e-9);
  }
}

TEST_F(PipeGeometry, ZeroLengthPieceKeepsTheDefaultLine) {
  auto p = Piece(3, 4, 3 + 5e-7, 4);
  EXPECT_EQ(p->v_normA, 1.0);
  EXPECT_EQ(p->v_normB, 0.0);
  EXPECT_EQ(p->v_normC, 0.0);
  EXPECT_EQ(p->v_min, 0.0);
  EXPECT_EQ(p->v_max, 0.0);
  // A fresh piece starts the same way, with its own start corner.
  Cls_DuvPipePiece fresh;
  EXPECT_EQ(fresh.v_normA, 1.0);
  ASSERT_NE(fresh.GetStartCorner(), nullptr);
  EXPECT_EQ(fresh.GetStartCorner()->GetPipePiece(), &fresh);
}

TEST_F(PipeGeometry, PieceIsHitNearItsLineWithinItsLength) {
  auto h = Piece(0, 0, 10, 0);  // midpoint (5, 0), half length 5
  struct Case {
    double x, y;
    bool hit;
  };
  for (const Case& c :
       {Case{5, 5, true}, Case{5, -5, true}, Case{5, 6, false}, Case{5, -5.01, false},
        // Along the line: less than half the length + 5 from the midpoint.
        Case{14.99, 0, true}, Case{15, 0, false}, Case{-4.99, 0, true}, Case{-5, 0, false},
        // Beside the line near the end: within 5 of it, but too far from the middle.
        Case{14, 4.5, false}, Case{14, 4, true}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(h->IsSelection(c.x, c.y), c.hit);
  }
  auto v = Piece(7, 20, 7, 0);
  EXPECT_TRUE(v->IsVertical());
  EXPECT_FALSE(v->IsHorizontal());
  EXPECT_TRUE(h->IsHorizontal());
  EXPECT_TRUE(v->IsSelection(2, 10));
  EXPECT_FALSE(v->IsSelection(1.9, 10));
}

TEST_F(PipeGeometry, Intersections) {
  double x = 0, y = 0;
  auto h = Piece(0, 0, 10, 0);
  auto v = Piece(5, -5, 5, 5);
  EXPECT_TRUE(h->Intersection(v.get(), x, y));
  EXPECT_NEAR(x, 5, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
  EXPECT_TRUE(v->Intersection(h.get(), x, y));
  // Touching at an end point counts.
  auto t = Piece(10, 0, 10, 8);
  EXPECT_TRUE(h->Intersection(t.get(), x, y));
  // The lines cross outside one of the segments: false, the crossing still given back.
  auto beyond = Piece(12, -5, 12, 5);
  EXPECT_FALSE(h->Intersection(beyond.get(), x, y));
  EXPECT_NEAR(x, 12, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
  // Collinear and parallel pieces never intersect.
  auto collinear = Piece(5, 0, 20, 0);
  EXPECT_FALSE(h->Intersection(collinear.get(), x, y));
  auto parallel = Piece(0, 3, 10, 3);
  EXPECT_FALSE(h->Intersection(parallel.get(), x, y));
  // Diagonals of a square.
  auto d1 = Piece(0, 0, 4, 4);
  auto d2 = Piece(0, 4, 4, 0);
  EXPECT_TRUE(d1->Intersection(d2.get(), x, y));
  EXPECT_NEAR(x, 2, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);
}

TEST_F(PipeGeometry, CornerIsTheStartPointAndHitInASquare) {
  auto p = Piece(20, 30, 80, 30);
  Cls_DuvCorner* c = p->GetStartCorner();
  EXPECT_EQ(c->GetX(), 20);
  EXPECT_EQ(c->GetY(), 30);
  EXPECT_TRUE(c->IsSelection(25, 35));
  EXPECT_FALSE(c->IsSelection(25.5, 30));
  p->SetEndPoints(1, 2, 3, 4);
  EXPECT_EQ(c->GetX(), 1);
  EXPECT_EQ(c->GetY(), 2);
}

TEST_F(PipeGeometry, NamesAndQualifiers) {
  auto p = Piece(1.5, 2, 30, 40.25);
  EXPECT_EQ(p->GetQualifier(), QStringLiteral("Pipe"));
  EXPECT_EQ(p->GetDescriptiveName(),
            p->GetQualifiedName() + QStringLiteral(" (1.5, 2) x (30, 40.25)"));
  Cls_DuvCorner* c = p->GetStartCorner();
  EXPECT_EQ(c->GetQualifier(), QStringLiteral("Corner"));
  EXPECT_EQ(c->GetDescriptiveName(), c->GetQualifiedName() + QStringLiteral(" (1.5, 2)"));
}

TEST_F(PipeGeometry, SelectedPieceMarksEndsFilledAndMiddleOpenAndRestoresTheBrush) {
  QImage img(60, 30, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter painter(&img);
  CTVirtualCanvas canvas(&painter);
  canvas.Pen().Color = Qt::black;
  canvas.Brush().Color = Qt::black;
  canvas.Brush().Style = Qt::DiagCrossPattern;
  auto p = Piece(10, 15, 50, 15);
  p->DrawSelectedOn(&canvas);
  painter.end();
  EXPECT_EQ(canvas.Brush().Style, Qt::DiagCrossPattern);
  // The end markers are filled, the middle marker only outlined.
  EXPECT_EQ(img.pixelColor(10, 15), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(50 - 1, 15), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(30, 15), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(30 - 5, 15), QColor(Qt::black));
}
