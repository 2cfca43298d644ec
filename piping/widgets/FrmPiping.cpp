/*
 * Runs a tab that pairs a project tree panel with a piping diagram of one system. Initialize must
 * come first: it ties the diagram's callbacks to the host, and until then the handlers that touch
 * the project return early. DisplayProjectData refills the diagram's system list and has the
 * diagram recalculate, which calls back into UpdateTreeButtons to offer sizes and enable buttons
 * for the tree's selection. The add and delete handlers change the project at that selection and
 * finish in AfterDeviceChange, which recalculates, refreshes the host and brings the buttons and
 * messages up to date.
 */
#include "piping/widgets/FrmPiping.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <memory>
#include <set>
#include <vector>

#include "base/BaseMsg.h"
#include "base/widgets/PersObjDialog.h"
#include "catalog/BranchKit.h"
#include "catalog/OutdoorUnit.h"
#include "db/ObjectList.h"
#include "piping/BrakelPlacement.h"
#include "piping/widgets/FrmPipingDiagram.h"
#include "project/BSBPlacement.h"
#include "project/CatalogCache.h"
#include "project/DevicePlacement.h"
#include "project/MessageList.h"
#include "project/OutPlacement.h"
#include "ui/DlgDuvOutPlacementBase.h"
#include "project/Project.h"
#include "project/ProjectTreeNode.h"
#include "ui/DlgDuvOutPlacement.h"
#include "ui/ProjectTreeView.h"

namespace {

constexpr int MsgTooManyOnHeader = 10392;  // "Cannot connect more than $1 devices to this header"

// The diagram's list of situations to correct as the model's message list.
class LTPipErrorList : public IMessageList {
public:
  // Wraps a list view it does not own, so it can live on the stack for the length of one
  // calculation.
  explicit LTPipErrorList(QTreeWidget* pList) : v_list(pList) {}
  void BeginUpdate() override { v_list->setUpdatesEnabled(false); }
  void EndUpdate() override { v_list->setUpdatesEnabled(true); }
  void Clear() override { v_list->clear(); }
  void AddItem(const QString& szText, int nImageIndex, CTDbObject* pData = nullptr) override {
    auto* item = new QTreeWidgetItem(v_list, QStringList{szText});
    // A negative index means no picture; the row then shows its text alone.
    if (nImageIndex >= 0) item->setIcon(0, CTProjectImageList::Instance().Icon(nImageIndex));
    // The object travels with the row under ObjectRole, and ItemData gets it back through
    // ObjectOf.
    item->setData(0, TPersObjDialog::ObjectRole, TPersObjDialog::ObjectData(pData));
  }
  void FitColumns() override { v_list->resizeColumnToContents(0); }
  int ItemCount() const override { return v_list->topLevelItemCount(); }
  CTDbObject* ItemData(int nIx) const override {
    QTreeWidgetItem* item = v_list->topLevelItem(nIx);
    return item ? TPersObjDialog::ObjectOf(item) : nullptr;
  }
  void ClearSelection() override { v_list->clearSelection(); }

private:
  QTreeWidget* v_list;
};

// The strip's triangle: pointing left while the panel is open ("3"), right while it is closed
// ("4"). The caption stays the state; the button shows the triangle only.
QIcon ExpandIcon(bool bOpen) {
  QPixmap pm(10, 10);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  const QPolygon left{QPoint(8, 1), QPoint(8, 9), QPoint(2, 5)};
  const QPolygon right{QPoint(2, 1), QPoint(2, 9), QPoint(8, 5)};
  p.drawPolygon(bOpen ? left : right);
  return QIcon(pm);
}

// Caption and icon change together here because Btn_ExpandClick reads the caption to know whether
// the panel is open; setting just one would let the picture and the state drift apart.
void SetExpandCaption(QToolButton* pButton, bool bOpen) {
  pButton->setText(bOpen ? QStringLiteral("3") : QStringLiteral("4"));
  pButton->setIcon(ExpandIcon(bOpen));
}

// A null placement gives null here and in AsBSBox, since dynamic_cast passes null through, so
// callers need no check of their own.
Cls_DuvBrakelPlacement* AsBrakel(Cls_DuvDevicePlacement* p) {
  return dynamic_cast<Cls_DuvBrakelPlacement*>(p);
}
Cls_DuvBSBPlacement* AsBSBox(Cls_DuvDevicePlacement* p) {
  return dynamic_cast<Cls_DuvBSBPlacement*>(p);
}

// Whether a node above pNode in the tree carries a placement that pIs accepts.
template <class F>
bool AncestorHolds(const IProjectTreeNode* pNode, F pIs) {
  // The walk starts at the parent, so pNode's own placement is not tested; a null pNode gives
  // false. pIs must accept a null placement, as a node may carry none.
  for (const IProjectTreeNode* n = pNode ? pNode->ParentNode() : nullptr; n; n = n->ParentNode())
    if (pIs(n->Placement())) return true;
  return false;
}

}  // namespace

