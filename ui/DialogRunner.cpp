/*
 * Keeps one runner for the whole process, created on first use; when it is set, RunDialog prepares
 * the dialog itself before handing it over.
 */
#include "ui/DialogRunner.h"

#include "base/widgets/BasicDialog.h"

namespace {
CTDialogRunner& Runner() {
  static CTDialogRunner s_runner;
  return s_runner;
}
}  // namespace

CTDialogRunner SetDialogRunner(CTDialogRunner runner) {
  CTDialogRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

int RunDialog(TBasicDialog& dlg) {
  if (Runner()) {
    dlg.Prepare();
    return Runner()(dlg);
  }
  return dlg.Execute();
}
