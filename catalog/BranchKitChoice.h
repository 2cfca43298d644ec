#pragma once
// The choice of a branch kit among the kits a device allows.
//
// An outdoor unit and a branch-selector box both list the kits that may follow them, each with
// a capacity limit. For a branch the choice runs twice over those rows: first with the pipe
// diameters the branch has (the kit must take every pipe), then on capacity alone. Each pass
// keeps the row with the smallest sufficient limit (the earlier row on equal limits) whose kit
// also admits the largest outgoing branch. When the diameters forced a larger kit than capacity
// alone would have taken, the smaller one is reported too, so that the piping can show the kit
// as sized up.

#include <vector>

class CTObject;

// One allowed row as the choice sees it.
struct LTKitRow {
  CTObject* kit = nullptr;  // the resolved kit (borrowed)
  int nConnections = 2;     // connections of the kit
  int nNrOfPipes = 2;       // 2 or 3 pipes
  double nMaxLiquid = 0;    // largest pipes the kit takes (mm)
  double nMaxSuction = 0;
  double nMaxDischarge = 0;
  double nMaxInCapIndex = 0;     // largest capacity index of one incoming branch
  double nLimit = 0;             // the row's capacity limit for this branch
  bool bTakesPart = true;        // false: the row is left out of this choice
  double nReportedMaxCapIx = 0;  // the capacity limit reported for the chosen row
};

// What a branch asks for.
struct LTKitRequest {
  double nCapIxTotal = 0;          // capacity index carried into the branch
  double nCapIxLargestBranch = 0;  // largest capacity index among the outgoing branches
  int nNbConnections = 2;
  double nLiquid = 0;  // pipe diameters (mm); 0: the pipe is absent
  double nGasSuction = 0;
  double nGasDischarge = 0;
  bool bCheckPipeKind = true;  // false: any number of pipes (below a branch-selector box)
};

struct LTKitChoice {
  int nWinner = -1;   // index of the chosen row, -1 when none
  int nSizedUp = -1;  // index of the row that capacity alone would have taken, when another
  bool bNbConnNotFound = true;
  bool bCapIxLargestBranchNotFound = false;
  bool bNbPipesNotFound = true;
};

// One run of both passes over rows, in their order.
LTKitChoice ChooseBranchKit(const std::vector<LTKitRow>& rows, const LTKitRequest& req);