// --- Construction ---

TFrmPiping::TFrmPiping(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("FrmPiping"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Pnl_TreeInPipingCtls = new QWidget;
  Pnl_TreeInPipingCtls->setObjectName(QStringLiteral("Pnl_TreeInPipingCtls"));
  Pnl_TreeInPipingCtls->setFixedWidth(kTreePanelWidth);
  auto* ctls = new QHBoxLayout(Pnl_TreeInPipingCtls);
  ctls->setContentsMargins(0, 0, 0, 0);
  ctls->setSpacing(0);

  // The tree comes in at the top of this panel; the buttons stay at its bottom.
  Pnl_TreeInPiping = new QWidget;
  Pnl_TreeInPiping->setObjectName(QStringLiteral("Pnl_TreeInPiping"));
  auto* treeLayout = new QVBoxLayout(Pnl_TreeInPiping);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  treeLayout->setSpacing(2);
  Pnl_TreeButtons = new QWidget;
  Pnl_TreeButtons->setObjectName(QStringLiteral("Pnl_TreeButtons"));
  Pnl_TreeButtons->setFixedHeight(kTreeButtonsHeight);
  auto* buttons = new QGridLayout(Pnl_TreeButtons);
  buttons->setContentsMargins(4, 2, 4, 2);
  // The buttons, combo boxes and labels come from a shared builder; the two names passed in are
  // for the header count box and its label. They get their parent when the grid layout below takes
  // them in.
  const TDlgDuvOutPlacementBase::SDeviceButtons devices =
      TDlgDuvOutPlacementBase::DeviceButtons("Cmb_NbConnectionsHJ", "Lbl_NbConnectionsHJ");
  Btn_AddHeader = devices.addHeader;
  Cmb_NbConnectionsHJ = devices.headerCount;
  Lbl_NbConnectionsHJ = devices.headerLabel;
  Btn_AddBS = devices.addBS;
  Cmb_NbConnectionsBS = devices.bsCount;
  Lbl_NbConnectionsBS = devices.bsLabel;
  Btn_Del = devices.del;
  buttons->addWidget(Btn_AddHeader, 0, 0);
  buttons->addWidget(Cmb_NbConnectionsHJ, 0, 1);
  buttons->addWidget(Lbl_NbConnectionsHJ, 0, 2);
  buttons->addWidget(Btn_Del, 0, 4);
  buttons->addWidget(Btn_AddBS, 1, 0);
  buttons->addWidget(Cmb_NbConnectionsBS, 1, 1);
  buttons->addWidget(Lbl_NbConnectionsBS, 1, 2);
  buttons->setColumnStretch(3, 1);
  // The buttons keep to the bottom, with or without the tree above them.
  treeLayout->addWidget(Pnl_TreeButtons, 0, Qt::AlignBottom);
  ctls->addWidget(Pnl_TreeInPiping, 1);

  Sbx_2Buttons = new QWidget;
  Sbx_2Buttons->setObjectName(QStringLiteral("Sbx_2Buttons"));
  Sbx_2Buttons->setFixedWidth(kStripWidth);
  auto* strip = new QVBoxLayout(Sbx_2Buttons);
  strip->setContentsMargins(1, 2, 2, 2);
  Btn_Expand = new QToolButton;
  Btn_Expand->setObjectName(QStringLiteral("Btn_Expand"));
  Btn_Expand->setAutoRaise(true);
  Btn_Expand->setToolButtonStyle(Qt::ToolButtonIconOnly);
  Btn_Expand->setToolTip(QStringLiteral("Show/hide the systems tree"));
  Btn_Expand->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // The panel starts open, so the caption must be "3" before the first click is handled.
  SetExpandCaption(Btn_Expand, true);
  strip->addWidget(Btn_Expand);
  ctls->addWidget(Sbx_2Buttons);
  layout->addWidget(Pnl_TreeInPipingCtls);

  Ctl_Diagram = new TFrmPipingDiagram;
  Ctl_Diagram->setObjectName(QStringLiteral("Ctl_Diagram"));
  layout->addWidget(Ctl_Diagram, 1);

  connect(Btn_Expand, &QToolButton::clicked, this, &TFrmPiping::Btn_ExpandClick);
  connect(Btn_AddHeader, &QPushButton::clicked, this, &TFrmPiping::Btn_AddHeaderClick);
  connect(Btn_AddBS, &QPushButton::clicked, this, &TFrmPiping::Btn_AddBSClick);
  connect(Btn_Del, &QPushButton::clicked, this, &TFrmPiping::Btn_DelClick);
  // The filter reports focus and hover on these controls to GlobalOnEnter for the host's hint.
  for (QWidget* w :
       std::initializer_list<QWidget*>{Btn_Expand, Btn_AddHeader, Cmb_NbConnectionsHJ, Btn_AddBS,
                                       Cmb_NbConnectionsBS, Btn_Del, Ctl_Diagram})
    w->installEventFilter(this);
}

TFrmPiping::~TFrmPiping() = default;

QWidget* TFrmPiping::TreePanel() { return Pnl_TreeInPiping; }

// Connects the diagram to the host. The callbacks read v_implementation when they run, not when
// they are set, so it may be assigned at the very end; a callback that needs the host does nothing
// before that.
void TFrmPiping::Initialize(IMainTabHost* pImplementation) {
  Ctl_Diagram->Initialize(false);
  Ctl_Diagram->v_refreshTreeCallback = [this] {
    if (v_implementation) v_implementation->RefreshCurrentTab();
  };
  Ctl_Diagram->v_enableParentStateCallback = [this] {
    if (v_implementation) v_implementation->MakeTabsAvailable();
  };
  // The diagram calls this after it has recalculated a system and after a mouse release, which
  // keeps the tree buttons in step with the system shown.
  Ctl_Diagram->v_enableParentControlsCallback = [this] {
    if (Cls_DuvOutPlacement* system = Ctl_Diagram->ShownSystem()) UpdateTreeButtons(system);
  };
  Ctl_Diagram->v_itemSelectedCallback = [this](auto* pPlacement) {
    if (v_implementation) v_implementation->SelectItemInTree(pPlacement);
  };
  // Without a system there is nothing to add a device to, so the whole button panel disappears.
  Ctl_Diagram->v_diagramOkOrNotCallback = [this](bool bSystemShown) {
    Pnl_TreeButtons->setVisible(bSystemShown);
  };
  // setFixedWidth in the constructor set the minimum and maximum width alike, so the maximum is
  // the open width, 352. Btn_ExpandClick goes back to this value after the panel was narrowed to
  // the strip.
  v_initialCtlWidth = Pnl_TreeInPipingCtls->maximumWidth();
  SetExpandCaption(Btn_Expand, true);
  v_implementation = pImplementation;
}

// Watches without consuming: the event goes on to the base class, so the control still gets its
// focus or hover.
bool TFrmPiping::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (pEvent->type() == QEvent::FocusIn || pEvent->type() == QEvent::Enter)
    if (auto* w = qobject_cast<QWidget*>(pWatched)) GlobalOnEnter(w);
  return QWidget::eventFilter(pWatched, pEvent);
}

