#pragma once
// The geometry of drawn pipes: points with the editor's tolerances, the straight pieces of a
// pipe's route with their normalised line equation, and the corners where pieces start.
//
// Pieces and corners are persistent classes of the project database, but the drawing makes
// them anew on every drawing and never stores a new one; stored pieces of older projects are
// only copied along with their outdoor system.

#include <memory>

#include "db/DbObject.h"

class CTVirtualCanvas;
class Cls_DuvPipingNode;
class Cls_DuvCorner;

// A point in diagram world units.
class CTPoint : public CTObject {
public:
  // Coordinates that differ by less than this coincide.
  static constexpr double kCoincidence = 1e-6;
  // A point is hit by a try within this many units in x and in y.
  static constexpr double kSelectTolerance = 5.0;
  // Half the side of the square marker, in device pixels.
  static constexpr double kMarkerHalfSide = 5.0;

  CTPoint() = default;
  CTPoint(double nX, double nY) : X(nX), Y(nY) {}
  CTPoint(const CTPoint& p) = default;
  CTPoint& operator=(const CTPoint& p) = default;

  // A square marker of half side 5 device pixels centred on the point, whatever the scale.
  static void DrawPointOn(CTVirtualCanvas* pPane, double nX, double nY);
  // Exactly equal coordinates.
  static bool SamePoints(double nX1, double nY1, double nX2, double nY2);
  // Both coordinate differences below 1e-6.
  static bool PointsCoincide(double nX1, double nY1, double nX2, double nY2);
  static double DistanceBetween(double nX1, double nY1, double nX2, double nY2);
  // Both coordinate differences at most 5: a square around the point, not a circle.
  static bool PointIsSelected(double nPtX, double nPtY, double nTryX, double nTryY);

  void DrawOn(CTVirtualCanvas* pPane) const { DrawPointOn(pPane, X, Y); }
  bool Same(const CTPoint& p) const { return SamePoints(X, Y, p.X, p.Y); }
  bool Coincides(const CTPoint& p) const { return PointsCoincide(X, Y, p.X, p.Y); }
  double DistanceFrom(const CTPoint& p) const { return DistanceBetween(X, Y, p.X, p.Y); }
  bool IsSelection(const CTPoint& p) const { return PointIsSelected(X, Y, p.X, p.Y); }

  double X = 0.0;
  double Y = 0.0;
};

namespace DuvPipePieceFld {
constexpr int NX2 = 1;
constexpr int NY2 = 2;
constexpr int NX1 = 3;
constexpr int NY1 = 4;
constexpr int DuvPipingNode_CLS_REF = 5;
constexpr int DuvPipingNode_SeqNr = 7;
}  // namespace DuvPipePieceFld

// One straight segment of the route of a node's pipe, from (x1, y1) to (x2, y2).
class Cls_DuvPipePiece : public CTDbObject {
public:
  static constexpr int kClassIndex = 268;
  // A piece with A = 1, B = C = 0, an empty range and its own start corner.
  explicit Cls_DuvPipePiece(int nObjID = 0, CTBaseFactory* pFactory = nullptr);
  ~Cls_DuvPipePiece() override;
  TAMBER_DB_CLASS_COMMON(Cls_DuvPipePiece, CTDbObject, 268)

  TAMBER_DB_DOUBLE(NX1, DuvPipePieceFld::NX1)
  TAMBER_DB_DOUBLE(NY1, DuvPipePieceFld::NY1)
  TAMBER_DB_DOUBLE(NX2, DuvPipePieceFld::NX2)
  TAMBER_DB_DOUBLE(NY2, DuvPipePieceFld::NY2)
  bool ChkNX1(QObject*) const { return true; }
  bool ChkNY1(QObject*) const { return true; }
  bool ChkNX2(QObject*) const { return true; }
  bool ChkNY2(QObject*) const { return true; }

  // The owning node: the in-memory pointer and the stored reference.
  void SetNode(Cls_DuvPipingNode* pNode);
  Cls_DuvPipingNode* GetNode() const { return v_node; }
  void GetNode_REF(int& nClsID, int& nObjID) const {
    v_values->GetRefValues(DuvPipePieceFld::DuvPipingNode_CLS_REF, nClsID, nObjID);
  }
  // Sets both end points and recomputes the line.
  void SetEndPoints(double nX1, double nY1, double nX2, double nY2);

  QString GetQualifier() const override;
  QString GetDescriptiveName() const override;

  // Recomputes the line equation and the range along it from the end points.
  void CalcCharacteristics();
  bool IsHorizontal() const { return GetNY1() == GetNY2(); }
  bool IsVertical() const { return GetNX1() == GetNX2(); }
  // Within 5 of the line and less than half the length plus 5 from the midpoint.
  bool IsSelection(double nX, double nY) const;
  // Whether the two pieces cross; the crossing of their lines is given back also when not.
  bool Intersection(const Cls_DuvPipePiece* pLine, double& nX, double& nY) const;
  // Filled markers on both end points, an unfilled one on the midpoint.
  void DrawSelectedOn(CTVirtualCanvas* pCanvas) const;

  Cls_DuvCorner* GetStartCorner() const { return v_startCorner.get(); }
  // The position of a point along the line (the coordinate the range is measured in).
  double PositionOf(double nX, double nY) const;

  // Line A x + B y + C = 0 with (A, B) of length 1, A > 0 or A = 0 and B > 0.
  double v_normA = 1.0;
  double v_normB = 0.0;
  double v_normC = 0.0;
  double v_min = 0.0;
  double v_max = 0.0;
  Cls_DuvPipingNode* v_node = nullptr;

private:
  std::unique_ptr<Cls_DuvCorner> v_startCorner;
};

// The start point of a pipe piece, selectable on its own.
class Cls_DuvCorner : public CTDbObject {
  TAMBER_DB_CLASS(Cls_DuvCorner, CTDbObject, 269)

  void SetPipePiece(Cls_DuvPipePiece* pPiece) { v_pipePiece = pPiece; }
  Cls_DuvPipePiece* GetPipePiece() const { return v_pipePiece; }
  double GetX() const { return v_pipePiece ? v_pipePiece->GetNX1() : 0.0; }
  double GetY() const { return v_pipePiece ? v_pipePiece->GetNY1() : 0.0; }
  bool IsSelection(double nX, double nY) const {
    return CTPoint::PointIsSelected(GetX(), GetY(), nX, nY);
  }
  void DrawOn(CTVirtualCanvas* pCanvas) const { CTPoint::DrawPointOn(pCanvas, GetX(), GetY()); }

  QString GetQualifier() const override;
  QString GetDescriptiveName() const override;

  Cls_DuvPipePiece* v_pipePiece = nullptr;
};
