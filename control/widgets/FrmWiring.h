#pragma once
// The main window's "Wiring" tab: the project tree in a collapsible panel at the left (the
// main window moves its tree there while the tab is shown) and the wiring diagram frame.
// The panel starts closed.

#include <QWidget>

#include "project/MainTabHost.h"

class QPushButton;
class TFrmWiringDiagram;

class TFrmWiring : public QWidget, public IMainTabFrame {
  Q_OBJECT

public:
  explicit TFrmWiring(IMainTabHost& host, QWidget* pParent = nullptr);

  // The diagram initialised, its callbacks bound to the main window; the panel closed.
  void Initialize();

  // IMainTabFrame.
  QWidget* Widget() override { return this; }
  QWidget* TreePanel() override { return Pnl_TreeHolder; }
  // The selections cleared and the systems listed anew, the one selected in the tree shown
  // (else the first).
  void DisplayProjectData() override;
  void CheckEnabling() override;

  // Opens ("3") or closes ("4") the tree panel.
  void Btn_ExpandClick();
  bool TreeOpen() const;

  QWidget* Pnl_TreeInWiring = nullptr;
  QWidget* Pnl_TreeHolder = nullptr;  // the tree's place in the panel (a vertical box)
  QWidget* Sbx_2Buttons = nullptr;
  QPushButton* Btn_Expand = nullptr;
  TFrmWiringDiagram* Ctl_Diagram = nullptr;

private:
  void SetTreeOpen(bool bOpen);

  IMainTabHost& v_implementation;
  int v_initialCtlWidth = 352;
};

// Registers the Wiring tab's frame with the main window.
void InstallWiringTab();
