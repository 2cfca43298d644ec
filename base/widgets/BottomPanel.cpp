/*
 * Builds the strip of OK and Cancel over a status bar, and shows there the hint of the control
 * being entered. Button clicks go on to the owning dialog, which decides about closing. Hints
 * arrive through an event filter on the watched controls, pass through DoGlobalOnEnter, which
 * picks the text, and end in SetHintText, which picks the place. The global settings are read
 * once, in the panel's constructor.
 */
#include "base/widgets/BottomPanel.h"

#include "base/widgets/BasicDialog.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {
// An empty optional means never set: the constructor then leaves the status bar as Qt made it.
std::optional<bool> g_sizeGrip;
std::optional<bool> g_sysFont;
std::optional<int> g_bevel;
}  // namespace

QLabel* CTStatusBar::AddPanel(int nWidth) {
  auto* panel = new QLabel(this);
  if (nWidth > 0) panel->setMinimumWidth(nWidth);
  // A panel with a width keeps to what it needs; one with 0 or less gets stretch 1 and shares the
  // spare room. The status bar owns the label, v_panels only refers to it.
  addWidget(panel, nWidth > 0 ? 0 : 1);
  v_panels.push_back(panel);
  return panel;
}

QLabel* CTStatusBar::Panel(int nIx) const {
  return (nIx >= 0 && nIx < PanelCount()) ? v_panels[static_cast<size_t>(nIx)] : nullptr;
}

void CTStatusBar::SetSimpleText(const QString& szText) {
  if (szText.isEmpty())
    clearMessage();
  else
    showMessage(szText);
}

void CTStatusBar::SetPanelBevel(int nBevel) {
  if (QLabel* first = Panel(0)) {
    first->setFrameShape(nBevel == 0 ? QFrame::NoFrame : QFrame::Panel);
    first->setFrameShadow(nBevel == 2 ? QFrame::Raised : QFrame::Sunken);
  }
}

TFraBottomPanelExt::TFraBottomPanelExt(QWidget* pParent, TBasicDialog* pOwner)
    : QFrame(pParent),
      v_owner(pOwner),
      v_roCaption(QStringLiteral("&Close")),
      v_roHint(QStringLiteral("Close the window")) {
  setObjectName(QStringLiteral("Pnl_Bottom"));
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QWidget(this);
  buttons->setObjectName(QStringLiteral("Pnl_Buttons"));
  auto* row = new QHBoxLayout(buttons);
  row->addStretch(1);
  v_btnOK = new QPushButton(QStringLiteral("&OK"), buttons);
  v_btnOK->setObjectName(QStringLiteral("Btn_OK"));
  v_btnOK->setToolTip(QStringLiteral("Commit changes and close window"));
  v_btnOK->setDefault(true);
  v_btnCancel = new QPushButton(QStringLiteral("&Cancel"), buttons);
  v_btnCancel->setObjectName(QStringLiteral("Btn_Cancel"));
  v_btnCancel->setToolTip(QStringLiteral("Reject changes and close window"));
  row->addWidget(v_btnOK);
  row->addWidget(v_btnCancel);
  main->addWidget(buttons);
  v_statusBar = new CTStatusBar(this);
  v_statusBar->setObjectName(QStringLiteral("Ctl_StatusBar"));
  main->addWidget(v_statusBar);
  connect(v_btnOK, &QPushButton::clicked, this, &TFraBottomPanelExt::Btn_OKClick);
  connect(v_btnCancel, &QPushButton::clicked, this, &TFraBottomPanelExt::Btn_CancelClick);

  if (g_sizeGrip) v_statusBar->setSizeGripEnabled(*g_sizeGrip);
  if (g_sysFont) v_statusBar->setFont(*g_sysFont ? QApplication::font() : font());
  if (g_bevel) v_statusBar->SetPanelBevel(*g_bevel);
  if (pOwner && pOwner->IsReadOnly()) UseOKOnly(true);
}

// Changes only the look: the remaining button still closes through the owner's OK, so the dialog
// returns 1 even under the close caption.
void TFraBottomPanelExt::UseOKOnly(bool bReplaceCaption) {
  v_btnCancel->hide();
  if (bReplaceCaption) {
    v_btnOK->setText(v_roCaption);
    v_btnOK->setToolTip(v_roHint);
  }
}

void TFraBottomPanelExt::Btn_OKClick() {
  if (v_owner) v_owner->Btn_OKClick();
}

void TFraBottomPanelExt::Btn_CancelClick() {
  if (v_owner) v_owner->Btn_CancelClick();
}

void TFraBottomPanelExt::WatchControl(QWidget* pCtl) {
  if (pCtl) pCtl->installEventFilter(this);
}

bool TFraBottomPanelExt::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (pEvent->type() == QEvent::FocusIn || (v_mouseHints && pEvent->type() == QEvent::Enter))
    GlobalOnEnter(pWatched);
  // The event is passed on, so watching a control does not take its focus or mouse events away.
  return QFrame::eventFilter(pWatched, pEvent);
}

void TFraBottomPanelExt::GlobalOnEnter(QObject* pSender) {
  DoGlobalOnEnter(pSender, v_statusBar, v_hintPanelIndex);
}

QString TFraBottomPanelExt::LongHint(const QString& szHint) {
  const qsizetype bar = szHint.indexOf(u'|');
  // "Save|Save the file" gives "Save the file"; only the first bar splits, so "a|b|c" gives "b|c".
  return bar < 0 ? szHint : szHint.mid(bar + 1);
}

void TFraBottomPanelExt::DoGlobalOnEnter(QObject* pSender, CTStatusBar* pSBar, int nPanelIx) {
  if (auto* action = qobject_cast<QAction*>(pSender)) {
    SetHintText(LongHint(action->statusTip().isEmpty() ? action->toolTip() : action->statusTip()),
                pSBar, nPanelIx);
    return;
  }
  if (auto* w = qobject_cast<QWidget*>(pSender)) {
    const QString hint = w->statusTip().isEmpty() ? w->toolTip() : w->statusTip();
    const bool formOrFrame = w->isWindow() || qobject_cast<TFraBottomPanelExt*>(w) != nullptr;
    // Entering a form or the panel itself without a hint keeps the last text, while a plain
    // control without one clears it.
    if (formOrFrame && hint.isEmpty()) return;
    SetHintText(LongHint(hint), pSBar, nPanelIx);
    return;
  }
  // Reached for a null sender or an object that is neither action nor widget; the old hint is
  // cleared.
  SetHintText(QString(), pSBar, nPanelIx);
}

void TFraBottomPanelExt::SetHintText(const QString& szText, CTStatusBar* pSBar, int nPanelIx) {
  if (!pSBar) return;
  // The number of panels decides the mode. Once there are panels, an index outside them drops the
  // text.
  if (pSBar->PanelCount() == 0) {
    pSBar->SetSimpleText(szText);
  } else if (QLabel* panel = pSBar->Panel(nPanelIx)) {
    panel->setText(szText);
  }
}

void TFraBottomPanelExt::GlobalOnEnterForForm(QWidget* pForm, QObject* pSender) {
  if (!pForm) return;
  if (auto* panel = pForm->findChild<TFraBottomPanelExt*>()) panel->GlobalOnEnter(pSender);
}

void TFraBottomPanelExt::SetCtlBarSizeGrip(bool b) { g_sizeGrip = b; }
void TFraBottomPanelExt::SetCtlBarSysFont(bool b) { g_sysFont = b; }
void TFraBottomPanelExt::SetCtlBarBevel(int n) { g_bevel = n; }
