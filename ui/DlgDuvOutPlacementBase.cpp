/*
 * Runs the common part of the outdoor system dialogs: it builds the form, lists the models, lets
 * devices be dragged, added and deleted, and selects a model again after each entry. Loading goes
 * from LoadModels through the combos to FinishLoading, which sets v_initialized; before that
 * AutoReselect does nothing. A reselection writes the entries into the real placement, runs the
 * selection, shows the result and puts the former values back. OK works on a separate copy that is
 * checked before Commit. The static Do... functions hold the control logic without using the
 * dialog's own state, and derived dialogs add their design conditions through hooks.
 */
#include "ui/DlgDuvOutPlacementBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <set>

#include "base/BaseMsg.h"
#include "base/Units.h"
#include "base/widgets/BottomPanel.h"
#include "base/widgets/DimValue.h"
#include "catalog/BSBox.h"
#include "catalog/BranchKit.h"
#include "catalog/Device.h"
#include "catalog/OutdoorUnit.h"
#include "db/BaseFactory.h"
#include "db/DbMessages.h"
#include "db/ObjectList.h"
#include "project/BSBPlacement.h"
#include "project/DialogControls.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/ProjectMessages.h"
#include "project/ProjectTree.h"
#include "ui/DragOrigin.h"
#include "ui/Explain.h"
#include "ui/QtProjectTree.h"
#include "ui/OutdoorTab.h"

namespace {

constexpr int MsgTooManyOnHeader = 10392;  // "Cannot connect more than $1 devices to this header"
constexpr int MsgHuxOnOutdoorOnly = 10458;
constexpr int MsgManualLengthsLost = 10488;
constexpr int MsgDevicesNotChanged = 10543;  // "The devices of $1 could not be changed: $2"

constexpr int kBSBoxClass = 76;
constexpr int kEvapTempTopic = 6;

// One image list for all dialogs of this class, set through SetTreeImages and not deleted here. It
// may be null, in which case the rows of the available units get no icon.
IProjectImageList* s_treeImages = nullptr;

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A number in general format, as the labels show plain figures.
QString Num(double n) { return QString::number(n, 'g', 15); }

// The number a combo's text holds; 0 for none.
double ComboNumber(const QComboBox* pCmb) {
  // Text that is no number gives the same 0 as a typed 0, so code that must tell a blank entry
  // apart tests the text itself.
  bool ok = false;
  const double n = TBaseMsg::CheckNumber(pCmb->currentText().trimmed()).toDouble(&ok);
  return ok ? n : 0;
}

// A header is recognised by its class index, a BS-box and an indoor unit by their C++ type. All
// three tests answer false for null, so they can be used directly on the result of PlacementOf.
bool IsHeader(const CTDbObject* p) { return p && p->IsOfClass(ClassIndex::DuvBrakelPlacement); }
bool IsBSBox(const CTDbObject* p) { return dynamic_cast<const Cls_DuvBSBPlacement*>(p) != nullptr; }
bool IsIndoor(const CTDbObject* p) {
  return dynamic_cast<const Cls_DuvIndPlacement*>(p) != nullptr;
}
// Reads the field by its index and does not test the object, so callers make sure with IsHeader
// first that it is a header and not null.
int HeaderConnections(const CTDbObject* p) {
  return p->GetIntegerValue(DuvBrakelPlacementFld::NbConnections);
}
// Whether some ancestor of the placement satisfies the test.
bool AncestorIs(const Cls_DuvDevicePlacement* p, bool (*pTest)(const CTDbObject*)) {
  // The walk starts at the parent, so the placement itself is not tested; null or a placement
  // without a parent gives false.
  for (const Cls_DuvDevicePlacement* a = p ? p->GetImmediateParent() : nullptr; a;
       a = a->GetImmediateParent())
    if (pTest(a)) return true;
  return false;
}

// The placement's own disconnect (the device tree and the system's piping).
void DisconnectPlacement(Cls_DuvDevicePlacement& dev) { dev.Disconnect(); }

// Gives null when the node's object is no device placement; callers treat that as no device at
// this place.
Cls_DuvDevicePlacement* PlacementOf(const QTreeWidgetItem* pItem) {
  return dynamic_cast<Cls_DuvDevicePlacement*>(TPersObjDialog::ObjectOf(pItem));
}

// The Qt controls behind the model's control interfaces.
class CTQtCombo : public IComboControl {
public:
  explicit CTQtCombo(QComboBox* c) : v_c(c) {}
  // The signals are switched off and on without counting, so pairs of BeginUpdate and EndUpdate
  // must not be nested: the first EndUpdate would let the signals through again.
  void BeginUpdate() override { v_c->blockSignals(true); }
  void EndUpdate() override { v_c->blockSignals(false); }
  void Clear() override { v_c->clear(); }
  void AddItem(const QString& szText, const QVariant& data) override { v_c->addItem(szText, data); }
  int Count() const override { return v_c->count(); }
  QString ItemText(int nIx) const override { return v_c->itemText(nIx); }
  QVariant ItemData(int nIx) const override { return v_c->itemData(nIx); }
  int SelectedIndex() const override { return v_c->currentIndex(); }
  void SetSelectedIndex(int nIx) override { v_c->setCurrentIndex(nIx); }
  void SetEnabled(bool b) override { v_c->setEnabled(b); }
  void SetVisible(bool b) override { v_c->setVisible(b); }
  int Left() const override { return v_c->x(); }

private:
  QComboBox* v_c;
};
class CTQtLabel : public ILabelControl {
public:
  explicit CTQtLabel(QLabel* l) : v_l(l) {}
  void SetText(const QString& szText) override { v_l->setText(szText); }
  void SetColor(const QColor& clr) override {
    // Changing a copy of the label's own palette keeps its other colours as they were.
    QPalette pal = v_l->palette();
    pal.setColor(QPalette::WindowText, clr);
    v_l->setPalette(pal);
  }
  void SetLeft(int) override {}  // the layout places it
  // Measures the text in the current font, not the widget, whose width depends on the layout and
  // is not settled before the dialog is shown.
  int Width() const override { return v_l->fontMetrics().horizontalAdvance(v_l->text()); }

private:
  QLabel* v_l;
};
class CTQtButton : public IButtonControl {
public:
  explicit CTQtButton(QWidget* b) : v_b(b) {}
  void SetVisible(bool b) override { v_b->setVisible(b); }

private:
  QWidget* v_b;
};

// A tree that leaves the drag acceptance and the drop to its dialog; the source is the
// widget the drag started from (one of the dialog's trees), the position in the viewport.
class CTDropTree : public QTreeWidget {
public:
  static constexpr char kRowsFormat[] = "application/x-tamber-dialog-rows";
  // Asked on entering and on every move of a drag; without a function the drag is refused. The
  // answer can change with the position, since it depends on the node under the mouse.
  std::function<bool(QObject*, const QPoint&)> accepts;
  std::function<void(QObject*, const QPoint&)> dropped;

protected:
  // The dialog moves the selected rows itself: the data tells only where the drag began (the
  // rows' placements are no values a drag could carry).
  QStringList mimeTypes() const override { return DragOrigin::Formats(kRowsFormat); }
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override {
    return DragOrigin::RowsData(kRowsFormat, this, !items.isEmpty());
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (accepts && accepts(Source(*e), e->position().toPoint()))
      e->acceptProposedAction();
    else
      e->ignore();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    if (accepts && accepts(Source(*e), e->position().toPoint()))
      e->acceptProposedAction();
    else
      e->ignore();
  }
  // After a drag that ends as a move, Qt's item views remove the dragged rows from the source
  // themselves. Reporting IgnoreAction prevents that, and the base class's dropEvent is not called
  // either, so the rows change only through the dialog's handler.
  void dropEvent(QDropEvent* e) override {
    e->setDropAction(Qt::IgnoreAction);  // the dialog moves the placements itself
    e->accept();
    if (dropped) dropped(Source(*e), e->position().toPoint());
  }

private:
  // The candidates are the trees within this window, which lets the handlers tell the system tree
  // from the list of available units by comparing pointers.
  QObject* Source(const QDropEvent& e) const {
    QList<QObject*> trees;
    for (CTDropTree* t : window()->findChildren<CTDropTree*>()) trees.append(t);
    return DragOrigin::Of(e, trees);
  }
};

// What went wrong, for a message.
QString Reason(const std::exception* ex) { return ex ? QString::fromUtf8(ex->what()) : QString(); }

}  // namespace

// --- Class operations ---

void TDlgDuvOutPlacementBase::SetTreeImages(IProjectImageList* pImages) { s_treeImages = pImages; }
IProjectImageList* TDlgDuvOutPlacementBase::GetTreeImages() { return s_treeImages; }

// Rebuilds the list from the project instead of adjusting it, so it can be called after any change
// of devices. The row carries its placement as node object, which the drop code reads back.
// Without a project the list is left empty.
void TDlgDuvOutPlacementBase::FillAvailableIU(QTreeWidget* pLvw, Cls_DuvProject* pProject) {
  if (!pLvw) return;
  pLvw->clear();
  if (!pProject) return;
  for (Cls_DuvIndPlacement* plac : AvailableIndoorUnits(*pProject)) {
    auto* item = new QTreeWidgetItem(pLvw);
    item->setText(0, plac->GetDescriptiveName());
    SetNodeObject(item, plac);
    if (s_treeImages)
      item->setIcon(0, CTQtProjectTree::IconOf(s_treeImages, Cls_DuvProject::ImageIndexFor(plac)));
  }
}

double TDlgDuvOutPlacementBase::CalcMaxLength(const ObjectList* pModels) {
  // The 10 is a floor: no models, or models with shorter limits, still give 10, while limits of 70
  // and 100 give 100. The result is the upper limit for the piping length entry.
  double n = 10;
  if (pModels)
    for (CTObject* o : *pModels)
      if (auto* m = dynamic_cast<Cls_OutdoorUnit*>(o)) n = std::max(n, m->GetMaxLength());
  return n;
}

double TDlgDuvOutPlacementBase::CalcMaxBranchToIndoors(const ObjectList* pModels) {
  // Works like CalcMaxLength, with the distance from the first branch to the indoor units and the
  // same floor of 10.
  double n = 10;
  if (pModels)
    for (CTObject* o : *pModels)
      if (auto* m = dynamic_cast<Cls_OutdoorUnit*>(o))
        n = std::max(n, m->GetMaxFirstBranchToIndoor());
  return n;
}

