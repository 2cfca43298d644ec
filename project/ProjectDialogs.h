#pragma once
// The dialogs the project model opens: the placement dialogs of Edit and the option chooser.
//
// The windows belong to the main window's layer, above the model. The model describes the
// dialog it needs (SPlacementDialogRequest, SChooseOptionsRequest) and hands it to the
// registered dialog factory, which creates the dialog, shows it once (TBasicDialog::Execute)
// and releases it, answering Execute's result: 1 when the user confirmed with OK. Without a
// registered factory every dialog answers 2 (cancelled). Tests register a scripted factory
// (CTScriptedProjectDialogs) and never see a window.

#include <QString>
#include <deque>
#include <functional>
#include <vector>

class QObject;
class ObjectList;
class Cls_DuvDevicePlacement;
class Cls_DuvIndPlacement;
class Cls_DuvProject;

// Makes a new indoor-side placement of one kind (the project's creator of that kind).
using CTIndPlacementMaker = std::function<Cls_DuvIndPlacement*()>;

enum class EPlacementDialog {
  IndPlacement,             // TDlgDuvIndPlacement
  OutPlacement,             // TDlgDuvOutPlacement
  OutPlacementWaterCooled,  // TDlgDuvOutPlacementWaterCooled
  BSBPlacement,             // TDlgDuvBSBPlacement
  HydroboxPlacement,        // TDlgDuvHydroboxPlacement
  VelantPlacement,          // TDlgDuvVelantPlacement
  HuxPlacement,             // TDlgDuvHuxPlacement
  VentilationDevice,        // TDlgVentilationDevice
};

struct SPlacementDialogRequest {
  EPlacementDialog kind = EPlacementDialog::IndPlacement;
  QObject* owner = nullptr;
  Cls_DuvDevicePlacement* placement = nullptr;  // nullptr: the dialog makes new ones
  bool readOnly = false;
  Cls_DuvProject* project = nullptr;
  CTIndPlacementMaker maker;  // the indoor and ventilation dialogs only
};

// The "Used Options" dialog. The lists hold catalogue option objects owned by the caller;
// on OK the dialog leaves the user's choice in selected.
struct SChooseOptionsRequest {
  QObject* owner = nullptr;
  bool readOnly = false;
  int captionMsgID = -1;  // -1 keeps the dialog's caption
  bool eachOptionOnce = true;
  int excludedOptionTypes = 0;  // bit n set: options of type n (0 to 15) show in neither list
  ObjectList* required = nullptr;
  ObjectList* selected = nullptr;
  ObjectList* allowed = nullptr;
};

class IProjectDialogs {
public:
  virtual ~IProjectDialogs() = default;
  virtual int ExecutePlacementDialog(const SPlacementDialogRequest& req) = 0;
  virtual int ExecuteChooseOptions(const SChooseOptionsRequest& req) = 0;
};

// The registered factory (borrowed; nullptr clears), answering the previous one.
IProjectDialogs* SetProjectDialogs(IProjectDialogs* pDialogs);
IProjectDialogs* ProjectDialogs();

// The two entry points of the model: the registered factory's answer, 2 without one.
int ExecutePlacementDialog(const SPlacementDialogRequest& req);
int ExecuteChooseOptions(const SChooseOptionsRequest& req);

// A dialog factory for tests: records every request and answers from a script (first in,
// first out); an empty script answers 2. An action may stand in for the user's work in the
// dialog (for the option chooser: changing the selected list).
class CTScriptedProjectDialogs : public IProjectDialogs {
public:
  struct SStep {
    int result = 2;
    std::function<void(const SPlacementDialogRequest&)> onPlacement;
    std::function<void(const SChooseOptionsRequest&)> onChooseOptions;
  };
  CTScriptedProjectDialogs();            // registers itself
  ~CTScriptedProjectDialogs() override;  // restores the previous factory
  CTScriptedProjectDialogs(const CTScriptedProjectDialogs&) = delete;
  CTScriptedProjectDialogs& operator=(const CTScriptedProjectDialogs&) = delete;

  void Answer(int nResult) { v_script.push_back({nResult, {}, {}}); }
  void Answer(SStep step) { v_script.push_back(std::move(step)); }

  int ExecutePlacementDialog(const SPlacementDialogRequest& req) override;
  int ExecuteChooseOptions(const SChooseOptionsRequest& req) override;

  std::vector<SPlacementDialogRequest> placementRequests;
  std::vector<SChooseOptionsRequest> chooseOptionsRequests;

private:
  SStep Next();
  std::deque<SStep> v_script;
  IProjectDialogs* v_previous = nullptr;
};
