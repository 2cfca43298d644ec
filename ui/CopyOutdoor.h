#pragma once
// The outdoor tab's way into the copy dialog of an outdoor system ("Copy Outdoor Unit"). The
// tab asks through this entry point only: it answers the new system (owned by the project)
// when the dialog made one, else nullptr. A test may put a scripted dialog in its place.

#include <functional>

class QWidget;
class Cls_DuvOutPlacement;
class Cls_DuvProject;

// The dialog as a function of its owner, the open project and the system to copy.
using CTCopyOutdoorDialogFn =
    std::function<Cls_DuvOutPlacement*(QWidget*, Cls_DuvProject*, Cls_DuvOutPlacement*)>;

// Runs the registered dialog, else the program's copy dialog.
Cls_DuvOutPlacement* RunCopyOutdoorDialog(QWidget* pOwner, Cls_DuvProject* pProject,
                                          Cls_DuvOutPlacement* pSystem);

// Registers a dialog in place of the program's (empty: the program's), answering the previous.
CTCopyOutdoorDialogFn SetCopyOutdoorDialog(CTCopyOutdoorDialogFn fn);
