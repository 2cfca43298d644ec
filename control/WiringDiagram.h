#pragma once
// The wiring diagram of one outdoor system.
//
// The outdoor unit (one box, or a frame with a box per module) stands at the top left, every
// placement below it in rows of 54 units and one column step to the right per level. The
// transmission wire (F1/F2) runs from the outdoor unit from device to device, the power
// lines carry their phases and minimum circuit amps, the outdoor modules are linked, a
// function unit may hang under the outdoor unit and, for a system in a control group, the
// control line leads "to centralized controller". The layout writes the wiring position of
// every placement (v_wiringPosX, v_wiringPosY) and the diagram size of the system; the same
// positions serve the hit test. Everything is drawn through the virtual canvas.

#include <QFont>
#include <QString>

#include "base/DiagramZoom.h"

class CTVirtualCanvas;
class Cls_Device;
class Cls_DuvDevicePlacement;
class Cls_DuvOutPlacement;
class ObjectList;

class CTWiringDiagram {
public:
  static constexpr int kRowPitch = 54;

  // Lays the diagram out and answers its size; bHasCentralized: the system is a member of a
  // control group.
  static void CalcWiringDiagramSize(Cls_DuvOutPlacement* pSystem, int& nW, int& nH,
                                    bool bHasCentralized);
  // Lays the diagram out and answers the size of its picture: the laid-out size, widened and
  // heightened to cover every text the drawing writes in textFont (the diagram's font at
  // 100 %), such as the system's total current that starts at the power feed on the right.
  // The windows, the report and the drawing files size their pictures by it.
  static void CalcWiringPictureSize(Cls_DuvOutPlacement* pSystem, int& nW, int& nH,
                                    bool bHasCentralized,
                                    const QFont& textFont = DiagramZoom::TextFont(QFont()));
  // Draws the diagram of the last layout; bText switches every text on.
  static void DrawWiringDiagram(Cls_DuvOutPlacement* pSystem, CTVirtualCanvas* pCanv,
                                bool bHasCentralized, bool bText);
  // The placement whose wiring box holds the point (edges included), depth first from the
  // system; headers are never answered. nullptr when none.
  static Cls_DuvDevicePlacement* GetSelectedWiringNode(Cls_DuvOutPlacement* pSystem, int nX,
                                                       int nY);

  // The wiring box size of a placement.
  static void GetWiringShapeSize(const Cls_DuvDevicePlacement* p, int& nW, int& nH);
  // The column step: 254 when expansion-valve boxes are drawn beside indoor units, else 246.
  static int GetColumnPitch(bool bPexo) { return bPexo ? 254 : 246; }

  // The drawing operations the placements' boxes share.
  static void DescribePowerSupplyAt(CTVirtualCanvas* pCanv, int nX, int nY, Cls_Device* pModel,
                                    bool bChangeDrawingPrims);
  static void DescribeAmpsAt(CTVirtualCanvas* pCanv, Cls_Device* pModel, int nX, int nY,
                             double nAmps, bool bJustifyRight, bool bChangeDrawingPrims);
  // The amperage text: two significant digits, "A", a blank and the phases text.
  static QString AmpsText(Cls_Device* pModel, double nAmps);
  static void DrawConnector(CTVirtualCanvas* pCanv, int nX, int nY, bool bHorizontal,
                            bool bChangeDrawingPrims);

  // The minimum circuit amps of a function unit, stored as text: a number with '.' or ',' as
  // decimal separator, whatever the locale; 0 when it is no number.
  static double ParseStoredAmps(const QString& szAmps);

  // The legends of reports: their sizes and drawings. Each draws relative to the canvas
  // offsets it moves, and puts them back afterwards.
  static void CalcPexoBoxPipingLegendDimensions(int& nW, int& nH) { nW = 248, nH = 108; }
  static void CalcPexoBoxWiringLegendDimensions(int& nW, int& nH) { nW = 248, nH = 74; }
  static void DrawPexoBoxPipingLegend(CTVirtualCanvas* pCanv);
  static void DrawPexoBoxWiringLegend(CTVirtualCanvas* pCanv);
  // The legend of an indoor unit's adapter board on the centralized network: the board and an
  // indoor unit, the F1/F2 and the network lines meeting at the board.
  static void CalcKMWCenCoLegendDimensions(int& nW, int& nH) { nW = 324, nH = 74; }
  static void DrawKMWCenCoLegend(CTVirtualCanvas* pCanv);

private:
  static void CalcWiringSubDiagram(Cls_DuvDevicePlacement* p, int& nX, int& nY, int nIncrX,
                                   int nIncrY);
  static void DrawWiringSubDiagram(Cls_DuvDevicePlacement* p, CTVirtualCanvas* pCanv, int nMaxX,
                                   ObjectList* pAllIU, int& nMaxY, bool bText);
  static void DrawWiringDiagramShape(Cls_DuvDevicePlacement* p, CTVirtualCanvas* pCanv, int nMaxX,
                                     ObjectList* pAllIU, int& nMaxY, bool bText, bool bDrawWires,
                                     bool bChangeDrawingPrims);
  static void DrawOutdoorShape(Cls_DuvOutPlacement* p, CTVirtualCanvas* pCanv, int& nMaxY,
                               bool bText, bool bDrawWires, bool bPrims);
  static void DrawIndoorShape(Cls_DuvDevicePlacement* p, CTVirtualCanvas* pCanv, int nMaxX,
                              ObjectList* pAllIU, int& nMaxY, bool bText, bool bDrawWires,
                              bool bPrims);
  static void DrawBSBoxShape(Cls_DuvDevicePlacement* p, CTVirtualCanvas* pCanv, int nMaxX,
                             int& nMaxY, bool bText, bool bDrawWires, bool bPrims);
};