void TDlgDuvOutPlacementBase::CalcHDiffValues(const Cls_DuvOutPlacement* pPlac,
                                              const ObjectList* pModels, double& nInitial,
                                              double& nMinAbove, double& nMinBelow,
                                              double& nMaxAbove, double& nMaxBelow) {
  // The stored difference has a sign: above zero the outdoor unit is higher than the indoor units,
  // below zero it is lower.
  nInitial = pPlac ? pPlac->GetPipingHeightDiff() : 0;
  // The minimum below starts at -10, so any model's given difference (positive) wins.
  nMinAbove = 10;
  nMinBelow = -10;
  // Starting from 0 means that, without a model that allows more, a height difference of 0 is the
  // only one CheckPipingEntries accepts.
  nMaxAbove = 0;
  nMaxBelow = 0;
  if (!pModels) return;
  for (CTObject* o : *pModels) {
    auto* m = dynamic_cast<Cls_OutdoorUnit*>(o);
    if (!m) continue;
    nMinAbove = std::max(nMinAbove, m->GetMinGivenLevelDiffOUAbove());
    nMinBelow = std::max(nMinBelow, m->GetMinGivenLevelDiffOUBelow());
    nMaxAbove = std::max(nMaxAbove, m->GetMaxLevelDiffOUAbove());
    nMaxBelow = std::max(nMaxBelow, m->GetMaxLevelDiffOUBelow());
  }
}

// Offers the families that have at least one model in the given table, in a fixed order. The
// family number is kept as item data, and the rest of the code reads that instead of the text. If
// the current family has no model, the first listed one is chosen: with models of families 1 and 0
// and a current family 2, the combo ends on family 1.
void TDlgDuvOutPlacementBase::FillFamilies(QComboBox* pCmbFamily, int nClsID, int nCurrentFamily,
                                           const ObjectList* pModels) {
  const QSignalBlocker block(pCmbFamily);
  pCmbFamily->clear();
  for (int fam : {1, 0, 2, 3}) {
    bool has = false;
    if (pModels)
      for (CTObject* o : *pModels) {
        auto* m = dynamic_cast<Cls_OutdoorUnit*>(o);
        if (m && m->TableIndex() == nClsID && m->GetFamily() == fam) {
          has = true;
          break;
        }
      }
    if (has) pCmbFamily->addItem(Cls_OutdoorDevice::Family2Str(fam), fam);
  }
  const int ix = pCmbFamily->findData(nCurrentFamily);
  pCmbFamily->setCurrentIndex(ix >= 0 ? ix : (pCmbFamily->count() > 0 ? 0 : -1));
}

void TDlgDuvOutPlacementBase::FillSeries(QComboBox* pCmbSeries, const QComboBox* pCmbFamily,
                                         int nClsID, const QString& szCurrent,
                                         const ObjectList* pModels) {
  const int famIx = pCmbFamily->currentIndex();
  const int fam = famIx >= 0 ? pCmbFamily->itemData(famIx).toInt() : -1;
  // Has to be read before the combo is cleared. A series already chosen on screen wins over the
  // placement's own, so changing the family keeps the series where the new family has it too.
  const QString keep = pCmbSeries->currentIndex() >= 0 ? pCmbSeries->currentText() : szCurrent;
  const QSignalBlocker block(pCmbSeries);
  pCmbSeries->clear();
  QStringList seen;
  if (pModels)
    for (CTObject* o : *pModels) {
      auto* m = dynamic_cast<Cls_OutdoorUnit*>(o);
      if (!m || m->TableIndex() != nClsID || m->GetFamily() != fam) continue;
      const QString s = m->GetSeries();
      // Several models share a series; the first one adds it, so the series stand in the order of
      // the models.
      if (seen.contains(s)) continue;
      seen.append(s);
      pCmbSeries->addItem(s);
    }
  const int ix = pCmbSeries->findText(keep);
  pCmbSeries->setCurrentIndex(ix >= 0 ? ix : (pCmbSeries->count() > 0 ? 0 : -1));
}

// Rebuilds two lists from the models of the chosen family and series: the connection counts for a
// new header, and the connection ratios between the smallest and largest these models allow. What
// was chosen or typed is kept where the new lists permit it. It runs with signals blocked, so the
// caller has to start the reselection itself.
void TDlgDuvOutPlacementBase::DoCmb_SeriesClick(QComboBox* pCmbSeries, QComboBox* pCmbFamily,
                                                QComboBox* pCmbNbConnections,
                                                QComboBox* pCmbCombPerc,
                                                const Cls_DuvOutPlacement* pPlac,
                                                const ObjectList* pModels) {
  const QString series = pCmbSeries->currentIndex() >= 0 ? pCmbSeries->currentText() : QString();
  const int famIx = pCmbFamily->currentIndex();
  const int fam =
      famIx >= 0 ? pCmbFamily->itemData(famIx).toInt() : (pPlac ? pPlac->GetFamily() : -1);
  // The range starts at 100 to 100 and can only widen. Models allowing 50 to 130 and 60 to 150
  // together give 50 to 150; with no matching model 100 is the only ratio offered.
  int nMin = 100, nMax = 100;
  // Read before the list is cleared, to find the same count again in the new one.
  const QString formerHeader = pCmbNbConnections->currentText();
  {
    const QSignalBlocker b1(pCmbNbConnections);
    pCmbNbConnections->clear();
    try {
      std::set<int> counts;
      if (pModels)
        for (CTObject* o : *pModels) {
          auto* m = dynamic_cast<Cls_OutdoorUnit*>(o);
          if (!m || m->GetFamily() != fam || !SameText(m->GetSeries(), series)) continue;
          for (CTObject* c : m->GetAllowedHJCombs()) {
            auto* row = dynamic_cast<Cls_OHJCombination*>(c);
            const int n = row && row->v_model ? row->v_model->GetConnections() : 0;
            // Counts of 2 or less are not offered. insert().second is true just for the first time
            // a count turns up, so combinations with the same header size give one entry.
            if (n > 2 && counts.insert(n).second) pCmbNbConnections->addItem(QString::number(n));
          }
          nMin = std::min(nMin, int(std::lround(m->GetMinAllowedTotalConnRatio())));
          nMax = std::max(nMax, int(std::lround(m->GetMaxCombination(true))));
        }
    } catch (const std::exception&) {
      // What was listed until then stays.
    }
    const int ix = pCmbNbConnections->findText(formerHeader);
    pCmbNbConnections->setCurrentIndex(ix >= 0 ? ix : (pCmbNbConnections->count() > 0 ? 0 : -1));
  }
  // Keeps the lowest ratio at 10 or above, so the list cannot begin with 0, which ComboNumber also
  // returns for a blank text.
  nMin = std::max(nMin, 10);
  // The text on screen comes first, and the placement's ratio replaces it when it is blank or 0.
  // The result is then forced into the range: a ratio of 150 becomes 130 if the new series ends
  // there. std::clamp requires the lower bound not to exceed the upper one, which the inner max
  // ensures.
  int current = int(std::lround(ComboNumber(pCmbCombPerc)));
  if (current == 0 && pPlac) current = int(std::lround(pPlac->GetSelCombination()));
  current = std::clamp(current, nMin, std::max(nMin, nMax));
  const QSignalBlocker b2(pCmbCombPerc);
  pCmbCombPerc->clear();
  // Lists the tens of the range and adds the two ends where they are no tens. For 55 to 135 it
  // adds 55, then starts at (55 + 9) / 10 * 10 = 60, runs to 130, and adds 135. For 50 to 130 the
  // loop alone gives all entries. The order is ascending, which DoCmb_CombPercExit relies on.
  if (nMin % 10 != 0) pCmbCombPerc->addItem(QString::number(nMin));
  for (int n = (nMin + 9) / 10 * 10; n <= nMax; n += 10) pCmbCombPerc->addItem(QString::number(n));
  if (nMax % 10 != 0 && nMax > nMin) pCmbCombPerc->addItem(QString::number(nMax));
  // A ratio such as 115 is in no row, so findText gives -1 and choosing that index empties the
  // edit field. The text is therefore set afterwards, not before.
  pCmbCombPerc->setCurrentIndex(pCmbCombPerc->findText(QString::number(current)));
  pCmbCombPerc->setEditText(QString::number(current));
}

void TDlgDuvOutPlacementBase::DoCmb_CombPercExit(QComboBox* pCmbCombPerc) {
  // A blank ratio stays blank: OK asks for it.
  if (pCmbCombPerc->currentText().trimmed().isEmpty()) return;
  // Text that is no number counts as 0 here and so ends up at the lowest ratio of the list. A
  // typed 102.6 becomes 103.
  const double n = ComboNumber(pCmbCombPerc);
  const int rounded = int(std::lround(n));
  const QSignalBlocker block(pCmbCombPerc);
  if (double(rounded) != n) pCmbCombPerc->setEditText(QString::number(rounded));
  // The first and last rows are the ends of the allowed range; without rows there is no range to
  // hold the number to. A number inside the range stays even if it has no row of its own.
  if (pCmbCombPerc->count() == 0) return;
  if (rounded < pCmbCombPerc->itemText(0).toInt()) {
    pCmbCombPerc->setCurrentIndex(0);
    pCmbCombPerc->setEditText(pCmbCombPerc->itemText(0));
  } else if (rounded > pCmbCombPerc->itemText(pCmbCombPerc->count() - 1).toInt()) {
    pCmbCombPerc->setCurrentIndex(pCmbCombPerc->count() - 1);
    pCmbCombPerc->setEditText(pCmbCombPerc->itemText(pCmbCombPerc->count() - 1));
  }
}

void TDlgDuvOutPlacementBase::DoChb_ManualLengthsClick(QCheckBox* pChb,
                                                       const Cls_DuvOutPlacement* pPlac) {
  // Asks only when the box was just cleared and the placement has manual lengths stored, as just
  // then something would be lost. On any answer but yes the check mark returns. setChecked does
  // not emit clicked, the signal this is connected to, so the handler is not entered again.
  if (pChb->isChecked() || !pPlac || !pPlac->GetManualLengths()) return;
  if (TBaseMsg::DisplayQuestion(pChb->window(), MsgManualLengthsLost, TBaseMsg::mbYesNo) !=
      TBaseMsg::idYes)
    pChb->setChecked(true);
}

// Accepts what comes from the system tree, whichever device is dragged: a box, a header or the
// system itself stands for the indoor units below it.
bool TDlgDuvOutPlacementBase::DoLbx_AvailIUDragOver(QObject* pSource, QTreeWidget* pTvwSystem) {
  if (pSource != pTvwSystem) return false;
  return PlacementOf(pTvwSystem->currentItem()) != nullptr;
}

