/*
 * Lays out, measures, hit-tests and draws the wiring diagram of one outdoor system, and paints
 * three fixed legends. The layout pass rebuilds the piping tree, then stores positions in the
 * placements and the diagram's size in the system. Hit test and drawing only read these values, so
 * CalcWiringDiagramSize, or CalcWiringPictureSize which calls it, must run first and again after
 * the devices change. Drawing walks down from the outdoor unit: a device's box, the control wires
 * to its children, then the children themselves. The shapes raise a shared lowest y on the way,
 * and the common power feed on the right is drawn down to it after the walk.
 */
#include "control/WiringDiagram.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/BaseMsg.h"
#include "base/VirtualCanvas.h"
#include "catalog/DeviceOption.h"
#include "catalog/ModuleCombination.h"
#include "catalog/OutdoorUnit.h"
#include "control/WiringLabels.h"
#include "control/WiringPens.h"
#include "piping/BrakelPlacement.h"
#include "piping/PipingNode.h"
#include "piping/PipingTree.h"
#include "project/BSBPlacement.h"
#include "project/DiagramOptions.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/PlacementShapes.h"

namespace {

constexpr int kBoxW = 76;
constexpr int kBoxH = 42;
// With kModuleTop this fixes the height of a multi-module unit in GetWiringShapeSize, where the
// same numbers stand as literals (48 is kBoxH plus this gap). Change them together.
constexpr int kModuleGap = 6;
constexpr int kModuleTop = 30;  // the first module box below the frame's top
constexpr int kPexoMarkW = 8;   // the strip of an indoor box that marks its expansion-valve box
constexpr int kTextMargin = 4;  // room kept right of and below the outermost texts

using Placements = std::vector<Cls_DuvDevicePlacement*>;

bool IsBrakel(const Cls_DuvDevicePlacement* p) {
  return p->IsOfClass(Cls_DuvBrakelPlacement::kClassIndex);
}
bool IsIndoor(const Cls_DuvDevicePlacement* p) {
  return dynamic_cast<const Cls_DuvIndPlacement*>(p) != nullptr;
}
bool IsBSModule(const Cls_DuvDevicePlacement* p) {
  return p->IsOfClass(Cls_DuvBSBPlacement::kModuleClassIndex);
}
// A box with a single connection, and a port module itself, count as ordinary devices here. Layout
// and drawing both branch on this test, so they agree on which boxes get a frame around their
// ports.
bool IsMultiportBox(const Cls_DuvDevicePlacement* p) {
  auto* b = dynamic_cast<const Cls_DuvBSBPlacement*>(p);
  return b && !b->IsModule() && b->GetNbConnections() > 1;
}

// The connected devices in order, each header replaced by its own (headers take no place in
// the wiring diagram).
void AppendChildren(const Cls_DuvDevicePlacement* p, Placements& out) {
  // Recursion flattens headers behind headers too, and the devices behind a header land exactly
  // where the header stood, which keeps the order of the control wiring.
  for (Cls_DuvDevicePlacement* c : p->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
    if (!c) continue;
    if (IsBrakel(c))
      AppendChildren(c, out);
    else
      out.push_back(c);
  }
}
Placements Children(const Cls_DuvDevicePlacement* p) {
  Placements out;
  AppendChildren(p, out);
  return out;
}

Cls_Device* ModelOf(const Cls_DuvDevicePlacement* p) {
  return dynamic_cast<Cls_Device*>(p->GetCachedModel());
}
Cls_ConnectedOutdoorDevice* OutdoorModelOf(const Cls_DuvOutPlacement* p) {
  return dynamic_cast<Cls_ConnectedOutdoorDevice*>(p->GetCachedModel());
}
// The module devices of a multi-module unit; empty for a single unit.
std::vector<Cls_ConnectedOutdoorDevice*> ModulesOf(Cls_ConnectedOutdoorDevice* pModel) {
  // Callers ask for more than one entry before they treat the unit as multi-module, so a single
  // sub-unit is laid out and drawn as a plain box. A null model gives an empty list. The entries
  // themselves are not checked here, so the drawing code tests each for null.
  std::vector<Cls_ConnectedOutdoorDevice*> out;
  if (!pModel) return out;
  for (Cls_OMCombination* m : pModel->GetSubUnits().As<Cls_OMCombination>())
    if (m) out.push_back(m->GetModel());
  return out;
}

// Qt reports a pixel size of -1 for a font that was sized in points, so the point size is the
// fallback. The cast is needed because the font is reached through the canvas's non-const
// accessor.
double FontSize(const CTVirtualCanvas* c) {
  const QFont& f = const_cast<CTVirtualCanvas*>(c)->Font();
  return f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF();
}
// Below size 3 the labels are left out, while boxes and wires are still drawn.
bool TextFits(const CTVirtualCanvas* c) { return FontSize(c) >= 3; }
int RoundedTextHeight(const CTVirtualCanvas* c) {
  return CTVirtualCanvas::RoundHalfEven(c->TextHeight());
}
int RoundedTextWidth(const CTVirtualCanvas* c, const QString& s) {
  return CTVirtualCanvas::RoundHalfEven(c->TextWidth(s));
}

using WiringPens::Line;
using WiringPens::UseModuleLinkStyle;
using WiringPens::UsePowerStyle;
using WiringPens::UseStyle;
using WiringPens::UseTransmissionStyle;

// Text without a background.
void Text(CTVirtualCanvas* c, int nX, int nY, const QString& s) {
  if (s.isEmpty()) return;
  // The brush style is kept and put back by hand, so callers can write labels between fills
  // without saving the canvas's properties.
  const Qt::BrushStyle b = c->Brush().Style;
  c->Brush().Style = Qt::NoBrush;
  c->TextOut(nX, nY, s);
  c->Brush().Style = b;
}

// A wiring box: optionally filled and framed, with the name and model labels.
void SimpleShape(CTVirtualCanvas* c, int x, int y, int w, int h, bool bFill, bool bFrame,
                 const QString& szName, const QString& szModel, bool bPrims) {
  // With bPrims the box sets its own pen, brush and font colour and restores the canvas at the
  // end, so a caller's wire style survives the call. Without it everything is drawn in whatever
  // the caller has set.
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  if (bPrims) c->SaveProperties();
  // With neither fill nor frame only the labels appear; multi-module outdoor units use this for
  // their caption above the module boxes.
  if (bFill || bFrame) {
    if (bPrims) {
      c->Pen().Color = CTDiagramOptions::ToColor(o.clrShapeDraw);
      c->Pen().Width = 1;
      c->Pen().Style = bFrame ? Qt::SolidLine : Qt::NoPen;
      // A fill in the window colour means no fill (as the reports' exports set it).
      const QColor fill = CTDiagramOptions::ToColor(o.clrShapeFill);
      c->Brush().Color = fill;
      c->Brush().Style =
          bFill && fill != PlacementShapes::WindowColor() ? Qt::SolidPattern : Qt::NoBrush;
    }
    c->DrawRectangle(x, y, x + w, y + h);
  }
  if (TextFits(c) && (!szName.isEmpty() || !szModel.isEmpty())) {
    if (bPrims) c->SetFontColor(CTDiagramOptions::ToColor(o.clrShapeDraw));
    // The model label keeps the second row even when the name is empty, so model names line up
    // between boxes with and without a name.
    const int th = RoundedTextHeight(c);
    Text(c, x + 3, y + 2, szName);
    Text(c, x + 3, y + 2 + th, szModel);
  }
  if (bPrims) c->RestoreProperties();
}

// Draws at the position the layout stored. dx shifts the box sideways without touching that
// position; the multi-port frame uses it to stand 6 units further left than its ports.
void ShapeOf(const Cls_DuvDevicePlacement* p, CTVirtualCanvas* c, int w, int h, bool bFill,
             bool bFrame, bool bText, bool bName, bool bPrims, int dx = 0) {
  SimpleShape(c, p->v_wiringPosX + dx, p->v_wiringPosY, w, h, bFill, bFrame,
              bText && bName ? p->GetName() : QString(), bText ? p->GetModelName(true) : QString(),
              bPrims);
}

// Looks through headers and boxes but not below an indoor unit. Units without a node in the piping
// tree are left out, so the tree must have been rebuilt before this is called.
void CollectIndoors(Cls_DuvOutPlacement* pSys, const Cls_DuvDevicePlacement* p, Placements& out) {
  for (Cls_DuvDevicePlacement* c : p->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
    if (!c) continue;
    if (IsIndoor(c)) {
      if (CTPipingTree::NodeOf(pSys, c)) out.push_back(c);
      continue;
    }
    CollectIndoors(pSys, c, out);
  }
}

// Takes top-left corners only, not box sizes, and never lowers the values passed in. The caller
// therefore starts from the outdoor unit's position and adds the room for the last column and row
// itself.
void RaiseToPositions(const Cls_DuvDevicePlacement* p, int& nW, int& nH) {
  for (const Cls_DuvDevicePlacement* c : p->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
    if (!c) continue;
    nW = std::max(nW, c->v_wiringPosX);
    nH = std::max(nH, c->v_wiringPosY);
    RaiseToPositions(c, nW, nH);
  }
}

}  // namespace

