#pragma once

// Colours, font styles, alignments and fonts of the document model. Colours are stored as
// the 32-bit colour words of the program's files and settings: blue-green-red byte order
// (0x00BBGGRR, so 0x0000FF is red), or a system colour (0xFF0000nn, nn the index of the
// system colour), resolved against fixed classic values so that a document looks the same
// whatever the desktop theme.

#include <QString>
#include <QtGlobal>

using TColor = quint32;

// System colours.
constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clBtnFace = 0xFF00000F;
// Plain colours.
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor clLightGray = 0xE0E0E0;

// The plain colour of a colour word: system colours from the classic fixed scheme (window
// white, window text black, button face light grey, ...); an unknown system colour gives
// black. Plain colours come back unchanged (the top byte cleared).
TColor ResolveColor(TColor nColor);
inline int ColorRed(TColor nColor) { return static_cast<int>(nColor & 0xFF); }
inline int ColorGreen(TColor nColor) { return static_cast<int>((nColor >> 8) & 0xFF); }
inline int ColorBlue(TColor nColor) { return static_cast<int>((nColor >> 16) & 0xFF); }

// Font styles, combined as bits.
using TFontStyles = unsigned;
constexpr TFontStyles fsNone = 0;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

enum class THorAlign { Left, Right, Center };

// A font of a document: name, size in points, styles and text colour.
struct CTDocFont {
  QString name = QStringLiteral("Arial");
  int size = 10;
  TFontStyles styles = fsNone;
  TColor color = clWindowText;

  bool operator==(const CTDocFont&) const = default;
};
