#pragma once
// The progress window of a report being written: made before the writing starts and shown at
// once over its owner, modal to the application so that no command starts meanwhile, moved
// on by the report's steps, and closed when it goes out of scope, whatever ended the writing
// (the report written, a failed write, an exception).

#include <QString>
#include <functional>
#include <memory>

#include "report/ReportProgress.h"

class QWidget;
class TFrm_Busy;

class CTReportBusyWindow final : public CTReportProgress {
public:
  // szWhat: the first text, until the report tells its first step.
  CTReportBusyWindow(QWidget* pOwner, const QString& szWhat);
  ~CTReportBusyWindow() override;
  CTReportBusyWindow(const CTReportBusyWindow&) = delete;
  CTReportBusyWindow& operator=(const CTReportBusyWindow&) = delete;

  void SetTotalSteps(int nSteps) override;
  void StepStarted(const QString& szWhat) override;

  const TFrm_Busy& Form() const { return *v_form; }

  // Called with the window once it is shown and at every step; tests watch the window
  // through it. Answers the previous watcher.
  using CTWatcher = std::function<void(TFrm_Busy&)>;
  static CTWatcher SetWatcher(CTWatcher watcher);

private:
  void Tell() const;
  std::unique_ptr<TFrm_Busy> v_form;
  int v_started = 0;
};