// --- Sizes ---

void CTWiringDiagram::GetWiringShapeSize(const Cls_DuvDevicePlacement* p, int& nW, int& nH) {
  if (auto* sys = dynamic_cast<const Cls_DuvOutPlacement*>(p)) {
    nW = kBoxW;
    const size_t n = ModulesOf(OutdoorModelOf(sys)).size();
    // The height ends flush with the last module box. For two modules it is 48 * 2 + 24 = 120, and
    // the second box starts at 30 + 48 = 78 and ends at 78 + 42 = 120.
    nH = n > 1 ? 48 * static_cast<int>(n) + 24 : kBoxH;
    return;
  }
  p->GetDiagramShapeDimensions(nW, nH, false);
  // 84 is kBoxW plus the 8 units of kPexoMarkW. DrawIndoorShape paints its mark into that extra
  // strip, from x + 76 on.
  if (auto* iu = dynamic_cast<const Cls_DuvIndPlacement*>(p); iu && iu->v_someHavePexoBox) nW = 84;
}

// --- Layout ---

void CTWiringDiagram::CalcWiringSubDiagram(Cls_DuvDevicePlacement* p, int& nX, int& nY, int nIncrX,
                                           int nIncrY) {
  // nY is a running row: on entry the row of p, on return the row of the last device placed below
  // it. nX is only read; deeper levels get their own column in cx.
  const Placements kids = Children(p);
  // Leaves room for the caption of the box above its ports. It is added before the test for
  // children, so even a box without ports pushes the next device down.
  if (IsMultiportBox(p)) nY += 30;
  if (kids.empty()) return;
  // Cancels the first increment of the loop, so the first child stands in its parent's row and
  // only later ones open new rows. With a parent at 16 and two leaf children, the rows are 16 and
  // 16 + nIncrY.
  nY -= nIncrY;
  for (Cls_DuvDevicePlacement* c : kids) {
    // Port modules stay in the column of their box because they are drawn inside its frame; other
    // devices move one column to the right.
    int cx = IsBSModule(c) ? nX : nX + nIncrX;
    nY += nIncrY;
    c->v_wiringPosX = cx;
    c->v_wiringPosY = nY;
    // The recursion moves nY past everything below c, so the next sibling starts under the whole
    // branch and branches do not share rows.
    CalcWiringSubDiagram(c, cx, nY, nIncrX, nIncrY);
    if (auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(c)) iu->HasRemoteController(true);
  }
}

void CTWiringDiagram::CalcWiringDiagramSize(Cls_DuvOutPlacement* pSystem, int& nW, int& nH,
                                            bool bHasCentralized) {
  // Must come before CollectIndoors, which asks this tree whether a unit is piped.
  CTPipingTree::RebuildPipingTree(pSystem);
  const bool pexo = CTPipingTree::MarkSomeHavePexoBox(pSystem);
  nW = 10;
  nH = 16;
  Cls_ConnectedOutdoorDevice* model = OutdoorModelOf(pSystem);
  // Without an outdoor model the size stays at the bare margins of 10 by 16 and no device gets a
  // position. DrawWiringDiagram draws nothing in that case either.
  if (!model) {
    pSystem->v_wiringDiagramW = nW;
    pSystem->v_wiringDiagramH = nH;
    return;
  }
  // Room for the wires that loop 54 units to the left of the outdoor unit. The unit then stands at
  // x = 64 and the loops reach x = 10; without such wires it stands at x = 10.
  if (bHasCentralized || ModulesOf(model).size() > 1) nW += 54;
  if (bHasCentralized) nH *= 2;
  // Kept because nH is used as the running row below, while the outdoor unit's own bottom is
  // needed at the end.
  const int top = nH;
  pSystem->v_wiringPosX = nW;
  pSystem->v_wiringPosY = nH;
  const int step = GetColumnPitch(pexo);
  CalcWiringSubDiagram(pSystem, nW, nH, step, kRowPitch);

  // Every piped indoor unit stands in the right-most column any of them reached.
  Placements indoors;
  CollectIndoors(pSystem, pSystem, indoors);
  int column = 0;
  for (const Cls_DuvDevicePlacement* iu : indoors) column = std::max(column, iu->v_wiringPosX);
  for (Cls_DuvDevicePlacement* iu : indoors) iu->v_wiringPosX = column;

  // The size is taken afresh from the stored positions, since lining up the indoor units may have
  // moved some of them to the right.
  nW = pSystem->v_wiringPosX;
  nH = pSystem->v_wiringPosY;
  RaiseToPositions(pSystem, nW, nH);
  // One column for the right-most boxes and what is wired to their right, plus the 40 units in
  // which the power feed stands. DrawWiringDiagram relies on this when it puts the feed at W - 40.
  nW += step + 40;
  int w = 0, h = 0;
  GetWiringShapeSize(pSystem, w, h);
  // The function unit hangs 54 units below the outdoor unit and is 42 high, which makes 96.
  if (CTPipingTree::FindFunctionUnitOption(pSystem, true)) h += 96;
  // A tall outdoor unit can reach lower than the last row of devices, so the deeper of the two
  // decides, with one more row for the height of the last box and its wires.
  nH = std::max(nH, top + h) + kRowPitch;
  pSystem->v_wiringDiagramW = nW;
  pSystem->v_wiringDiagramH = nH;
}

