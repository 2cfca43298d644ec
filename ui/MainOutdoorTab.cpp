// The tabs, the project tree and the outdoor tab of the main window.
#include <QApplication>
#include <QBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/BaseMsg.h"
#include "db/ObjectList.h"
#include "project/BSBPlacement.h"
#include "project/CatalogCache.h"
#include "project/DevicePlacement.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "project/ProjectTree.h"
#include "project/TreeDropRules.h"
#include "ui/DlgDuvOutPlacement.h"
#include "ui/FrmCopyOutdoor.h"
#include "ui/MainWindow.h"
#include "ui/OutdoorTab.h"
#include "ui/ProjectTreeView.h"

namespace {

// The user's own tab changes (a click, a key, the wheel on the tab bar) run while the flag is
// set: only they obey the tab rules; the program changes tabs as it needs to.
class LTUserTabEvents : public QObject {
public:
  // The flag belongs to the window, which reads it in Nbk_TabsChange; the filter only sets and
  // clears it.
  LTUserTabEvents(QObject* pParent, bool* pFlag) : QObject(pParent), v_flag(pFlag) {}

protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
    switch (pEvent->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::Wheel:
        break;
      default:
        return false;
    }
    // The event sent on below comes through this filter again. With the flag set it passes to the
    // widget; without this test it would be sent round without end.
    if (*v_flag) return false;  // the event sent on below
    *v_flag = true;
    // sendEvent() returns only after the widget has handled the event, so the tab change it causes
    // runs entirely while the flag is set.
    QCoreApplication::sendEvent(pWatched, pEvent);
    *v_flag = false;
    // The widget has had the event already; true keeps Qt from delivering it a second time.
    return true;
  }

private:
  bool* v_flag;
};

// A page whose only content, until its frame comes, is the place of the project tree.
QWidget* TreePanelPage(QWidget* pPage, const char* szPanelName) {
  // The page must not have a layout yet, since a widget takes only one. Through the layouts the
  // page becomes the owner of the panel.
  auto* panel = new QWidget;
  panel->setObjectName(QString::fromLatin1(szPanelName));
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  auto* pageLayout = new QVBoxLayout(pPage);
  pageLayout->addWidget(panel, 1);
  return panel;
}

}  // namespace

// Stops the build when one of these two tab numbers differs between the window and the host
// interface.
static_assert(int(CTNolraTamberMainImpl::TabReports) == int(IMainTabHost::TabReports) &&
              int(CTNolraTamberMainImpl::TabPiping) == int(IMainTabHost::TabPiping));

