#pragma once
// The operating envelope of an outdoor-side device in one mode.
//
// The envelope lies in a plane with the indoor temperature across (left = low) and the outdoor
// temperature up (bottom = low): a rectangle from which up to four triangular corners are cut.
// A corner is given by its extent along the indoor edge and along the outdoor edge; the cut is
// the straight line between the two points those extents reach from the corner, and the
// triangle between the line and the corner lies outside. A corner with either extent 0 is not
// cut; negative extents count as their absolute values.
//
// The rectangle's indoor edges may lie beyond the unit's own indoor limits (cooling always
// reaches up to 80 degrees inside, heating down to 0). At such an edge both corners cut more
// steeply: their outdoor extent is stretched by (indoor extent + distance from the edge to the
// unit's limit) / indoor extent, while the indoor extent stays measured from the edge.
//
// Points on a cut line or on the rectangle's edges are inside. All temperatures in degrees
// Celsius.

struct TEnvelopeCorner {
  double ind = 0;  // extent along the indoor (horizontal) edge
  double out = 0;  // extent along the outdoor (vertical) edge
};

class TOperatingEnvelope {
public:
  // The rectangle.
  double indLow = 0, indHigh = 0, outLow = 0, outHigh = 0;
  // The unit's own indoor limits, from which the corners are measured.
  double ownIndMin = 0, ownIndMax = 0;
  TEnvelopeCorner upperLeft, upperRight, lowerLeft, lowerRight;

  // Whether the point (indoor I, outdoor O) lies inside or on the border.
  bool Contains(double I, double O) const { return !IsOutside(I, O); }
  bool IsOutside(double I, double O) const;

  // The outdoor extent of a left or right corner after the stretch to the rectangle's edge.
  double LeftCornerHeight(const TEnvelopeCorner& c) const;
  double RightCornerHeight(const TEnvelopeCorner& c) const;

  // The indoor range of the cooling rectangle starts at the lower of the unit's minimum and
  // 10 and ends at 80; the heating rectangle starts at 0 and ends at the higher of the unit's
  // maximum and 32.
  static constexpr double kCoolingIndoorFloor = 10.0;
  static constexpr double kCoolingIndoorTop = 80.0;
  static constexpr double kHeatingIndoorBottom = 0.0;
  static constexpr double kHeatingIndoorCeiling = 32.0;
};
