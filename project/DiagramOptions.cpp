/*
 * Keeps one process-wide set of diagram colours and line styles and moves it to and from the
 * settings. Two tables pair each settings name with the field it fills, so reading and writing
 * walk the same entries in the same order. Defaults are put in during static initialisation;
 * ReadFromRegistry then overlays the stored values, and WriteToRegistry saves the current ones.
 * The remaining functions translate between the stored integers, the line styles and Qt's colours
 * and pen styles.
 */
#include "project/DiagramOptions.h"

#include <QSettings>

#include "project/Preferences.h"

namespace {

// A function-local static is built on the first call, so SetDefaultValues can run during static
// initialisation without relying on the order in which globals are constructed.
SDiagramOptionValues& Store() {
  static SDiagramOptionValues values = [] {
    SDiagramOptionValues v{};
    return v;
  }();
  return values;
}

// Stored colours: red in bits 0-7, green in 8-15, blue in 16-23.
constexpr int Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
// Example: kPurple is 128 | (128 << 16) = 8388736, the form in which a colour reaches the
// settings.
constexpr int kBlack = 0, kBlue = Rgb(0, 0, 255), kPurple = Rgb(128, 0, 128),
              kAqua = Rgb(0, 255, 255), kFuchsia = Rgb(255, 0, 255), kRed = Rgb(255, 0, 0),
              kGray = Rgb(128, 128, 128), kGreen = Rgb(0, 128, 0);

// A member pointer lets the table be constexpr and serve whichever SDiagramOptionValues it is
// applied to. A new colour needs its field, a default and a row in kColours; without the row it is
// neither read nor saved.
struct SColourEntry {
  const char* name;
  int SDiagramOptionValues::*field;
};
struct SStyleEntry {
  const char* name;
  SLineStyle SDiagramOptionValues::*field;
};

// The order in which the options are read and written.
constexpr SColourEntry kColours[] = {
    {"CLR_SHAPE_DRAW", &SDiagramOptionValues::clrShapeDraw},
    {"CLR_SHAPE_FILL", &SDiagramOptionValues::clrShapeFill},
    {"CLR_PIPING_2", &SDiagramOptionValues::clrPiping2},
    {"CLR_PIPING_2_UP", &SDiagramOptionValues::clrPiping2Up},
    {"CLR_PIPING_3", &SDiagramOptionValues::clrPiping3},
    {"CLR_PIPING_3_UP", &SDiagramOptionValues::clrPiping3Up},
    {"CLR_PIPING_NO_LEN", &SDiagramOptionValues::clrPipingNoLen},
    {"CLR_PIPING_OIL", &SDiagramOptionValues::clrPipingOil},
    {"CLR_PIPING_INLET", &SDiagramOptionValues::clrPipingInlet},
    {"CLR_PIPING_OUTLET", &SDiagramOptionValues::clrPipingOutlet},
    {"CLR_PIPING_DRAIN", &SDiagramOptionValues::clrPipingDrain},
    {"CLR_WIRING_F1F2", &SDiagramOptionValues::clrWiringF1F2},
    {"CLR_WIRED_REMCON", &SDiagramOptionValues::clrWiredRemCon},
    {"CLR_WIRELESS_REMCON", &SDiagramOptionValues::clrWirelessRemCon},
    {"CLR_WIRING_Q1Q2", &SDiagramOptionValues::clrWiringQ1Q2},
    {"CLR_WIRING_AC", &SDiagramOptionValues::clrWiringAC},
    {"CLR_WIRING_OTHER", &SDiagramOptionValues::clrWiringOther},
    {"CLR_WIRING_REMSENS", &SDiagramOptionValues::clrWiringRemSens},
};
constexpr SStyleEntry kStyles[] = {
    {"LS_PIPING_2", &SDiagramOptionValues::lsPiping2},
    {"LS_PIPING_3", &SDiagramOptionValues::lsPiping3},
    {"LS_PIPING_OIL", &SDiagramOptionValues::lsPipingOil},
    {"LS_PIPING_INLET", &SDiagramOptionValues::lsPipingInlet},
    {"LS_PIPING_OUTLET", &SDiagramOptionValues::lsPipingOutlet},
    {"LS_PIPING_DRAIN", &SDiagramOptionValues::lsPipingDrain},
    {"LS_WIRING_F1F2", &SDiagramOptionValues::lsWiringF1F2},
    {"LS_WIRED_REMCON", &SDiagramOptionValues::lsWiredRemCon},
    {"LS_WIRELESS_REMCON", &SDiagramOptionValues::lsWirelessRemCon},
    {"LS_WIRING_Q1Q2", &SDiagramOptionValues::lsWiringQ1Q2},
    {"LS_WIRING_AC", &SDiagramOptionValues::lsWiringAC},
    {"LS_WIRING_OTHER", &SDiagramOptionValues::lsWiringOther},
    {"LS_WIRING_REMSENS", &SDiagramOptionValues::lsWiringRemSens},
};

const bool g_defaultsSet = [] {
  CTDiagramOptions::SetDefaultValues();
  return true;
}();

}  // namespace

