#pragma once
// What the calculation of one outdoor system hands to its checks and detail listings.

class ObjectList;
class Cls_OutdoorUnit;
class Cls_DuvIndPlacement;

struct CTSystemCalcState {
  Cls_OutdoorUnit* model = nullptr;  // the selected model M; nullptr when none fits
  // The indoor list: the indoor placements of class 175 and the other ventilation devices,
  // in connection order (borrowed).
  ObjectList* indoors = nullptr;
  double totalIx = 0;        // T: the system's total capacity index to display
  double combIx100 = 0;      // C: the model's combination capacity index at 100 %
  double heightDiff = 0;     // hd: the height difference, outdoor unit above when positive
  double maxEqLenAfter = 0;  // E: the largest equivalent length after size-up (m)
  double minRatio = 100;     // the running minimum connection ratio of the candidates
  bool verbose = false;
};

// The results of validating the lengths entered on the piping diagram (metres).
struct CTManualLengthResults {
  double totalLen = 0;
  double maxActualLen = 0;
  double maxEquivLen = 0;
  double maxDiffLen = 0;
  double maxDistToFB = 0;
  Cls_DuvIndPlacement* maxActualLenIU = nullptr;
  Cls_DuvIndPlacement* maxEquivLenIU = nullptr;
  Cls_DuvIndPlacement* maxDiffLenIU1 = nullptr;  // the longest distance
  Cls_DuvIndPlacement* maxDiffLenIU2 = nullptr;  // the shortest distance
  Cls_DuvIndPlacement* maxDistToFBIU = nullptr;
};

// While a system's selection runs, the indoor models that an outdoor model takes for a series
// and family are looked up once (the catalogue does not change meanwhile); scopes may nest, and
// the lists live until the outermost scope ends (a recalculation of every system holds one).
// The capacities that the indoor selection works out at equal inputs are kept as well, but
// only until the innermost scope ends: they belong to one system's calculation.
// While the project is only read (the lists showing every unit's available capacities), each
// system's capacity-index total is worked out once per mode instead of once per unit; scopes
// may nest, the totals live until the outermost one ends. Nothing may change a system's units
// or their models meanwhile.
class CTCapacityReadScope {
public:
  CTCapacityReadScope();
  ~CTCapacityReadScope();
  CTCapacityReadScope(const CTCapacityReadScope&) = delete;
  CTCapacityReadScope& operator=(const CTCapacityReadScope&) = delete;
};

class CTIndoorCandidateScope {
public:
  CTIndoorCandidateScope();
  ~CTIndoorCandidateScope();
  CTIndoorCandidateScope(const CTIndoorCandidateScope&) = delete;
  CTIndoorCandidateScope& operator=(const CTIndoorCandidateScope&) = delete;

private:
  bool v_outermost;
};