void TFrmPiping::GlobalOnEnter(QWidget* pControl) {
  if (v_implementation) v_implementation->GlobalOnEnter(pControl);
}

// --- Showing the project ---

Cls_DuvOutPlacement* TFrmPiping::ShownSystem() const {
  // The project is tested as well as the host, so a caller that gets a system back may use
  // v_implementation->Project() without another check.
  return v_implementation && v_implementation->Project() ? Ctl_Diagram->ShownSystem() : nullptr;
}

// Refills the system list and then lets CheckEnabling recalculate and redraw. Selections are
// cleared first because they name objects of the project shown until now.
void TFrmPiping::DisplayProjectData() {
  if (!v_implementation) return;
  Ctl_Diagram->ClearSelections();
  QComboBox* cmb = Ctl_Diagram->Cmb_PipOU;
  {
    // Signals stay blocked while the list is half filled, so no listener sees a passing current
    // entry. The block ends with the braces, before CheckEnabling.
    const QSignalBlocker quiet(cmb);
    cmb->clear();
    if (Cls_DuvProject* project = v_implementation->Project()) {
      try {
        // Each entry stores its system as a void pointer made from a Cls_DuvOutPlacement pointer.
        // The diagram's ShownSystem casts it straight back to that type, so another pointer type
        // must not be stored here.
        for (CTObject* o : *project->GetCachedDevicePlacementList())
          if (auto* system = dynamic_cast<Cls_DuvOutPlacement*>(o))
            cmb->addItem(system->GetName(), QVariant::fromValue<void*>(system));
      } catch (const std::exception&) {
        // The systems listed until then stay.
      }
    }
    if (cmb->count() > 0) {
      const int ix =
          cmb->findData(QVariant::fromValue<void*>(v_implementation->OutdoorSelectedInTree()));
      // When the tree's system is not in the list, findData gives -1 and the first system is shown
      // instead.
      cmb->setCurrentIndex(ix >= 0 ? ix : 0);
    }
  }
  CheckEnabling();
}

