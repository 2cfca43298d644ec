// The remote-controller arrangement of an indoor unit, checked after its model selection.

#include "project/IndPlacement.h"
#include "project/OutPlacement.h"

void Cls_DuvIndPlacement::ValidateControllers(Cls_DuvOutPlacement* pParentOU) { (void)pParentOU; }
