#pragma once
// The frame of the "Centralized Controllers" tab: the "Control Groups" page (the board) and
// the "Control Wiring" page, over the lists the frame gathers afresh whenever the tab
// becomes active (control/CenCoTabData.h).

#include <QWidget>

#include "control/CenCoTabData.h"
#include "project/MainTabHost.h"

class QTabWidget;
class TFrmCentralizedControllers;
class TFrmCentralWiring;

class TFrmTabCentralized : public QWidget, public IMainTabFrame {
  Q_OBJECT

public:
  explicit TFrmTabCentralized(IMainTabHost& host, QWidget* pParent = nullptr);
  ~TFrmTabCentralized() override;

  // The pages set up, then the frame refreshed.
  void SetupFrame();
  // The lists gathered afresh (indoor counts recounted, empty groups deleted) and the active
  // page refreshed with them.
  void RefreshFrame();
  // The wiring page on the group (refreshed first when it was not the active page).
  void ShowWiringOfGroup(Cls_CenCoControllerGroup* pGroup);

  // IMainTabFrame: entering the tab shows the "Control Groups" page, refreshed.
  QWidget* Widget() override { return this; }
  QWidget* TreePanel() override { return nullptr; }
  void DisplayProjectData() override;
  void CheckEnabling() override {}

  QTabWidget* Pgc_Pages() const { return v_pages; }
  TFrmCentralizedControllers* Ctl_Scheme() const { return v_scheme; }
  TFrmCentralWiring* Ctl_Wiring() const { return v_wiring; }
  const CTCenCoTabData& Data() const { return v_data; }

private:
  void RefreshActivePage();

  IMainTabHost& v_host;
  CTCenCoTabData v_data;
  QTabWidget* v_pages = nullptr;
  TFrmCentralizedControllers* v_scheme = nullptr;
  TFrmCentralWiring* v_wiring = nullptr;
};
