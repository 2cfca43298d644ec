#pragma once
// Texts the wiring diagram frame carries for the report (its hidden labels Lbl_RptP1P2 and
// Lbl_RptF1F2), kept in the model so that the report can write them without the frame.

#include <QString>

namespace WiringFrameTexts {

// The notes above the wiring diagrams on the cables of the P1P2 and the F1F2 lines.
inline QString RptP1P2() {
  return QStringLiteral(
      "P1P2 = Please select the cable type and size in accordance with the databook.");
}
inline QString RptF1F2() {
  return QStringLiteral(
      "F1F2 = Please select the cable type and size in accordance with the databook.");
}

}  // namespace WiringFrameTexts
