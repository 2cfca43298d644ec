/*
 * Keeps one set of piping dialogs for the whole process, created empty on first use.
 */
#include "piping/PipingDialogSeam.h"

#include <utility>

namespace {
SPipingDialogs& Installed() {
  static SPipingDialogs dialogs;
  return dialogs;
}
}  // namespace

SPipingDialogs SetPipingDialogs(SPipingDialogs dialogs) {
  return std::exchange(Installed(), std::move(dialogs));
}

const SPipingDialogs& PipingDialogs() { return Installed(); }
