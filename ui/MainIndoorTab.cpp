// The indoor tab's commands of the main window: the indoor list with its rows, the add, edit
// and delete commands, reordering by dragging a row, and the column help.
#include <QHeaderView>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

#include "base/BaseMsg.h"
#include "db/ObjectList.h"
#include "project/CatalogCache.h"
#include "project/DevicePlacement.h"
#include "project/IndPlacement.h"
#include "project/IndoorListRow.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/ProjectDialogs.h"
#include "ui/DlgDuvHydroboxPlacement.h"
#include "ui/DlgDuvHuxPlacement.h"
#include "ui/DlgDuvIndPlacement.h"
#include "ui/DlgDuvVelantPlacement.h"
#include "ui/FrmChooseHuxSeries.h"
#include "ui/FrmIU.h"
#include "ui/IndoorListItem.h"
#include "ui/MainWindow.h"

namespace {

constexpr int MsgEditSameKindOnly = 10426;  // "Can only edit multiple devices of the same kind"
constexpr int MsgDeleteConnected = 10482;   // "Are you sure you want to delete '$1'? ..."
constexpr int MsgDeleteSomeConnected = 10483;

// The class ids of the indoor-side kinds.
constexpr int kIndoorUnit = 175;
// Btn_EditIUClick compares these ids with TableIndex(), Btn_AddHuxClick with the class id that the
// series dialog returns.
constexpr int kHux = 227;
constexpr int kRux = 228;
constexpr int kQel = 256;
constexpr int kTovo = 275;
constexpr int kVelant = 277;
constexpr int kHydrobox = 336;

// Read afresh at each call, so a changed preference shows with the next fill.
bool CapForMan() { return CTPreferences::Values().capForMan; }

// The placements of the selected rows, in row order.
QList<QTreeWidgetItem*> SelectedRows(const QTreeWidget* pList) {
  // The list is walked from top to bottom because selectedItems() promises no row order, and the
  // edit command takes the first placement as its measure.
  QList<QTreeWidgetItem*> rows;
  for (int i = 0; i < pList->topLevelItemCount(); ++i)
    if (pList->topLevelItem(i)->isSelected()) rows << pList->topLevelItem(i);
  return rows;
}

}  // namespace

// A project must be open when this is called.
void CTNolraTamberMainImpl::DisplayIndoorList() {
  // The rows, in one update.
  ShowIndoorList(Lvw_IU, *v_project, CapForMan());
  if (Ctl_IU) {
    // "Add other devices" where the catalogue has a heat-reclaim unit or the project a series
    // of another kind.
    Ctl_IU->Btn_AddHux->setVisible(OtherDeviceKinds() != 0);
  }
  // Comes last: it may narrow the RvTC column, which the fitting in ShowIndoorList has just sized.
  DisplayIndoorErrors();
}

// Adds and removes no rows. After a placement is added or deleted, its row must be made or taken
// away first.
void CTNolraTamberMainImpl::RefillIndoorRows() {
  if (!v_project || !Lvw_IU) return;
  RefillIndoorList(Lvw_IU, *v_project, CapForMan());
}

void CTNolraTamberMainImpl::AddIndoorListRow(Cls_DuvDevicePlacement* pPlac) {
  // Comes before the test of Lvw_IU, so that a list made by this call is already seen.
  MakeTabContents();
  if (!Lvw_IU || !pPlac || !v_project) return;
  auto* row = new QTreeWidgetItem;
  // The refill below finds the placement through this data; a row without it would stay empty.
  row->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(pPlac)));
  Lvw_IU->addTopLevelItem(row);
  RefillIndoorRows();
  Lvw_IU->clearSelection();
  Lvw_IU->setCurrentItem(row);
  row->setSelected(true);
  Lvw_IU->scrollToItem(row);
}

void CTNolraTamberMainImpl::DisplayIndoorErrors() {
  if (!Ctl_IU || !Lvw_IU) return;
  const QList<QTreeWidgetItem*> selected = Lvw_IU->selectedItems();
  Ctl_IU->Btn_EditIU->setEnabled(!selected.isEmpty());
  Ctl_IU->Btn_DelIU->setEnabled(!selected.isEmpty());
  QString error;
  // The error text belongs to a single placement, so with no row or several rows selected the memo
  // is cleared.
  if (selected.size() == 1 && v_project) {
    Cls_DuvDevicePlacement* plac = RowPlacement(selected.front());
    // Errors of placements count once there is a system to connect them to.
    if (plac && (plac->HasError() || plac->HasWarning()) &&
        v_project->GetAllTopLevelDevicesSorted(true)->Count() > 0)
      error = plac->GetErrorString();
  }
  DisplayError(error);
  // The RvTC column is closed when no row has a text in it. This step only narrows: the column
  // gets its width back from the next FitIndoorListColumns, so fitting has to run before it.
  bool revised = false;
  for (int i = 0; i < Lvw_IU->topLevelItemCount() && !revised; ++i)
    revised = !Lvw_IU->topLevelItem(i)->text(IndoorListColumn::RvTC).isEmpty();
  if (!revised) Lvw_IU->setColumnWidth(IndoorListColumn::RvTC, 0);
}

