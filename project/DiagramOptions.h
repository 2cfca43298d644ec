#pragma once
// The colours and line styles every diagram draws with. Process-wide values with defaults at
// start, read from and written to the preferences key together with the other preferences.
//
// A colour is held as the stored integer: red in bits 0-7, green in 8-15, blue in 16-23. A
// line style is a pen width and a pen style, stored as the index of the style list.

#include <QColor>
#include <Qt>

class QSettings;

enum class EPenStyle : int { Solid = 0, Dash = 1, Dot = 2, DashDot = 3 };

struct SLineStyle {
  int width = 0;
  EPenStyle style = EPenStyle::Solid;
  bool operator==(const SLineStyle&) const = default;
};

struct SDiagramOptionValues {
  int clrShapeDraw, clrShapeFill;
  int clrPiping2, clrPiping3, clrPiping2Up, clrPiping3Up, clrPipingNoLen, clrPipingOil;
  int clrPipingInlet, clrPipingOutlet, clrPipingDrain;
  int clrWiringF1F2, clrWiringQ1Q2, clrWiredRemCon, clrWirelessRemCon, clrWiringRemSens;
  int clrWiringAC, clrWiringOther;
  SLineStyle lsPiping2, lsPiping3, lsPipingOil, lsPipingInlet, lsPipingOutlet, lsPipingDrain;
  SLineStyle lsWiringF1F2, lsWiringQ1Q2, lsWiredRemCon, lsWirelessRemCon, lsWiringRemSens;
  SLineStyle lsWiringAC, lsWiringOther;
};

class CTDiagramOptions {
public:
  static SDiagramOptionValues& Values();
  // Every option to its default (done once before the first use).
  static void SetDefaultValues();
  // Reads the options from an open settings group, in their order; a value that is missing
  // or cannot be read keeps the current one.
  static void ReadFromRegistry(QSettings& s);
  static void WriteToRegistry(QSettings& s);

  // The style list: "Solid 1pt", "Solid 2pt", "Solid 3pt", "Dotted", "Dashed", "Dash-dotted".
  static int StyleIndex(const SLineStyle& ls);
  // Any index outside 0..5 gives width 0, solid.
  static SLineStyle StyleOfIndex(int nIndex);

  static QColor ToColor(int nStored);
  static int FromColor(const QColor& c);
  static Qt::PenStyle ToPenStyle(EPenStyle s);
};
