#pragma once
// Every dialog of the main window is shown through RunDialog: the program shows it modally
// (TBasicDialog::Execute); tests register a runner that plays the user on the prepared dialog
// and answers its return code, so no test opens a modal window.

#include <functional>

class TBasicDialog;

using CTDialogRunner = std::function<int(TBasicDialog& dlg)>;

// Registers a runner (empty: the modal dialog again), answering the previous one.
CTDialogRunner SetDialogRunner(CTDialogRunner runner);
int RunDialog(TBasicDialog& dlg);

// Registers a runner for its lifetime and puts the previous one back.
class CTDialogRunnerGuard {
public:
  explicit CTDialogRunnerGuard(CTDialogRunner runner)
      : v_previous(SetDialogRunner(std::move(runner))) {}
  ~CTDialogRunnerGuard() { SetDialogRunner(std::move(v_previous)); }
  CTDialogRunnerGuard(const CTDialogRunnerGuard&) = delete;
  CTDialogRunnerGuard& operator=(const CTDialogRunnerGuard&) = delete;

private:
  CTDialogRunner v_previous;
};