// Until Ctl_IU exists the text goes to the status bar, afterwards to the memo. An empty text
// clears the place in use; with the memo in use, hiding it leaves the status bar's message alone.
void CTNolraTamberMainImpl::DisplayError(const QString& szText) {
  if (!Ctl_IU) {
    if (szText.isEmpty())
      statusBar()->clearMessage();
    else
      statusBar()->showMessage(szText);
    return;
  }
  if (szText.isEmpty()) {
    Ctl_IU->Txt_Error->hide();
    return;
  }
  // A hint in the status bar would cover the memo.
  statusBar()->clearMessage();
  Ctl_IU->Txt_Error->ShowText(szText);
}

// The number of placements, not the dialog's result, decides whether anything is refreshed, so
// nCountBefore must be taken before the dialog runs. With 5 before and 5 after, the result is
// returned at once; with 6 after, the project is recalculated and shown again.
int CTNolraTamberMainImpl::RunPlacementDialog(int nCountBefore,
                                              const std::function<int()>& dialog) {
  // Without a dialog function the result is 2.
  const int result = dialog ? dialog() : 2;
  if (!v_project || v_project->GetCachedDevicePlacementList()->Count() == nCountBefore)
    return result;
  RecalculateProject();
  RefillIndoorRows();
  if (Lvw_IU) Lvw_IU->setFocus();
  // Numbers come from row positions, so a new placement must have its row by now to be numbered.
  RenumberIndoorSequence();
  DisplayIndoorErrors();
  MakeTabsAvailable();
  return result;
}

// The number is the row index from 0. A row without an indoor-side placement gets none but still
// takes up a position: an indoor unit, another device and a second indoor unit give the two units
// 0 and 2.
void CTNolraTamberMainImpl::RenumberIndoorSequence() {
  if (!Lvw_IU) return;
  for (int i = 0; i < Lvw_IU->topLevelItemCount(); ++i) {
    auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(RowPlacement(Lvw_IU->topLevelItem(i)));
    // Only a changed number is written: showing the list changes nothing.
    if (!iu || iu->GetIuSeqNr() == i) continue;
    iu->SetIuSeqNr(i);
    iu->Update();
  }
}

void CTNolraTamberMainImpl::Btn_AddIUClick() {
  if (!v_project) return;
  Cls_DuvProject* project = v_project;
  SPlacementDialogRequest req;
  req.kind = EPlacementDialog::IndPlacement;
  req.owner = this;
  req.project = project;
  // The lambda holds the project pointer itself and not the window, so the dialog goes on making
  // placements for the project it was opened on.
  req.maker = [project] { return project->CreateIndPlacement(); };
  // The count is an argument and therefore taken before RunPlacementDialog calls the lambda. The
  // request may be captured by reference because the dialog has ended when the call returns.
  RunPlacementDialog(project->GetCachedDevicePlacementList()->Count(),
                     [&req] { return ExecutePlacementDialog(req); });
}

// Returns a set of bits. The kb constants are bit positions and not masks: a position of 2 adds 4
// to the result. Zero means there is nothing to offer, and DisplayIndoorList hides the button for
// it.
int CTNolraTamberMainImpl::OtherDeviceKinds() const {
  if (!v_project) return 0;
  int kinds = 0;
  auto offer = [&kinds](bool bHave, int nBit) {
    if (bHave) kinds |= 1 << nBit;
  };
  offer(HeatReclaimUnitsExist, TFrmChooseHuxSeries::kbHux);
  offer(v_project->HaveRuxDevices(), TFrmChooseHuxSeries::kbRux);
  offer(v_project->HaveQelDevices(), TFrmChooseHuxSeries::kbQel);
  offer(v_project->HaveTovoDevices(), TFrmChooseHuxSeries::kbTovo);
  offer(v_project->HaveVelantCurtains(), TFrmChooseHuxSeries::kbVelant);
  offer(v_project->HaveHydroboxes(), TFrmChooseHuxSeries::kbHydrobox);
  return kinds;
}

