#pragma once
// What an outdoor unit keeps for the piping of its system: its pipe-diameter rows with the
// size-up row of the main pipe, the branch kits it allows and the branch-selector boxes it
// may be used with.
//
// The outdoor unit holds one LTOutdoorPipingCache and answers its piping queries through it:
//
//   const ObjectList& Cls_OutdoorUnit::DiameterCapacities() { return v_piping.DiameterCapacities(*this); }
//   void Cls_OutdoorUnit::ClearCache() { v_piping.Clear(); ... }
//
// Every list fills on first use and stays until Clear (or the cache's destruction).

#include <memory>

#include "db/ObjectList.h"

class Cls_OutdoorUnit;
class Cls_DiameterCapacity;
class Cls_HeaderJoint;

class LTOutdoorPipingCache {
public:
  LTOutdoorPipingCache();
  ~LTOutdoorPipingCache();
  LTOutdoorPipingCache(const LTOutdoorPipingCache&) = delete;
  LTOutdoorPipingCache& operator=(const LTOutdoorPipingCache&) = delete;

  // --- Pipe diameters ---
  // Reads the unit's diameter rows once: the bands sorted by their capacity limit, and the
  // first row flagged as size-up row (any further one is dropped), whose material is then
  // checked (see SizeUpDiameterMaterialAvailable). Nothing when already loaded.
  void LoadDiameterCapacities(Cls_OutdoorUnit& unit);
  // The band rows (Cls_DiameterCapacity) sorted by capacity limit ascending; owned here.
  const ObjectList& DiameterCapacities(Cls_OutdoorUnit& unit);
  // The size-up row of the main pipe, nullptr when the unit has none; owned here.
  Cls_DiameterCapacity* SizeUpDiameterForMainPipe(Cls_OutdoorUnit& unit);
  bool HasSizeUpDiameterForMainPipe(Cls_OutdoorUnit& unit);
  // Whether the size-up row exists and every pipe it names can be supplied: a diameter that
  // cannot be supplied is accepted when it is the unit's own connection; a gas diameter that
  // cannot be supplied and differs from the unit's gas connection is replaced (in the loaded
  // row only) by the catalogue's record of the unit's gas connection, when there is one. The
  // discharge pipe counts for heat-recovery units only.
  bool SizeUpDiameterMaterialAvailable(Cls_OutdoorUnit& unit);
  // The band row a pipe carrying nCapIx takes: the first, in ascending order of the limits,
  // whose limit is not below nCapIx; nullptr above the last band.
  Cls_DiameterCapacity* BandFor(Cls_OutdoorUnit& unit, double nCapIx);
  // The size-up row when the main pipe must be sized up and can be: its material is available
  // and the equivalent length exceeds the unit's size-up length, or the unit has a height rule
  // (outdoor unit above) and nPipingHDiff exceeds it. A rule of 0 never applies. nullptr
  // otherwise.
  Cls_DiameterCapacity* MainPipeSizeUp(Cls_OutdoorUnit& unit, double nTotalEquivalentLength,
                                       double nPipingHDiff);

  // --- Branch kits ---
  // The unit's kit rows (Cls_OHJCombination) with their kits resolved, in stored order; rows
  // whose kit the catalogue lacks are left out. Owned here.
  const ObjectList& GetAllowedHJCombs(Cls_OutdoorUnit& unit);
  // The kit for a branch of the unit's piping (SelectOutdoorHJ, BranchKit.h), or nullptr.
  Cls_HeaderJoint* SelectHJ(Cls_OutdoorUnit& unit, double nCapIxTotal, double nCapIxLargestBranch,
                            double& nMaxCapIx, int nNbConnections, bool bFirstBranch,
                            double nLiquid, double nGasSuction, double nGasDischarge,
                            Cls_HeaderJoint*& pSizedUp, bool& bNbConnNotFound,
                            bool& bCapIxLargestBranchNotFound, bool& bNbPipesNotFound);

  // --- Branch-selector boxes ---
  // The boxes (Cls_BSBox) allowed with the unit, in the order of its rows; rows naming a box
  // the catalogue lacks add nothing. The list borrows cached records.
  const ObjectList& GetAllowedBS(Cls_OutdoorUnit& unit);

  // Frees everything; the next use loads again.
  void Clear();

private:
  std::unique_ptr<ObjectList> v_diamCaps;                    // owned rows; nullptr until loaded
  std::unique_ptr<Cls_DiameterCapacity> v_diamCapForSizeUp;  // nullptr when none
  bool v_sizeUpDiameterMaterialAvailable = false;
  std::unique_ptr<ObjectList> v_hjComb;    // owned rows
  std::unique_ptr<ObjectList> v_cachedBS;  // the list only
};