// Disconnects the dragged unit, or all indoor units below the dragged node, and moves their rows
// to the list of available units. Boxes and headers stay in the tree; they merely lose their
// units.
void TDlgDuvOutPlacementBase::DoLbx_AvailIUDragDrop(QTreeWidget* pTvwSystem, CTQtProjectTree* pView,
                                                    QTreeWidget* pLvwAvail) {
  QTreeWidgetItem* dragged = pTvwSystem->currentItem();
  Cls_DuvDevicePlacement* plac = PlacementOf(dragged);
  if (!plac) return;
  // The node to select afterwards. A dragged indoor unit loses its node, so its parent is taken;
  // another device keeps its node and stays selected.
  QTreeWidgetItem* select = IsIndoor(plac) ? dragged->parent() : dragged;
  // Every indoor unit from the dragged node down, children from the last to the first.
  std::function<void(QTreeWidgetItem*)> take = [&](QTreeWidgetItem* item) {
    // A call can remove the child it is given, which shifts the ones behind it. Counting down
    // leaves the indexes still to be visited unchanged.
    for (int i = item->childCount() - 1; i >= 0; --i) take(item->child(i));
    auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(PlacementOf(item));
    if (!iu) return;
    // Name and icon are taken over into the new row before the node is deleted. After DeleteNode
    // the item must not be touched, which is why the selection is also moved off it first.
    DisconnectPlacement(*iu);
    auto* li = new QTreeWidgetItem(pLvwAvail);
    li->setText(0, iu->GetDescriptiveName());
    li->setIcon(0, item->icon(0));
    SetNodeObject(li, iu);
    if (select == item) select = item->parent();
    pView->DeleteNode(pView->NodeOf(item));
  };
  take(dragged);
  pTvwSystem->setCurrentItem(select);
}

// Decides whether the node under the mouse may take what is dragged. From the tree itself just an
// indoor unit can be moved; from the list at least one row must be selected. The target has to be
// a device other than an indoor unit, so empty space in the tree refuses the drop.
bool TDlgDuvOutPlacementBase::DoTvw_SystemDragOver(QObject* pSource, QTreeWidget* pTvwSystem,
                                                   QTreeWidget* pLvwAvail, const QPoint& pos) {
  if (pSource == pTvwSystem) {
    if (!IsIndoor(PlacementOf(pTvwSystem->currentItem()))) return false;
  } else if (pSource == pLvwAvail) {
    if (pLvwAvail->selectedItems().isEmpty()) return false;
  } else {
    return false;
  }
  Cls_DuvDevicePlacement* target = PlacementOf(pTvwSystem->itemAt(pos));
  if (!target || IsIndoor(target)) return false;
  if (auto* box = dynamic_cast<Cls_DuvBSBPlacement*>(target)) {
    // Two kinds of box refuse: one with several connections that is not a module, whose units do
    // not hang on the box node itself, and one below a header that already has a device connected.
    // An empty box below a header still accepts.
    if (!box->IsModule() && box->GetNbConnections() > 1) return false;
    if (!box->GetConnectedDevices()->IsEmpty() && AncestorIs(box, &IsHeader)) return false;
  }
  return true;
}

// Connects the dragged units to the device under the mouse. It answers the last unit taken from
// the available list, for the caller to select; null stands for a refused drop and also for a move
// within the tree. The tree's nodes are not changed here: the caller's reselection shows the
// system again.
Cls_DuvDevicePlacement* TDlgDuvOutPlacementBase::DoTvw_SystemDragDrop(QObject* pSource,
                                                                      QTreeWidget* pTvwSystem,
                                                                      CTQtProjectTree* pView,
                                                                      QTreeWidget* pLvwAvail,
                                                                      const QPoint& pos) {
  (void)pView;
  // The tree calls its drop handler without asking for acceptance again, so target and source are
  // read anew.
  Cls_DuvDevicePlacement* target = PlacementOf(pTvwSystem->itemAt(pos));
  if (!target || IsIndoor(target)) return nullptr;
  QList<Cls_DuvIndPlacement*> units;
  QList<QTreeWidgetItem*> listItems;
  if (pSource == pTvwSystem) {
    auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(PlacementOf(pTvwSystem->currentItem()));
    // Dropping a unit on the device it already hangs on changes nothing, so it is not disconnected
    // first.
    if (!iu || iu->GetImmediateParent() == target) return nullptr;
    units.append(iu);
  } else if (pSource == pLvwAvail) {
    // Goes through the rows from top to bottom, so the units are connected in the order in which
    // the list shows them.
    for (int i = 0; i < pLvwAvail->topLevelItemCount(); ++i) {
      QTreeWidgetItem* li = pLvwAvail->topLevelItem(i);
      if (!li->isSelected()) continue;
      if (auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(PlacementOf(li))) {
        units.append(iu);
        listItems.append(li);
      }
    }
  }
  if (units.isEmpty()) return nullptr;
  QWidget* owner = pTvwSystem->window();
  const bool onSystem = dynamic_cast<Cls_DuvOutPlacement*>(target) != nullptr;
  // Units for which IsNolraIndoorUnit() is false may hang directly on the system only. One of them
  // among several refuses the whole drop, before any unit has been connected.
  if (!onSystem && std::any_of(units.begin(), units.end(), [](const Cls_DuvIndPlacement* u) {
        return !u->IsNolraIndoorUnit();
      })) {
    TBaseMsg::DisplayError(owner, MsgHuxOnOutdoorOnly);
    return nullptr;
  }
  // Counts the new units together with those already there: a header with 4 connections and 3
  // devices refuses 2 more units, since 5 is over 4. Nothing is connected partly.
  if (IsHeader(target) &&
      target->GetConnectedDevices()->Count() + units.size() > HeaderConnections(target)) {
    TBaseMsg::DisplayError(owner, MsgTooManyOnHeader,
                           QStringList{QString::number(HeaderConnections(target))});
    return nullptr;
  }
  // A unit moved within the tree has to leave its old parent before it joins the new one. Units
  // from the available list have no parent to leave.
  if (pSource == pTvwSystem) {
    DisconnectPlacement(*units.front());
    units.front()->ConnectToDevice(target, nullptr);
    return nullptr;
  }
  Cls_DuvDevicePlacement* last = nullptr;
  // units and listItems were filled in step, so the same index gives a unit and its row. Deleting
  // the row's item takes it out of the list.
  for (int i = 0; i < units.size(); ++i) {
    units[i]->ConnectToDevice(target, nullptr);
    delete listItems[i];
    last = units[i];
  }
  return last;
}

void TDlgDuvOutPlacementBase::DoTvw_SystemClick(QTreeWidget* pTvwSystem,
                                                QPlainTextEdit* pTxtError) {
  Cls_DuvDevicePlacement* plac = PlacementOf(pTvwSystem->currentItem());
  if (plac && (plac->HasError() || plac->HasWarning())) {
    TBasicDialog::ShowInMemo(plac->GetErrorString(), pTxtError, 1);
    pTxtError->show();
  } else {
    pTxtError->hide();
  }
}

void TDlgDuvOutPlacementBase::DoTvw_SystemMouseDown(QTreeWidget* pTvwSystem, Qt::MouseButton button,
                                                    Qt::KeyboardModifiers shift,
                                                    const QPoint& pos) {
  TreeViewMouseDown(pTvwSystem, button, shift, pos.x(), pos.y());
}

// Offers "1" and the larger connection counts of those boxes that at least one of the models
// allows. A count shared by several boxes is listed once.
void TDlgDuvOutPlacementBase::DoFillBSConnections(QComboBox* pCmb, const ObjectList* pModels,
                                                  CTBaseFactory* pFactory) {
  const QSignalBlocker block(pCmb);
  pCmb->clear();
  // Stands first and is added outside the try block, so it is there even if reading the boxes
  // fails. AfterInitDialog hides the combo while it is the only entry.
  pCmb->addItem(QStringLiteral("1"));
  try {
    // A box is identified by table index and ID together, as an ID by itself says nothing about
    // the table it belongs to.
    std::set<std::pair<int, int>> allowedBoxes;
    if (pModels)
      for (CTObject* o : *pModels)
        if (auto* m = dynamic_cast<Cls_OutdoorUnit*>(o))
          for (CTObject* b : m->GetAllowedBS())
            if (auto* box = dynamic_cast<CTDbObject*>(b))
              allowedBoxes.insert({box->TableIndex(), box->GetID()});
    const std::unique_ptr<ObjectList> boxes =
        Cls_DuvProject::GetCachedRecords(pFactory, kBSBoxClass, false);
    QStringList seen;
    for (CTObject* o : *boxes) {
      auto* box = dynamic_cast<Cls_BSBox*>(o);
      if (!box || box->GetNrOfBSBoxes() <= 1) continue;
      if (!allowedBoxes.count({box->TableIndex(), box->GetID()})) continue;
      const QString n = QString::number(box->GetNrOfBSBoxes());
      if (seen.contains(n)) continue;
      seen.append(n);
      pCmb->addItem(n);
    }
  } catch (const std::exception&) {
    // "1" is always offered.
  }
  pCmb->setCurrentIndex(0);
}

void TDlgDuvOutPlacementBase::DoFillEvapTemps(Cls_DuvOutPlacement* pPlac,
                                              std::vector<double>& nTemps,
                                              const ObjectList* pModels, QComboBox* pCmbSeries,
                                              QComboBox* pCmbFamily, QComboBox* pCmbTemps,
                                              QLabel* pLblUnit, QWidget* pBtnExplain,
                                              const QColor& clrNormal) {
  // The wrappers live for this call only and own none of the controls. They let the project model
  // fill the combo, the unit label and the button without knowing Qt widgets.
  CTQtCombo series(pCmbSeries), family(pCmbFamily), temps(pCmbTemps);
  CTQtLabel label(pLblUnit);
  CTQtButton explain(pBtnExplain);
  Cls_DuvProject::FillEvaporatingTemps(pPlac, nTemps, pModels, &series, &family, &temps, &label,
                                       &explain, clrNormal, clrNormal, pCmbTemps->x(), 4);
}

// The tree has no parent yet; the dialog becomes its owner when it is placed in a layout. It is
// returned as a plain QTreeWidget because its class is local to this source, so the two functions
// have to be handed over here.
QTreeWidget* TDlgDuvOutPlacementBase::NewDropTree(
    std::function<bool(QObject*, const QPoint&)> pAccepts,
    std::function<void(QObject*, const QPoint&)> pDropped) {
  auto* t = new CTDropTree;
  t->accepts = std::move(pAccepts);
  t->dropped = std::move(pDropped);
  return t;
}

// --- Form pieces ---

QLabel* TDlgDuvOutPlacementBase::Label(const char* szName, const QString& szText) {
  // Created without a parent, like the other form pieces: adding it to a layout of the dialog
  // makes Qt give it one, which then deletes it.
  auto* l = new QLabel(szText);
  l->setObjectName(QString::fromLatin1(szName));
  return l;
}

CTDimValue* TDlgDuvOutPlacementBase::Value(const char* szName, const QString& szTitle,
                                           U_RepUnit unit, const QString& szHint, int nTitleWidth) {
  auto* v = new CTDimValue;
  // The designed width is a minimum. With 170, a title measuring 150 keeps 170, since 150 + 12 is
  // less, while one measuring 180 widens the column to 192.
  v->setObjectName(QString::fromLatin1(szName));
  // The title column as designed, wider where the title needs it in the font in use.
  v->SetWidthTitle(std::max(nTitleWidth, v->fontMetrics().horizontalAdvance(szTitle) + 12));
  v->SetWidthUnit(36);
  v->SetWidthEdit(64);
  v->SetCaptionTitle(szTitle);
  v->SetUnitID(unit);
  v->setToolTip(szHint);
  v->EditField()->setToolTip(szHint);
  return v;
}

