// The pipe of a system on the material list: every node's branch length at each of its pipes'
// diameters (set by hand here), one line per diameter, only for lengths entered by hand.

#include <gtest/gtest.h>

#include "project/MaterialLines.h"
#include "report/MaterialList.h"
#include "tests/piping/SmallProject.h"

namespace {

using pipetest::SmallProject;

void SetPipes(Cls_DuvPipingNode* n, double nLength, double nLiq, double nSuction,
              double nDischarge) {
  n->SetBranchLength(nLength);
  n->v_hasPipLiq = nLiq > 0;
  n->v_pipLiqDiam = nLiq;
  n->v_hasPipGasSuction = nSuction > 0;
  n->v_pipGasSuctionDiam = nSuction;
  n->v_hasPipGasDischarge = nDischarge > 0;
  n->v_pipGasDischargeDiam = nDischarge;
}

TEST(MaterialListSystemPipes, OneLinePerDiameterOnlyForManualLengths) {
  SmallProject p;
  p.System();
  p.Unit("u1", p.sys);
  p.Unit("u2", p.sys);
  // Finding a node calculates the tree again: take them all first, then set the pipes.
  auto setAll = [&] {
    Cls_DuvPipingNode* top = p.Top();
    Cls_DuvPipingNode* n1 = p.Node("u1");
    Cls_DuvPipingNode* n2 = p.Node("u2");
    SetPipes(top, 20, 9.52, 19.05, 15.88);
    SetPipes(n1, 5, 6.35, 15.88, 0);
    SetPipes(n2, 0, 6.35, 12.7, 0);  // no length: no pipe
  };
  p.sys->SetManualLengths(false);
  setAll();
  ObjectList pipes;
  MaterialList::AddSystemPipes(pipes, p.sys, false);
  EXPECT_EQ(pipes.Count(), 0) << "automatic lengths order no pipe";

  p.sys->SetManualLengths(true);
  setAll();
  MaterialList::AddSystemPipes(pipes, p.sys, false);
  MaterialList::SortPipeLines(pipes);
  std::vector<std::pair<QString, double>> got;
  for (CTModelAndQty* l : pipes.As<CTModelAndQty>())
    got.emplace_back(l->v_model->GetName(), l->v_qty);
  // 15.88 mm: 20 m of discharge gas plus 5 m of suction gas.
  const std::vector<std::pair<QString, double>> expected = {
      {"6.35", 5}, {"9.52", 20}, {"15.88", 25}, {"19.05", 20}};
  EXPECT_EQ(got, expected);
  pipes.ClearAndDestroy();
}

}  // namespace