// The layout has to run first, because the measuring pass makes a real drawing from the stored
// positions. The result can be larger than the size stored in the system, which stays as laid out,
// so the feed does not move.
void CTWiringDiagram::CalcWiringPictureSize(Cls_DuvOutPlacement* pSystem, int& nW, int& nH,
                                            bool bHasCentralized, const QFont& textFont) {
  CalcWiringDiagramSize(pSystem, nW, nH, bHasCentralized);
  // Texts run on past the laid-out box: the system's total current starts at the power feed
  // on the right, and long names may pass the remote controllers' boxes.
  const QRectF drawn = CTVirtualCanvas::MeasureDrawing(textFont, [&](CTVirtualCanvas& vc) {
    DrawWiringDiagram(pSystem, &vc, bHasCentralized, true);
  });
  // The layout leaves room on the left and at the top; the drawing never reaches there.
  int originX = 0, originY = 0;
  // The intersection cuts off whatever lies at negative coordinates. The two origins are local and
  // dropped, so the caller gets a width and a height only.
  CTVirtualCanvas::CoverExtent(drawn.intersected(QRectF(0, 0, 1e9, 1e9)), kTextMargin, nW, nH,
                               originX, originY);
}

// Returns the first device, parents before children, whose box holds the point, edges included, or
// null. Headers have no box and cannot be hit, but the devices behind them can. A multi-port box
// is tested with its plain size, not with the frame DrawBSBoxShape stretches around the ports, so
// a point beside a port further down selects nothing.
Cls_DuvDevicePlacement* CTWiringDiagram::GetSelectedWiringNode(Cls_DuvOutPlacement* pSystem, int nX,
                                                               int nY) {
  struct Walk {
    static Cls_DuvDevicePlacement* In(Cls_DuvDevicePlacement* p, int x, int y) {
      if (!IsBrakel(p)) {
        int w = 0, h = 0;
        GetWiringShapeSize(p, w, h);
        if (x >= p->v_wiringPosX && x <= p->v_wiringPosX + w && y >= p->v_wiringPosY &&
            y <= p->v_wiringPosY + h)
          return p;
      }
      for (Cls_DuvDevicePlacement* c : p->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
        if (c)
          if (Cls_DuvDevicePlacement* hit = In(c, x, y)) return hit;
      return nullptr;
    }
  };
  return pSystem ? Walk::In(pSystem, nX, nY) : nullptr;
}

// --- Shared drawing operations ---

void CTWiringDiagram::DescribePowerSupplyAt(CTVirtualCanvas* pCanv, int nX, int nY,
                                            Cls_Device* pModel, bool bChangeDrawingPrims) {
  if (!pModel || !TextFits(pCanv)) return;
  const QString phases = pModel->PhaseNamesString();
  if (phases.isEmpty()) return;
  // The font colour is kept and put back by hand, so the colour the caller writes its other labels
  // in is not disturbed.
  const QColor kept = pCanv->GetFontColor();
  if (bChangeDrawingPrims)
    pCanv->SetFontColor(CTDiagramOptions::ToColor(CTDiagramOptions::Values().clrWiringAC));
  Text(pCanv, nX, nY, phases);
  if (bChangeDrawingPrims) pCanv->SetFontColor(kept);
}

// A null model leaves just the number and the unit with its trailing blank.
QString CTWiringDiagram::AmpsText(Cls_Device* pModel, double nAmps) {
  return TBaseMsg::Number2Str(nAmps, 2) + QStringLiteral("A ") +
         (pModel ? pModel->PhasesString() : QString());
}

void CTWiringDiagram::DescribeAmpsAt(CTVirtualCanvas* pCanv, Cls_Device* pModel, int nX, int nY,
                                     double nAmps, bool bJustifyRight, bool bChangeDrawingPrims) {
  // A current of 0 means there is nothing to state. ParseStoredAmps gives 0 for unreadable text,
  // so such a value leaves the label out.
  if (!pModel || nAmps == 0 || !TextFits(pCanv)) return;
  const QString s = AmpsText(pModel, nAmps);
  const QColor kept = pCanv->GetFontColor();
  if (bChangeDrawingPrims)
    pCanv->SetFontColor(CTDiagramOptions::ToColor(CTDiagramOptions::Values().clrWiringAC));
  // When justified right, nX is where the text ends. Callers pass the end of the power line, so
  // the text grows back over the wire and not beyond it.
  Text(pCanv, bJustifyRight ? nX - RoundedTextWidth(pCanv, s) : nX, nY, s);
  if (bChangeDrawingPrims) pCanv->SetFontColor(kept);
}

// Two terminals of 10 units each, set 9 apart so that they share an edge: the pair is 19 long and
// 10 across. Callers use these numbers to sit flush in a corner, as in x + w - 19 and y + h - 10.
void CTWiringDiagram::DrawConnector(CTVirtualCanvas* pCanv, int nX, int nY, bool bHorizontal,
                                    bool bChangeDrawingPrims) {
  for (int i = 0; i < 2; ++i) {
    const int x = nX + (bHorizontal ? 9 * i : 0);
    const int y = nY + (bHorizontal ? 0 : 9 * i);
    if (bChangeDrawingPrims) {
      pCanv->SaveProperties();
      pCanv->Brush().Style = Qt::NoBrush;
    }
    pCanv->DrawRectangle(x, y, x + 10, y + 10);
    if (bChangeDrawingPrims) {
      // The square stays open and only the dot in its middle, from 3 to 7, is filled with the
      // pen's colour. That is why the brush changes between the two shapes and properties are
      // saved for each terminal.
      pCanv->Brush().Color = pCanv->Pen().Color;
      pCanv->Brush().Style = Qt::SolidPattern;
    }
    pCanv->DrawEllipse(x + 3, y + 3, x + 7, y + 7);
    if (bChangeDrawingPrims) pCanv->RestoreProperties();
  }
}

// Gives 0 for text that is not one finite number. "12,5" becomes 12.5 and "1 234,5" becomes
// 1234.5, but "1.234,5" turns into "1.234.5", fails to parse and gives 0.
double CTWiringDiagram::ParseStoredAmps(const QString& szAmps) {
  // Catalogue texts carry '.' or ',' as decimal separator; blanks (also the no-break and
  // narrow no-break spaces some locales group digits with) are no part of the number.
  QString s;
  for (QChar ch : szAmps)
    if (!ch.isSpace() && ch != QChar(0x00A0) && ch != QChar(0x202F))
      s += ch == QLatin1Char(',') ? QChar('.') : ch;
  bool ok = false;
  const double v = QLocale::c().toDouble(s, &ok);
  // The finite test is needed because the conversion also accepts words such as "inf" and "nan".
  return ok && std::isfinite(v) ? v : 0;
}

// --- Drawing ---

void CTWiringDiagram::DrawWiringDiagram(Cls_DuvOutPlacement* pSystem, CTVirtualCanvas* pCanv,
                                        bool bHasCentralized, bool bText) {
  if (!pSystem || !pCanv || !OutdoorModelOf(pSystem)) return;
  const int W = pSystem->v_wiringDiagramW;
  const int x0 = pSystem->v_wiringPosX, y0 = pSystem->v_wiringPosY;
  int maxY = y0;
  // The list of all indoor units is needed only during the walk, where units that share a remote
  // controller look up the one that has it.
  std::unique_ptr<ObjectList> all = pSystem->GetAllIUInSequence();
  DrawWiringSubDiagram(pSystem, pCanv, W - 40, all.get(), maxY, bText);
  all.reset();
  const int th = RoundedTextHeight(pCanv);

  if (bText)
    if (Cls_DuvDevicePlacement* first = CTPipingTree::FindFirstIndoorOrBSBox(pSystem))
      DescribeAmpsAt(pCanv, ModelOf(first), W - 40 + th / 4, first->v_wiringPosY - 7,
                     pSystem->GetTotalConnectedMCA(), false, true);

  // Drawn after the walk because only then is maxY the bottom of the lowest shape. The feed enters
  // from the right edge 8 units above the outdoor unit's top, the same height at which a BS box in
  // the first row joins it.
  pCanv->SaveProperties();
  UsePowerStyle(pCanv);
  Line(pCanv, {{W - 40, y0 - 8}, {W, y0 - 8}});
  Line(pCanv, {{W - 40, y0 - 8}, {W - 40, maxY}});
  pCanv->RestoreProperties();

  if (!bHasCentralized) return;
  pCanv->SaveProperties();
  UseTransmissionStyle(pCanv);
  if (bText && TextFits(pCanv)) {
    const QString out = Cls_WiringLabels::GetControlOutLabel();
    Text(pCanv, x0 - RoundedTextWidth(pCanv, out) - 2, y0 + 41 - th, out);
    // The heading is one size larger than the other texts. The font is changed through a reference
    // in whichever unit it was sized in, and must be put back before anything else is written.
    QFont& f = pCanv->Font();
    const QFont kept = f;
    if (f.pixelSize() > 0)
      f.setPixelSize(f.pixelSize() + 1);
    else
      f.setPointSizeF(f.pointSizeF() + 1);
    Text(pCanv, x0 - 50, 10, TBaseMsg::GetUnicodeString(10344));
    f = kept;
  }
  const bool modules = ModulesOf(OutdoorModelOf(pSystem)).size() > 1;
  // Leaves the unit at row 41, the last row of a 42 high box, goes 54 units left and then up to y
  // = 10. With modules it starts 6 units further in, since the first module box only begins 30
  // units below the unit's top.
  Line(pCanv, {{modules ? x0 + 6 : x0, y0 + 41}, {x0 - 54, y0 + 41}, {x0 - 54, 10}});
  // The cable mark across the line.
  pCanv->Pen().Width = 1;
  Line(pCanv, {{x0 - 60, th + 15}, {x0 - 49, th + 12}});
  Line(pCanv, {{x0 - 60, th + 17}, {x0 - 49, th + 14}});
  // The middle stroke goes over the wire in the brush's colour between the two pen-coloured ones,
  // so it has to come after the wire.
  const QColor pen = pCanv->Pen().Color;
  pCanv->Pen().Color = pCanv->Brush().Color;
  Line(pCanv, {{x0 - 60, th + 16}, {x0 - 49, th + 13}});
  pCanv->Pen().Color = pen;
  pCanv->RestoreProperties();
}

void CTWiringDiagram::DrawWiringSubDiagram(Cls_DuvDevicePlacement* p, CTVirtualCanvas* pCanv,
                                           int nMaxX, ObjectList* pAllIU, int& nMaxY, bool bText) {
  DrawWiringDiagramShape(p, pCanv, nMaxX, pAllIU, nMaxY, bText, true, true);
  // sub holds the devices to descend into, wired those that take part in the control chain of p.
  // They differ for multi-port boxes only.
  Placements sub, wired;
  for (Cls_DuvDevicePlacement* d : Children(p)) {
    if (IsMultiportBox(d)) {
      // The box is drawn here and left out of sub, otherwise it would be drawn twice. Its ports
      // are descended into in its place, and the first of them stands for the box in the chain. A
      // box without ports is drawn but gets no wire.
      DrawWiringDiagramShape(d, pCanv, nMaxX, pAllIU, nMaxY, bText, true, true);
      const Placements modules = Children(d);
      sub.insert(sub.end(), modules.begin(), modules.end());
      if (!modules.empty()) wired.push_back(modules.front());
    } else {
      sub.push_back(d);
      wired.push_back(d);
    }
  }
  const int ppx = p->v_wiringPosX, ppy = p->v_wiringPosY;
  int pw = 0, ph = 0;
  GetWiringShapeSize(p, pw, ph);
  const int th = RoundedTextHeight(pCanv);
  // The control wire is a daisy chain: the first device is wired to p, each later one to the
  // device before it. With children A, B and C the wires run A to p, B to A and C to B.
  for (size_t i = 0; i < wired.size(); ++i) {
    Cls_DuvDevicePlacement* d = wired[i];
    const int dx = d->v_wiringPosX, dy = d->v_wiringPosY;
    int dw = 0, dh = 0;
    GetWiringShapeSize(d, dw, dh);
    const int bottom = dy + dh;
    pCanv->SaveProperties();
    UseTransmissionStyle(pCanv);
    const bool text = bText && TextFits(pCanv);
    if (text) {
      const QString l = IsIndoor(d) ? Cls_WiringLabels::GetControlLabel()
                                    : Cls_WiringLabels::GetControlOutLabel();
      Text(pCanv, dx - RoundedTextWidth(pCanv, l) - 2, bottom - th - 1, l);
    }
    if (i == 0) {
      // The wire meets p at its bottom row, but within the first 42 units of a tall multi-module
      // unit and never below the child's own bottom. For p at y = 16 and 120 high, a child ending
      // at 90 gives 58, and one ending at 50 gives 50.
      const int e = std::min(ppy + std::min(ph, kBoxH), bottom);
      if (text) Text(pCanv, ppx + pw + 2, e - th - 1, Cls_WiringLabels::GetControlInLabel());
      pCanv->MoveTo(dx, bottom - 1);
      // At equal height one straight line is enough. Otherwise the wire turns 54 units left of the
      // child and climbs there to the height of p.
      if (e != bottom) {
        pCanv->LineTo(dx - 54, bottom - 1);
        pCanv->LineTo(dx - 54, e - 1);
      }
      pCanv->LineTo(ppx + pw, e - 1);
    } else {
      const Cls_DuvDevicePlacement* q = wired[i - 1];
      const int qx = q->v_wiringPosX, qy = q->v_wiringPosY;
      int qw = 0, qh = 0;
      GetWiringShapeSize(q, qw, qh);
      pCanv->MoveTo(dx, bottom - 1);
      // The vertical part stands 54 units left of whichever of the two boxes is further left, so
      // it runs clear of both.
      pCanv->LineTo(std::min(qx, dx) - 54, bottom - 1);
      // The last stretch slants up to the bottom left corner of the previous box. From further
      // left it rises only 6 units over the longer way; otherwise it rises 30 over 54, the same
      // slope as between the modules of an outdoor unit.
      if (dx < qx)
        pCanv->LineTo(dx - 54, qy + qh + 5);
      else
        pCanv->LineTo(qx - 54, qy + qh + 29);
      pCanv->LineTo(qx, qy + qh - 1);
    }
    pCanv->RestoreProperties();
  }
  for (Cls_DuvDevicePlacement* d : sub) {
    pCanv->RestoreProperties();
    DrawWiringSubDiagram(d, pCanv, nMaxX, pAllIU, nMaxY, bText);
  }
}

// Every branch raises nMaxY to the bottom of its box, even when no wires are wanted. nMaxX, the x
// of the common feed, goes only to the kinds that draw a line to it; the outdoor unit has its own
// supply.
void CTWiringDiagram::DrawWiringDiagramShape(Cls_DuvDevicePlacement* p, CTVirtualCanvas* pCanv,
                                             int nMaxX, ObjectList* pAllIU, int& nMaxY, bool bText,
                                             bool bDrawWires, bool bChangeDrawingPrims) {
  if (auto* sys = dynamic_cast<Cls_DuvOutPlacement*>(p)) {
    DrawOutdoorShape(sys, pCanv, nMaxY, bText, bDrawWires, bChangeDrawingPrims);
  } else if (dynamic_cast<Cls_DuvBSBPlacement*>(p)) {
    DrawBSBoxShape(p, pCanv, nMaxX, nMaxY, bText, bDrawWires, bChangeDrawingPrims);
  } else if (IsIndoor(p)) {
    DrawIndoorShape(p, pCanv, nMaxX, pAllIU, nMaxY, bText, bDrawWires, bChangeDrawingPrims);
  } else {
    int w = 0, h = 0;
    GetWiringShapeSize(p, w, h);
    nMaxY = std::max(nMaxY, p->v_wiringPosY + h);
    ShapeOf(p, pCanv, w, h, true, true, bText, true, bChangeDrawingPrims);
  }
}

void CTWiringDiagram::DrawOutdoorShape(Cls_DuvOutPlacement* p, CTVirtualCanvas* c, int& nMaxY,
                                       bool bText, bool bDrawWires, bool bPrims) {
  const int x0 = p->v_wiringPosX, y0 = p->v_wiringPosY;
  int w = 0, h = 0;
  GetWiringShapeSize(p, w, h);
  nMaxY = std::max(nMaxY, y0 + h);
  Cls_ConnectedOutdoorDevice* model = OutdoorModelOf(p);
  if (!model) return;
  const std::vector<Cls_ConnectedOutdoorDevice*> modules = ModulesOf(model);
  const bool multi = modules.size() > 1;
  if (bPrims) c->SaveProperties();
  if (multi) {
    // Writes the caption only; the boxes follow below it, the first at y0 + 30, the next at y0 +
    // 78.
    ShapeOf(p, c, w, h, false, false, bText, true, bPrims);
    int y = y0 + kModuleTop;
    for (Cls_ConnectedOutdoorDevice* m : modules) {
      SimpleShape(c, x0, y, kBoxW, kBoxH, true, true, QString(),
                  bText && m ? m->GetName() : QString(), bPrims);
      if (bDrawWires) {
        DrawConnector(c, x0 + kBoxW - 19, y, true, bPrims);
        DrawConnector(c, x0, y + kBoxH - 10, true, bPrims);
      }
      y += kBoxH + kModuleGap;
    }
  } else {
    ShapeOf(p, c, w, h, true, true, bText, true, bPrims);
    if (bDrawWires) {
      DrawConnector(c, x0 + w - 19, y0, true, bPrims);
      DrawConnector(c, x0, y0 + h - 10, true, bPrims);
    }
  }
  // Leaves before any wires or the function unit are drawn. The properties saved above must be
  // restored on this way out too.
  if (!bDrawWires) {
    if (bPrims) c->RestoreProperties();
    return;
  }
  const int th = RoundedTextHeight(c);
  if (!multi) {
    // The supply line drops 21 units from the bottom left corner and runs to 38 units right of the
    // box. The phases stand at its left end and the current ends at its right end, both above the
    // line.
    const int yl = y0 + h + 21;
    if (bText) {
      DescribePowerSupplyAt(c, x0 + 2, yl - th - 1, model, bPrims);
      DescribeAmpsAt(c, model, x0 + w + 38, yl - th - 1, model->GetMCA(), true, bPrims);
    }
    // Saved whether or not bPrims is set, so this pair and the ones below stay balanced on their
    // own.
    c->SaveProperties();
    if (bPrims) {
      UsePowerStyle(c);
      c->Brush().Style = Qt::NoBrush;
    }
    Line(c, {{x0, y0 + h}, {x0, yl - 1}, {x0 + w + 38, yl - 1}});
    c->RestoreProperties();
  } else {
    c->SaveProperties();
    if (bPrims) UseModuleLinkStyle(c);
    const QString label = Cls_WiringLabels::GetOutdoorModulesLabel();
    const int lw = RoundedTextWidth(c, label);
    int y = y0 + kModuleTop;
    for (size_t i = 0; i < modules.size(); ++i) {
      const int b = y + kBoxH;
      if (bText && TextFits(c)) Text(c, x0 - lw - 8, b - th - 1, label);
      // Links each module to the one above it, so the first gets no line. The end at y - 7 is the
      // bottom row of the previous box: with y = 78 that is 71, and the previous box ends at 72.
      if (i > 0) Line(c, {{x0, b - 1}, {x0 - 54, b - 1}, {x0 - 54, y + 23}, {x0, y - 7}});
      y += kBoxH + kModuleGap;
    }
    c->RestoreProperties();
    c->SaveProperties();
    if (bPrims) {
      UsePowerStyle(c);
      c->Brush().Style = Qt::NoBrush;
    }
    // A second pass from the top, since the supply lines need another style than the links between
    // the modules.
    y = y0 + kModuleTop;
    for (Cls_ConnectedOutdoorDevice* m : modules) {
      const int b = y + kBoxH;
      Line(c, {{x0 + w - 6, b - 1}, {x0 + w + 54, b - 1}});
      if (bText && m) {
        DescribePowerSupplyAt(c, x0 + w + 2, b - th - 1, m, false);
        // Stands below the line, because the phases already take the space above it.
        DescribeAmpsAt(c, m, x0 + w + 54, b + 1, m->GetMCA(), true, bPrims);
      }
      y += kBoxH + kModuleGap;
    }
    c->RestoreProperties();
  }
  if (CTPipingTree::FindFunctionUnitOption(p, false)) {
    // The cast gives null when the unit is no device option. The box is then drawn without a name,
    // and the current is passed as 0, which writes nothing.
    auto* fu = dynamic_cast<Cls_DeviceOption*>(CTPipingTree::GetFunctionUnit(p));
    // 54 units leave room for the supply line of a single unit, which runs 21 below the box.
    // CalcWiringDiagramSize reserves the same distance.
    const int fx = x0 + (w - kBoxW) / 2, fy = y0 + h + 54;
    SimpleShape(c, fx, fy, kBoxW, kBoxH, true, true, QString(),
                bText && fu ? fu->GetName() : QString(), bPrims);
    // Starting at 28, a 19 long connector sits about in the middle of the 76 wide box. One goes on
    // the outdoor unit's bottom edge and one on the function unit's top, and the link at 38 joins
    // them.
    DrawConnector(c, fx + 28, y0 + h - 10, true, bPrims);
    DrawConnector(c, fx + 28, fy, true, bPrims);
    c->SaveProperties();
    if (bPrims) UseTransmissionStyle(c);
    Line(c, {{fx + 38, fy - 1}, {fx + 38, y0 + h}});
    c->RestoreProperties();
    c->SaveProperties();
    if (bPrims) {
      UsePowerStyle(c);
      c->Brush().Style = Qt::NoBrush;
    }
    Line(c, {{fx + 76, fy + 41}, {fx + 130, fy + 41}});
    if (bText) {
      DescribePowerSupplyAt(c, fx + 78, fy + 41 - th, model, bPrims);
      DescribeAmpsAt(c, model, fx + 130, fy + 43, fu ? ParseStoredAmps(fu->GetMCA()) : 0, true,
                     bPrims);
    }
    c->RestoreProperties();
  }
  if (bPrims) c->RestoreProperties();
}

namespace {

// The unit whose remote controller a unit of arrangement 2 (the next unit with its own), 3
// (the previous one) or 4 (the unit its reference names) shares; nullptr.
Cls_DuvIndPlacement* ControllingUnit(Cls_DuvIndPlacement* iu, const ObjectList* pAllIU) {
  if (!pAllIU) return nullptr;
  const int type = iu->GetRemoteType();
  if (type == 4) {
    // The reference is a pair of table and id, and both must match. The unit itself is skipped.
    // The unit found need not have a controller of its own, so the caller has to check for that.
    int cls = 0, obj = 0;
    iu->GetControllingIndoor_REF(cls, obj);
    for (Cls_DuvIndPlacement* u : pAllIU->As<Cls_DuvIndPlacement>())
      if (u && u != iu && u->TableIndex() == cls && u->GetID() == obj) return u;
    return nullptr;
  }
  if (type != 2 && type != 3) return nullptr;
  const int at = pAllIU->IndexOf(iu);
  if (at < 0) return nullptr;
  // Searches on past units that share as well. In the order A (own), B (type 3), C (type 3), the
  // search for C passes B and finds A. Reaching the end of the list gives null, and no shared wire
  // is drawn.
  const int step = type == 2 ? 1 : -1;
  for (int i = at + step; i >= 0 && i < pAllIU->Count(); i += step) {
    auto* u = dynamic_cast<Cls_DuvIndPlacement*>(pAllIU->Items(i));
    if (u && u->v_remControl) return u;
  }
  return nullptr;
}

void UseRemoteControllerStyle(CTVirtualCanvas* c, bool bWired) {
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  if (bWired)
    UseStyle(c, o.clrWiredRemCon, o.lsWiredRemCon);
  else
    UseStyle(c, o.clrWirelessRemCon, o.lsWirelessRemCon);
}

}  // namespace

void CTWiringDiagram::DrawIndoorShape(Cls_DuvDevicePlacement* p, CTVirtualCanvas* c, int nMaxX,
                                      ObjectList* pAllIU, int& nMaxY, bool bText, bool bDrawWires,
                                      bool bPrims) {
  // The cast is unchecked; DrawWiringDiagramShape calls this only after IsIndoor has accepted the
  // device.
  auto* iu = static_cast<Cls_DuvIndPlacement*>(p);
  const int x = p->v_wiringPosX, y = p->v_wiringPosY;
  int w = 0, h = 0;
  GetWiringShapeSize(p, w, h);
  nMaxY = std::max(nMaxY, y + h);
  ShapeOf(p, c, w, h, true, true, bText, true, bPrims);
  if (!bDrawWires) return;
  if (bPrims) c->SaveProperties();
  // The expansion-valve box mark fills the strip the box was widened by.
  iu->DrawPexoBoxMark(c, x + w - kPexoMarkW, y, kPexoMarkW, h, bPrims);
  DrawConnector(c, x, y + h - 10, true, bPrims);
  DrawConnector(c, x + w - 19, y, true, bPrims);
  DrawConnector(c, x + w - 19, y + h - 10, true, bPrims);
  const int th = RoundedTextHeight(c);
  Cls_Device* model = ModelOf(p);
  if (model && bText) {
    DescribePowerSupplyAt(c, x + w + 2, y + h - th - 1, model, bPrims);
    // Just right of the phase names, one text height apart as on the BS boxes.
    DescribeAmpsAt(c, model, x + w + th + RoundedTextWidth(c, model->PhaseNamesString()),
                   y + h - th - 1, model->GetMCA(), false, bPrims);
  }
  if (bPrims) UsePowerStyle(c);
  // Joins the common feed along the bottom row of the box. nMaxX is the x of the vertical feed
  // line.
  Line(c, {{x + w, y + h - 1}, {nMaxX, y + h - 1}});
  if (iu->v_remControl) {
    const SDiagramOptionValues& o = CTDiagramOptions::Values();
    const bool wired = iu->IsWiredRemoteController(iu->v_remControl);
    // The controller's box is 60 by 15 and starts 60 units right of the unit, so its name is
    // centred on x + w + 90.
    SimpleShape(c, x + w + 60, y, 60, 15, true, true, QString(), QString(), bPrims);
    if (bText && FontSize(c) > 2) {
      const QString name = iu->v_remControl->GetName();
      Text(c, x + w + 90 - RoundedTextWidth(c, name) / 2, y + (15 - th) / 2, name);
    }
    (void)o;
    if (bPrims) UseRemoteControllerStyle(c, wired);
    Line(c, {{x + w, y + 8}, {x + w + 60, y + 8}});
    if (wired && bText && TextFits(c))
      Text(c, x + w + 2, y + 8 - th, Cls_WiringLabels::GetRemoteControllerLabel());
  } else if (Cls_DuvIndPlacement* ctl = ControllingUnit(iu, pAllIU)) {
    const bool wired = ctl->v_remControl && ctl->IsWiredRemoteController(ctl->v_remControl);
    if (bPrims) UseRemoteControllerStyle(c, wired);
    if (wired && bText && TextFits(c))
      Text(c, x + w + 2, y + 7 - th, Cls_WiringLabels::GetRemoteControllerLabel());
    Line(c, {{x + w, y + 7}, {x + w + 30, y + 7}});
    // A unit named by reference may stand anywhere in the diagram, so its name is written at the
    // end of the wire instead of drawing a line to it. LineTo continues from where the line above
    // stopped, so nothing may move the pen in between.
    if (iu->GetRemoteType() == 4) {
      c->LineTo(x + w + 60 - th, y + 7);
      if (bText && FontSize(c) > 2) Text(c, x + w + 60, y + (15 - th) / 2, ctl->GetName());
    } else {
      // The next or previous unit is reached by a vertical wire at x + w + 30. This works because
      // the layout puts the piped indoor units into one column, so the same x also lies on the
      // controller wire of the other unit.
      if (bPrims) {
        // A white stroke first, so the shared wire stands out where it crosses other lines.
        const QColor pen = c->Pen().Color;
        const Qt::PenStyle style = c->Pen().Style;
        c->Pen().Color = Qt::white;
        c->Pen().Style = Qt::SolidLine;
        Line(c, {{x + w + 30, y + 7}, {x + w + 30, ctl->v_wiringPosY + 7}});
        c->Pen().Color = pen;
        c->Pen().Style = style;
      }
      Line(c, {{x + w + 30, y + 7}, {x + w + 30, ctl->v_wiringPosY + 7}});
    }
  }
  if (iu->v_remSensor) {
    const SDiagramOptionValues& o = CTDiagramOptions::Values();
    // The sensor's box takes y + 18 to y + 33, below the controller's y to y + 15, so a unit with
    // both shows them one under the other.
    SimpleShape(c, x + w + 60, y + 18, 60, 15, true, true, QString(), QString(), bPrims);
    if (bText && FontSize(c) > 2) {
      const QString name = iu->v_remSensor->GetName();
      Text(c, x + w + 90 - RoundedTextWidth(c, name) / 2, y + 18 + (15 - th) / 2, name);
    }
    if (bPrims) UseStyle(c, o.clrWiringRemSens, o.lsWiringRemSens);
    Line(c, {{x + w, y + 26}, {x + w + 60, y + 26}});
  }
  if (bPrims) c->RestoreProperties();
}

void CTWiringDiagram::DrawBSBoxShape(Cls_DuvDevicePlacement* p, CTVirtualCanvas* c, int nMaxX,
                                     int& nMaxY, bool bText, bool bDrawWires, bool bPrims) {
  const int X = p->v_wiringPosX, Y = p->v_wiringPosY;
  int W = 0, H = 0;
  GetWiringShapeSize(p, W, H);
  Cls_Device* model = ModelOf(p);
  const int th = RoundedTextHeight(c);
  if (bPrims) c->SaveProperties();
  if (IsMultiportBox(p)) {
    // The layout places the ports below the box, so its frame is stretched until it ends 6 units
    // under the lowest one. With a port at Y + 100 and 42 high, H becomes at least 148.
    for (const Cls_DuvDevicePlacement* port : Children(p)) {
      int pw = 0, ph = 0;
      GetWiringShapeSize(port, pw, ph);
      H = std::max(H, port->v_wiringPosY + ph + 6 - Y);
      nMaxY = std::max(nMaxY, port->v_wiringPosY + ph);
    }
    // Not filled, only framed, and moved 6 units left. Its right edge is therefore X + W - 6,
    // which the texts and the supply line below start from.
    ShapeOf(p, c, W, H, false, true, bText, true, bPrims, -6);
    if (bDrawWires) {
      if (bText && model) {
        DescribePowerSupplyAt(c, X + W - 4, Y - 6, model, bPrims);
        DescribeAmpsAt(c, model, X + W - 6 + th + RoundedTextWidth(c, model->PhaseNamesString()),
                       Y - 6, model->GetMCA(), false, bPrims);
      }
      if (bPrims) UsePowerStyle(c);
      Line(c, {{X + W - 7, Y}, {X + W - 7, Y - 8}, {nMaxX, Y - 8}});
    }
  } else {
    const bool port = IsBSModule(p);
    nMaxY = std::max(nMaxY, Y + H);
    ShapeOf(p, c, W, H, true, true, bText, !port, bPrims);
    if (port && bText) {
      // A port shows no labels of its own.
    }
    if (bDrawWires) {
      DrawConnector(c, X, Y + H - 10, true, bPrims);
      DrawConnector(c, X + W - 19, Y + H - 10, true, bPrims);
      // A port gets connectors only; phases, current and supply line are drawn once, for the box
      // that holds it.
      if (!port) {
        if (bText && model) {
          DescribePowerSupplyAt(c, X + W + 2, Y - 6, model, bPrims);
          DescribeAmpsAt(c, model, X + W + th + RoundedTextWidth(c, model->PhaseNamesString()),
                         Y - 6, model->GetMCA(), false, bPrims);
        }
        if (bPrims) UsePowerStyle(c);
        Line(c, {{X + W - 1, Y}, {X + W - 1, Y - 8}, {nMaxX, Y - 8}});
      }
    }
  }
  if (bPrims) c->RestoreProperties();
}

// --- Legends ---

namespace {

// Runs pDraw with the canvas offsets moved by (nDX, nDY) world units, and puts them back.
template <class F>
void WithOffsets(CTVirtualCanvas* c, int nDX, int nDY, F&& pDraw) {
  // Offsets are in scaled units, so at a scale of 2 a move of 10 adds 20. The old values are put
  // back as they were, not subtracted again, which avoids rounding drift.
  const double ox = c->GetOffsetX(), oy = c->GetOffsetY();
  c->SetOffsetX(ox + nDX * c->GetScaleX());
  c->SetOffsetY(oy + nDY * c->GetScaleY());
  pDraw();
  c->SetOffsetX(ox);
  c->SetOffsetY(oy);
}

// Between 76 and 152 the middle is 114, so a text 40 wide starts at 94.
void CentredText(CTVirtualCanvas* c, int nX1, int nX2, int nY, const QString& s) {
  Text(c, (nX1 + nX2) / 2 - RoundedTextWidth(c, s) / 2, nY, s);
}

}  // namespace

// The boxes stand at x = 10 and x = 162. Moved by (10, 16), the first spans 0 to 76 and the second
// starts at 152, so the pipe from 76 to 152 exactly fills the gap.
void CTWiringDiagram::DrawPexoBoxPipingLegend(CTVirtualCanvas* pCanv) {
  SimpleShape(pCanv, 10, 16, kBoxW, kBoxW, true, true, QString(), QStringLiteral("PexoQ-M"), true);
  SimpleShape(pCanv, 162, 16, kBoxW, kBoxW, true, true, QString(), QStringLiteral("Plod-M"), true);
  WithOffsets(pCanv, 10, 16, [pCanv] {
    pCanv->SaveProperties();
    const SDiagramOptionValues& o = CTDiagramOptions::Values();
    UseStyle(pCanv, o.clrPiping2, o.lsPiping2);
    pCanv->Brush().Style = Qt::NoBrush;
    const int th = RoundedTextHeight(pCanv);
    if (TextFits(pCanv))
      CentredText(
          pCanv, 76, 152, 21 - th,
          Cls_DuvPipingNode::DiamStr(9.5) + QLatin1Char('x') + Cls_DuvPipingNode::DiamStr(15.9));
    Line(pCanv, {{76, 21}, {152, 21}});
    pCanv->RestoreProperties();
  });
}

void CTWiringDiagram::DrawPexoBoxWiringLegend(CTVirtualCanvas* pCanv) {
  SimpleShape(pCanv, 10, 16, kBoxW, kBoxH, true, true, QString(), QStringLiteral("PexoQ-M"), true);
  SimpleShape(pCanv, 162, 16, kBoxW, kBoxH, true, true, QString(), QStringLiteral("Plod-M"), true);
  WithOffsets(pCanv, 10, 16, [pCanv] {
    pCanv->SaveProperties();
    UseTransmissionStyle(pCanv);
    pCanv->Brush().Style = Qt::NoBrush;
    const int th = RoundedTextHeight(pCanv);
    if (TextFits(pCanv)) {
      CentredText(pCanv, 76, 152, 21 - 2 * th, QStringLiteral("1, 2, 3 + Ground"));
      CentredText(pCanv, 76, 152, 21 - th, QStringLiteral("Wiring"));
    }
    Line(pCanv, {{76, 21}, {152, 21}});
    pCanv->Pen().Width = 1;
    pCanv->Pen().Style = Qt::SolidLine;
    // Four strokes across the wire, one for each conductor named in the text: three numbered ones
    // and the ground. They are 3 units apart and solid, whatever line style the transmission wire
    // has.
    for (int i = 0; i < 4; ++i) Line(pCanv, {{144 - 3 * i, 16}, {141 - 3 * i, 27}});
    pCanv->RestoreProperties();
  });
}

void CTWiringDiagram::DrawKMWCenCoLegend(CTVirtualCanvas* pCanv) {
  SimpleShape(pCanv, 117, 16, kBoxW, kBoxH, true, true, QString(), QStringLiteral("KMW384A52"),
              true);
  SimpleShape(pCanv, 212, 16, kBoxW, kBoxH, true, true, QString(), QStringLiteral("Plod-M"), true);
  // The origin stands level with the middle of the boxes, 57 units left of the board.
  WithOffsets(pCanv, 60, 37, [pCanv] {
    pCanv->SaveProperties();
    UseTransmissionStyle(pCanv);
    pCanv->Brush().Style = Qt::NoBrush;
    if (TextFits(pCanv)) {
      const int th = RoundedTextHeight(pCanv);
      // Each text ends just left of the origin, centred on its line's start.
      auto left = [pCanv, th](int nY, const QString& s) {
        Text(pCanv, -2 - RoundedTextWidth(pCanv, s), nY - th / 2, s);
      };
      left(-14, QStringLiteral("F1,F2"));
      left(0, QStringLiteral("Wiring"));
      left(14, QStringLiteral("Quix Net"));
    }
    // Seen from the moved origin the board spans x from 57 to 133 and the second box starts at
    // 152. The two incoming wires meet at the board's left edge, and the third line joins the
    // boxes.
    Line(pCanv, {{0, -14}, {57, 0}});
    Line(pCanv, {{0, 14}, {57, 0}});
    Line(pCanv, {{133, 0}, {152, 0}});
    pCanv->Pen().Width = 1;
    pCanv->Pen().Style = Qt::SolidLine;
    // Two strokes mark each of the two incoming wires. They are placed by hand to cross the
    // slanting lines near x = 17, so they must move when those lines do.
    Line(pCanv, {{19, -15}, {14, -4}});
    Line(pCanv, {{21, -14}, {16, -3}});
    Line(pCanv, {{17, 5}, {18, 16}});
    Line(pCanv, {{19, 4}, {20, 15}});
    pCanv->RestoreProperties();
  });
}