QComboBox* TDlgDuvOutPlacementBase::Combo(const char* szName, const QString& szHint,
                                          bool bEditable) {
  auto* c = new QComboBox;
  c->setObjectName(QString::fromLatin1(szName));
  c->setToolTip(szHint);
  c->setEditable(bEditable);
  if (bEditable) {
    // A typed ratio must not become a row, because the first and last rows are read as the limits
    // of the range. Without a completer, typing 1 is not extended to a listed number such as 100.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
  }
  return c;
}

QPushButton* TDlgDuvOutPlacementBase::Button(const char* szName, const QString& szText,
                                             const QString& szHint) {
  auto* b = new QPushButton(szText);
  b->setObjectName(QString::fromLatin1(szName));
  b->setToolTip(szHint);
  return b;
}

TDlgDuvOutPlacementBase::SDeviceButtons TDlgDuvOutPlacementBase::DeviceButtons(
    const char* szHeaderCount, const char* szHeaderLabel) {
  SDeviceButtons b{};
  b.addHeader =
      Button("Btn_AddHeader", QStringLiteral("Add header"), QStringLiteral("Add a header"));
  b.headerCount = Combo(szHeaderCount, QStringLiteral("Number of connections on the header"));
  b.headerLabel = Label(szHeaderLabel, QStringLiteral("connections"));
  b.addBS = Button("Btn_AddBS", QStringLiteral("Add BS-box"), QStringLiteral("Add a BS-box"));
  b.bsCount = Combo("Cmb_NbConnectionsBS", QStringLiteral("Number of connections on the BS-box"));
  b.bsLabel = Label("Lbl_NbConnectionsBS", QStringLiteral("connections"));
  b.del = Button("Btn_Del", QStringLiteral("Delete"), QStringLiteral("Delete the selected device"));
  return b;
}

// Creates the controls and hands them back through the references, so the calling dialog keeps
// them as its own members. The pointers passed in are overwritten.
void TDlgDuvOutPlacementBase::BuildModelGroup(QBoxLayout* pLayout, QLineEdit*& Txt_Name,
                                              QComboBox*& Cmb_Series, QComboBox*& Cmb_Family,
                                              QLabel*& Lbl_Model, QComboBox*& Cmb_CombPerc,
                                              QLabel*& Lbl_CombPercActual,
                                              QLabel*& Lbl_CapIndexActual, QLabel*& Lbl_CapIndexMax,
                                              QLabel*& Lbl_PS, QPushButton*& Btn_SelOptions) {
  QBoxLayout* left = pLayout;
  // Name, series, family, model.
  auto* grpModel = new QGroupBox(QStringLiteral("Model"));
  grpModel->setObjectName(QStringLiteral("Grb_Model"));
  auto* ml = new QGridLayout(grpModel);
  Txt_Name = new QLineEdit;
  Txt_Name->setObjectName(QStringLiteral("Txt_Name"));
  Txt_Name->setToolTip(QStringLiteral("Name of the outdoor unit"));
  Cmb_Series = Combo("Cmb_Series", QStringLiteral("Outdoor unit series"));
  Cmb_Family = Combo("Cmb_Family", QStringLiteral("Outdoor unit family"));
  Lbl_Model = Label("Lbl_Model", QString());
  Cmb_CombPerc = Combo("Cmb_CombPerc", QStringLiteral("Connection ratio"), true);
  Lbl_CombPercActual = Label("Lbl_CombPercActual", QString());
  Lbl_CapIndexActual = Label("Lbl_CapIndexActual", QString());
  Lbl_CapIndexMax = Label("Lbl_CapIndexMax", QString());
  Lbl_PS = Label("Lbl_PS", QString());
  Btn_SelOptions = Button("Btn_SelOptions", QStringLiteral("Select Options..."),
                          QStringLiteral("Select options for the device"));
  // The row number goes up with the last control of a row, so controls that share a row use r
  // unchanged before it.
  int r = 0;
  ml->addWidget(Label("Lbl_Name", QStringLiteral("Name")), r, 0);
  ml->addWidget(Txt_Name, r++, 1, 1, 3);
  ml->addWidget(Label("Lbl_Series", QStringLiteral("Series")), r, 0);
  ml->addWidget(Cmb_Series, r++, 1, 1, 3);
  ml->addWidget(Label("Lbl_Family", QStringLiteral("Family")), r, 0);
  ml->addWidget(Cmb_Family, r++, 1, 1, 3);
  ml->addWidget(Label("Lbl_ModelTitle", QStringLiteral("Model")), r, 0);
  ml->addWidget(Lbl_Model, r++, 1, 1, 3);
  ml->addWidget(Label("Lbl_CombPerc", QStringLiteral("Connection ratio")), r, 0);
  ml->addWidget(Cmb_CombPerc, r, 1);
  ml->addWidget(Label("Lbl_CombPercActualTitle", QStringLiteral("Actual")), r, 2);
  ml->addWidget(Lbl_CombPercActual, r++, 3);
  ml->addWidget(Label("Lbl_CapIndex", QStringLiteral("Connection index")), r, 0);
  ml->addWidget(Label("Lbl_CapIndexActualTitle", QStringLiteral("Actual")), r, 2);
  ml->addWidget(Lbl_CapIndexActual, r++, 3);
  ml->addWidget(Label("Lbl_CapIndexMaxTitle", QStringLiteral("Maximum for model")), r, 2);
  ml->addWidget(Lbl_CapIndexMax, r++, 3);
  ml->addWidget(Label("Lbl_PSTitle", QStringLiteral("PS")), r, 2);
  ml->addWidget(Lbl_PS, r++, 3);
  ml->addWidget(Btn_SelOptions, r++, 1, Qt::AlignLeft);
  ml->setColumnStretch(3, 1);
  left->addWidget(grpModel);
}

// The two trees come ready made, as their drop functions need the calling dialog; the other
// controls are created here and returned through the references.
void TDlgDuvOutPlacementBase::BuildDeviceGroup(
    QBoxLayout* pLayout, QTreeWidget* Tvw_System, QTreeWidget* Lbx_AvailIU,
    QPushButton*& Btn_AddHeader, QComboBox*& Cmb_NbConnections, QLabel*& Lbl_NbConnections,
    QPushButton*& Btn_AddBS, QComboBox*& Cmb_NbConnectionsBS, QLabel*& Lbl_NbConnectionsBS,
    QPushButton*& Btn_Del, QPlainTextEdit*& Txt_Explain) {
  QBoxLayout* left = pLayout;
  auto* treeRow = new QHBoxLayout;
  auto* treeCol = new QVBoxLayout;
  auto* listCol = new QVBoxLayout;
  Tvw_System->setObjectName(QStringLiteral("Tvw_System"));
  Tvw_System->setToolTip(QStringLiteral("The system and its connected devices"));
  Tvw_System->setHeaderHidden(true);
  // Together with the handler for itemCollapsed in FinishForm this keeps the tree fully open, so
  // each connected device can be seen and used as a drop target.
  Tvw_System->setRootIsDecorated(false);
  Tvw_System->setItemsExpandable(false);
  Tvw_System->setDragEnabled(true);
  Tvw_System->setAcceptDrops(true);
  Tvw_System->setDragDropMode(QAbstractItemView::DragDrop);
  Tvw_System->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Lbx_AvailIU->setObjectName(QStringLiteral("Lbx_AvailIU"));
  Lbx_AvailIU->setToolTip(QStringLiteral("Indoor units not yet assigned to an outdoor unit"));
  Lbx_AvailIU->setHeaderHidden(true);
  Lbx_AvailIU->setRootIsDecorated(false);
  // Several units can be dragged from this list at once. The system tree keeps Qt's single
  // selection, as its drop code works with the current item alone.
  Lbx_AvailIU->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Lbx_AvailIU->setDragEnabled(true);
  Lbx_AvailIU->setAcceptDrops(true);
  Lbx_AvailIU->setDragDropMode(QAbstractItemView::DragDrop);
  treeCol->addWidget(Label("Lbl_System", QStringLiteral("Outdoor unit")));
  treeCol->addWidget(Tvw_System, 1);
  auto* btnRow = new QHBoxLayout;
  const SDeviceButtons devices = DeviceButtons("Cmb_NbConnections", "Lbl_NbConnections");
  Btn_AddHeader = devices.addHeader;
  Cmb_NbConnections = devices.headerCount;
  Lbl_NbConnections = devices.headerLabel;
  Btn_AddBS = devices.addBS;
  Cmb_NbConnectionsBS = devices.bsCount;
  Lbl_NbConnectionsBS = devices.bsLabel;
  Btn_Del = devices.del;
  auto* bsRow = new QHBoxLayout;
  for (QWidget* w :
       std::initializer_list<QWidget*>{Btn_AddHeader, Cmb_NbConnections, Lbl_NbConnections})
    btnRow->addWidget(w);
  btnRow->addStretch(1);
  btnRow->addWidget(Btn_Del);
  for (QWidget* w :
       std::initializer_list<QWidget*>{Btn_AddBS, Cmb_NbConnectionsBS, Lbl_NbConnectionsBS})
    bsRow->addWidget(w);
  bsRow->addStretch(1);
  treeCol->addLayout(btnRow);
  treeCol->addLayout(bsRow);
  listCol->addWidget(Label("Lbl_AvailIU", QStringLiteral("Available indoor units")));
  listCol->addWidget(Lbx_AvailIU, 1);
  treeRow->addLayout(treeCol, 1);
  treeRow->addLayout(listCol, 1);
  left->addLayout(treeRow, 1);
  Txt_Explain = new QPlainTextEdit;
  Txt_Explain->setObjectName(QStringLiteral("Txt_Explain"));
  Txt_Explain->setReadOnly(true);
  left->addWidget(Txt_Explain);
}