void TFrmPiping::CheckEnabling() {
  if (v_implementation) Ctl_Diagram->CheckEnabling();
}

void TFrmPiping::Btn_ExpandClick() {
  // The caption is the state: "3" is open. Closing hides the tree and buttons and narrows the
  // panel from 352 to 20, so the strip with this button stays reachable.
  if (Btn_Expand->text() == QLatin1String("3")) {
    Pnl_TreeInPiping->hide();
    Pnl_TreeInPipingCtls->setFixedWidth(kStripWidth);
    SetExpandCaption(Btn_Expand, false);
  } else {
    Pnl_TreeInPipingCtls->setFixedWidth(v_initialCtlWidth);
    Pnl_TreeInPiping->show();
    SetExpandCaption(Btn_Expand, true);
  }
}

// --- The tree buttons ---

Cls_DuvDevicePlacement* TFrmPiping::SelectedPlacement() const {
  // Each link may be missing: no host, no tree, no selected node, or a node without a placement.
  // All of these come out as nullptr, which the add handlers read as "directly below the system".
  IProjectTreeView* tree = v_implementation ? v_implementation->ProjectTree() : nullptr;
  IProjectTreeNode* node = tree ? tree->SelectedNode() : nullptr;
  return node ? node->Placement() : nullptr;
}

