/*
 * Keeps one set of control dialogs, empty at first; installing another returns the previous set
 * for restoring.
 */
#include "control/ControlDialogSeam.h"

#include <utility>

namespace {
SControlDialogs& Installed() {
  static SControlDialogs s_dialogs;
  return s_dialogs;
}
}  // namespace

SControlDialogs SetControlDialogs(SControlDialogs dialogs) {
  return std::exchange(Installed(), std::move(dialogs));
}

const SControlDialogs& ControlDialogs() { return Installed(); }