SDiagramOptionValues& CTDiagramOptions::Values() {
  (void)g_defaultsSet;
  return Store();
}

void CTDiagramOptions::SetDefaultValues() {
  // Goes to Store directly and changes memory only; the settings follow with the next
  // WriteToRegistry.
  SDiagramOptionValues& v = Store();
  v.clrShapeDraw = kBlack;
  v.clrShapeFill = Rgb(240, 240, 248);
  v.clrPiping2 = kBlue;
  v.clrPiping3 = kPurple;
  v.clrPiping2Up = kAqua;
  v.clrPiping3Up = kFuchsia;
  v.clrPipingNoLen = kRed;
  v.clrPipingOil = kGray;
  v.clrPipingInlet = v.clrPipingOutlet = v.clrPipingDrain = kGreen;
  v.clrWiringF1F2 = v.clrWiringQ1Q2 = v.clrWiredRemCon = v.clrWirelessRemCon = v.clrWiringRemSens =
      kBlue;
  v.clrWiringAC = v.clrWiringOther = kGray;
  const SLineStyle solid1{1, EPenStyle::Solid}, solid2{2, EPenStyle::Solid};
  v.lsPiping2 = v.lsPiping3 = v.lsPipingOil = v.lsPipingInlet = v.lsPipingOutlet = solid1;
  v.lsPipingDrain = {1, EPenStyle::Dot};
  v.lsWiringF1F2 = v.lsWiringQ1Q2 = v.lsWiredRemCon = v.lsWiringRemSens = solid2;
  v.lsWirelessRemCon = {2, EPenStyle::Dot};
  v.lsWiringAC = {1, EPenStyle::Dash};
  v.lsWiringOther = {1, EPenStyle::Dot};
}

// The width counts for solid lines only: {3, Solid} gives 2, while {1, Dot} and {2, Dot} both give
// 3, which StyleOfIndex turns into {0, Dot}. A solid width other than 2 or 3 falls to index 0.
int CTDiagramOptions::StyleIndex(const SLineStyle& ls) {
  switch (ls.style) {
    case EPenStyle::Dash:
      return 4;
    case EPenStyle::Dot:
      return 3;
    case EPenStyle::DashDot:
      return 5;
    case EPenStyle::Solid:
      break;
  }
  return ls.width == 2 ? 1 : ls.width == 3 ? 2 : 0;
}

SLineStyle CTDiagramOptions::StyleOfIndex(int nIndex) {
  switch (nIndex) {
    case 1:
      return {2, EPenStyle::Solid};
    case 2:
      return {3, EPenStyle::Solid};
    case 3:
      return {0, EPenStyle::Dot};
    case 4:
      return {0, EPenStyle::Dash};
    case 5:
      return {0, EPenStyle::DashDot};
    default:
      return {0, EPenStyle::Solid};
  }
}

void CTDiagramOptions::ReadFromRegistry(QSettings& s) {
  SDiagramOptionValues& v = Values();
  for (const SColourEntry& e : kColours)
    v.*e.field = CTPreferences::ReadInteger(s, e.name, v.*e.field);
  // The fallback is passed as an index because the settings hold indexes; the result goes through
  // StyleOfIndex whether it was stored or not.
  for (const SStyleEntry& e : kStyles)
    v.*e.field = StyleOfIndex(CTPreferences::ReadInteger(s, e.name, StyleIndex(v.*e.field)));
}

void CTDiagramOptions::WriteToRegistry(QSettings& s) {
  const SDiagramOptionValues& v = Values();
  for (const SColourEntry& e : kColours) s.setValue(QLatin1String(e.name), v.*e.field);
  for (const SStyleEntry& e : kStyles) s.setValue(QLatin1String(e.name), StyleIndex(v.*e.field));
}

QColor CTDiagramOptions::ToColor(int nStored) {
  // Each mask keeps one byte, so bits above 23 have no effect: 8388736 gives red 128, green 0,
  // blue 128.
  return QColor(nStored & 0xff, (nStored >> 8) & 0xff, (nStored >> 16) & 0xff);
}

// Alpha is not stored; ToColor gives back an opaque colour.
int CTDiagramOptions::FromColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

Qt::PenStyle CTDiagramOptions::ToPenStyle(EPenStyle s) {
  switch (s) {
    case EPenStyle::Dash:
      return Qt::DashLine;
    case EPenStyle::Dot:
      return Qt::DotLine;
    case EPenStyle::DashDot:
      return Qt::DashDotLine;
    // Solid leaves the switch, so a value outside the enum also ends as a solid line.
    case EPenStyle::Solid:
      break;
  }
  return Qt::SolidLine;
}
