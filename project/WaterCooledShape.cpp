// The water connections of a water-cooled system on the piping diagram. The band above and to
// the left of the system is kept free for them: the inlet header at y = 38 (with strainer and
// flow switch on each module's inlet), the outlet header at y = 70 and the drain at y = 102.

#include <QPolygon>
#include <algorithm>

#include "base/BaseMsg.h"
#include "base/VirtualCanvas.h"
#include "catalog/DeviceOption.h"
#include "catalog/PipeDiameter.h"
#include "catalog/WaterCooled.h"
#include "project/DiagramOptions.h"
#include "project/PipingUnitText.h"
#include "project/PlacementShapes.h"
#include "project/ProjectMessages.h"
#include "project/WaterCooledProject.h"

namespace {

using namespace PlacementShapes;

// These ordinates are fixed canvas positions and do not move with nY. The strainer and flow switch
// boxes and the two header arrows below are drawn with literal coordinates that fit them, such as
// the arrow tip at (40, 38), so a change here has to be carried over there.
constexpr int kInletY = 38;
constexpr int kOutletY = 70;
constexpr int kDrainY = 102;
constexpr int kModuleW = 76;
// With a width of 76 and a pitch of 82, neighbouring modules are 6 units apart.
constexpr int kModulePitch = 82;

QString Msg(int nMsg) { return TBaseMsg::GetUnicodeString(nMsg); }

QString DiamStr(double nDiam) {
  return PipingDiameterUnitIndex() == 1 ? Cls_Diameter::GetAsInchString(true, nDiam)
                                        : Cls_Diameter::GetAsMmString(true, nDiam);
}

// The pen of one kind of water line, when the shape sets its own drawing primitives.
void UseLinePen(CTVirtualCanvas* pCanv, int nColour, const SLineStyle& ls, bool bChange) {
  // Without bChange the caller's pen stays in force for every line.
  if (!bChange) return;
  pCanv->Pen().Color = Color(nColour);
  pCanv->Pen().Style = CTDiagramOptions::ToPenStyle(ls.style);
  int width = std::max(1, ls.width);
  // Thick lines are thinned to 1 when the canvas is scaled below one half, and the line above
  // raises a width of 0 to 1.
  if (width > 1 && pCanv->GetScaleX() < 0.5) width = 1;
  pCanv->Pen().Width = width;
}

void Line(CTVirtualCanvas* pCanv, double nX1, double nY1, double nX2, double nY2) {
  pCanv->MoveTo(nX1, nY1);
  pCanv->LineTo(nX2, nY2);
}

// Takes the corners in either order; the flow switch boxes are given with the larger x first.
void FilledBox(CTVirtualCanvas* pCanv, double nX1, double nY1, double nX2, double nY2) {
  pCanv->DrawRectangle(std::min(nX1, nX2), std::min(nY1, nY2), std::max(nX1, nX2),
                       std::max(nY1, nY2));
}

void Arrow(CTVirtualCanvas* pCanv, QPolygon pts) { pCanv->DrawPolygon(pts); }

}  // namespace

