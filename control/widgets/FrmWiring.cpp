/*
 * Builds the page that sets the project tree beside the wiring diagram and keeps the diagram's
 * list of systems in step with the project. The constructor lays out the widgets, Initialize then
 * binds the diagram to the host, and DisplayProjectData refills the system box each time project
 * data is to be shown. The open or closed state of the tree panel is held in the caption of
 * Btn_Expand, which TreeOpen reads and SetTreeOpen writes. InstallWiringTab registers the maker
 * that runs construction and Initialize together.
 */
#include "control/widgets/FrmWiring.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include "control/widgets/FrmWiringDiagram.h"
#include "project/OutPlacement.h"
#include "project/Project.h"

namespace {

constexpr int kPanelWidth = 352;
constexpr int kStripWidth = 20;

// The panel's expand button: its caption is the state ("4" closed, "3" open, the arrows of a
// symbol font), drawn as the arrow it stands for.
class LTExpandButton : public QPushButton {
public:
  using QPushButton::QPushButton;

protected:
  void paintEvent(QPaintEvent* /*pEvent*/) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The caption is state and not text to show, so it is taken out before the style draws the
    // button face.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    QStyleOption arrow;
    arrow.initFrom(this);
    // Half the shorter side: the strip of 20 less its margins of 1 and 2 leaves a button 17 wide,
    // so the arrow is 8 by 8.
    const int side = std::min(width(), height()) / 2;
    arrow.rect = QRect(0, 0, side, side);
    arrow.rect.moveCenter(rect().center());
    painter.drawPrimitive(text() == QLatin1String("3") ? QStyle::PE_IndicatorArrowLeft
                                                       : QStyle::PE_IndicatorArrowRight,
                          arrow);
  }
};

}  // namespace

TFrmWiring::TFrmWiring(IMainTabHost& host, QWidget* pParent)
    : QWidget(pParent), v_implementation(host) {
  setObjectName(QStringLiteral("TFrmWiring"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Pnl_TreeInWiring = new QWidget(this);
  Pnl_TreeInWiring->setObjectName(QStringLiteral("Pnl_TreeInWiring"));
  auto* panel = new QHBoxLayout(Pnl_TreeInWiring);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(0);
  Pnl_TreeHolder = new QWidget(Pnl_TreeInWiring);
  Pnl_TreeHolder->setObjectName(QStringLiteral("Pnl_TreeHolder"));
  auto* holder = new QVBoxLayout(Pnl_TreeHolder);
  holder->setContentsMargins(0, 0, 0, 0);
  panel->addWidget(Pnl_TreeHolder, 1);

  Sbx_2Buttons = new QWidget(Pnl_TreeInWiring);
  Sbx_2Buttons->setObjectName(QStringLiteral("Sbx_2Buttons"));
  Sbx_2Buttons->setFixedWidth(kStripWidth);
  auto* strip = new QVBoxLayout(Sbx_2Buttons);
  strip->setContentsMargins(1, 2, 2, 2);
  Btn_Expand = new LTExpandButton(QStringLiteral("4"), Sbx_2Buttons);
  Btn_Expand->setObjectName(QStringLiteral("Btn_Expand"));
  Btn_Expand->setToolTip(QStringLiteral("Show/hide the systems tree"));
  // Ignoring the width hint lets the button shrink to the narrow strip, while it stretches over
  // the full height.
  Btn_Expand->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  strip->addWidget(Btn_Expand);
  panel->addWidget(Sbx_2Buttons);
  layout->addWidget(Pnl_TreeInWiring);

  Ctl_Diagram = new TFrmWiringDiagram(this);
  layout->addWidget(Ctl_Diagram, 1);

  connect(Btn_Expand, &QPushButton::clicked, this, [this] { Btn_ExpandClick(); });
}

void TFrmWiring::Initialize() {
  // The callbacks capture the host itself, not this frame, so the host must outlive the diagram.
  IMainTabHost* host = &v_implementation;
  Ctl_Diagram->Initialize([host] { return host->Project(); });
  Ctl_Diagram->v_refreshTreeCallback = [host](Cls_DuvDevicePlacement*) {
    host->RefreshCurrentTab();
  };
  Ctl_Diagram->v_itemSelectedCallback = [host](Cls_DuvDevicePlacement* p) {
    host->SelectItemInTree(p);
  };
  v_initialCtlWidth = kPanelWidth;
  SetTreeOpen(false);
}

bool TFrmWiring::TreeOpen() const { return Btn_Expand->text() == QLatin1String("3"); }

void TFrmWiring::SetTreeOpen(bool bOpen) {
  Pnl_TreeHolder->setVisible(bOpen);
  // The open width includes the strip: 352 leaves 332 for the tree. Closed, the strip's 20 remain
  // so that the button can still be reached.
  Pnl_TreeInWiring->setFixedWidth(bOpen ? v_initialCtlWidth : kStripWidth);
  Btn_Expand->setText(bOpen ? QStringLiteral("3") : QStringLiteral("4"));
}

void TFrmWiring::Btn_ExpandClick() { SetTreeOpen(!TreeOpen()); }

void TFrmWiring::DisplayProjectData() {
  Ctl_Diagram->ClearSelections();
  QComboBox* systems = Ctl_Diagram->Cmb_WirOU;
  {
    // Filling the box must not look like a choice by the user; CheckEnabling below brings the
    // diagram up to date once, when the list is complete.
    const QSignalBlocker quiet(systems);
    systems->setUpdatesEnabled(false);
    systems->clear();
    try {
      if (Cls_DuvProject* project = v_implementation.Project())
        if (ObjectList* placements = project->GetCachedDevicePlacementList())
          for (CTObject* o : *placements)
            if (auto* system = dynamic_cast<Cls_DuvOutPlacement*>(o))
              systems->addItem(system->GetName(), QVariant::fromValue<void*>(system));
    } catch (...) {
      // A placement list that cannot be read ends the list where it stands.
    }
    if (systems->count() > 0) {
      // The items hold the systems' addresses as void pointers, so the lookup compares addresses.
      // With no system selected in the tree, or one not listed, findData gives -1 and the first
      // item is taken.
      const int inTree =
          systems->findData(QVariant::fromValue<void*>(v_implementation.OutdoorSelectedInTree()));
      systems->setCurrentIndex(inTree >= 0 ? inTree : 0);
    }
    systems->setUpdatesEnabled(true);
  }
  CheckEnabling();
}

void TFrmWiring::CheckEnabling() { Ctl_Diagram->CheckEnabling(); }

void InstallWiringTab() {
  // The maker hands out a frame that is already initialised, since the diagram cannot reach a
  // project before Initialize.
  SetMainTabFrameMaker(IMainTabHost::TabWiring, [](IMainTabHost& host) -> IMainTabFrame* {
    auto* frame = new TFrmWiring(host);
    frame->Initialize();
    return frame;
  });
}