void CTNolraTamberMainImpl::BuildTreeTabs() {
  // The flag keeps a second call from saving the window's own list as the previous one, which
  // ReleaseTreeTabs has to put back.
  if (!v_imageListRegistered) {
    v_previousImageList = SetProjectImageList(&CTProjectImageList::Instance());
    // The outdoor system dialogs show their tree and available units with the same pictures.
    TDlgDuvOutPlacement::SetTreeImages(&CTProjectImageList::Instance());
    v_imageListRegistered = true;
  }
  OutdoorTab = new CTOutdoorTabPage;
  auto* outdoorLayout = new QVBoxLayout(v_tabs->widget(TabOutdoor));
  outdoorLayout->setContentsMargins(0, 0, 0, 0);
  outdoorLayout->addWidget(OutdoorTab);
  // The diagram tabs get the frames their subsystems registered; a page without one keeps a
  // bare place for the tree.
  for (int tab : {int(TabPiping), int(TabWiring), int(TabControl)}) {
    const CTMainTabFrameMaker& make = MainTabFrameMaker(tab);
    IMainTabFrame* frame = make ? make(*this) : nullptr;
    // Stays null both when no maker is registered and when the maker returns nothing, so a null
    // test is enough for the users of TabFrame.
    v_tabFrames[tab] = frame;
    if (!frame) continue;
    auto* layout = new QVBoxLayout(v_tabs->widget(tab));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame->Widget());
  }
  // There are three cases: a frame with a tree panel gives that panel, a frame without one gives
  // null, and a page without a frame gets a bare panel. The last works because such a page was
  // given no layout above.
  auto treePlace = [this](int nTab, const char* szName) {
    IMainTabFrame* frame = v_tabFrames[nTab];
    if (frame && frame->TreePanel()) return frame->TreePanel();
    return frame ? nullptr : TreePanelPage(v_tabs->widget(nTab), szName);
  };
  Pnl_TreeInPiping = treePlace(TabPiping, "Pnl_TreeInPiping");
  Pnl_TreeInWiring = treePlace(TabWiring, "Pnl_TreeInWiring");

  // One tree serves the outdoor, piping and wiring tabs. It starts in the outdoor tab, and
  // Nbk_TabsChange moves this panel to the tab that is opened.
  Pnl_TvwProject = new QWidget;
  Pnl_TvwProject->setObjectName(QStringLiteral("Pnl_TvwProject"));
  auto* treeLayout = new QVBoxLayout(Pnl_TvwProject);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  Tvw_Project = new CTProjectTreeView;
  treeLayout->addWidget(Tvw_Project);
  OutdoorTab->Pnl_TreeInOutdoor->layout()->addWidget(Pnl_TvwProject);

  // These callbacks hold the window's pointer, so ReleaseTreeTabs has to empty them before the
  // window goes.
  Tvw_Project->OnDragOver = [this](QObject* pSource, const QPoint& pos) {
    return Tvw_ProjectDragOver(Tvw_Project, pSource, pos);
  };
  Tvw_Project->OnDragDrop = [this](QObject* pSource, const QPoint& pos) {
    Tvw_ProjectDragDrop(Tvw_Project, pSource, pos);
  };
  Tvw_Project->OnEndDrag = [this] { Tvw_ProjectEndDrag(); };
  Tvw_Project->OnClick = [this] { DisplayOutdoorErrors(); };
  Tvw_Project->OnDeleteKey = [this] { Tvw_ProjectDeleteKey(); };
  Tvw_Project->OnDoubleClick = [this] { Btn_EditOUBSClick(); };

  connect(OutdoorTab->Btn_AddOU, &QPushButton::clicked, this, [this] { Btn_AddOUClick(); });
  connect(OutdoorTab->Btn_EditOUBS, &QPushButton::clicked, this, [this] { Btn_EditOUBSClick(); });
  connect(OutdoorTab->Btn_CopyOU, &QPushButton::clicked, this, [this] { Btn_CopyOUClick(); });
  connect(OutdoorTab->Btn_DelOUBS, &QPushButton::clicked, this, [this] { Btn_DelOUBSClick(); });

  // One filter watches both the tab widget and its bar, as keys and clicks may reach either of
  // them.
  auto* userEvents = new LTUserTabEvents(this, &v_userTabEvent);
  v_tabs->installEventFilter(userEvents);
  v_tabs->tabBar()->installEventFilter(userEvents);
  // When this signal comes, the index has already changed, so the tab being left is taken from
  // v_currentTab. A change made to go back to the old tab is ignored.
  connect(v_tabs, &QTabWidget::currentChanged, this, [this](int nIndex) {
    if (v_tabReverting) return;
    Nbk_TabsChanging(v_currentTab);
    Nbk_TabsChange(nIndex);
  });
  v_currentTab = v_tabs->currentIndex();
  // The hint of the control that gets the focus (the mouse's hints are the status tips).
  v_focusConnection =
      connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* pNow) {
        // pNow is null when the focus leaves the application. Controls of dialogs are skipped too,
        // as they have another window.
        if (pNow && pNow->window() == this) GlobalOnEnter(pNow);
      });
  MakeTabsAvailable();
}

// Empties everything that shows placements, so that afterwards no node, item or detail display
// refers to a project.
void CTNolraTamberMainImpl::ClearTreeTabs() {
  if (Tvw_Project) Tvw_Project->clear();
  if (OutdoorTab) {
    OutdoorTab->Lbx_AvailIU->clear();
    OutdoorTab->DisplayOutdoorTabSelectionData(nullptr, nullptr, nullptr);
  }
}

void CTNolraTamberMainImpl::ReleaseTreeTabs() {
  // The tabs and the tree report nothing more to a window that goes: its controls change the
  // tab and the focus while they are taken down.
  disconnect(v_focusConnection);
  // Cuts every connection from the tab widget to this window at once, the tab change included.
  if (v_tabs) v_tabs->disconnect(this);
  if (Tvw_Project) {
    Tvw_Project->OnDragOver = nullptr;
    Tvw_Project->OnDragDrop = nullptr;
    Tvw_Project->OnEndDrag = nullptr;
    Tvw_Project->OnClick = nullptr;
    Tvw_Project->OnDeleteKey = nullptr;
    Tvw_Project->OnDoubleClick = nullptr;
  }
  // The flag makes a second call harmless: the picture list is put back only when BuildTreeTabs
  // has registered one, and only once.
  if (!v_imageListRegistered) return;
  TDlgDuvOutPlacement::SetTreeImages(nullptr);
  SetProjectImageList(v_previousImageList);
  v_imageListRegistered = false;
}

