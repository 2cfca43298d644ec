/*
 * Routes the model's dialog requests through one borrowed pointer shared by the whole program, and
 * answers 2 while it is null. Scripted factories nest by keeping the pointer they replace and
 * putting it back, so they must be destroyed in the reverse order of their construction.
 */
#include "project/ProjectDialogs.h"

namespace {
IProjectDialogs* g_dialogs = nullptr;
constexpr int kCancelled = 2;
}  // namespace

IProjectDialogs* SetProjectDialogs(IProjectDialogs* pDialogs) {
  IProjectDialogs* old = g_dialogs;
  g_dialogs = pDialogs;
  return old;
}

IProjectDialogs* ProjectDialogs() { return g_dialogs; }

int ExecutePlacementDialog(const SPlacementDialogRequest& req) {
  return g_dialogs ? g_dialogs->ExecutePlacementDialog(req) : kCancelled;
}

int ExecuteChooseOptions(const SChooseOptionsRequest& req) {
  return g_dialogs ? g_dialogs->ExecuteChooseOptions(req) : kCancelled;
}

CTScriptedProjectDialogs::CTScriptedProjectDialogs() { v_previous = SetProjectDialogs(this); }

CTScriptedProjectDialogs::~CTScriptedProjectDialogs() { SetProjectDialogs(v_previous); }

CTScriptedProjectDialogs::SStep CTScriptedProjectDialogs::Next() {
  if (v_script.empty()) return {};
  SStep s = std::move(v_script.front());
  v_script.pop_front();
  return s;
}

int CTScriptedProjectDialogs::ExecutePlacementDialog(const SPlacementDialogRequest& req) {
  placementRequests.push_back(req);
  // The step leaves the script before its action runs, so an action that opens another dialog gets
  // the following step.
  SStep s = Next();
  if (s.onPlacement) s.onPlacement(req);
  return s.result;
}

int CTScriptedProjectDialogs::ExecuteChooseOptions(const SChooseOptionsRequest& req) {
  chooseOptionsRequests.push_back(req);
  SStep s = Next();
  if (s.onChooseOptions) s.onChooseOptions(req);
  return s.result;
}