// Rebuilds what the tree buttons offer, in an order that matters: the models feed both size lists,
// the filled lists decide what is visible, and the tree's selection decides what is enabled. It
// returns without a change when there is no project or system.
void TFrmPiping::UpdateTreeButtons(Cls_DuvOutPlacement* pSystem) {
  Cls_DuvProject* project = v_implementation ? v_implementation->Project() : nullptr;
  if (!project || !pSystem) return;
  // 1. The models the system may take.
  const std::unique_ptr<ObjectList> models =
      project->GetAllowedCachedOUModels(pSystem->GetSubClass());
  // 2. BS boxes: "1" and the unit counts of the combined boxes one of the models may use.
  TDlgDuvOutPlacement::DoFillBSConnections(Cmb_NbConnectionsBS, models.get(),
                                           project->GetFactory());
  // 3. Headers: the connection counts above 2 of the kits of the system's family and series.
  {
    // The chosen count is remembered by its text, as its position may change. With new entries 4
    // and 8, a former "8" is selected again at index 1, while a former "6" is gone and index 0 is
    // taken.
    const QString former = Cmb_NbConnectionsHJ->currentText();
    const QSignalBlocker quiet(Cmb_NbConnectionsHJ);
    Cmb_NbConnectionsHJ->clear();
    std::set<int> counts;  // listed in ascending order
    try {
      if (models)
        for (CTObject* o : *models) {
          auto* m = dynamic_cast<Cls_OutdoorUnit*>(o);
          // Models of another family or series are passed over; the series is compared without
          // regard to case.
          if (!m || m->GetFamily() != pSystem->GetFamily() ||
              m->GetSeries().compare(pSystem->GetSeries(), Qt::CaseInsensitive) != 0)
            continue;
          for (CTObject* c : m->GetAllowedHJCombs()) {
            auto* row = dynamic_cast<Cls_OHJCombination*>(c);
            // A combination without a model counts as 0 and is dropped by the next test.
            const int n = row && row->v_model ? row->v_model->GetConnections() : 0;
            // The set removes duplicates and sorts: kits with 8, 2, 4 and 8 connections give the
            // entries 4 and 8.
            if (n > 2) counts.insert(n);
          }
        }
    } catch (const std::exception&) {
      // The counts found until then are offered.
    }
    for (int n : counts) Cmb_NbConnectionsHJ->addItem(QString::number(n));
    if (Cmb_NbConnectionsHJ->count() > 0) {
      const int ix = Cmb_NbConnectionsHJ->findText(former);
      Cmb_NbConnectionsHJ->setCurrentIndex(ix >= 0 ? ix : 0);
    }
  }
  // 4. Visibility.
  const bool headers = Cmb_NbConnectionsHJ->count() > 0;
  // With no kit above two connections there is no header to offer, so button, list and label
  // vanish together.
  Cmb_NbConnectionsHJ->setVisible(headers);
  Btn_AddHeader->setVisible(headers);
  Lbl_NbConnectionsHJ->setVisible(headers);
  const bool boxes = pSystem->GetFamily() == 0;  // heat recovery
  Btn_AddBS->setVisible(boxes);
  // A list with a single entry leaves nothing to choose, so the size controls are hidden while the
  // button itself stays.
  const bool boxSizes = boxes && Cmb_NbConnectionsBS->count() > 1;
  Cmb_NbConnectionsBS->setVisible(boxSizes);
  Lbl_NbConnectionsBS->setVisible(boxSizes);
  // 5. Enabling by the tree's selection.
  IProjectTreeView* tree = v_implementation->ProjectTree();
  const IProjectTreeNode* node = tree ? tree->SelectedNode() : nullptr;
  // A placement found here implies a node, which is why node is used below without another test.
  Cls_DuvDevicePlacement* p = node ? node->Placement() : nullptr;
  Cls_DuvBSBPlacement* box = AsBSBox(p);
  const bool brakel = AsBrakel(p) != nullptr;
  const bool isSystem = p && p->AsOutPlacement();
  bool del = false;
  // A module is one port of a combined box and cannot be deleted by itself. Other boxes and
  // headers can go when nothing hangs below their node.
  if (p && !(box && box->IsModule())) {
    if (node->ChildCount() == 0) {
      del = box || brakel;
    } else if (box && box->GetNbConnections() > 1) {
      // A combined box goes with its empty ports.
      del = true;
      // Each connected device must be a module with nothing attached. A box with four empty ports
      // may be deleted; with an indoor unit on one of them it may not.
      for (CTObject* o : *box->GetConnectedDevices()) {
        auto* port = dynamic_cast<Cls_DuvBSBPlacement*>(o);
        if (!port || !port->IsModule() || !port->GetConnectedDevices()->IsEmpty()) del = false;
      }
    }
  }
  Btn_Del->setEnabled(del);
  const auto holdsBrakel = [](Cls_DuvDevicePlacement* a) { return AsBrakel(a) != nullptr; };
  const auto holdsBSBox = [](Cls_DuvDevicePlacement* a) { return AsBSBox(a) != nullptr; };
  // A header may go directly below a system, or below a port or single box that has no header
  // anywhere above it. Nothing selected counts as the system shown.
  Btn_AddHeader->setEnabled(!p || isSystem ||
                            (box && (box->IsModule() || box->GetNbConnections() <= 1) &&
                             !AncestorHolds(node, holdsBrakel)));
  // The mirror rule for boxes: below a system, or below a header with no box above it. Together
  // the two rules keep a header from following a header, or a box a box, along one branch.
  Btn_AddBS->setEnabled(!p || isSystem || (brakel && !AncestorHolds(node, holdsBSBox)));
}