// --- The tab rules ---

bool CTNolraTamberMainImpl::IsTabAvailable(int nTab) const {
  // The range test comes first, so -1, the value of v_tabsTag once it has been used up, counts as
  // not available and does not index the array.
  return nTab >= 0 && nTab < TabCount && v_tabAvailable[nTab];
}

void CTNolraTamberMainImpl::MakeTabsAvailable() {
  bool outdoor = false, piping = false, wiring = false;
  if (v_project) {
    ObjectList* placements = v_project->GetCachedDevicePlacementList();
    // One placement of whatever kind is enough to open the outdoor tab.
    outdoor = placements && !placements->IsEmpty();
    if (outdoor)
      for (const Cls_DuvDevicePlacement* p : placements->As<Cls_DuvDevicePlacement>()) {
        const Cls_DuvOutPlacement* sys = p ? p->AsOutPlacement() : nullptr;
        if (!sys) continue;
        // One system that passes is enough for a tab, and after that the check is not run again.
        // If the first system passes only check 1 and the second passes neither, wiring opens and
        // piping stays closed.
        piping = piping || sys->SystemOK(2);
        wiring = wiring || sys->SystemOK(1);
      }
  }
  // The indoor tab stays open without a project too, so Nbk_TabsChange has a tab to fall back on.
  v_tabAvailable[TabIndoor] = true;
  v_tabAvailable[TabOutdoor] = outdoor;
  v_tabAvailable[TabPiping] = piping;
  v_tabAvailable[TabWiring] = wiring;
  // Control follows wiring, and reports follow control.
  v_tabAvailable[TabControl] = v_tabAvailable[TabWiring];
  v_tabAvailable[TabReports] = v_tabAvailable[TabControl];
  for (int i = 0; i < TabCount; ++i) SetTabAvailable(i, v_tabAvailable[i]);
}

void CTNolraTamberMainImpl::SetTabAvailable(int nTab, bool bAvailable) {
  if (nTab < 0 || nTab >= TabCount) return;
  // The state is stored even when the tab widget does not exist or has no such page, as
  // IsTabAvailable reads only the array.
  v_tabAvailable[nTab] = bAvailable;
  if (!v_tabs || nTab >= v_tabs->count()) return;
  // A closed tab shows the closed image and a greyed caption; it can still be clicked.
  const CTProjectImageList& images = CTProjectImageList::Instance();
  const QColor closedText = palette().color(QPalette::Disabled, QPalette::WindowText);
  v_tabs->setTabIcon(nTab, images.Icon(bAvailable ? CTProjectImageList::ImgAvailable
                                                  : CTProjectImageList::ImgError));
  // An invalid colour makes the tab bar use its ordinary text colour again.
  v_tabs->tabBar()->setTabTextColor(nTab, bAvailable ? QColor() : closedText);
}

// Runs the change to the current tab without Nbk_TabsChanging, so the remembered tab that was left
// stays as it is.
void CTNolraTamberMainImpl::RefreshCurrentTab() {
  if (v_tabs) Nbk_TabsChange(v_tabs->currentIndex());
}

IProjectTreeView* CTNolraTamberMainImpl::ProjectTree() const { return Tvw_Project; }

void CTNolraTamberMainImpl::CheckEnabling() {
  // While the application is shutting down, the controls are no longer touched.
  if (QCoreApplication::closingDown()) return;
  DisplayIndoorErrors();
  DisplayOutdoorErrors();
  // (The report enabling comes with its tab.)
  if (v_tabs)
    if (IMainTabFrame* frame = TabFrame(v_tabs->currentIndex())) frame->CheckEnabling();
  MakeTabsAvailable();
}

// The tab left has two uses: Nbk_TabsChange returns to it when a closed tab is chosen, and
// RefreshOutdoorTab checks whether the user comes from the indoor list.
void CTNolraTamberMainImpl::Nbk_TabsChanging(int nLeaving) { v_tabsTag = nLeaving; }

