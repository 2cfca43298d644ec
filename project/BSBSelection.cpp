// Selection of a branch-selector box's model.

#include "project/BSBPlacement.h"

void Cls_DuvBSBPlacement::CalculateBSBoxDevice(Cls_OutdoorUnit* pOutModel) { (void)pOutModel; }