void CTNolraTamberMainImpl::Btn_AddHuxClick() {
  if (!v_project) return;
  int classId = 0;
  // The class id is used only when the dialog reports a choice; otherwise nothing has been made
  // yet and nothing needs undoing.
  if (!TFrmChooseHuxSeries::ChooseHuxType(this, OtherDeviceKinds(), classId)) return;
  Cls_DuvProject* project = v_project;
  SPlacementDialogRequest req;
  req.owner = this;
  req.project = project;
  switch (classId) {
    case kHux:
      // This kind and kVelant go without a maker; the other kinds name the project function that
      // makes their placement.
      req.kind = EPlacementDialog::HuxPlacement;
      break;
    case kRux:
      req.kind = EPlacementDialog::VentilationDevice;
      req.maker = [project] { return project->CreateRuxPlacement(); };
      break;
    case kQel:
      req.kind = EPlacementDialog::VentilationDevice;
      req.maker = [project] { return project->CreateQelPlacement(); };
      break;
    case kTovo:
      req.kind = EPlacementDialog::VentilationDevice;
      req.maker = [project] { return project->CreateTovoPlacement(); };
      break;
    case kVelant:
      req.kind = EPlacementDialog::VelantPlacement;
      break;
    case kHydrobox:
      req.kind = EPlacementDialog::HydroboxPlacement;
      req.maker = [project] { return project->CreateHydroboxPlacement(); };
      break;
    // A class id outside the list opens no dialog.
    default:
      return;
  }
  RunPlacementDialog(project->GetCachedDevicePlacementList()->Count(),
                     [&req] { return ExecutePlacementDialog(req); });
}

void CTNolraTamberMainImpl::Btn_EditIUClick() {
  if (!v_project || !Lvw_IU) return;
  // 1. The selected placements of one kind.
  QList<Cls_DuvDevicePlacement*> placements;
  for (QTreeWidgetItem* row : SelectedRows(Lvw_IU))
    if (Cls_DuvDevicePlacement* plac = RowPlacement(row)) placements << plac;
  if (placements.isEmpty()) return;
  Cls_DuvDevicePlacement* first = placements.front();
  const int kind = first->TableIndex();
  // A placement that is no indoor unit counts as not manual, so the comparison below works for any
  // placement.
  auto manual = [](const Cls_DuvDevicePlacement* p) {
    auto* iu = dynamic_cast<const Cls_DuvIndPlacement*>(p);
    return iu && iu->GetIUManualSelect();
  };
  for (const Cls_DuvDevicePlacement* p : placements) {
    // Indoor units must also agree in how they were selected: a unit chosen by hand together with
    // an automatic one brings the message, although both have the same class id.
    if (p->TableIndex() != kind || (kind == kIndoorUnit && manual(p) != manual(first))) {
      TBaseMsg::DisplayError(this, MsgEditSameKindOnly);
      return;
    }
  }
  // 2. One placement opens its own dialog; several the multiple edit of their kind.
  bool ok = false;
  if (placements.size() == 1) {
    ok = first->Edit(this, false, v_project);
  } else if (kind == kIndoorUnit || kind == kRux || kind == kQel || kind == kTovo) {
    // The list lives only for the duration of the call, so the dialog must not hold on to it.
    ObjectList list;
    for (Cls_DuvDevicePlacement* p : placements) list.Add(p);
    ok = TDlgDuvIndPlacement::EditMultiple(this, &list, v_project);
  } else if (kind == kHydrobox) {
    ObjectList list;
    for (Cls_DuvDevicePlacement* p : placements) list.Add(p);
    ok = TDlgDuvHydroboxPlacement::EditMultiple(this, &list, v_project);
  } else if (kind == kHux) {
    ObjectList list;
    for (Cls_DuvDevicePlacement* p : placements) list.Add(p);
    ok = TDlgDuvHuxPlacement::EditMultiple(this, &list, v_project);
  } else if (kind == kVelant) {
    ObjectList list;
    for (Cls_DuvDevicePlacement* p : placements) list.Add(p);
    ok = TDlgDuvVelantPlacement::EditMultiple(this, &list, v_project);
  }
  // 3.
  if (ok) {
    // Recalculated before the rows are read again, otherwise they would show the old values. A
    // cancelled edit, or a kind without a multiple edit, leaves ok false and skips all of this.
    RecalculateProject();
    RefillIndoorRows();
    MakeTabsAvailable();
    DisplayIndoorErrors();
  }
  // 4.
  Lvw_IU->setFocus();
}

