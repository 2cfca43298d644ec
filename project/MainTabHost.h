#pragma once
// What the diagram tabs (Piping, Wiring, Centralized Controllers) ask of the main window:
// its project and tree, the refresh of the tab shown, the tabs' availability, the tree's
// selection and the status-bar hint. The main window implements it; window tests give a
// host of their own. No Qt Widgets here: the tabs' frames live in their subsystems' widgets
// folders and never include the main window.

class QWidget;
class Cls_DuvProject;
class Cls_DuvOutPlacement;
class Cls_DuvDevicePlacement;
class IProjectTreeView;

class IMainTabHost {
public:
  // The main window's tabs, in their order.
  enum ETab { TabIndoor, TabOutdoor, TabPiping, TabWiring, TabControl, TabReports };

  virtual ~IMainTabHost() = default;
  // The open project; nullptr without one.
  virtual Cls_DuvProject* Project() const = 0;
  // The project tree (the one tree the main window moves between the tabs).
  virtual IProjectTreeView* ProjectTree() const = 0;
  // Refreshes the tab shown as a tab change does (tree, outdoor errors, tab marks).
  virtual void RefreshCurrentTab() = 0;
  // Opens or closes the tabs by the state of the project's systems.
  virtual void MakeTabsAvailable() = 0;
  // Marks one tab open or closed at once (its picture and whether the user may enter it).
  virtual void SetTabAvailable(int nTab, bool bAvailable) = 0;
  // Selects the placement's node in the project tree; false when the tree does not hold it.
  virtual bool SelectItemInTree(const Cls_DuvDevicePlacement* pPlac) = 0;
  // The outdoor system of the tree's selected node; nullptr when none.
  virtual Cls_DuvOutPlacement* OutdoorSelectedInTree() const = 0;
  // A control was entered: its hint goes to the status bar.
  virtual void GlobalOnEnter(QWidget* pControl) = 0;
};

#include <functional>

// The frame of a diagram tab, made by its subsystem's windows and put on the tab's page by
// the main window. The frame is a widget (Widget()); the page owns it.
class IMainTabFrame {
public:
  virtual ~IMainTabFrame() = default;
  virtual QWidget* Widget() = 0;
  // The panel the project tree moves into while the tab is shown; nullptr: the tree stays.
  virtual QWidget* TreePanel() = 0;
  // The tab was entered or the project changed: the frame shows the project anew.
  virtual void DisplayProjectData() = 0;
  // The frame's commands enabled by the state of the project.
  virtual void CheckEnabling() = 0;
};

// Makes the frame of one tab for a host; registered by the subsystems' windows at start-up.
using CTMainTabFrameMaker = std::function<IMainTabFrame*(IMainTabHost& host)>;
// Registers the maker of a tab's frame (empty: none, the page stays bare), answering the one
// registered before.
CTMainTabFrameMaker SetMainTabFrameMaker(int nTab, CTMainTabFrameMaker maker);
const CTMainTabFrameMaker& MainTabFrameMaker(int nTab);
