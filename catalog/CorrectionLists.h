#pragma once
// The capacity-variation list of a connected outdoor device: the capacity factor over the
// piping length for one correction type. Kept apart from the catalogue records so that the
// device can own its lists.

#include <vector>

class Cls_ConnectedOutdoorDevice;
class ObjectList;

// One point of a correction curve: a piping length or an outdoor temperature, and its factor.
struct TCorrectionPoint {
  double x = 0;
  double corr = 1.0;
};

// The capacity-variation rows of one device and one correction type (5 cooling, 6 heating),
// ascending by length: the capacity factor over the piping length, with the height factor of
// cooling.
class TVarCapList {
public:
  static constexpr int kCooling = 5;
  static constexpr int kHeating = 6;

  // TheOutdoor is not owned; the points are sorted here by length.
  TVarCapList(const Cls_ConnectedOutdoorDevice* TheOutdoor, std::vector<TCorrectionPoint> ThePoints,
              int TheCorrType);
  // The rows of TheTable (Cls_CapVariation) of type TheCorrType; the list keeps their values,
  // the rows stay the caller's.
  TVarCapList(const Cls_ConnectedOutdoorDevice* TheOutdoor, const ObjectList& TheTable,
              int TheCorrType);

  // The factor at nLength metres and nHeight metres of height difference (positive: outdoor
  // unit above): linear between the rows from (0 m, 1.0), the last row's beyond them. A cooling
  // list loses 2 % with the outdoor unit above and gains 1.5 % with it below from 40 m on.
  // bLimitTo1 caps the result at 1. Length 0 gives 1.
  double GetCorrection(int nLength, int nHeight, bool bLimitTo1) const;

  int GetType() const { return v_CorrType; }
  const Cls_ConnectedOutdoorDevice* GetOutdoor() const { return v_Outdoor; }
  const std::vector<TCorrectionPoint>& GetTable() const { return v_Table; }

private:
  int v_CorrType;
  const Cls_ConnectedOutdoorDevice* v_Outdoor;
  std::vector<TCorrectionPoint> v_Table;
};
