#pragma once
// Texts of the numbered messages the piping records show (qualifiers, node kinds). They come
// from the message service the program installs as the database's message sink; without one
// (tools, tests) the built-in English text is used.

#include <QString>

namespace PipingMsg {
constexpr int ConnectionIndex = 20;
constexpr int Header = 30;
constexpr int Joint = 32;
constexpr int Corner = 10499;
constexpr int Pipe = 10500;
}  // namespace PipingMsg

// The text of message nMsg.
QString PipingText(int nMsg);
