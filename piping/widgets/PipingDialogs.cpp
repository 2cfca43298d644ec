#include "piping/widgets/PipingDialogs.h"

bool RunMulPipingNode(QWidget*, const std::vector<Cls_DuvPipingNode*>&) { return false; }

void ShowExplainPiping(QWidget*) {}

void InstallPipingDialogs() {}