// Builds the position and piping box. A dialog without a function unit passes null for
// pTxtDistToFuncUnit; then that field is not created and the check box moves up into its row.
void TDlgDuvOutPlacementBase::BuildPipingGroup(
    QBoxLayout* pLayout, int nTitleWidth, QRadioButton*& Rbn_LayoutOutdoorHigher,
    QRadioButton*& Rbn_LayoutSameLevel, QRadioButton*& Rbn_LayoutOutdoorLower,
    CTDimValue*& Txt_PipingHeightDiff, CTDimValue*& Txt_PipingLength,
    CTDimValue*& Txt_DistBranchToIndoors, CTDimValue** pTxtDistToFuncUnit, QLabel*& Lbl_PipLen1,
    QLabel*& Lbl_PipLen2, QLabel*& Img_PipLen, QCheckBox*& Chb_ManualLengths) {
  auto* grpPiping =
      new QGroupBox(QStringLiteral("Position of outdoor unit relative to indoor units"));
  grpPiping->setObjectName(QStringLiteral("Grb_Piping"));
  auto* pl = new QGridLayout(grpPiping);
  Rbn_LayoutOutdoorHigher = new QRadioButton(QStringLiteral("Higher"));
  Rbn_LayoutOutdoorHigher->setObjectName(QStringLiteral("Rbn_LayoutOutdoorHigher"));
  Rbn_LayoutOutdoorHigher->setToolTip(
      QStringLiteral("The outdoor unit is placed higher than the indoor units"));
  Rbn_LayoutSameLevel = new QRadioButton(QStringLiteral("Same level"));
  Rbn_LayoutSameLevel->setObjectName(QStringLiteral("Rbn_LayoutSameLevel"));
  Rbn_LayoutSameLevel->setToolTip(
      QStringLiteral("The outdoor unit is on the same level as the indoor units"));
  Rbn_LayoutOutdoorLower = new QRadioButton(QStringLiteral("Lower"));
  Rbn_LayoutOutdoorLower->setObjectName(QStringLiteral("Rbn_LayoutOutdoorLower"));
  Rbn_LayoutOutdoorLower->setToolTip(
      QStringLiteral("The outdoor unit is placed lower than the indoor units"));
  Txt_PipingHeightDiff =
      Value("Txt_PipingHeightDiff", QStringLiteral("Height difference"), U_Length,
            QStringLiteral("Height difference between outdoor unit and indoor units"), nTitleWidth);
  Txt_PipingLength =
      Value("Txt_PipingLength", QStringLiteral("Equivalent piping length"), U_Length,
            QStringLiteral("Largest distance from indoor unit to outdoor unit"), nTitleWidth);
  Txt_DistBranchToIndoors =
      Value("Txt_DistBranchToIndoors", QStringLiteral("First branch to indoor units"), U_Length,
            QStringLiteral("Distance from the first branch to the indoor units. Distance last "
                           "branch to indoors assumed 0"),
            nTitleWidth);
  if (pTxtDistToFuncUnit)
    *pTxtDistToFuncUnit =
        Value("Txt_DistToFuncUnit", QStringLiteral("Function unit to outdoor"), U_Length,
              QStringLiteral("Distance from the function unit to the outdoor unit"), nTitleWidth);
  Lbl_PipLen1 = Label("Lbl_PipLen1", QStringLiteral("(1)"));
  Lbl_PipLen2 = Label("Lbl_PipLen2", QStringLiteral("(2)"));
  Img_PipLen = Label("Img_PipLen", QStringLiteral("(1) ───┬── (2) ──"));
  Chb_ManualLengths = new QCheckBox(QStringLiteral("Enter individual piping lengths manually"));
  Chb_ManualLengths->setObjectName(QStringLiteral("Chb_ManualLengths"));
  Chb_ManualLengths->setToolTip(
      QStringLiteral("Check to enter the lengths of the individual piping pieces"));
  auto* rbRow = new QHBoxLayout;
  rbRow->addWidget(Rbn_LayoutOutdoorHigher);
  rbRow->addWidget(Rbn_LayoutSameLevel);
  rbRow->addWidget(Rbn_LayoutOutdoorLower);
  pl->addLayout(rbRow, 0, 0, 1, 3);
  pl->addWidget(Txt_PipingHeightDiff, 1, 0, 1, 2);
  pl->addWidget(Lbl_PipLen1, 2, 0);
  pl->addWidget(Txt_PipingLength, 2, 1);
  pl->addWidget(Lbl_PipLen2, 3, 0);
  pl->addWidget(Txt_DistBranchToIndoors, 3, 1);
  pl->addWidget(Img_PipLen, 2, 2, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
  int r = 4;
  // With the distance field the check box lands in row 5, otherwise in row 4.
  if (pTxtDistToFuncUnit) pl->addWidget(*pTxtDistToFuncUnit, r++, 1);
  pl->addWidget(Chb_ManualLengths, r, 0, 1, 3);
  pLayout->addWidget(grpPiping);
}

// Runs a reselection and deals with its failure. bFailureShown belongs to the caller and lasts
// from one call to the next: entries are reselected at each keystroke, and without it a lasting
// failure would open a message for each of them.
void TDlgDuvOutPlacementBase::DoReselect(QWidget* pDlg, const Cls_DuvDevicePlacement* pPlac,
                                         bool& bFailureShown, const std::function<void()>& pRun,
                                         const std::function<void()>& pClear) {
  bool failed = false;
  QString reason;
  try {
    pRun();
  } catch (const std::exception& ex) {
    failed = true;
    reason = Reason(&ex);
  } catch (...) {
    // An exception that is not derived from std::exception carries no text, so the message then
    // shows an empty reason.
    failed = true;
  }
  if (!failed) {
    bFailureShown = false;
    return;
  }
  // The labels would show the last selection that worked: they are cleared, and the failure
  // is told once until a reselection succeeds again.
  pClear();
  if (bFailureShown) return;
  bFailureShown = true;
  TBaseMsg::DisplayError(pDlg, ProjectMsg::CalculationFailed,
                         QStringList{pPlac->GetQualifiedName(), reason});
}

// --- Construction ---

TDlgDuvOutPlacementBase::TDlgDuvOutPlacementBase(QWidget* pOwner, Cls_DuvProject* pProject,
                                                 bool bReadOnly, Cls_DuvOutPlacement* pPlacement)
    : TPersObjDialog(pOwner, pPlacement, bReadOnly), v_project(pProject) {}

// v_evapTemps is filled through the project class in DoFillEvapTemps and is released through the
// same class.
TDlgDuvOutPlacementBase::~TDlgDuvOutPlacementBase() {
  Cls_DuvProject::FreeEvaporatingTemps(v_evapTemps);
}

// The constructor accepts an outdoor placement and nothing else, so the unchecked cast fits. A
// null placement stays null, and callers test for it.
Cls_DuvOutPlacement* TDlgDuvOutPlacementBase::Placement() const {
  return static_cast<Cls_DuvOutPlacement*>(v_obj);
}

QVBoxLayout* TDlgDuvOutPlacementBase::BuildSystemPage(const char* szName) {
  setObjectName(QString::fromLatin1(szName));
  setWindowTitle(QStringLiteral("Edit Outdoor Unit Selection"));
  // The size was laid out for 120 dots per inch and is scaled to the screen: at 96 the minimum
  // becomes 763 by 592. Without a screen 96 is assumed.
  const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
  setMinimumSize(int(954 * dpi / 120), int(740 * dpi / 120));
  v_main = new QVBoxLayout(this);
  auto* tabs = new QTabWidget;
  tabs->setObjectName(QStringLiteral("Pgc_Main"));
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("Tsh_System"));
  tabs->addTab(page, QStringLiteral("System"));
  v_main->addWidget(tabs, 1);
  auto* cols = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  cols->addLayout(left, 1);
  cols->addLayout(right, 1);

  BuildModelGroup(left, Txt_Name, Cmb_Series, Cmb_Family, Lbl_Model, Cmb_CombPerc,
                  Lbl_CombPercActual, Lbl_CapIndexActual, Lbl_CapIndexMax, Lbl_PS, Btn_SelOptions);
  // The system tree and the available units.
  Tvw_System = NewDropTree([this](QObject* s, const QPoint& p) { return Tvw_SystemDragOver(s, p); },
                           [this](QObject* s, const QPoint& p) { Tvw_SystemDragDrop(s, p); });
  // The position is ignored: a drop anywhere on the list means disconnecting.
  Lbx_AvailIU = NewDropTree([this](QObject* s, const QPoint&) { return Lbx_AvailIUDragOver(s); },
                            [this](QObject* s, const QPoint&) { Lbx_AvailIUDragDrop(s); });
  BuildDeviceGroup(left, Tvw_System, Lbx_AvailIU, Btn_AddHeader, Cmb_NbConnections,
                   Lbl_NbConnections, Btn_AddBS, Cmb_NbConnectionsBS, Lbl_NbConnectionsBS, Btn_Del,
                   Txt_Explain);
  // The view works on the tree widget, so it can be made only after Tvw_System exists.
  v_treeView = std::make_unique<CTQtProjectTree>(Tvw_System);
  return right;
}

// Creates the evaporating temperature controls as members and returns just their row. FinishForm
// connects two of them and Cmb_SeriesClick fills them, so a derived dialog has to call this before
// FinishForm.
QBoxLayout* TDlgDuvOutPlacementBase::BuildEvapTempRow() {
  Lbl_EvaporatingTemp = Label("Lbl_EvaporatingTemp", QStringLiteral("Evaporating temperature"));
  Cmb_EvaporatingTemp = Combo("Cmb_EvaporatingTemp", QStringLiteral("Evaporating temperature"));
  Lbl_EvaporatingTempUnit = Label("Lbl_EvaporatingTempUnit", QString());
  Btn_ExplainET = new QToolButton;
  Btn_ExplainET->setObjectName(QStringLiteral("Btn_ExplainET"));
  Btn_ExplainET->setAutoRaise(true);
  Btn_ExplainET->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
  Btn_ExplainET->setToolTip(QStringLiteral("Evaporating Temperature"));
  auto* row = new QHBoxLayout;
  row->addWidget(Cmb_EvaporatingTemp, 1);
  row->addWidget(Lbl_EvaporatingTempUnit);
  row->addWidget(Btn_ExplainET);
  return row;
}

// Listens to the value's own change signal and to typing in its field. textEdited is not emitted
// for text set by the program, so filling the field does not start a selection through it.
void TDlgDuvOutPlacementBase::ReselectOnChange(CTDimValue* pValue) {
  connect(pValue, &CTDimValue::OnChange, this, &TDlgDuvOutPlacementBase::AutoReselect);
  connect(pValue->EditField(), &QLineEdit::textEdited, this,
          &TDlgDuvOutPlacementBase::AutoReselect);
}

