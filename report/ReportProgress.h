#pragma once
// What a long report tells whoever shows its progress, without knowing any window: first how
// many steps it takes, then the start of every step with the text of what it writes (the
// section's heading, and inside the diagram sections the system's name on a second line).
// The reports tab hands in one that drives its progress window; without one nothing is told.

#include <QString>

class CTReportProgress {
public:
  virtual ~CTReportProgress() = default;
  virtual void SetTotalSteps(int nSteps) = 0;
  // A step begins; every step begun before it is done.
  virtual void StepStarted(const QString& szWhat) = 0;
};
