#pragma once
// Texts the piping diagram frame carries for the report (its hidden label Lbl_RptDiamDiff),
// kept in the model so that the report can write them without the frame.

#include <QString>

namespace PipingFrameTexts {

// The note above the piping diagrams on the diameters marked with "*".
inline QString RptDiamDiff() {
  return QStringLiteral(
      "Pipes marked with * in the diagrams must be connected to the device with a reducing "
      "joint.");
}

}  // namespace PipingFrameTexts