// The last step of building a form. It needs v_main from BuildSystemPage and the controls of the
// evaporating temperature row, and it is the place where signals are connected, so a control
// created later would stay without effect.
void TDlgDuvOutPlacementBase::FinishForm(QVBoxLayout* pRight, int nTitleWidth,
                                         CTDimValue** pTxtDistToFuncUnit,
                                         const QList<QWidget*>& pDesignControls) {
  BuildPipingGroup(pRight, nTitleWidth, Rbn_LayoutOutdoorHigher, Rbn_LayoutSameLevel,
                   Rbn_LayoutOutdoorLower, Txt_PipingHeightDiff, Txt_PipingLength,
                   Txt_DistBranchToIndoors, pTxtDistToFuncUnit, Lbl_PipLen1, Lbl_PipLen2,
                   Img_PipLen, Chb_ManualLengths);
  pRight->addStretch(1);

  // The error of the selected device, over the status bar.
  Txt_Error = new QPlainTextEdit;
  Txt_Error->setObjectName(QStringLiteral("Txt_Error"));
  Txt_Error->setReadOnly(true);
  Txt_Error->hide();
  v_main->addWidget(Txt_Error);

  v_bottom = new TFraBottomPanelExt(this, nullptr);
  v_bottom->setObjectName(QStringLiteral("Sbx_Bottom"));
  v_main->addWidget(v_bottom);
  connect(v_bottom->Btn_OK(), &QPushButton::clicked, this, &TBasicDialog::Btn_OKClick);
  connect(v_bottom->Btn_Cancel(), &QPushButton::clicked, this, &TBasicDialog::Btn_CancelClick);

  // Events.
  for (CTDimValue* v : {Txt_PipingHeightDiff, Txt_PipingLength, Txt_DistBranchToIndoors})
    ReselectOnChange(v);
  if (pTxtDistToFuncUnit) ReselectOnChange(*pTxtDistToFuncUnit);
  // activated is emitted for a choice of the user and not when the program fills a combo or sets
  // its index. Refilling the lists therefore does not start reselections.
  connect(Cmb_EvaporatingTemp, &QComboBox::activated, this, [this](int) { AutoReselect(); });
  connect(Cmb_CombPerc, &QComboBox::activated, this, [this](int) { AutoReselect(); });
  // While typing, the ratio is used as it stands and is not yet held to the range: on the way to
  // 130 the text is 1 and then 13, and correcting it at that point would make typing impossible.
  // That waits for editingFinished.
  connect(Cmb_CombPerc->lineEdit(), &QLineEdit::textEdited, this, [this] {
    TBasicDialog::DoNrFieldChange(Cmb_CombPerc->lineEdit());
    AutoReselect();
  });
  connect(Cmb_CombPerc->lineEdit(), &QLineEdit::editingFinished, this,
          &TDlgDuvOutPlacementBase::Cmb_CombPercExit);
  connect(Cmb_Series, &QComboBox::activated, this, [this](int) { Cmb_SeriesClick(); });
  connect(Cmb_Family, &QComboBox::activated, this, [this](int) { Cmb_FamilyClick(); });
  connect(Chb_ManualLengths, &QCheckBox::clicked, this,
          &TDlgDuvOutPlacementBase::Chb_ManualLengthsClick);
  for (QRadioButton* rb : {Rbn_LayoutOutdoorHigher, Rbn_LayoutSameLevel, Rbn_LayoutOutdoorLower})
    connect(rb, &QRadioButton::clicked, this, [this, rb] { LayoutClick(rb); });
  connect(Btn_AddBS, &QPushButton::clicked, this, &TDlgDuvOutPlacementBase::Btn_AddBSClick);
  connect(Btn_AddHeader, &QPushButton::clicked, this, &TDlgDuvOutPlacementBase::Btn_AddHeaderClick);
  connect(Btn_Del, &QPushButton::clicked, this, &TDlgDuvOutPlacementBase::Btn_DelClick);
  connect(Btn_SelOptions, &QPushButton::clicked, this, [this] { Btn_SelOptionsClick(); });
  connect(Btn_ExplainET, &QToolButton::clicked, this, &TDlgDuvOutPlacementBase::Btn_NoteClick);
  // A click shows the device's error text as well, which a mere change of the current item does
  // not.
  connect(Tvw_System, &QTreeWidget::itemClicked, this, [this] { Tvw_SystemClick(); });
  // The buttons follow a selection made with the keys too.
  connect(Tvw_System, &QTreeWidget::currentItemChanged, this, [this] {
    // The current item can also change while the tree is filled during loading, when the other
    // controls do not hold their values yet.
    if (v_initialized) AfterInitDialog();
  });
  // Mouse events of an item view arrive at its viewport, not at the tree widget, so the filter has
  // to sit there.
  Tvw_System->viewport()->installEventFilter(this);
  connect(Tvw_System, &QTreeWidget::itemCollapsed, this,
          [](QTreeWidgetItem* item) { item->setExpanded(true); });
  QList<QWidget*> watched = pDesignControls;
  if (pTxtDistToFuncUnit) watched.append((*pTxtDistToFuncUnit)->EditField());
  WatchControls(watched);
}

// Registers the controls with the bottom panel. It uses the panel and the piping fields, all
// created in FinishForm, so it can run only at the end of that method.
void TDlgDuvOutPlacementBase::WatchControls(const QList<QWidget*>& pDesignControls) {
  QList<QWidget*> controls{Txt_Name,          Cmb_Series, Cmb_Family,          Cmb_CombPerc,
                           Btn_SelOptions,    Tvw_System, Lbx_AvailIU,         Btn_AddHeader,
                           Cmb_NbConnections, Btn_AddBS,  Cmb_NbConnectionsBS, Btn_Del};
  controls += pDesignControls;
  controls += {Rbn_LayoutOutdoorHigher,
               Rbn_LayoutSameLevel,
               Rbn_LayoutOutdoorLower,
               Txt_PipingHeightDiff->EditField(),
               Txt_PipingLength->EditField(),
               Txt_DistBranchToIndoors->EditField(),
               Chb_ManualLengths,
               v_bottom->Btn_OK(),
               v_bottom->Btn_Cancel()};
  for (QWidget* w : controls) v_bottom->WatchControl(w);
}

bool TDlgDuvOutPlacementBase::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (pWatched == Tvw_System->viewport() && pEvent->type() == QEvent::MouseButtonPress) {
    auto* e = static_cast<QMouseEvent*>(pEvent);
    // The mouse-down helper goes first, because Tvw_SystemClick reads the current item. Qt emits
    // itemClicked for the left button alone, so for the others the click handler is called here.
    // The event is then passed on and not swallowed.
    DoTvw_SystemMouseDown(Tvw_System, e->button(), e->modifiers(), e->position().toPoint());
    if (e->button() != Qt::LeftButton) Tvw_SystemClick();
  } else if (pEvent->type() == QEvent::FocusIn && pWatched != Tvw_System->viewport()) {
    // Another control entered: its hint takes the status bar, the device error goes.
    Txt_Error->hide();
  }
  return TPersObjDialog::eventFilter(pWatched, pEvent);
}

// --- Loading ---

void TDlgDuvOutPlacementBase::ShowExplanation() {
  Txt_Explain->setPlainText(
      QStringLiteral("Drag and drop indoor units from the \"Available indoor units\" list onto the "
                     "outdoor unit, a BS-box or a header to connect the units. Do the opposite to "
                     "disconnect the units.\nClick the command buttons to insert headers, with a "
                     "given number of connections, and BS-boxes."));
  Txt_Explain->setMaximumHeight(5 * Txt_Explain->fontMetrics().lineSpacing() + 12);
}

// Has to run before the combos are filled, as families, series, ratios and limits are all derived
// from v_allOutdoors. The height differences are worked out here; the two length limits are left
// to the derived dialog.
void TDlgDuvOutPlacementBase::LoadModels() {
  Cls_DuvOutPlacement* plac = Placement();
  v_allOutdoors = v_project->GetAllowedCachedOUModels(plac->GetSubClass());
  CalcHDiffValues(plac, v_allOutdoors.get(), v_initialHDiff, v_minHDiffOUAbove, v_minHDiffOUBelow,
                  v_maxHDiffOUAbove, v_maxHDiffOUBelow);
}

void TDlgDuvOutPlacementBase::LoadPipingAndDevices() {
  Cls_DuvOutPlacement* plac = Placement();
  // The sign of the stored difference becomes the choice of a button and the field shows the
  // amount: -5 checks Lower and shows 5. EnteredHeightDiff turns this back into -5.
  QRadioButton* pos = v_initialHDiff == 0  ? Rbn_LayoutSameLevel
                      : v_initialHDiff > 0 ? Rbn_LayoutOutdoorHigher
                                           : Rbn_LayoutOutdoorLower;
  // setChecked does not emit clicked, so LayoutClick does not run and cannot replace the stored
  // difference with a suggested one.
  pos->setChecked(true);
  Txt_PipingHeightDiff->SetValueNoCallback(std::fabs(v_initialHDiff));
  Txt_PipingHeightDiff->setVisible(pos != Rbn_LayoutSameLevel);
  Chb_ManualLengths->setChecked(plac->GetManualLengths());
  v_treeView->SetImages(s_treeImages);
  Cls_DuvProject::ShowSystemInTree(v_treeView.get(), plac, false);
  FillAvailableIU(Lbx_AvailIU, v_project);
  DoFillBSConnections(Cmb_NbConnectionsBS, v_allOutdoors.get(), v_project->GetFactory());
}

// Until the flag is set, AutoReselect and ShowSelectionData return at once, which keeps
// half-filled entries out of the placement. The call after it makes the first selection with all
// entries in place.
void TDlgDuvOutPlacementBase::FinishLoading() {
  TPersObjDialog::InitDialog();
  v_initialized = true;
  AutoReselect();
}

void TDlgDuvOutPlacementBase::showEvent(QShowEvent* pEvent) {
  TPersObjDialog::showEvent(pEvent);
  // Nothing may escape into the event loop; the reselection that follows every entry tells
  // what fails.
  try {
    // Refreshes the display from the model already chosen; no new selection is run.
    ShowSelectionData();
  } catch (...) {
    ClearSelectionLabels();
  }
}

// Lbl_CapIndexActual is left out on purpose of its content: it is the placement's own total and no
// figure of the chosen model. The capacity labels have to exist, so a derived dialog creates both.
void TDlgDuvOutPlacementBase::ClearSelectionLabels() {
  for (QLabel* l :
       {Lbl_Model, Lbl_CombPercActual, Lbl_CapIndexMax, Lbl_PS, Lbl_AvaCool, Lbl_AvaHeat})
    l->clear();
}

// --- Family, series, ratio ---

void TDlgDuvOutPlacementBase::Cmb_FamilyClick() {
  // A new family changes the series on offer, and these change everything filled in
  // Cmb_SeriesClick. That is called directly because filling the combo emits no signal for it.
  FillSeries(Cmb_Series, Cmb_Family, ModelClass(),
             Placement() ? Placement()->GetSeries() : QString(), v_allOutdoors.get());
  Cmb_SeriesClick();
}

// The order matters: the ratios and evaporating temperatures are refilled before the reselection
// reads them, and AfterInitDialog comes last because it enables the options button by the model
// name the reselection has just shown.
void TDlgDuvOutPlacementBase::Cmb_SeriesClick() {
  DoCmb_SeriesClick(Cmb_Series, Cmb_Family, Cmb_NbConnections, Cmb_CombPerc, Placement(),
                    v_allOutdoors.get());
  // The label's current text colour serves as the normal colour for the evaporating temperature
  // unit.
  DoFillEvapTemps(Placement(), v_evapTemps, v_allOutdoors.get(), Cmb_Series, Cmb_Family,
                  Cmb_EvaporatingTemp, Lbl_EvaporatingTempUnit, Btn_ExplainET,
                  Lbl_AvaCool->palette().color(QPalette::WindowText));
  AutoReselect();
  AfterInitDialog();
}

void TDlgDuvOutPlacementBase::Cmb_CombPercExit() {
  DoCmb_CombPercExit(Cmb_CombPerc);
  AutoReselect();
}

// The question comes first, as its answer may set the check mark again, and the reselection reads
// the box.
void TDlgDuvOutPlacementBase::Chb_ManualLengthsClick() {
  DoChb_ManualLengthsClick(Chb_ManualLengths, Placement());
  AutoReselect();
  AfterInitDialog();
}

