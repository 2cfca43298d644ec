/*
 * Takes a dialog from its one-time loading to its return code and holds the widget helpers that
 * dialogs share. Execute and the first show both enter Prepare, which runs Loaded and through it
 * the hook, InitDialog and AfterInitDialog. Execute then adjusts the fonts, so that controls made
 * during loading are covered too, and runs the modal loop. DoCloseWindow stores the code that
 * Execute hands back. The hook and the adjustment flags are global to the program: a hook must be
 * set before Prepare to reach a dialog, the flags before Execute.
 */
#include "base/widgets/BasicDialog.h"

#include "base/BaseMsg.h"
#include "base/widgets/BottomPanel.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <vector>

namespace {
int g_uiAdjustments = 0;
CTBasicDialogLoadedHook g_loadedHook;

// Shift picks the horizontal bar and Ctrl a page instead of a line; the two combine. Without a
// control bHandled keeps the caller's value.
void WheelScroll(QAbstractScrollArea* pCtl, Qt::KeyboardModifiers shift, bool bDown,
                 bool& bHandled) {
  if (!pCtl) return;
  QScrollBar* bar =
      (shift & Qt::ShiftModifier) ? pCtl->horizontalScrollBar() : pCtl->verticalScrollBar();
  const bool page = (shift & Qt::ControlModifier) != 0;
  if (bDown)
    bar->triggerAction(page ? QAbstractSlider::SliderPageStepAdd
                            : QAbstractSlider::SliderSingleStepAdd);
  else
    bar->triggerAction(page ? QAbstractSlider::SliderPageStepSub
                            : QAbstractSlider::SliderSingleStepSub);
  bHandled = true;
}
}  // namespace

TBasicDialog::TBasicDialog(QWidget* pOwner, bool bReadOnly)
    : QDialog(pOwner), v_readOnly(bReadOnly) {}

TBasicDialog::~TBasicDialog() = default;

void TBasicDialog::Prepare() {
  if (v_prepared) return;
  // Set before Loaded, so that a loading step that shows the dialog, and so comes back here, does
  // not start the steps again.
  v_prepared = true;
  Loaded();
}

void TBasicDialog::showEvent(QShowEvent* pEvent) {
  Prepare();
  QDialog::showEvent(pEvent);
}

void TBasicDialog::Loaded() {
  if (width() < minimumWidth()) setMinimumWidth(width());
  if (height() < minimumHeight()) setMinimumHeight(height());
  // The hook goes first, so that InitDialog adds its read-only suffix to the title the hook has
  // left.
  CallLoadedHook(this);
  InitDialog();
}

void TBasicDialog::InitDialog() {
  v_cancelButton = nullptr;
  // The search covers nested children, so a button inside a bottom panel is found, but only if it
  // exists before the base InitDialog runs.
  for (QAbstractButton* btn : findChildren<QAbstractButton*>())
    if (btn->objectName().compare(QLatin1String("Btn_Cancel"), Qt::CaseInsensitive) == 0)
      v_cancelButton = btn;
  if (v_readOnly) {
    setWindowTitle(windowTitle() + QStringLiteral(" (") + TBaseMsg::GetUnicodeString(-4) +
                   QStringLiteral(")"));
    if (v_cancelButton) v_cancelButton->hide();
  }
  InitMouseHints(this);
  AfterInitDialog();
}

int TBasicDialog::Execute() {
  Prepare();
  DoUIAdjustments(this);
  // The result of exec is not used: Escape ends in QDialog::done without passing DoCloseWindow,
  // and v_retCode then stays as it was, 2 on a new dialog.
  exec();
  return v_retCode;
}

void TBasicDialog::DoCloseWindow(int nRetCode) {
  // Only code 1 asks CanAccept; a refusal leaves the dialog open and v_retCode untouched. The base
  // done is called because accept is overridden to come back here.
  if (nRetCode == 1 && !CanAccept()) return;
  v_retCode = nRetCode;
  QDialog::done(nRetCode);
}

void TBasicDialog::SetUIAdjustments(int nOredValues) { g_uiAdjustments = nOredValues; }

int TBasicDialog::UIAdjustments() { return g_uiAdjustments; }

void TBasicDialog::DoUIAdjustments(QWidget* pForm) {
  // uiSystemFont is the master switch: uiScaleForms alone changes nothing.
  if (!pForm || !(g_uiAdjustments & uiSystemFont)) return;
  const QFont sys = QApplication::font();
  auto isArial = [](const QFont& f) {
    return f.family().compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0;
  };
  // Children that did not set a font of their own inherit the form's.
  for (QWidget* w : pForm->findChildren<QWidget*>()) {
    if (w->testAttribute(Qt::WA_SetFont) && isArial(w->font())) {
      QFont f = w->font();
      f.setFamily(sys.family());
      w->setFont(f);
    }
  }
  QFont f = pForm->font();
  if (g_uiAdjustments & uiScaleForms) {
    // The window grows by the ratio of the font sizes: 400 x 300 at 8 points under a 10 point
    // system font becomes 500 x 375. pointSizeF is -1 for a font sized in pixels, hence the
    // fallback.
    const double own = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize();
    const double target = sys.pointSizeF() > 0 ? sys.pointSizeF() : sys.pixelSize();
    if (own > 0 && target > 0 && own != target)
      pForm->resize(qRound(pForm->width() * target / own), qRound(pForm->height() * target / own));
  } else if (sys.pointSizeF() > 0) {
    f.setPointSizeF(sys.pointSizeF());
  }
  if (isArial(f)) f.setFamily(sys.family());
  pForm->setFont(f);
}

