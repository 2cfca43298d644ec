/*
 * Shows the dialogs that edit piping nodes and the example window, and hands two of the dialogs to
 * the model as callbacks. Those callbacks exist only once InstallPipingDialogs has run, and each
 * answers false for a null node.
 */
#include "piping/widgets/PipingDialogs.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "piping/PipingDialogSeam.h"
#include "piping/widgets/FrmExplainPiping.h"
#include "piping/widgets/PipingNodeDialogs.h"
#include "ui/DialogRunner.h"

namespace {

constexpr int kOK = 1;

// The one example window of the run; it lives with the window it was first opened for.
QPointer<TFrm_ExplainPiping>& ExplainWindow() {
  static QPointer<TFrm_ExplainPiping> window;
  return window;
}

}  // namespace

bool RunMulPipingNode(QWidget* pOwner, const std::vector<Cls_DuvPipingNode*>& nodes) {
  if (nodes.empty()) return false;
  TFrm_MulPipingNode dlg(pOwner, nodes);
  return RunDialog(dlg) == kOK;
}

void ShowExplainPiping(QWidget* pOwner) {
  QPointer<TFrm_ExplainPiping>& window = ExplainWindow();
  // The QPointer turns null when the window is destroyed along with its parent, so the next call
  // makes a new one. While it lives, a different pOwner has no effect.
  if (!window) window = new TFrm_ExplainPiping(pOwner ? pOwner->window() : nullptr);
  window->show();
  window->raise();
  window->activateWindow();
}

void InstallPipingDialogs() {
  SPipingDialogs dialogs;
  dialogs.editBranch = [](QObject* pOwner, bool bReadOnly, Cls_DuvPipingNode* pNode) {
    if (!pNode) return false;
    TDlgDuvPipingNode dlg(qobject_cast<QWidget*>(pOwner), bReadOnly, pNode);
    return RunDialog(dlg) == kOK && !bReadOnly;
  };
  dialogs.editDiagramCut = [](QObject* pOwner, Cls_DuvPipingNode* pNode) {
    if (!pNode) return false;
    TFrm_DiagramCut dlg(qobject_cast<QWidget*>(pOwner), pNode);
    return RunDialog(dlg) == kOK;
  };
  SetPipingDialogs(std::move(dialogs));
}