// Shows or hides the difference and suggests a value for the new position. The flag stops a second
// entry while the field is being changed, and the reselection runs once, after everything is set.
void TDlgDuvOutPlacementBase::LayoutClick(QObject* pSender) {
  if (v_inLayoutClick) return;
  v_inLayoutClick = true;
  const QSignalBlocker block(Txt_PipingHeightDiff);
  Txt_PipingHeightDiff->setVisible(pSender != Rbn_LayoutSameLevel);
  // The smallest given difference is suggested when the chosen side is not that of the difference
  // stored at loading. On the stored side the number in the field is kept. With a stored 0 both
  // sides get a suggestion.
  if (pSender == Rbn_LayoutOutdoorLower && v_initialHDiff >= 0)
    Txt_PipingHeightDiff->SetValueNoCallback(v_minHDiffOUBelow);
  else if (pSender == Rbn_LayoutOutdoorHigher && v_initialHDiff <= 0)
    Txt_PipingHeightDiff->SetValueNoCallback(v_minHDiffOUAbove);
  v_inLayoutClick = false;
  AutoReselect();
}

// --- The automatic reselection ---

int TDlgDuvOutPlacementBase::SelectedFamily() const {
  // Falls back to the placement's family when no family is chosen, and to -1 when there is no
  // placement either.
  const int ix = Cmb_Family->currentIndex();
  return ix >= 0 ? Cmb_Family->itemData(ix).toInt() : (Placement() ? Placement()->GetFamily() : -1);
}

bool TDlgDuvOutPlacementBase::GroupShown(const QWidget* pGroup) const {
  // The groups follow the family at once, also before the dialog is first shown.
  return !pGroup->isHidden();
}

// Gives the difference with the sign the placement stores: 8 with Lower is -8. At the same level
// it is 0, whatever number the hidden field still holds.
double TDlgDuvOutPlacementBase::EnteredHeightDiff() const {
  if (Rbn_LayoutSameLevel->isChecked()) return 0;
  const double n = Txt_PipingHeightDiff->GetValue();
  return Rbn_LayoutOutdoorLower->isChecked() ? -n : n;
}

// Writes the entries into the placement itself, since the selection works on it, and returns what
// RestoreEntries needs to undo this. The caller has to keep the result and hand it back.
TDlgDuvOutPlacementBase::SEntries TDlgDuvOutPlacementBase::ApplyEntries() {
  Cls_DuvOutPlacement* plac = Placement();
  SEntries entries;
  // The factory makes an object of the placement's own class; without one, a general object with
  // the same table description is enough to hold the data.
  if (CTBaseFactory* f = plac->GetFactory())
    entries.backup = f->CreateObject(plac->TableIndex(), 0);
  if (!entries.backup) entries.backup = std::make_unique<CTDbObject>(plac->GetTableInfo(), 0);
  // Has to be done before the first setter below, or the backup would already contain entered
  // values.
  entries.backup->CopyData(plac, true, 1);
  if (Cmb_Series->currentIndex() >= 0) plac->SetSeries(Cmb_Series->currentText());
  if (Cmb_Family->currentIndex() >= 0)
    plac->SetFamily(Cmb_Family->itemData(Cmb_Family->currentIndex()).toInt());
  // A blank ratio leaves the placement's own in force, so the selection can still run while the
  // user is clearing the field to type a new number.
  if (!Cmb_CombPerc->currentText().trimmed().isEmpty())
    plac->SetSelCombination(double(std::lround(ComboNumber(Cmb_CombPerc))));
  plac->SetPipingLength(Txt_PipingLength->GetValue());
  plac->SetDistBranchToIndoors(Txt_DistBranchToIndoors->GetValue());
  plac->SetPipingHeightDiff(EnteredHeightDiff());
  plac->SetManualLengths(Chb_ManualLengths->isChecked());
  // A derived dialog may also change something outside the placement; it then returns a function
  // that undoes it. An empty function means there is nothing more to restore.
  entries.restoreOther = ApplyDesignEntries(plac);
  return entries;
}

// Resetting the entries at the end makes a second call with them do nothing. Entries without a
// backup are passed over too.
void TDlgDuvOutPlacementBase::RestoreEntries(SEntries& pEntries) {
  if (!pEntries.backup) return;
  if (Placement()) Placement()->CopyData(pEntries.backup.get(), false, 1);
  if (pEntries.restoreOther) pEntries.restoreOther();
  pEntries = SEntries();
}

void TDlgDuvOutPlacementBase::RunModelSelection() {
  Placement()->CalculateOutdoorDevice(v_allOutdoors.get(), nullptr, false);
}

// The single way to a new selection, used by all entry handlers and device changes. It does
// nothing before loading is finished or without placement and project, so the handlers can call it
// without testing.
void TDlgDuvOutPlacementBase::AutoReselect() {
  if (!v_initialized || !Placement() || !v_project) return;
  SEntries entries;
  // The entered values go back in every case; the chosen model stays.
  struct LTRestore {
    // The destructor runs when AutoReselect is left, after the results are shown.
    // ShowSelectionData therefore still works with the entered values in the placement.
    TDlgDuvOutPlacementBase* dlg;
    SEntries& entries;
    ~LTRestore() { dlg->RestoreEntries(entries); }
  } restore{this, entries};
  DoReselect(
      this, Placement(), v_failureShown,
      [&] {
        entries = ApplyEntries();
        RunModelSelection();
        ShowSelectionData();
      },
      [this] { ClearSelectionLabels(); });
}

// Shows the system tree, the model and its figures from the placement's present state.
// AutoReselect calls it while the entries are applied, showEvent when they are not, so it sets the
// family and evaporating temperature it needs by itself.
void TDlgDuvOutPlacementBase::ShowSelectionData() {
  if (!v_initialized || !Placement()) return;
  Cls_DuvOutPlacement* plac = Placement();
  // 1.
  Cls_DuvProject::ShowSystemInTree(v_treeView.get(), plac, true);
  // 2.
  const double total = plac->GetTotalCapIxToDisplay();
  Lbl_CapIndexActual->setText(Num(total));
  // 3.
  auto* model = dynamic_cast<Cls_OutdoorUnit*>(plac->GetCachedModel());
  if (!model) {
    for (QLabel* l : {Lbl_Model, Lbl_CombPercActual, Lbl_CapIndexMax, Lbl_PS}) l->clear();
  } else {
    Lbl_Model->setText(model->GetName());
    // The index at 100 % is the base of both figures. With 250 and a connected total of 275 the
    // actual ratio is 275 * 100 / 250 = 110 %. A base of 0 leaves the label blank and avoids the
    // division.
    const double idx100 = model->GetCombCapIndex(100);
    Lbl_CombPercActual->setText(
        idx100 != 0 ? QString::number(std::nearbyint(total * 100 / idx100)) + QLatin1Char('%')
                    : QString());
    // The largest index comes from the ratio that may be used, and the index of the chosen ratio
    // follows in brackets if it is lower. With a base of 250, a maximum of 130 and a chosen 100
    // the label reads 325 (250).
    const double usedMax = plac->GetUsedMaxCombination();
    QString max = Num(idx100 * usedMax / 100);
    const double selected = ComboNumber(Cmb_CombPerc);
    if (selected < usedMax)
      max += QStringLiteral(" (") + Num(idx100 * selected / 100) + QLatin1Char(')');
    Lbl_CapIndexMax->setText(max);
    Lbl_PS->setText(model->PowerSupplyDescription());
  }
  // The option choice needs a model; it follows the model at once.
  Btn_SelOptions->setEnabled(!Lbl_Model->text().isEmpty());
  // 4. The family and evaporating temperature on screen count for the figures.
  const int storedFamily = plac->GetFamily();
  const double storedTE = plac->GetEvaporatingTemp();
  // Puts family and evaporating temperature back on leaving, also when a capacity calculation
  // throws. Both values were read before they are changed below.
  struct LTPutBack {
    Cls_DuvOutPlacement* plac;
    int family;
    double te;
    ~LTPutBack() {
      plac->SetFamily(family);
      plac->SetEvaporatingTemp(te);
    }
  } putBack{plac, storedFamily, storedTE};
  // Decides which boxes are shown: family 3 hides cooling, family 2 hides heating, any other shows
  // both.
  const int family = SelectedFamily();
  plac->SetFamily(family);
  // The heating group follows the cooling group in the layout and takes its place when the
  // cooling group is hidden.
  const bool cooling = family != 3, heating = family != 2;
  if (cooling && Cmb_EvaporatingTemp->currentIndex() >= 0)
    plac->SetEvaporatingTemp(Cmb_EvaporatingTemp->currentData().toDouble());
  // Has to be the last step, while the values from the screen are still in the placement.
  ShowDesignFigures(plac, model, cooling, heating);
}

// --- Devices ---

Cls_DuvDevicePlacement* TDlgDuvOutPlacementBase::SelectedDevice() const {
  // Null when no device node is current; the callers then take the system itself.
  return PlacementOf(Tvw_System->currentItem());
}

// Runs a change of the device tree with the entries applied, so new devices are created for the
// system as it stands on screen. The reselection inside pChange makes its own backup of these
// entered values and returns to them; the restore here then goes back to the values stored before.
// Changes to the devices themselves are not undone.
void TDlgDuvOutPlacementBase::ChangeDevices(const std::function<void()>& pChange) {
  SEntries entries;
  QString failure;
  bool failed = false;
  try {
    entries = ApplyEntries();
    pChange();
  } catch (const std::exception& ex) {
    failed = true;
    failure = Reason(&ex);
  } catch (...) {
    failed = true;
  }
  // Done before the message is opened, so the placement holds its stored values while the user
  // reads it. The buttons are brought up to date in either case.
  RestoreEntries(entries);
  if (failed)
    TBaseMsg::DisplayError(this, MsgDevicesNotChanged,
                           QStringList{Placement()->GetQualifiedName(), failure});
  AfterInitDialog();
}

void TDlgDuvOutPlacementBase::Btn_AddBSClick() {
  Cls_DuvDevicePlacement* parent = SelectedDevice();
  if (!parent) parent = Placement();
  // Tested before anything is changed. One box is to be added, so a header with 4 connections
  // refuses as soon as it has 4 devices.
  if (IsHeader(parent) && parent->GetConnectedDevices()->Count() >= HeaderConnections(parent)) {
    TBaseMsg::DisplayError(this, MsgTooManyOnHeader,
                           QStringList{QString::number(HeaderConnections(parent))});
    return;
  }
  ChangeDevices([&] {
    // Text that is no number is read as 0, and max turns that into a box with one connection.
    Cls_DuvBSBPlacement* box = v_project->CreateBSBPlacement(
        Placement(), parent, std::max(1, Cmb_NbConnectionsBS->currentText().toInt()));
    if (box) v_project->AddToCache(box);
    // The reselection shows the tree again with the new box, so the node to select is looked for
    // only afterwards. The parent stays selected, and further boxes can be added to it.
    AutoReselect();
    Cls_DuvProject::SelectItemInTree(v_treeView.get(), parent);
    FillAvailableIU(Lbx_AvailIU, v_project);
  });
}