void TBasicDialog::SetLoadedHook(CTBasicDialogLoadedHook hook) { g_loadedHook = std::move(hook); }

bool TBasicDialog::HasLoadedHook() { return static_cast<bool>(g_loadedHook); }

void TBasicDialog::CallLoadedHook(QWidget* pForm) {
  // Calling an empty std::function throws, so a program without a hook must stop here.
  if (g_loadedHook && pForm) g_loadedHook(pForm);
}

void TBasicDialog::InitMouseHints(QWidget* pForm) {
  if (!pForm) return;
  for (TFraBottomPanelExt* panel : pForm->findChildren<TFraBottomPanelExt*>())
    panel->EnableMouseHints();
}

void TBasicDialog::DoNrFieldChange(QLineEdit* pEdit) {
  if (!pEdit) return;
  const QString text = pEdit->text();
  const QString cleaned = TBaseMsg::CheckNumber(text);
  // setText clears the undo history and moves the caret to the end, so text that is already clean
  // is left alone.
  if (cleaned == text) return;
  const int caret = pEdit->cursorPosition();
  pEdit->setText(cleaned);
  // If cleaning cuts "12a" to "12", a caret at 3 goes to 2.
  pEdit->setCursorPosition(std::min<int>(caret, static_cast<int>(cleaned.size())));
}

void TBasicDialog::NrFieldChange(QLineEdit* pEdit) {
  if (!pEdit) return;
  // The edit box is also the context object, so the connection ends with it and the lambda cannot
  // outlive its pointer.
  QObject::connect(pEdit, &QLineEdit::textEdited, pEdit, [pEdit] { DoNrFieldChange(pEdit); });
}

// takeItem gives up ownership and addItem takes it, so no row is copied and the order is kept. The
// lists must differ: with one list for both, the count would never reach 0.
void TBasicDialog::MoveAllLbxItems(QListWidget* pFrom, QListWidget* pTo) {
  while (pFrom->count() > 0) pTo->addItem(pFrom->takeItem(0));
  CalcLbxHorzScrollbar(pFrom, 0);
  CalcLbxHorzScrollbar(pTo, 0);
}

void TBasicDialog::MoveSelLbxItems(QListWidget* pFrom, QListWidget* pTo) {
  // Taking a row shifts those after it, so counting up would skip the row behind each one moved.
  for (int i = pFrom->count() - 1; i >= 0; --i)
    if (pFrom->item(i)->isSelected()) pTo->addItem(pFrom->takeItem(i));
  CalcLbxHorzScrollbar(pFrom, 0);
  CalcLbxHorzScrollbar(pTo, 0);
}

int TBasicDialog::CalcLbxHorzScrollbar(QListWidget* pLbx, int nStartAtIx) {
  if (!pLbx) return 0;
  const QFontMetrics fm = pLbx->fontMetrics();
  int widest = 0;
  for (int i = std::max(0, nStartAtIx); i < pLbx->count(); ++i)
    widest = std::max(widest, fm.horizontalAdvance(pLbx->item(i)->text()));
  const int rowHeight = pLbx->count() > 0 ? pLbx->sizeHintForRow(0) : fm.height();
  // All rows are taken to be as high as the first: 20 rows of 16 need 320, so a list 200 high gets
  // room for its vertical bar.
  if (pLbx->count() * rowHeight > pLbx->height())
    widest += pLbx->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, pLbx);
  widest += fm.horizontalAdvance(u'W');
  // After rows are appended only those need measuring: 90 for them leaves a stored 120 standing. A
  // start of 0 measures everything and lets the extent shrink.
  if (nStartAtIx > 0) widest = std::max(widest, pLbx->property("horzExtent").toInt());
  pLbx->setProperty("horzExtent", widest);
  return widest;
}

void TBasicDialog::CopyListItem(const QTreeWidgetItem* pFrom, QTreeWidgetItem* pTo) {
  for (int c = 0; c < pFrom->columnCount(); ++c) {
    pTo->setText(c, pFrom->text(c));
    pTo->setIcon(c, pFrom->icon(c));
  }
  pTo->setData(0, Qt::UserRole, pFrom->data(0, Qt::UserRole));
  const QVariant check = pFrom->data(0, Qt::CheckStateRole);
  if (check.isValid()) pTo->setData(0, Qt::CheckStateRole, check);
}

