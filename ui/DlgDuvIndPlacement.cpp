#include "ui/DlgDuvIndPlacement.h"

// The dialog is not built yet: a multiple edit is cancelled.
bool TDlgDuvIndPlacement::EditMultiple(QWidget*, ObjectList*, Cls_DuvProject*) { return false; }
