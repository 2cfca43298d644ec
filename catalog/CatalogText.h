#pragma once
// Texts of the numbered base messages that catalogue records show (family names, kinds of
// device, units). They come from the message service that the program installs as the
// database's message sink; without one (tools, tests) the built-in English text is used.

#include <QString>

namespace CatalogMsg {
constexpr int Quorl = 17;
constexpr int Nolra = 18;
constexpr int CoolingOnly = 21;
constexpr int HeatingOnly = 22;
constexpr int HeatPump = 23;
constexpr int HeatRecovery = 24;
constexpr int RemoteEvaporator = 26;
constexpr int Phases = 27;  // "ph"
constexpr int BSBox = 28;
constexpr int OtherDevice = 29;
constexpr int Header = 30;
constexpr int IndoorUnit = 31;
constexpr int Joint = 32;
constexpr int OutdoorUnit = 33;
constexpr int Hux = 34;
}  // namespace CatalogMsg

// The text of base message nMsg.
QString CatalogBaseText(int nMsg);
