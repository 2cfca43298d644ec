#include "ui/ReportBusyWindow.h"

#include "base/widgets/BusyForm.h"

namespace {

CTReportBusyWindow::CTWatcher& Watcher() {
  static CTReportBusyWindow::CTWatcher watcher;
  return watcher;
}

}  // namespace

CTReportBusyWindow::CTReportBusyWindow(QWidget* pOwner, const QString& szWhat)
    : v_form(std::make_unique<TFrm_Busy>(pOwner)) {
  v_form->setWindowModality(Qt::ApplicationModal);
  v_form->show();
  v_form->SetActionString(szWhat);
  // No total yet: the window is painted and the pending window messages processed, so that
  // it shows before the writing keeps this thread busy.
  v_form->SetTotalActions(0);
  Tell();
}

CTReportBusyWindow::~CTReportBusyWindow() { v_form->hide(); }

CTReportBusyWindow::CTWatcher CTReportBusyWindow::SetWatcher(CTWatcher watcher) {
  CTWatcher previous = std::move(Watcher());
  Watcher() = std::move(watcher);
  return previous;
}

void CTReportBusyWindow::SetTotalSteps(int nSteps) { v_form->SetTotalActions(nSteps); }

void CTReportBusyWindow::StepStarted(const QString& szWhat) {
  if (v_started++ > 0) v_form->IncActionNr();
  v_form->SetActionString(szWhat);
  Tell();
}

void CTReportBusyWindow::Tell() const {
  if (Watcher()) Watcher()(*v_form);
}
