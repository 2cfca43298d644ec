#include "catalog/BranchKitChoice.h"

namespace {

// One pass. bWithDiameters: the kit must take the branch's pipes. bTouchKindFlags: the pass
// reports whether kits of the connection count and of the pipe kind exist. bMayTouchLargest:
// whether the pass may change the largest-branch flag at all.
int RunPass(const std::vector<LTKitRow>& rows, const LTKitRequest& req, bool bWithDiameters,
            bool bTouchKindFlags, bool bMayTouchLargest, LTKitChoice& out) {
  const bool bThreePipe = req.nGasSuction != 0 && req.nGasDischarge != 0;
  int cand = -1;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const LTKitRow& r = rows[i];
    if (r.nConnections != req.nNbConnections) continue;
    if (bTouchKindFlags) out.bNbConnNotFound = false;
    if (req.bCheckPipeKind && (r.nNrOfPipes == 3) != bThreePipe) continue;
    if (bTouchKindFlags) out.bNbPipesNotFound = false;
    if (!r.bTakesPart || r.nLimit < req.nCapIxTotal) continue;
    if (bWithDiameters && (r.nMaxLiquid < req.nLiquid || r.nMaxSuction < req.nGasSuction ||
                           r.nMaxDischarge < req.nGasDischarge))
      continue;
    // On equal limits the earlier row stays.
    if (cand >= 0 && !(r.nLimit < rows[cand].nLimit)) continue;
    if (req.nCapIxLargestBranch <= r.nMaxInCapIndex) {
      cand = i;
      if (bMayTouchLargest) out.bCapIxLargestBranchNotFound = false;
    } else if (cand < 0 && bMayTouchLargest) {
      out.bCapIxLargestBranchNotFound = true;
    }
  }
  return cand;
}

}  // namespace

LTKitChoice ChooseBranchKit(const std::vector<LTKitRow>& rows, const LTKitRequest& req) {
  LTKitChoice out;
  const int withDiameters = RunPass(rows, req, true, true, true, out);
  // The capacity-only pass speaks about the incoming branch only while the first found nothing.
  const int capacityOnly = RunPass(rows, req, false, false, withDiameters < 0, out);
  if (withDiameters >= 0) {
    out.nWinner = withDiameters;
    if (capacityOnly >= 0 && capacityOnly != withDiameters) out.nSizedUp = capacityOnly;
  } else {
    out.nWinner = capacityOnly;
  }
  return out;
}