void TDlgDuvOutPlacementBase::Btn_AddHeaderClick() {
  Cls_DuvDevicePlacement* parent = SelectedDevice();
  if (!parent) parent = Placement();
  ChangeDevices([&] {
    Cls_DuvDevicePlacement* header = v_project->CreateHeaderPlacement(
        Placement(), parent, Cmb_NbConnections->currentText().toInt());
    if (header) v_project->AddToCache(header);
    AutoReselect();
    // A derived dialog decides whether the new header becomes the selected node, so that what is
    // added next goes below it, or the parent stays selected. If no header was created, the parent
    // is selected.
    Cls_DuvProject::SelectItemInTree(v_treeView.get(),
                                     header && SelectsNewHeader() ? header : parent);
    FillAvailableIU(Lbx_AvailIU, v_project);
  });
}

void TDlgDuvOutPlacementBase::Btn_DelClick() {
  ChangeDevices([&] {
    // If nothing was deleted, neither the selection nor the list of available units has to be
    // renewed.
    if (v_project->DeleteSelectedDevice(v_treeView.get())) {
      AutoReselect();
      FillAvailableIU(Lbx_AvailIU, v_project);
    }
  });
}

void TDlgDuvOutPlacementBase::Btn_NoteClick() { TFrm_Explain::Explain(this, kEvapTempTopic); }

bool TDlgDuvOutPlacementBase::Lbx_AvailIUDragOver(QObject* pSource) {
  return DoLbx_AvailIUDragOver(pSource, Tvw_System);
}

void TDlgDuvOutPlacementBase::Lbx_AvailIUDragDrop(QObject* pSource) {
  // The drop arrives without a new question for acceptance, so the source is tested again before
  // units are disconnected.
  if (!DoLbx_AvailIUDragOver(pSource, Tvw_System)) return;
  DoLbx_AvailIUDragDrop(Tvw_System, v_treeView.get(), Lbx_AvailIU);
  AutoReselect();
  AfterInitDialog();
}

bool TDlgDuvOutPlacementBase::Tvw_SystemDragOver(QObject* pSource, const QPoint& pos) {
  return DoTvw_SystemDragOver(pSource, Tvw_System, Lbx_AvailIU, pos);
}

void TDlgDuvOutPlacementBase::Tvw_SystemDragDrop(QObject* pSource, const QPoint& pos) {
  Cls_DuvDevicePlacement* last =
      DoTvw_SystemDragDrop(pSource, Tvw_System, v_treeView.get(), Lbx_AvailIU, pos);
  // Runs whatever the drop returned, because null also stands for a unit moved within the tree,
  // which changes the system. The node for a newly connected unit exists only after this has shown
  // the tree again, so selecting it comes second.
  AutoReselect();
  if (last) Cls_DuvProject::SelectItemInTree(v_treeView.get(), last);
  AfterInitDialog();
}

void TDlgDuvOutPlacementBase::Tvw_SystemClick() {
  DoTvw_SystemClick(Tvw_System, Txt_Error);
  AfterInitDialog();
}

// --- Visibility and enabling ---

void TDlgDuvOutPlacementBase::AfterInitDialog() {
  // With manual lengths the overall lengths are hidden. The checks and the copying on OK pass over
  // hidden fields, so the stored lengths stay as they are.
  const bool manual = Chb_ManualLengths->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{Txt_PipingLength, Txt_DistBranchToIndoors,
                                                    Lbl_PipLen1, Lbl_PipLen2, Img_PipLen})
    w->setVisible(!manual);
  Btn_SelOptions->setEnabled(!Lbl_Model->text().isEmpty());
  // No header sizes for the series means no header can be made, so the controls for it go away
  // altogether.
  const bool headers = Cmb_NbConnections->count() > 0;
  for (QWidget* w :
       std::initializer_list<QWidget*>{Btn_AddHeader, Cmb_NbConnections, Lbl_NbConnections})
    w->setVisible(headers);
  // BS-boxes are offered for family 0 alone. The combo and its label need a second entry to be
  // worth showing; otherwise a box gets the one connection that is listed.
  const bool bs = Cmb_Family->currentIndex() >= 0 &&
                  Cmb_Family->itemData(Cmb_Family->currentIndex()).toInt() == 0;
  Btn_AddBS->setVisible(bs);
  Cmb_NbConnectionsBS->setVisible(bs && Cmb_NbConnectionsBS->count() > 1);
  Lbl_NbConnectionsBS->setVisible(bs && Cmb_NbConnectionsBS->count() > 1);
  // Without a selected node the system counts as selected, as it does in the handlers of the add
  // buttons.
  Cls_DuvDevicePlacement* sel = SelectedDevice();
  if (!sel) sel = Placement();
  const bool isSystem = dynamic_cast<Cls_DuvOutPlacement*>(sel) != nullptr;
  auto* box = dynamic_cast<Cls_DuvBSBPlacement*>(sel);
  const bool header = IsHeader(sel);
  // A header can go on the system, or on a box that is a module or has at most one connection, as
  // long as no header stands above that box. Headers thus do not end up below each other.
  Btn_AddHeader->setEnabled(isSystem || (box && (box->IsModule() || box->GetNbConnections() <= 1) &&
                                         !AncestorIs(box, &IsHeader)));
  // A box can go on the system, or on a header that has no box above it.
  Btn_AddBS->setEnabled(isSystem || (header && !AncestorIs(sel, &IsBSBox)));
  // Headers and complete boxes can be deleted. The system, indoor units and single modules of a
  // box cannot; indoor units are dragged to the list instead.
  Btn_Del->setEnabled((box && !box->IsModule()) || header);
}

// --- Accepting ---

bool TDlgDuvOutPlacementBase::CheckRange(CTDimValue* pCtl, double nMin, double nMax) {
  // The title and unit of the field are passed along with the value. On failure the focus goes to
  // the field, and the callers stop at the first false, so the user deals with one entry at a
  // time.
  if (CTPreferences::CheckFRange(pCtl->GetCaptionTitle(), pCtl->GetValue(), nMin, nMax,
                                 pCtl->GetUnitID()))
    return true;
  SafeFocusControl(pCtl->EditField());
  return false;
}

// The result is false in any case, so a check can report a missing entry and end with one return
// statement.
bool TDlgDuvOutPlacementBase::Required(QWidget* pCtl, const QString& szCaption) {
  SafeFocusControl(pCtl);
  TBaseMsg::DisplayError(this, DbMsg::ValueRequired, QStringList{szCaption});
  return false;
}

bool TDlgDuvOutPlacementBase::CheckPipingEntries() {
  auto shown = [](const QWidget* w) { return !w->isHidden(); };
  // A hidden field is not checked: the height difference is hidden at the same level, the two
  // lengths with manual lengths. Checking them could block OK on an entry the user cannot see.
  if (shown(Txt_PipingHeightDiff)) {
    // The models have separate limits for an outdoor unit below and above the indoor units, and
    // the entered amount carries no sign, so the button decides which limit counts.
    const double max = Rbn_LayoutOutdoorLower->isChecked() ? v_maxHDiffOUBelow : v_maxHDiffOUAbove;
    if (!CheckRange(Txt_PipingHeightDiff, 0, max)) return false;
  }
  if (shown(Txt_PipingLength) && !CheckRange(Txt_PipingLength, 0, v_maxLength)) return false;
  if (shown(Txt_DistBranchToIndoors)) {
    if (!CheckRange(Txt_DistBranchToIndoors, 0, v_maxBranchToIndoors)) return false;
    // The distance after the first branch is part of the whole length. A length of 50 with a
    // branch distance of 60 is refused, even if both are within their own limits.
    if (shown(Txt_PipingLength) &&
        Txt_DistBranchToIndoors->GetValue() > Txt_PipingLength->GetValue()) {
      SafeFocusControl(Txt_DistBranchToIndoors->EditField());
      TBaseMsg::DisplayError(
          this, DbMsg::RangeCheckError,
          QStringList{Txt_DistBranchToIndoors->GetCaptionTitle() + QStringLiteral(" > ") +
                      Txt_PipingLength->GetCaptionTitle()});
      return false;
    }
  }
  return true;
}

bool TDlgDuvOutPlacementBase::CanAccept() {
  // Nothing is copied or committed in a read-only dialog, so its entries need no check.
  if (IsReadOnly()) return true;
  // 1.
  if (!TPersObjDialog::CanAccept() || !Placement() || !v_project) return false;
  // Moving the focus makes the field being typed in finish its editing, so this has to come before
  // the entries are read. The ratio is then rounded and held to its range once more.
  if (focusWidget()) focusNextChild();  // what is being typed counts
  DoCmb_CombPercExit(Cmb_CombPerc);
  // 2.
  std::unique_ptr<CTDbObject> work = CreateWorkingCopy();
  // The entries go into a copy first. If a check below fails, the copy is dropped by its
  // unique_ptr and the placement has not been touched.
  auto* copy = dynamic_cast<Cls_DuvOutPlacement*>(work.get());
  if (!copy) return false;
  copy->SetName(Txt_Name->text().trimmed());
  if (Cmb_Series->currentIndex() >= 0) copy->SetSeries(Cmb_Series->currentText());
  if (Cmb_Family->currentIndex() >= 0)
    copy->SetFamily(Cmb_Family->itemData(Cmb_Family->currentIndex()).toInt());
  // A blank ratio is stored here as 0, but only in the copy; the check for a blank text further
  // down stops it before Commit.
  copy->SetSelCombination(double(std::lround(ComboNumber(Cmb_CombPerc))));
  auto shown = [](const QWidget* w) { return !w->isHidden(); };
  if (shown(Txt_PipingLength)) copy->SetPipingLength(Txt_PipingLength->GetValue());
  if (shown(Txt_DistBranchToIndoors))
    copy->SetDistBranchToIndoors(Txt_DistBranchToIndoors->GetValue());
  copy->SetPipingHeightDiff(EnteredHeightDiff());
  copy->SetManualLengths(Chb_ManualLengths->isChecked());
  // The derived dialog adds its design values before the checks, so that the copy is complete when
  // Commit receives it.
  CopyDesignEntries(copy);
  // 3.
  if (!copy->ChkName(this)) {
    // The name is checked on the copy, which already holds the trimmed text.
    SafeFocusControl(Txt_Name);
    return false;
  }
  // 4.
  if (Cmb_Series->currentIndex() < 0) return Required(Cmb_Series, QStringLiteral("Series"));
  if (Cmb_Family->currentIndex() < 0) return Required(Cmb_Family, QStringLiteral("Family"));
  if (Cmb_CombPerc->currentText().trimmed().isEmpty())
    return Required(Cmb_CombPerc, QStringLiteral("Connection ratio"));
  // 5.
  if (!CheckDesignEntries() || !CheckPipingEntries()) return false;
  // 6.
  return Commit(copy);
}