void CTNolraTamberMainImpl::Nbk_TabsChange(int nNew) {
  if (!v_tabs) return;
  // Changes made by the program pass even to a closed tab; only the user's own are turned back.
  if (v_userTabEvent && !IsTabAvailable(nNew)) {
    // The user chose a closed tab: back to the one left, and nothing else.
    const int back = IsTabAvailable(v_tabsTag) ? v_tabsTag : int(TabIndoor);
    v_tabReverting = true;
    v_tabs->setCurrentIndex(back);
    v_tabReverting = false;
    // The signal of the change back was ignored, so the current tab is recorded here.
    v_currentTab = back;
    return;
  }
  // Recorded before anything is refreshed, because DisplayOutdoorErrors chooses the frame to
  // update by it.
  v_currentTab = nNew;
  DisplayError(QString());
  switch (nNew) {
    case TabIndoor:
      v_tabs->widget(nNew)->repaint();
      DisplayProjectHeader();
      break;
    case TabOutdoor:
    case TabPiping:
    case TabWiring: {
      QWidget* panel = nNew == TabOutdoor  ? OutdoorTab->Pnl_TreeInOutdoor
                       : nNew == TabPiping ? Pnl_TreeInPiping
                                           : Pnl_TreeInWiring;
      // Adding the tree's panel to another layout also gives it a new parent; when it is already
      // in place, nothing is moved.
      if (panel && Pnl_TvwProject->parentWidget() != panel) {
        // The tree goes above whatever the panel holds (the piping tab's buttons).
        if (auto* box = qobject_cast<QBoxLayout*>(panel->layout()))
          box->insertWidget(0, Pnl_TvwProject, 1);
        else
          panel->layout()->addWidget(Pnl_TvwProject);
      }
      // Qt hides a widget that changes its parent, so it has to be shown again.
      Pnl_TvwProject->show();
      // repaint() draws at once, so the new page is visible before the refill below begins.
      v_tabs->widget(nNew)->repaint();
      RefreshOutdoorTab();  // the piping and wiring frames show the project there
      break;
    }
    default:
      // The centralized-control frame opens on its control groups, refreshed; the reports
      // tab refreshes with its frame.
      if (IMainTabFrame* frame = TabFrame(nNew)) frame->DisplayProjectData();
      if (nNew == TabReports) RefreshReportsTab();
      break;
  }
}

IMainTabFrame* CTNolraTamberMainImpl::TabFrame(int nTab) const {
  return nTab >= 0 && nTab < TabCount ? v_tabFrames[nTab] : nullptr;
}

// --- The outdoor tab ---

void CTNolraTamberMainImpl::RefreshOutdoorTab() {
  if (v_project && Tvw_Project && OutdoorTab) {
    // Gives the list box the interface that FillAvailableIU and SelectItemInList work with.
    CTListWidgetMessages available(OutdoorTab->Lbx_AvailIU);
    FillAvailableIU(available, *v_project);
    v_project->ShowInTree(Tvw_Project);
    // Coming from the indoor tab, the unit selected there stays selected.
    if (v_tabsTag == TabIndoor && Lvw_IU) {
      QTreeWidgetItem* row = Lvw_IU->currentItem();
      Cls_DuvDevicePlacement* unit = row && row->isSelected() ? RowPlacement(row) : nullptr;
      if (unit) {
        // A unit that is not among the available ones is looked for in the tree. When it is found
        // in the list, the tree's selection is removed, so that only one of the two shows a
        // selected unit.
        if (Cls_DuvProject::SelectItemInList(&available, unit)) {
          OutdoorTab->Lbx_AvailIU->setFocus();
          Tvw_Project->SelectNode(nullptr);
        } else {
          SelectItemInTree(unit);
        }
      }
      // The selection is carried over once. Without this, each later refresh on this tab would
      // jump back to the unit of the indoor list.
      v_tabsTag = -1;
    }
  }
  MakeTabsAvailable();
  DisplayOutdoorErrors();
}

void CTNolraTamberMainImpl::DisplayOutdoorErrors() {
  if (!Tvw_Project || !OutdoorTab) return;
  IProjectTreeNode* node = Tvw_Project->SelectedNode();
  Cls_DuvDevicePlacement* plac = node ? node->Placement() : nullptr;
  const bool edit = node != nullptr;
  OutdoorTab->Btn_EditOUBS->setEnabled(edit);
  // A node of the module class cannot be deleted by itself, so the button stays off for it;
  // Tvw_ProjectDeleteKey follows the button.
  OutdoorTab->Btn_DelOUBS->setEnabled(
      edit && !(plac && plac->IsOfClass(Cls_DuvBSBPlacement::kModuleClassIndex)));
  // Only an outdoor system can be copied.
  OutdoorTab->Btn_CopyOU->setEnabled(plac && plac->AsOutPlacement());
  OutdoorTab->DisplayOutdoorTabSelectionData(v_project, plac, Air());
  if (plac && (plac->HasError() || plac->HasWarning()))
    DisplayError(plac->GetErrorString());
  else
    DisplayError(QString());
  // On the piping and wiring tabs their frames show the project data.
  if (v_tabs && (v_currentTab == TabPiping || v_currentTab == TabWiring))
    if (IMainTabFrame* frame = TabFrame(v_currentTab)) frame->DisplayProjectData();
}

