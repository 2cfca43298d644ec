#pragma once
// The windows behind the project model's dialog seam (project/ProjectDialogs.h). Each placement
// dialog kind and the option chooser register how they are shown; a kind without a window
// answers 2 (cancelled), as the model does without any factory. The program installs the
// factory once at start-up; widget tests install it too and play the user on the real dialogs
// through the dialog runner (ui/DialogRunner.h), while the model's own tests keep the scripted
// double.

#include <functional>
#include <map>

#include "project/ProjectDialogs.h"

class CTProjectDialogFactory : public IProjectDialogs {
public:
  using CTPlacementDialogFn = std::function<int(const SPlacementDialogRequest&)>;
  using CTChooseOptionsFn = std::function<int(const SChooseOptionsRequest&)>;

  // The factory with every dialog of the windows registered.
  CTProjectDialogFactory();

  void Register(EPlacementDialog kind, CTPlacementDialogFn fn);
  void RegisterChooseOptions(CTChooseOptionsFn fn);
  bool HasPlacementDialog(EPlacementDialog kind) const { return v_placement.count(kind) != 0; }

  int ExecutePlacementDialog(const SPlacementDialogRequest& req) override;
  int ExecuteChooseOptions(const SChooseOptionsRequest& req) override;

private:
  std::map<EPlacementDialog, CTPlacementDialogFn> v_placement;
  CTChooseOptionsFn v_chooseOptions;
};

// The one factory of the program, made on first use, installed as the model's dialogs
// (replacing whatever was installed). Answers it.
CTProjectDialogFactory& InstallProjectDialogs();
