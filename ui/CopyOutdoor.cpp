// The entry point of the copy dialog of an outdoor system.
#include "ui/CopyOutdoor.h"

#include <utility>

#if __has_include("ui/FrmCopyOutdoor.h")
#include "ui/FrmCopyOutdoor.h"
#define TAMBER_HAVE_COPY_OUTDOOR_DIALOG 1
#endif

namespace {

CTCopyOutdoorDialogFn& RegisteredDialog() {
  static CTCopyOutdoorDialogFn fn;
  return fn;
}

}  // namespace

Cls_DuvOutPlacement* RunCopyOutdoorDialog(QWidget* pOwner, Cls_DuvProject* pProject,
                                          Cls_DuvOutPlacement* pSystem) {
  if (!pSystem) return nullptr;
  if (const CTCopyOutdoorDialogFn& fn = RegisteredDialog()) return fn(pOwner, pProject, pSystem);
#ifdef TAMBER_HAVE_COPY_OUTDOOR_DIALOG
  // The dialog copies within the open project.
  (void)pProject;
  return TFrmCopyOutdoor::CopyOutdoorUnit(pOwner, pSystem);
#else
  (void)pOwner;
  (void)pProject;
  return nullptr;
#endif
}

CTCopyOutdoorDialogFn SetCopyOutdoorDialog(CTCopyOutdoorDialogFn fn) {
  return std::exchange(RegisteredDialog(), std::move(fn));
}