void CTNolraTamberMainImpl::RecalculateAndRefreshTree() {
  if (Tvw_Project)
    Cls_DuvProject::RecalculateAndRefreshTree(Tvw_Project, nullptr, &CachedOutdoorUnits, true);
  MakeTabsAvailable();
}

bool CTNolraTamberMainImpl::SelectItemInTree(const Cls_DuvDevicePlacement* pPlac) {
  return Tvw_Project && Cls_DuvProject::SelectItemInTree(Tvw_Project, pPlac);
}

// Climbs from the selected node to the nearest one that has a placement, then takes that
// placement's top-level device. A node without a placement below a system therefore gives that
// system; without a selection the result is null.
Cls_DuvOutPlacement* CTNolraTamberMainImpl::OutdoorSelectedInTree() const {
  IProjectTreeNode* node = Tvw_Project ? Tvw_Project->SelectedNode() : nullptr;
  Cls_DuvDevicePlacement* plac = nullptr;
  for (; node && !plac; node = node->ParentNode()) plac = node->Placement();
  return plac ? plac->GetTopLevelDevice() : nullptr;
}

// --- Dragging in the tree ---

bool CTNolraTamberMainImpl::Tvw_ProjectDragOver(QObject* pSender, QObject* pSource,
                                                const QPoint& pos) {
  // Only drags that begin and end in the project tree itself are handled.
  if (!Tvw_Project || pSender != Tvw_Project || pSource != Tvw_Project) return false;
  // Set before the drop is judged, so the tree scrolls over places that refuse the drop too.
  Tvw_Project->SetScrollDirection(Tvw_Project->ScrollDirectionAt(pos));
  // The drop resolves its pair with the same function, so source and target are the ones judged
  // here.
  const std::optional<TreeDrop::SDropPair> pair =
      TreeDrop::ResolveTreeDrop(Tvw_Project->SelectedNode(), Tvw_Project->NodeAt(pos));
  return pair && TreeDrop::AcceptsTreeDrop(pair->source, pair->target);
}

void CTNolraTamberMainImpl::Tvw_ProjectDragDrop(QObject* pSender, QObject* pSource,
                                                const QPoint& pos) {
  if (!Tvw_Project || pSender != Tvw_Project || pSource != Tvw_Project || !v_project) return;
  Tvw_Project->SetScrollDirection(CTProjectTreeView::ScrollNone);
  auto* sourceNode = static_cast<CTProjectTreeItem*>(Tvw_Project->SelectedNode());
  const std::optional<TreeDrop::SDropPair> pair =
      TreeDrop::ResolveTreeDrop(sourceNode, Tvw_Project->NodeAt(pos));
  if (pair) {
    // Read before the tree is shown anew, as the node may not survive that. Afterwards only the
    // placements of the pair are used, and the node is looked up again.
    const bool expanded = sourceNode->isExpanded();
    const TreeDrop::SDropDecision d = TreeDrop::DropInTree(*v_project, pair->source, pair->target);
    // Message number 0 is a silent refusal.
    if (d.attach == TreeDrop::EAttach::None) {
      // A refusal changes nothing, the tree included.
      if (d.nMsg != 0) TBaseMsg::DisplayError(this, d.nMsg, d.params);
      return;
    }
    // The tree takes the new shape of the placements, then shows the recalculated systems.
    v_project->ShowInTree(Tvw_Project);
    RecalculateAndRefreshTree();
    // Selects by placement, since the node selected before may have been replaced.
    SelectItemInTree(pair->source);
    if (CTProjectTreeItem* node = Tvw_Project->NodeOf(pair->source))
      if (expanded) node->setExpanded(true);
  }
  DisplayOutdoorErrors();
  Tvw_Project->setFocus();
}