void Cls_DuvOutPlacementWaterCooled::DrawPipingDiagramShape(CTVirtualCanvas* pCanv, int nX, int nY,
                                                            int nW, int nH, bool bText,
                                                            bool bChangeDrawingPrims) {
  // The base shape is drawn for any model; the water side needs a water-cooled one and is left out
  // otherwise.
  Cls_DuvOutPlacement::DrawPipingDiagramShape(pCanv, nX, nY, nW, nH, bText, bChangeDrawingPrims);
  auto* unit = dynamic_cast<Cls_OutdoorUnitWaterCooled*>(GetCachedModel());
  if (!pCanv || !unit) return;
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  // Pairs with RestoreProperties at the end, so no return may be added between the two.
  if (bChangeDrawingPrims) pCanv->SaveProperties();

  Cls_DeviceOption* strainer = UsedStrainer();
  const QString strainerLabel = strainer ? strainer->GetName() : Msg(ProjectMsg::Strainer);
  const int h = TextHeight(pCanv);
  const int n = GetNbOutdoorModules();
  const bool subUnits = unit->GetSubUnits().Count() > 0;
  // The y at which the connections meet the system, 18 units lower when sub-units are drawn. With
  // nY = 150 and h = 12 that is 192 with sub-units and 174 without.
  const int top = subUnits ? nY + 18 + 2 * h : nY + 2 * h;
  const bool labels = bText && TextAllowed(pCanv);
  const bool symbols = FontSize(pCanv) >= 3;

  // With sub-units each module has its own centre, for nX = 100 at 138, 220 and 302; otherwise the
  // centre of the whole shape serves.
  auto centreOf = [&](int j) {
    return subUnits ? nX + kModuleW / 2 + j * kModulePitch : nX + nW / 2;
  };
  // A unit without sub-units gets one set of connections, whatever its number of modules.
  const int modules = subUnits ? n : 1;
  for (int j = 0; j < modules; ++j) {
    const int c = centreOf(j);
    // The inlet lies 24 left of the centre, the outlet on it and the drain 24 right, which keeps
    // all three within the module's width of 76.
    const int a = c - 24;
    // Inlet, with the flow the header carries at this module.
    UseLinePen(pCanv, o.clrPipingInlet, o.lsPipingInlet, bChangeDrawingPrims);
    Line(pCanv, a, top, a, kInletY);
    if (labels) {
      Text(pCanv, a + h / 4.0, kInletY + h / 2.0 + 10, DiamStr(unit->GetInletWaterDiam()));
      // Water enters from the left and each module takes its share, so the header carries less at
      // each one: three modules at 50 l/min show 150, 100 and 50.
      const QString flow = Cls_DuvProject::WaterFlowStr(GetWfr() * (modules - j), true);
      Text(pCanv, a - h / 4.0 - TextWidth(pCanv, flow), kInletY - h, flow);
    }
    if (symbols) {
      if (bChangeDrawingPrims) {
        pCanv->Brush().Style = Qt::SolidPattern;
        pCanv->Brush().Color = Color(o.clrShapeFill);
      }
      // The strainer.
      FilledBox(pCanv, a - 4, 42, a + 6, 51);
      if (bText) Text(pCanv, a + 4 + h / 4.0, 42, strainerLabel);
      // The flow switch.
      FilledBox(pCanv, a, 77, a - 4, 80);
      FilledBox(pCanv, a - 3, 76, a - 6, 81);
      FilledBox(pCanv, a - 5, 74, a - 10, 86);
      pCanv->MoveTo(a - 7, 86);
      pCanv->LineTo(a - 7, 87);
      pCanv->LineTo(a - 10, 89);
      // This mark refers to the legend written beside the system at the end.
      if (bText) Text(pCanv, a - 8, 90, QStringLiteral("*"));
    }
    // Outlet.
    UseLinePen(pCanv, o.clrPipingOutlet, o.lsPipingOutlet, bChangeDrawingPrims);
    Line(pCanv, c, top, c, kOutletY);
    if (labels) Text(pCanv, c + h / 4.0, kOutletY + h / 2.0, DiamStr(unit->GetOutletWaterDiam()));
    // Drain.
    UseLinePen(pCanv, o.clrPipingDrain, o.lsPipingDrain, bChangeDrawingPrims);
    Line(pCanv, c + 24, top, c + 24, kDrainY);
    if (labels) Text(pCanv, c + 24 + h / 4.0, kDrainY + h / 2.0, DiamStr(unit->GetDrainDiam()));
  }

  const int lastC = centreOf(modules - 1);
  if (bChangeDrawingPrims) {
    pCanv->Brush().Style = Qt::SolidPattern;
    pCanv->Brush().Color = Color(o.clrPipingInlet);
  }
  // The inlet header, water flowing in.
  UseLinePen(pCanv, o.clrPipingInlet, o.lsPipingInlet, bChangeDrawingPrims);
  Line(pCanv, lastC - 24, kInletY, h + 4, kInletY);
  if (bText) Text(pCanv, 7, kInletY - 1.5 * h, Msg(ProjectMsg::Inlet));
  // The tip is at x = 40, pointing right towards the modules; the outlet arrow has its tip at x =
  // 30 and points left.
  Arrow(pCanv, QPolygon({QPoint(40, 38), QPoint(30, 42), QPoint(30, 34)}));
  // The outlet header, water flowing out.
  if (bChangeDrawingPrims) pCanv->Brush().Color = Color(o.clrPipingOutlet);
  UseLinePen(pCanv, o.clrPipingOutlet, o.lsPipingOutlet, bChangeDrawingPrims);
  Line(pCanv, lastC, kOutletY, h + 4, kOutletY);
  if (bText) Text(pCanv, 7, kOutletY - 1.5 * h, Msg(ProjectMsg::Outlet));
  Arrow(pCanv, QPolygon({QPoint(30, 70), QPoint(40, 74), QPoint(40, 66)}));
  // The drain, running to the right of the modules.
  const int drainEnd = lastC + 128;
  UseLinePen(pCanv, o.clrPipingDrain, o.lsPipingDrain, bChangeDrawingPrims);
  Line(pCanv, centreOf(0) + 24, kDrainY, drainEnd, kDrainY);
  if (bText) {
    const QString drain = Msg(ProjectMsg::Drain);
    Text(pCanv, drainEnd - TextWidth(pCanv, drain), kDrainY - 1.5 * h, drain);
    // The legend of the flow switch, beside the system.
    const QFont font = pCanv->Font();
    const QColor colour = pCanv->GetFontColor();
    QFont larger = font;
    // Qt reports a point size of -1 for a font sized in pixels; such a font keeps its size.
    if (larger.pointSizeF() > 0) larger.setPointSizeF(larger.pointSizeF() + 1);
    pCanv->Font() = larger;
    pCanv->SetFontColor(Color(o.clrShapeDraw));
    Text(pCanv, nX + nW, 16, QStringLiteral("* ") + Msg(ProjectMsg::FlowSwitch));
    pCanv->Font() = font;
    pCanv->SetFontColor(colour);
  }
  if (bChangeDrawingPrims) pCanv->RestoreProperties();
}