void TFrmPiping::Btn_AddHeaderClick() {
  Cls_DuvOutPlacement* shown = ShownSystem();
  if (!shown) return;
  Cls_DuvProject* project = v_implementation->Project();
  Cls_DuvDevicePlacement* p = SelectedPlacement();
  // Without a selection the header goes directly below the system shown; a selected device
  // belongs to its own system.
  Cls_DuvOutPlacement* system = p ? p->GetTopLevelDevice() : shown;
  if (!system) return;
  // An empty list gives 0 here, since toInt returns 0 for text that is no number.
  const int n = Cmb_NbConnectionsHJ->currentText().toInt();
  // A null result means no header was made; nothing is cached then, but the refresh below still
  // runs.
  if (Cls_DuvDevicePlacement* header = project->CreateHeaderPlacement(system, p ? p : system, n))
    project->AddToCache(header);
  AfterDeviceChange(system, p);
}

// Adds a box below the selected device, or below the system shown when nothing is selected. Only a
// header has its free connections checked here.
void TFrmPiping::Btn_AddBSClick() {
  Cls_DuvOutPlacement* shown = ShownSystem();
  if (!shown) return;
  Cls_DuvProject* project = v_implementation->Project();
  Cls_DuvDevicePlacement* p = SelectedPlacement();
  Cls_DuvOutPlacement* system = p ? p->GetTopLevelDevice() : shown;
  if (!system) return;
  if (Cls_DuvBrakelPlacement* header = AsBrakel(p)) {
    const int nConnections = header->GetNbConnections();
    // One more device must still fit. With 4 connections and 4 devices, 4 < 5 holds and the error
    // is shown; with 3 devices, 4 < 4 fails and the box is made.
    if (nConnections < header->GetConnectedDevices()->Count() + 1) {
      TBaseMsg::DisplayError(this, MsgTooManyOnHeader, QStringList{QString::number(nConnections)});
      return;
    }
  }
  // An empty list would give 0, so the count is raised to 1, a single box.
  const int n = std::max(1, Cmb_NbConnectionsBS->currentText().toInt());
  if (Cls_DuvBSBPlacement* box = project->CreateBSBPlacement(system, p ? p : system, n))
    project->AddToCache(box);
  AfterDeviceChange(system, p);
}

void TFrmPiping::Btn_DelClick() {
  if (!v_implementation) return;
  Cls_DuvOutPlacement* system = ShownSystem();
  IProjectTreeView* tree = v_implementation->ProjectTree();
  // The deleted device cannot be selected again, hence the null second argument. When nothing was
  // deleted, CheckEnabling just brings the buttons back in line.
  if (system && tree && v_implementation->Project()->DeleteSelectedDevice(tree))
    AfterDeviceChange(system, nullptr);
  else
    CheckEnabling();
}

void TFrmPiping::AfterDeviceChange(Cls_DuvOutPlacement* pSystem,
                                   const Cls_DuvDevicePlacement* pReselect) {
  // The calculation writes straight into the diagram's own message list, which AddSystemError then
  // replaces if some device has no usable model.
  LTPipErrorList errors(Ctl_Diagram->Lvw_PipErrors);
  pSystem->CalculateOutdoorDevice(&CachedOutdoorUnits, &errors, false);
  Ctl_Diagram->AddSystemError();
  v_implementation->SetTabAvailable(IMainTabHost::TabPiping, true);
  v_implementation->RefreshCurrentTab();
  v_implementation->MakeTabsAvailable();
  // The tabs can be judged only now, once the message list holds its final rows.
  Ctl_Diagram->MakeMessageTabsVisible(Ctl_Diagram->Tab_PipErrors);
  Ctl_Diagram->update();
  // Selecting comes after the tab refresh, so that the refresh cannot undo it, and before
  // CheckEnabling, which sets the buttons from the tree's selection.
  if (pReselect) v_implementation->SelectItemInTree(pReselect);
  CheckEnabling();
}