void CTNolraTamberMainImpl::Tvw_ProjectEndDrag() {
  if (Tvw_Project) Tvw_Project->SetScrollDirection(CTProjectTreeView::ScrollNone);
}

void CTNolraTamberMainImpl::Tvw_ProjectDeleteKey() {
  // Clicking the button instead of calling the command keeps the key bound to the button's enabled
  // state.
  if (OutdoorTab && OutdoorTab->Btn_DelOUBS->isEnabled()) OutdoorTab->Btn_DelOUBS->click();
}

// --- The outdoor tab's commands ---

void CTNolraTamberMainImpl::Btn_AddOUClick() {
  if (v_project) AddOutdoorUnit(v_project->GetDefaultOutPlacementClassID(), 0);
}

void CTNolraTamberMainImpl::AddOutdoorUnit(int nClsID, int nSubClass) {
  if (!v_project) return;
  Cls_DuvProject* project = v_project;
  if (Cls_DuvOutPlacement* sys = project->CreateOutPlacement(nClsID, nSubClass)) {
    // The new system is edited first and enters the project only when the dialog is accepted.
    if (sys->Edit(this, false, project)) {
      // The order matters: the system is accepted, the refresh makes its node, and only then can
      // it be selected.
      project->AcceptNewOutPlacement(Tvw_Project, sys);
      RefreshOutdoorTab();
      SelectItemInTree(sys);
      DisplayOutdoorErrors();
    } else {
      // From here on sys must not be used.
      project->DiscardNewOutPlacement(sys);
      // The units taken back show among the unattached ones, with their error.
      RefreshOutdoorTab();
    }
  }
  if (Tvw_Project) Tvw_Project->setFocus();
}

void CTNolraTamberMainImpl::Btn_EditOUBSClick() {
  IProjectTreeNode* node = Tvw_Project ? Tvw_Project->SelectedNode() : nullptr;
  Cls_DuvDevicePlacement* plac = node ? node->Placement() : nullptr;
  if (!plac || !v_project) return;
  // The result is not looked at: the tree is shown again after a cancelled dialog too.
  plac->Edit(this, false, v_project);
  RefreshOutdoorTab();
  // The refresh may replace the nodes, so the selection is found again through the placement,
  // which stays.
  SelectItemInTree(plac);
  DisplayOutdoorErrors();
  Tvw_Project->setFocus();
}

void CTNolraTamberMainImpl::Btn_CopyOUClick() {
  CTProjectTreeItem* node =
      Tvw_Project ? static_cast<CTProjectTreeItem*>(Tvw_Project->SelectedNode()) : nullptr;
  Cls_DuvDevicePlacement* plac = node ? node->Placement() : nullptr;
  auto* sys = dynamic_cast<Cls_DuvOutPlacement*>(plac);
  if (sys && v_project) {
    // Remembered before the refresh, so that the copy can open as its original was; node is not
    // used after that.
    const bool expanded = node->isExpanded();
    if (Cls_DuvOutPlacement* copy = TFrmCopyOutdoor::CopyOutdoorUnit(this, sys)) {
      // The sequence numbers are settled before the project is recalculated and shown, so both
      // work with the final ones.
      RenumberIndoorSequence();
      RecalculateProject();
      RefreshOutdoorTab();
      SelectItemInTree(copy);
      if (CTProjectTreeItem* copyNode = Tvw_Project->NodeOf(copy))
        if (expanded) copyNode->setExpanded(true);
      DisplayOutdoorErrors();
    }
  }
  if (Tvw_Project) Tvw_Project->setFocus();
}

void CTNolraTamberMainImpl::Btn_DelOUBSClick() {
  if (!v_tabs || !v_project || !Tvw_Project) return;
  if (v_tabs->currentIndex() == TabOutdoor) {
    // Without a deletion the tree and its selection are left as they are.
    if (v_project->DeleteSelectedDevice(Tvw_Project)) {
      RefreshOutdoorTab();
      Tvw_Project->setFocus();
    }
  }
  // (The piping tab deletes through its frame's button when the frame comes.)
}

void CTNolraTamberMainImpl::GlobalOnEnter(QWidget* pControl) {
  if (!pControl) return;
  QString hint = pControl->statusTip();
  if (hint.isEmpty()) hint = pControl->toolTip();
  // Comes before the hint is shown: while Ctl_IU does not exist, DisplayError clears the status
  // bar and would wipe the hint out.
  DisplayError(QString());
  if (!hint.isEmpty()) statusBar()->showMessage(hint);
}
