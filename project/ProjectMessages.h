#pragma once
// The numbered messages of the project model (texts in base/messages/tammsg.txt) and the
// way the model shows them: through the object database's message seam, which the program
// bridges to its message boxes at start-up (the owner window is the message service's
// choice). The model itself never opens a window.

#include <QString>
#include <QStringList>

#include "db/DbMessages.h"

namespace ProjectMsg {
inline constexpr int IndoorUnit = 31;          // "Indoor unit"
inline constexpr int BSBox = 28;               // "BS-box"
inline constexpr int OutdoorUnit = 33;         // "Outdoor unit"
inline constexpr int Hux = 34;                 // "Hux"
inline constexpr int CI = 10321;               // "CI"
inline constexpr int MustBeConnected = 10385;  // "$1 must be connected to an outdoor unit"
inline constexpr int Project = 10501;          // "Project"
inline constexpr int ControlGroup = 10490;     // "Control group"
// "$1 is out of range ($2) and is not used in the calculations"
inline constexpr int ValueOutOfRange = 10526;
// "The device catalogue could not be read completely at start-up (step: $1; $2). ..."
inline constexpr int CatalogCacheFailed = 10527;
}  // namespace ProjectMsg

// The text of a message with its parameters.
inline QString ProjectText(int nMsg, const QStringList& params = {}) {
  return CTDbMessages::Text(nMsg, params);
}
// An error box; a question with Yes (true) and No.
inline void ShowProjectError(int nMsg, const QStringList& params = {}) {
  CTDbMessages::Error(nMsg, params);
}
inline bool AskProjectQuestion(int nMsg, const QStringList& params = {}) {
  return CTDbMessages::Question(nMsg, params);
}
