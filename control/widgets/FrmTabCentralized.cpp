#include "control/widgets/FrmTabCentralized.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "control/widgets/FrmCentralWiring.h"
#include "control/widgets/FrmCentralizedControllers.h"

TFrmTabCentralized::TFrmTabCentralized(IMainTabHost& host, QWidget* pParent)
    : QWidget(pParent), v_host(host) {
  setObjectName(QStringLiteral("FrmTabCentralized"));
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  v_pages = new QTabWidget(this);
  v_pages->setObjectName(QStringLiteral("Pgc_Pages"));
  v_scheme = new TFrmCentralizedControllers(v_pages);
  v_scheme->setObjectName(QStringLiteral("Ctl_Scheme"));
  v_wiring = new TFrmCentralWiring(v_pages);
  v_wiring->setObjectName(QStringLiteral("Ctl_Wiring"));
  v_pages->addTab(v_scheme, QStringLiteral("Control Groups"));
  v_pages->addTab(v_wiring, QStringLiteral("Control Wiring"));
  main->addWidget(v_pages);
  connect(v_pages, &QTabWidget::currentChanged, this, [this] { RefreshActivePage(); });
}

// The pages let go of the lists before the lists go.
TFrmTabCentralized::~TFrmTabCentralized() {
  delete v_pages;
  v_pages = nullptr;
}

void TFrmTabCentralized::SetupFrame() {
  // The pages' hints go to the main window's status bar.
  v_scheme->SetOnEnter([this](QWidget* w) { v_host.GlobalOnEnter(w); });
  v_wiring->SetOnEnter([this](QWidget* w) { v_host.GlobalOnEnter(w); });
  v_scheme->SetupFrame([this](Cls_CenCoControllerGroup* g) { ShowWiringOfGroup(g); });
  v_wiring->SetupFrame();
  RefreshFrame();
}

void TFrmTabCentralized::RefreshFrame() {
  // The pages let go of the lists gathered before, which the gathering frees.
  v_scheme->RefreshFrame(SCenCoLists{});
  v_wiring->RefreshFrame(SCenCoLists{});
  v_data.Refresh(v_host.Project(), this, true);
  RefreshActivePage();
}

void TFrmTabCentralized::RefreshActivePage() {
  if (!v_pages) return;
  // The page left behind keeps no lists: it is refreshed when it becomes active again.
  if (v_pages->currentWidget() == v_wiring) {
    v_scheme->RefreshFrame(SCenCoLists{});
    v_wiring->RefreshFrame(v_data.Lists());
  } else {
    v_wiring->RefreshFrame(SCenCoLists{});
    v_scheme->RefreshFrame(v_data.Lists());
  }
}

void TFrmTabCentralized::ShowWiringOfGroup(Cls_CenCoControllerGroup* pGroup) {
  if (v_pages->currentWidget() != v_wiring) {
    v_wiring->RefreshFrame(v_data.Lists());
    const QSignalBlocker block(v_pages);
    v_pages->setCurrentWidget(v_wiring);
  }
  v_wiring->SelectGroup(pGroup);
}

void TFrmTabCentralized::DisplayProjectData() {
  {
    const QSignalBlocker block(v_pages);
    v_pages->setCurrentWidget(v_scheme);
  }
  RefreshFrame();
}
