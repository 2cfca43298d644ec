#pragma once
// The controller dialogs the centralized-control records open from the model: the name of a
// control group (the group's Edit) and the options and control points of a controller model
// (its option choice). The control windows install them at start-up; without them a group's
// Edit answers false and a model's option choice falls back to the plain option chooser.

#include <functional>

class QObject;
class ObjectList;
class Cls_CenCoControllerGroup;
class Cls_CenCoControllerModel;

// What the model dialog is given: the option lists belong to the caller; on OK the dialog
// leaves the user's choice in selected and has stored the chosen control points.
struct SControllerModelDialogRequest {
  QObject* owner = nullptr;
  bool readOnly = false;
  int captionMsgID = -1;
  Cls_CenCoControllerModel* model = nullptr;
  int excludedOptionTypes = 0;  // bit n set: options of type n show in neither list
  ObjectList* required = nullptr;
  ObjectList* selected = nullptr;
  ObjectList* allowed = nullptr;
};

struct SControlDialogs {
  // The group's name; true on OK (the group is then stored under its new name).
  std::function<bool(QObject* pOwner, bool bReadOnly, Cls_CenCoControllerGroup* pGroup)> editGroup;
  // A controller model's options and control points; true on OK.
  std::function<bool(const SControllerModelDialogRequest& req)> editControllerModel;
};

// Installs the dialogs, answering the ones installed before.
SControlDialogs SetControlDialogs(SControlDialogs dialogs);
const SControlDialogs& ControlDialogs();
