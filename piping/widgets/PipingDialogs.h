#pragma once
// The piping editor's windows that the Piping tab owns: one length for several branches and
// the example window; the dialogs a node opens (length and bends, sub-diagram label) are
// installed behind the model's seam (piping/PipingDialogSeam.h) by InstallPipingDialogs.

#include <vector>

class QWidget;
class Cls_DuvPipingNode;

// One length for several branches; true on OK.
bool RunMulPipingNode(QWidget* pOwner, const std::vector<Cls_DuvPipingNode*>& nodes);
// The example of editing a piping diagram, shown without being modal.
void ShowExplainPiping(QWidget* pOwner);
// The branch and sub-diagram dialogs behind the model's seam.
void InstallPipingDialogs();