void TBasicDialog::MoveSelLvwItems(QTreeWidget* pFrom, QTreeWidget* pTo) {
  std::vector<int> selected;
  for (int i = 0; i < pFrom->topLevelItemCount(); ++i)
    if (pFrom->topLevelItem(i)->isSelected()) selected.push_back(i);
  // Copying upwards keeps the order; deleting downwards keeps the remaining indexes valid. With
  // rows 1 and 3 selected, removing 3 first leaves 1 in place.
  for (int i : selected) {
    auto* item = new QTreeWidgetItem(pTo);
    CopyListItem(pFrom->topLevelItem(i), item);
  }
  for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    delete pFrom->takeTopLevelItem(*it);
}

void TBasicDialog::CalculateListColumnWidths(QTreeWidget* pLvw, int nMaxColW) {
  if (!pLvw) return;
  const QFontMetrics fm = pLvw->fontMetrics();
  const int p = fm.horizontalAdvance(u'W') + (pLvw->logicalDpiX() < 120 ? 6 : 2);
  const int imageW = pLvw->iconSize().isValid()
                         ? pLvw->iconSize().width()
                         : pLvw->style()->pixelMetric(QStyle::PM_SmallIconSize);
  const QTreeWidgetItem* header = pLvw->headerItem();
  const int count = pLvw->topLevelItemCount();
  for (int c = 0; c < pLvw->columnCount(); ++c) {
    int w = fm.horizontalAdvance(header->text(c));
    if (!header->icon(c).isNull()) w += imageW + p;
    bool anyImage = false, anyCheck = false;
    for (int i = 0; i < count; ++i) {
      const QTreeWidgetItem* item = pLvw->topLevelItem(i);
      int cell = fm.horizontalAdvance(item->text(c));
      if (c == 0) {
        anyImage = anyImage || !item->icon(0).isNull();
        anyCheck = anyCheck || item->data(0, Qt::CheckStateRole).isValid();
      } else if (!item->icon(c).isNull()) {
        cell += imageW + p;
      }
      w = std::max(w, cell);
    }
    // Column 0 adds icon and check box room once for the whole column, as the longest text may be
    // in another row. With p 16 and icons 16 wide, a text of 50 gives 50 + 16 + 8 + 16 = 90.
    if (c == 0) {
      if (anyImage) w += imageW;
      if (anyCheck) w += std::abs(fm.height());
      if (anyImage || anyCheck) w += p / 2;
    }
    w += p;
    if (nMaxColW != 0) w = std::min(w, nMaxColW);
    pLvw->setColumnWidth(c, w);
  }
}

void TBasicDialog::SafeFocusControl(QWidget* pCtl) {
  if (!pCtl) return;
  QWidget* top = pCtl->window();
  if (!top || !top->isVisible()) return;
  std::vector<QWidget*> chain;
  for (QWidget* w = pCtl; w && w != top; w = w->parentWidget()) chain.push_back(w);
  for (QWidget* w : chain) {
    auto* tabs = qobject_cast<QTabWidget*>(w);
    if (!tabs) continue;
    // A tab page is not a direct child of its QTabWidget, so the chain is searched for the widget
    // the tabs know as a page. The switch must precede the focus test, since controls on a
    // background page are not visible.
    for (QWidget* page : chain) {
      const int ix = tabs->indexOf(page);
      if (ix < 0) continue;
      if (!tabs->isTabVisible(ix)) return;
      tabs->setCurrentIndex(ix);
      break;
    }
  }
  if (pCtl->isEnabled() && pCtl->isVisible()) pCtl->setFocus(Qt::OtherFocusReason);
}

void TBasicDialog::ShowInMemo(const QString& szText, QPlainTextEdit* pMemo, int nMaxLines) {
  if (!pMemo) return;
  pMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pMemo->setPlainText(szText);
  const int lineHeight = pMemo->fontMetrics().height();
  // Counts line breaks, not wrapped lines; empty text counts as one. Five lines with a limit of 2
  // give a height of two and a scroll bar; a limit of 0 or less means none.
  int lines = std::max<int>(1, static_cast<int>(szText.split(u'\n').size()));
  if (nMaxLines > 0 && lines > nMaxLines) {
    pMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lines = nMaxLines;
  }
  const int edge =
      2 * pMemo->frameWidth() + 2 * static_cast<int>(pMemo->document()->documentMargin());
  pMemo->setFixedHeight(lines * lineHeight + edge);
}

void TBasicDialog::MouseWheelDown(QAbstractScrollArea* pCtl, Qt::KeyboardModifiers shift,
                                  bool& bHandled) {
  WheelScroll(pCtl, shift, true, bHandled);
}

void TBasicDialog::MouseWheelUp(QAbstractScrollArea* pCtl, Qt::KeyboardModifiers shift,
                                bool& bHandled) {
  WheelScroll(pCtl, shift, false, bHandled);
}