void CTNolraTamberMainImpl::Btn_DelIUClick() {
  if (!v_project || !Lvw_IU) return;
  // 1. One question for the connected ones; any answer but Yes deletes nothing.
  const QList<QTreeWidgetItem*> rows = SelectedRows(Lvw_IU);
  if (rows.isEmpty()) return;
  // The rows are gathered first and deleted later, so a refusal at the question leaves even the
  // rows already looked at in place.
  QList<QTreeWidgetItem*> doomed;
  bool asked = false;  // also: a connected one is among them
  for (QTreeWidgetItem* row : rows) {
    Cls_DuvDevicePlacement* plac = RowPlacement(row);
    if (!plac) continue;
    // The question comes at the first connected placement and is not repeated for further ones.
    if (plac->GetImmediateParent() && !asked) {
      asked = true;
      // The question names the placement only when a single row is selected. Three rows of which
      // one is connected get the general question.
      const int answer =
          rows.size() == 1
              ? TBaseMsg::DisplayQuestionEx(this, MsgDeleteConnected,
                                            QStringList{plac->GetQualifiedName()},
                                            TBaseMsg::mbYesNo)
              : TBaseMsg::DisplayQuestion(this, MsgDeleteSomeConnected, TBaseMsg::mbYesNo);
      if (answer != TBaseMsg::idYes) return;
    }
    doomed << row;
  }
  // 2. Each one leaves the list and the project.
  Lvw_IU->setUpdatesEnabled(false);
  for (QTreeWidgetItem* row : doomed) {
    // The pointer is held by the row, so it is read before the row is deleted. The row goes before
    // its placement, so at no time does the list hold a pointer to a deleted one.
    Cls_DuvDevicePlacement* plac = RowPlacement(row);
    delete row;
    v_project->DeleteListedPlacement(plac);
  }
  Lvw_IU->setUpdatesEnabled(true);
  // 3. The rows that stay show the recalculated project (a room may have lost a provider); the
  // project tree lets go of the connected ones.
  RecalculateProject();
  RefillIndoorRows();
  if (asked) RefreshOutdoorTab();
  MakeTabsAvailable();
  DisplayIndoorErrors();
}

void CTNolraTamberMainImpl::Lvw_IUClick() { DisplayIndoorErrors(); }

namespace {

// The row a drop at pos moves and the row it lands on, when the drop is allowed: one selected
// row, another row under the mouse, both indoor-side placements.
bool DropRows(QTreeWidget* pList, const QPoint& pos, QTreeWidgetItem*& pSource,
              QTreeWidgetItem*& pTarget) {
  // The two output rows may be set even when the result is false; they count only with true. Below
  // the last row itemAt() finds nothing, so a drop there is refused.
  const QList<QTreeWidgetItem*> selected = pList->selectedItems();
  if (selected.size() != 1) return false;
  pSource = selected.front();
  pTarget = pList->itemAt(pos);
  return pTarget && pTarget != pSource &&
         dynamic_cast<Cls_DuvIndPlacement*>(CTNolraTamberMainImpl::RowPlacement(pSource)) &&
         dynamic_cast<Cls_DuvIndPlacement*>(CTNolraTamberMainImpl::RowPlacement(pTarget));
}

}  // namespace

void CTNolraTamberMainImpl::Lvw_IUDragOver(const QPoint& pos, bool& bAccept) {
  // Set first, so that the early return refuses the drop as well.
  bAccept = false;
  if (!Ctl_IU || !Lvw_IU) return;
  // Near the top or bottom edge (one row) the list scrolls toward the mouse.
  const int edge = qMax(Lvw_IU->fontMetrics().height(), 8);
  const int direction = ListScrollDirection(pos.y(), Lvw_IU->viewport()->height(), edge);
  Ctl_IU->SetListScrollerTag(direction);
  // A running timer is left alone: starting it again at each mouse move would put off its next
  // tick, and the list would not scroll while the mouse moves.
  if (direction == 0)
    Ctl_IU->Tmr_ListScroller->stop();
  else if (!Ctl_IU->Tmr_ListScroller->isActive())
    Ctl_IU->Tmr_ListScroller->start();
  QTreeWidgetItem *source = nullptr, *target = nullptr;
  // Uses the same test as the drop itself, so the cursor promises just what Lvw_IUDragDrop will
  // do.
  bAccept = DropRows(Lvw_IU, pos, source, target);
}

