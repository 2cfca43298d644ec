/*
 * Does the arithmetic of drawn pipes: hit tolerances for points and, for each straight piece, a
 * normalised line equation with a range along it. SetEndPoints stores the ends and runs
 * CalcCharacteristics, whose results PositionOf and Intersection rely on; they hold for the ends
 * of the last run. A corner has no coordinates of its own but reads the start of its piece.
 */
#include "piping/DiagramGeometry.h"

#include <cmath>

#include "base/VirtualCanvas.h"
#include "piping/PipingNode.h"
#include "piping/PipingText.h"

// --- CTPoint ---

void CTPoint::DrawPointOn(CTVirtualCanvas* pPane, double nX, double nY) {
  if (pPane) pPane->DrawSquareFixed(nX, nY, kMarkerHalfSide);
}

bool CTPoint::SamePoints(double nX1, double nY1, double nX2, double nY2) {
  return nX1 == nX2 && nY1 == nY2;
}

bool CTPoint::PointsCoincide(double nX1, double nY1, double nX2, double nY2) {
  return std::fabs(nX1 - nX2) < kCoincidence && std::fabs(nY1 - nY2) < kCoincidence;
}

double CTPoint::DistanceBetween(double nX1, double nY1, double nX2, double nY2) {
  return std::hypot(nX2 - nX1, nY2 - nY1);
}

bool CTPoint::PointIsSelected(double nPtX, double nPtY, double nTryX, double nTryY) {
  return std::fabs(nPtX - nTryX) <= kSelectTolerance && std::fabs(nPtY - nTryY) <= kSelectTolerance;
}

// --- Cls_DuvPipePiece ---

Cls_DuvPipePiece::Cls_DuvPipePiece(int nObjID, CTBaseFactory* pFactory)
    : CTDbObject(kClassIndex, nObjID, pFactory),
      v_startCorner(std::make_unique<Cls_DuvCorner>(0, pFactory)) {
  // The corner answers 0, 0 until it knows its piece.
  v_startCorner->SetPipePiece(this);
}

// Defined here because unique_ptr needs the complete Cls_DuvCorner to delete it, and the piece's
// declaration has only a forward declaration.
Cls_DuvPipePiece::~Cls_DuvPipePiece() = default;

void Cls_DuvPipePiece::SetNode(Cls_DuvPipingNode* pNode) {
  v_node = pNode;
  SetRelationByIx(DuvPipePieceFld::DuvPipingNode_CLS_REF, pNode);
}

void Cls_DuvPipePiece::SetEndPoints(double nX1, double nY1, double nX2, double nY2) {
  SetNX1(nX1);
  SetNY1(nY1);
  SetNX2(nX2);
  SetNY2(nY2);
  CalcCharacteristics();
}

QString Cls_DuvPipePiece::GetQualifier() const { return PipingText(PipingMsg::Pipe); }

QString Cls_DuvPipePiece::GetDescriptiveName() const {
  return GetQualifiedName() + QStringLiteral(" (") + BoundText(GetNX1()) + QStringLiteral(", ") +
         BoundText(GetNY1()) + QStringLiteral(") x (") + BoundText(GetNX2()) +
         QStringLiteral(", ") + BoundText(GetNY2()) + QLatin1Char(')');
}

// The sign is turned for a negative B so that the position grows with x whichever way the line
// slopes. A horizontal line (A = 0, B = 1) gives x, a vertical one (A = 1, B = 0) gives -y.
double Cls_DuvPipePiece::PositionOf(double nX, double nY) const {
  const double p = v_normB * nX - v_normA * nY;
  return v_normB < 0 ? -p : p;
}

void Cls_DuvPipePiece::CalcCharacteristics() {
  v_normA = 1.0;
  v_normB = 0.0;
  v_normC = 0.0;
  v_min = 0.0;
  v_max = 0.0;
  const double x1 = GetNX1(), y1 = GetNY1(), x2 = GetNX2(), y2 = GetNY2();
  // Coinciding ends have no direction, and n would be about 0 in the divisions below; the defaults
  // set above stay.
  if (CTPoint::PointsCoincide(x1, y1, x2, y2)) return;
  // From (0, 0) to (3, 4): a = 4, b = -3, c = 0 and n = 5, so A = 0.8, B = -0.6, and the range
  // runs from 0 to 5, the length of the piece.
  double a = y2 - y1;
  double b = x1 - x2;
  double c = y1 * x2 - y2 * x1;
  double n = std::hypot(a, b);
  // A ends up positive, or zero with B positive.
  if ((a == 0 && b < 0) || a < 0) n = -n;
  v_normA = a / n;
  v_normB = b / n;
  v_normC = c / n;
  v_min = PositionOf(x1, y1);
  v_max = PositionOf(x2, y2);
  if (v_min > v_max) std::swap(v_min, v_max);
}

bool Cls_DuvPipePiece::IsSelection(double nX, double nY) const {
  // With (A, B) of length 1, the left side is the distance to the line. The line has no ends, so
  // the midpoint test below cuts it off.
  if (std::fabs(v_normA * nX + v_normB * nY + v_normC) > CTPoint::kSelectTolerance) return false;
  const double x1 = GetNX1(), y1 = GetNY1(), x2 = GetNX2(), y2 = GetNY2();
  const double half = CTPoint::DistanceBetween(x1, y1, x2, y2) / 2.0;
  return CTPoint::DistanceBetween((x1 + x2) / 2.0, (y1 + y2) / 2.0, nX, nY) <
         half + CTPoint::kSelectTolerance;
}

bool Cls_DuvPipePiece::Intersection(const Cls_DuvPipePiece* pLine, double& nX, double& nY) const {
  if (!pLine) return false;
  const double a1 = v_normA, b1 = v_normB, c1 = v_normC;
  const double a2 = pLine->v_normA, b2 = pLine->v_normB, c2 = pLine->v_normC;
  const double d = a1 * b2 - a2 * b1;
  // The determinant is the sine of the angle between the lines. Parallel pieces, overlapping ones
  // too, do not cross, and nX and nY stay untouched.
  if (std::fabs(d) < CTPoint::kCoincidence) return false;
  nX = (b1 * c2 - b2 * c1) / d;
  nY = (a2 * c1 - a1 * c2) / d;
  const double p1 = PositionOf(nX, nY);
  const double p2 = pLine->PositionOf(nX, nY);
  return p1 >= v_min && p1 <= v_max && p2 >= pLine->v_min && p2 <= pLine->v_max;
}

void Cls_DuvPipePiece::DrawSelectedOn(CTVirtualCanvas* pCanvas) const {
  if (!pCanvas) return;
  const Qt::BrushStyle oldStyle = pCanvas->Brush().Style;
  pCanvas->Brush().Style = Qt::SolidPattern;
  CTPoint::DrawPointOn(pCanvas, GetNX1(), GetNY1());
  CTPoint::DrawPointOn(pCanvas, GetNX2(), GetNY2());
  pCanvas->Brush().Style = Qt::NoBrush;
  CTPoint::DrawPointOn(pCanvas, (GetNX1() + GetNX2()) / 2.0, (GetNY1() + GetNY2()) / 2.0);
  pCanvas->Brush().Style = oldStyle;
}

// --- Cls_DuvCorner ---

QString Cls_DuvCorner::GetQualifier() const { return PipingText(PipingMsg::Corner); }

QString Cls_DuvCorner::GetDescriptiveName() const {
  return GetQualifiedName() + QStringLiteral(" (") + BoundText(GetX()) + QStringLiteral(", ") +
         BoundText(GetY()) + QLatin1Char(')');
}
