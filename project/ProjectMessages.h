#pragma once
// The numbered messages of the project model (texts in base/messages/tammsg.txt).

namespace ProjectMsg {
inline constexpr int IndoorUnit = 31;           // "Indoor unit"
inline constexpr int BSBox = 28;                // "BS-box"
inline constexpr int OutdoorUnit = 33;          // "Outdoor unit"
inline constexpr int Hux = 34;                  // "Hux"
inline constexpr int CI = 10321;                // "CI"
inline constexpr int MustBeConnected = 10385;   // "$1 must be connected to an outdoor unit"
inline constexpr int Project = 10501;           // "Project"
inline constexpr int ControlGroup = 10490;      // "Control group"
// "$1 is out of range ($2) and is not used in the calculations"
inline constexpr int ValueOutOfRange = 10526;
}  // namespace ProjectMsg