void CTNolraTamberMainImpl::Lvw_IUDragDrop(const QPoint& pos) {
  if (!Ctl_IU || !Lvw_IU) return;
  // Stops the scrolling before the drop is tested, so a refused drop does not leave the timer
  // running.
  Lvw_IUEndDrag();
  QTreeWidgetItem *source = nullptr, *target = nullptr;
  if (!DropRows(Lvw_IU, pos, source, target)) return;
  // The dragged row goes in front of the target row.
  Lvw_IU->takeTopLevelItem(Lvw_IU->indexOfTopLevelItem(source));
  // The target's index is read after the dragged row has been taken out. Dragging row 1 onto row 4
  // finds the target at 3 and inserts there, directly in front of it; dragging row 4 onto row 1
  // inserts at 1.
  Lvw_IU->insertTopLevelItem(Lvw_IU->indexOfTopLevelItem(target), source);
  RenumberIndoorSequence();
  Lvw_IU->clearSelection();
  // Taking the row out of the list has cost it its selection, so it is selected again.
  Lvw_IU->setCurrentItem(source);
  source->setSelected(true);
  Lvw_IU->setFocus();
  DisplayIndoorErrors();
}

void CTNolraTamberMainImpl::Lvw_IUEndDrag() {
  if (!Ctl_IU) return;
  Ctl_IU->Tmr_ListScroller->stop();
  // The tag is cleared as well, so a tick that still arrives scrolls nothing.
  Ctl_IU->SetListScrollerTag(0);
}

// Each tick moves by one step: tag 1 goes up, tag 2 goes down, any other value stays. The scroll
// bar limits the value itself, so the ends of the list need no test here.
void CTNolraTamberMainImpl::Tmr_ListScrollerTimer() {
  if (!Ctl_IU || !Lvw_IU) return;
  QScrollBar* bar = Lvw_IU->verticalScrollBar();
  if (Ctl_IU->ListScrollerTag() == 1)
    bar->setValue(bar->value() - bar->singleStep());
  else if (Ctl_IU->ListScrollerTag() == 2)
    bar->setValue(bar->value() + bar->singleStep());
  Lvw_IU->viewport()->update();
}

// Only the other buttons refresh the display here; a left click has Lvw_IUClick for that.
void CTNolraTamberMainImpl::Lvw_IUMouseDown(Qt::MouseButton button, const QPoint&) {
  // The view has selected the row under the mouse.
  if (button != Qt::LeftButton) DisplayIndoorErrors();
}

void CTNolraTamberMainImpl::Lvw_IUKeyUp(int nKey, Qt::KeyboardModifiers modifiers) {
  // Delete works only without Shift, Ctrl or Alt and while the delete button is enabled, so key
  // and button obey the same condition. The key ends here in either case.
  if (nKey == Qt::Key_Delete) {
    if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) && Ctl_IU &&
        Ctl_IU->Btn_DelIU->isEnabled())
      Btn_DelIUClick();
    return;
  }
  // Keys such as the arrows may have moved the selection, on which the buttons and the error text
  // depend.
  DisplayIndoorErrors();
}

// Returns the number of the help text for a column, or 0 for a column without one.
int CTNolraTamberMainImpl::IndoorColumnMessage(int nColumn) {
  switch (nColumn) {
    case IndoorListColumn::Name:
      return 10183;
    case IndoorListColumn::FCU:
      return 10182;
    case IndoorListColumn::TmpC:
      // The help for this column depends on the preferred kind of indoor condition, read at each
      // click.
      return CTPreferences::Values().indCondType == 1 ? 10201 : 10200;
    case IndoorListColumn::RqTC:
      return 10198;
    case IndoorListColumn::RvTC:
      return 10218;
    case IndoorListColumn::TC:
      return 10191;
    case IndoorListColumn::RqSC:
      return 10197;
    case IndoorListColumn::SC:
      return 10190;
    case IndoorListColumn::TmpH:
      return 10203;
    case IndoorListColumn::RqHC:
      return 10196;
    case IndoorListColumn::HC:
      return 10189;
    case IndoorListColumn::Room:
      return 10199;
    case IndoorListColumn::Addr:
      return 10188;  // "Has a group address for F1/F2 communication"
    default:
      return 0;
  }
}

void CTNolraTamberMainImpl::Lvw_IUColumnClick(int nColumn) {
  const int msg = IndoorColumnMessage(nColumn);
  // The memo makes way for the help in the status bar; the error text comes back with the next
  // DisplayIndoorErrors.
  if (Ctl_IU) Ctl_IU->Txt_Error->hide();
  if (msg)
    statusBar()->showMessage(TBaseMsg::GetUnicodeString(msg));
  else
    statusBar()->clearMessage();
}
