/*
 * Draws the piping tree of an outdoor system and answers which node or pipe lies at a point.
 * DrawPipingSubDiagram loads the tree and calls DrawOn for the start node, which draws the node,
 * the pipe to its parent and, recursively, the branches below. DrawPipeFromParent leaves the
 * pieces of the route in the node's line list; the hit test reads that list, so a pipe can be hit
 * only once it has been drawn. Positions are taken from the nodes and not computed here. The
 * picture size is found with a trial drawing.
 */
#include "piping/PipingDrawing.h"

#include <QFont>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "base/Units.h"
#include "base/VirtualCanvas.h"
#include "catalog/BranchKit.h"
#include "catalog/DeviceOption.h"
#include "catalog/ModuleCombination.h"
#include "catalog/OutdoorUnit.h"
#include "piping/DiagramGeometry.h"
#include "piping/PipingLayout.h"
#include "piping/PipingNode.h"
#include "piping/PipingTree.h"
#include "project/BSBPlacement.h"
#include "project/DiagramOptions.h"
#include "project/OutPlacement.h"
#include "project/PipingServices.h"
#include "project/PlacementShapes.h"

using PlacementShapes::Color;
using PlacementShapes::Text;
using PlacementShapes::TextAllowed;
using PlacementShapes::TextHeight;
using PlacementShapes::TextWidth;

namespace {

int R(double v) { return CTVirtualCanvas::RoundHalfEven(v); }
// The outdoor system's own node counts as a device here too.
bool IsDevice(const Cls_DuvPipingNode* n) { return n && !CTPipingTree::IsJointOrHeader(n); }
bool IsTop(const Cls_DuvPipingNode* n) { return n && !n->GetParentNode(); }

// Transient pieces get ids unique within the process, so that a piece or corner found by the
// hit test is never confused with one of another node.
int NextPieceID() {
  // After INT_MAX the count starts again at 1, so 0 is never given out; GetSelectedPipingNode
  // answers 0 for no piece.
  static int next = 0;
  next = next == INT_MAX ? 1 : next + 1;
  return next;
}

void ApplyLineStyle(CTVirtualCanvas* c, const QColor& color, const SLineStyle& ls) {
  CTCanvasPen& pen = c->Pen();
  pen.Color = color;
  pen.Width = std::max(1, ls.width);
  // Below half scale, thick lines would run into each other, so they are drawn with width 1.
  if (pen.Width > 1 && c->GetScaleX() < 0.5) pen.Width = 1;
  pen.Style = CTDiagramOptions::ToPenStyle(ls.style);
}

// The length with the unit of lengths in effect.
QString LengthText(double nLength) {
  return TU_Form::PutFmtDimensionedValue(nLength, U_Length, 0, true).trimmed() + QLatin1Char(' ') +
         TU_Form::GetCurrentString(U_Length);
}

void DrawPolyline(CTVirtualCanvas* c, const std::vector<QPointF>& pts) {
  if (pts.size() < 2) return;
  c->MoveTo(pts[0].x(), pts[0].y());
  for (size_t i = 1; i < pts.size(); ++i) c->LineTo(pts[i].x(), pts[i].y());
}

}  // namespace

bool CTPipingDrawing::HasThreeLines(const Cls_DuvPipingNode* pNode) {
  return pNode->v_hasPipLiq && pNode->v_hasPipGasSuction && pNode->v_hasPipGasDischarge;
}

// Leaves the pen changed: callers save the canvas properties before and restore them afterwards.
void CTPipingDrawing::SetPipingPen(const Cls_DuvPipingNode* pNode, CTVirtualCanvas* pCanv) {
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  if (HasThreeLines(pNode))
    ApplyLineStyle(pCanv, Color(o.clrPiping3), o.lsPiping3);
  else
    ApplyLineStyle(pCanv, Color(o.clrPiping2), o.lsPiping2);
}

// --- Pipes ---

void CTPipingDrawing::DrawPipeFromParent(Cls_DuvPipingNode* pNode, CTVirtualCanvas* pCanv,
                                         const SPipingDrawFlags& f) {
  Cls_DuvPipingNode* par = pNode->GetParentNode();
  if (!par) return;
  // The pieces are made anew on each drawing; without this the old ones would pile up and could
  // still be hit.
  pNode->ClearLines(false);
  const double x = pNode->GetPipX(), y = pNode->GetPipY();
  const double px = par->GetPipX(), py = par->GetPipY(), pw = par->GetPipW(), ph = par->GetPipH();
  // P is the node's end of the pipe, 21 below the node's top. Rp is the point at the same height
  // on the parent's right edge.
  const QPointF P(x, y + 21);
  const QPointF Rp(px + pw, y + 21);
  // The parent's end of the pipe. With a parent at (100, 50) of 60 by 66, it is (100, 116) for the
  // top node, (130, 116) for another device when not all is vertical, and (160, 71) otherwise.
  QPointF A;
  if ((IsDevice(par) && !f.bAllVertical) || IsTop(par))
    A = QPointF(IsTop(par) ? px : px + pw / 2, py + ph);
  else
    A = QPointF(px + pw, py + 21);

  // A node not found among its parent's branches is treated as the first one.
  const int k = std::max(0, par->GetConnectedNodes()->IndexOf(pNode));
  // The route runs from the node to its parent, and the cases below add just the bends in between.
  // The labels further down rely on this order, as they hang on the first point.
  std::vector<QPointF> pts{P};
  if (f.bAllVertical) {
    if (IsTop(par)) {
      pts.emplace_back(px, P.y());
    } else if (x == px) {
    } else if (CTPipingTree::IsJointOrHeader(par)) {
      // Branches 0 and 1 share the line at the parent's right edge. Each later one rises 3 further
      // left and joins by a slanting piece: branch 3 has m = 2, rises 6 left of the edge and turns
      // 6 below the connection.
      const int m = std::max(k - 1, 0);
      if (m == 0) {
        pts.push_back(Rp);
      } else {
        pts.emplace_back(Rp.x() - 3 * m, P.y());
        pts.emplace_back(px + pw - 3 * m, py + 21 + 3 * m);
      }
    } else {
      pts.push_back(Rp);
      // This is the same point as A; the piece of length zero between them is dropped below.
      pts.emplace_back(Rp.x(), py + 21);
    }
  } else {
    int m = (!IsDevice(par) || par->GetMaxNbConnections() == 1) ? k - 1 : k;
    m = std::max(m, 0);
    if (IsDevice(par)) {
      // Straight across until below the parent's connection, then up.
      pts.emplace_back(A.x(), P.y());
    } else if (x == px) {
    } else if (k == 0) {
      pts.emplace_back(Rp.x(), P.y() - 3 * m);
      if (m > 0) pts.emplace_back(px + pw, P.y() - 3 * m);
    } else {
      // Rises 10 left of the node and then runs back to the parent, 2 higher for each further
      // branch so that the lines stay apart. Branch 3 has m = 2: it runs at py + 17 and slants
      // into the connection from 4 to its right.
      pts.emplace_back(x - 10, P.y());
      pts.emplace_back(x - 10, py + 21 - 2 * m);
      if (m > 0) pts.emplace_back(px + pw + 2 * m, py + 21 - 2 * m);
    }
  }
  pts.push_back(A);

  // Horizontal pieces: zero-length ones go, neighbours on one height become one piece.
  struct Seg {
    QPointF a, b;
    bool horizontal() const { return a.y() == b.y(); }
  };
  std::vector<Seg> segs;
  for (size_t i = 1; i < pts.size(); ++i) segs.push_back({pts[i - 1], pts[i]});
  // Each removal starts the scan again, since it can bring two horizontal pieces together. When
  // the node's end lies on A, no piece is left at all.
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < segs.size(); ++i) {
      if (segs[i].horizontal() && segs[i].a.x() == segs[i].b.x()) {
        segs.erase(segs.begin() + static_cast<long>(i));
        changed = true;
        break;
      }
      if (i + 1 < segs.size() && segs[i].horizontal() && segs[i + 1].horizontal() &&
          segs[i].a.y() == segs[i + 1].a.y()) {
        segs[i].b = segs[i + 1].b;
        segs.erase(segs.begin() + static_cast<long>(i) + 1);
        changed = true;
        break;
      }
    }
  }
  for (const Seg& s : segs) {
    // A piece of this drawing only: new, never read from or written to the database (its
    // node reference stays in memory), with an id of its own for the hit test.
    auto* piece = new Cls_DuvPipePiece();
    piece->SetID(NextPieceID());
    piece->SetEndPoints(s.a.x(), s.a.y(), s.b.x(), s.b.y());
    piece->SetNode(pNode);
    pNode->GetLines()->Add(piece);
  }

  const QColor saved = pCanv->Pen().Color;
  if (!f.bForSelection) {
    const SDiagramOptionValues& o = CTDiagramOptions::Values();
    // The order decides: a pipe without a length takes the no-length colour even when it must also
    // be sized up. A selection drawing keeps the caller's colour.
    if (pNode->v_mustSizeUp)
      pCanv->Pen().Color = Color(HasThreeLines(pNode) ? o.clrPiping3Up : o.clrPiping2Up);
    if (f.bDrawLengths && pNode->GetBranchLength() == 0)
      pCanv->Pen().Color = Color(o.clrPipingNoLen);
  }
  std::vector<QPointF> line;
  if (!segs.empty()) {
    line.push_back(segs.front().a);
    for (const Seg& s : segs) line.push_back(s.b);
  }
  DrawPolyline(pCanv, line);
  pCanv->Pen().Color = saved;

  // A selection drawing has renewed the node's pieces like a full one, but it gets no labels.
  if (f.bForSelection || segs.empty()) return;
  const Qt::BrushStyle brushStyle = pCanv->Brush().Style;
  // The node's end of the pipe. The labels are placed to its left, so their width is subtracted.
  const QPointF S = segs.front().a;
  const double th = TextHeight(pCanv);
  if (f.bDrawLengths && pNode->GetBranchLength() != 0 && TextAllowed(pCanv)) {
    QString s = LengthText(pNode->GetBranchLength());
    // A pipe with three bends gets " [3]" after its length; one without bends gets the length
    // alone.
    if (pNode->GetNbBends() > 0)
      s += QStringLiteral(" [") + QString::number(pNode->GetNbBends()) + QLatin1Char(']');
    const double tw = TextWidth(pCanv, s);
    // In these cases DrawOn writes the diameters directly above the pipe, so the length goes one
    // text height higher; otherwise they stand below it. With th = 16 the length is placed 30
    // above the pipe or 14 above it.
    if (f.bAllVertical || CTPipingTree::IsJointOrHeader(pNode) || IsTop(par))
      Text(pCanv, S.x() - tw - th / 4, S.y() - 15 * th / 8, s);
    else
      Text(pCanv, S.x() - tw - 5 * th / 4, S.y() - 7 * th / 8, s);
  }
  if (f.bDrawCutNames && pNode->GetIsDiagramCut() && PlacementShapes::FontSize(pCanv) > 0) {
    const QColor fontColor = pCanv->GetFontColor();
    const QFont font = pCanv->Font();
    pCanv->SetFontColor(Color(kCutLabelColor));
    QFont big = font;
    // QFont answers -1 as point size when the size was set in pixels; then the pixel size has to
    // grow instead.
    if (big.pointSizeF() > 0)
      big.setPointSizeF(big.pointSizeF() + 2);
    else
      big.setPixelSize(big.pixelSize() + 2);
    pCanv->Font() = big;
    const QString name = pNode->GetDiagramCutName();
    const double tw = TextWidth(pCanv, name);
    // Below the pipe when its first piece runs sideways. Beside a vertical piece it goes above the
    // other labels: th is still the height of the normal font, TextHeight that of the enlarged
    // one.
    if (segs.front().a.x() != segs.front().b.x())
      Text(pCanv, S.x() - tw - th / 2, S.y() + 1, name);
    else
      Text(pCanv, S.x() - tw - th / 4, S.y() - 2 * th - TextHeight(pCanv), name);
    pCanv->Font() = font;
    pCanv->SetFontColor(fontColor);
  }
  pCanv->Brush().Style = brushStyle;
}

// --- Nodes ---

void CTPipingDrawing::DrawOn(Cls_DuvPipingNode* pNode, CTVirtualCanvas* pCanv,
                             const SPipingDrawFlags& f) {
  const Cls_DuvPipingNode* par = pNode->GetParentNode();
  const double x = pNode->GetPipX(), y = pNode->GetPipY();
  SPipingDrawFlags childFlags = f;
  childFlags.bForSelection = false;
  // The start node is drawn with this flag off, so a sub-diagram that begins at a cut still shows
  // its branches. From its children on, the cuts stop the drawing.
  childFlags.bStopAtCutsAtThisLevel = f.bStopAtCuts;
  // A node at a cut is still drawn with its pipe and labels; just its branches are left out.
  const bool stopHere = f.bStopAtCutsAtThisLevel && pNode->GetIsDiagramCut();

  if (IsDevice(pNode)) {
    Cls_DuvDevicePlacement* dev = CTPipingTree::PlacementOf(pNode);
    if (!f.bForSelection) {
      if (dev) {
        dev->DrawPipingDiagramShape(pCanv, R(x), R(y), R(pNode->GetPipW()), R(pNode->GetPipH()),
                                    f.bDrawDeviceNames, true);
        if (auto* sys = dynamic_cast<Cls_DuvOutPlacement*>(dev))
          DrawOutdoorModulePipes(sys, pNode, pCanv, f.bDrawDeviceNames, true);
      }
    } else {
      // Selecting draws a plain rectangle with the pen and brush the caller has set.
      pCanv->DrawRectangle(x, y, x + pNode->GetPipW(), y + pNode->GetPipH());
    }
    // A port of a BS box gets no pipe and no diameter label, but the branches below it are drawn
    // further down.
    if (!CTPipingTree::IsBSBoxPortNode(pNode) && par) {
      if (!f.bForSelection) {
        pCanv->SaveProperties();
        SetPipingPen(pNode, pCanv);
        pCanv->SetFontColor(pCanv->Pen().Color);
      }
      if (f.bDrawPipe) DrawPipeFromParent(pNode, pCanv, f);
      if (!f.bForSelection) {
        if (f.bDrawOtherLabels && TextAllowed(pCanv)) {
          const int th = TextHeight(pCanv);
          // Moves the label of a BS box 10 further left, clear of the pipes of other branches that
          // may rise there.
          const int offset = !f.bAllVertical && x != par->GetPipX() &&
                                     par->GetMaxNbConnections() > 2 &&
                                     dynamic_cast<const Cls_DuvBSBPlacement*>(dev)
                                 ? 10
                                 : 0;
          const QString s = pNode->PipingDiamStr(false);
          const int tx = R(x) - TextWidth(pCanv, s) - th / 4 - offset;
          if (f.bAllVertical || IsTop(par))
            Text(pCanv, tx, R(y) + 21 - th, s);
          else
            Text(pCanv, tx, R(y) + 22, s);
        }
        // Restored before the branches are drawn, so that each starts from the caller's pen and
        // font colour.
        pCanv->RestoreProperties();
      }
    }
    if (!f.bForSelection && !stopHere)
      for (int i = 0; i < pNode->GetConnectedNodes()->Count(); ++i)
        if (Cls_DuvPipingNode* c = pNode->ChildAt(i)) DrawOn(c, pCanv, childFlags);
    return;
  }

  // Joint or header.
  const auto* hj = static_cast<const Cls_DuvHJPipingNode*>(pNode);
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  // Below a parent with three or more connections, pipes of later branches can rise 10 left of
  // this node; the diameter label has to end before them.
  const int offset =
      !f.bAllVertical && par && x != par->GetPipX() && par->GetMaxNbConnections() >= 3 ? 10 : 0;
  const bool three = HasThreeLines(pNode);
  const QColor lineColor = Color(three ? o.clrPiping3 : o.clrPiping2);
  const Cls_HeaderJoint* kit = hj->GetCachedModel();
  // The marker and the kit name have their own colour. It is the three-pipe one only if the node
  // has three parts and the kit, when already chosen, has three pipes; the pipe beside it may
  // differ.
  QColor kitColor = Color(o.clrPiping2);
  if (hj->NumberOfParts() == 3 && (!kit || kit->GetNrOfPipes() == 3))
    kitColor = Color(o.clrPiping3);
  if (!f.bForSelection) {
    pCanv->SaveProperties();
    ApplyLineStyle(pCanv, lineColor, three ? o.lsPiping3 : o.lsPiping2);
    pCanv->SetFontColor(lineColor);
  }
  if (f.bDrawPipe) DrawPipeFromParent(pNode, pCanv, f);
  if (!f.bForSelection) {
    if (f.bDrawOtherLabels && f.bDrawDeviceNames && TextAllowed(pCanv)) {
      const int th = TextHeight(pCanv);
      pCanv->SetFontColor(kitColor);
      if (kit) {
        QString p1, p2;
        // A name that splits in two takes two lines, the second one text height lower.
        Cls_DuvHJPipingNode::SplitName(kit->GetName().trimmed(), p1, p2);
        Text(pCanv, R(x) + th / 2, R(y) + 22, p1);
        if (!p2.isEmpty()) Text(pCanv, R(x) + th / 2, R(y) + 22 + th, p2);
      }
      pCanv->SetFontColor(lineColor);
      const QString s = pNode->PipingDiamStr(false);
      Text(pCanv, R(x) - TextWidth(pCanv, s) - th / 4 - offset, R(y) + 21 - th, s);
    }
    pCanv->RestoreProperties();
    // Selecting marks one node, so the branches are left out.
    if (!stopHere)
      for (int i = 0; i < pNode->GetConnectedNodes()->Count(); ++i)
        if (Cls_DuvPipingNode* c = pNode->ChildAt(i)) DrawOn(c, pCanv, childFlags);
  }

  // The marker.
  const bool big = pCanv->GetScaleX() < 0.5;
  // The marker comes last and so lies over the ends of the pipes that meet here.
  if (!f.bForSelection) {
    pCanv->SaveProperties();
    pCanv->Pen().Color = kitColor;
    pCanv->Pen().Width = 0;
    pCanv->Pen().Style = Qt::SolidLine;
    pCanv->Brush().Color = kitColor;
    pCanv->Brush().Style = Qt::SolidPattern;
  }
  if (CTPipingTree::IsHeader(pNode)) {
    // Larger below half scale so that it stays visible. At normal scale it reaches from x - 3 to x
    // + 3 and from y + 18 to y + 38, with the incoming pipe near its upper end.
    const double a = big ? 5 : 3, d = big ? 15 : 10;
    pCanv->DrawRoundedRectangle(x - a, y + 21 - a, x + a, y + 21 - a + 2 * d, 2 * a);
  } else {
    const double dx = big ? 6 : 4, dy = big ? 12 : 8;
    // A triangle whose tip points left towards the incoming pipe, at the pipe's height y + 21,
    // with its upright side on the right.
    QPoint tri[3] = {QPoint(R(x - dx), R(y + 21)), QPoint(R(x + dx), R(y + 21 - dy)),
                     QPoint(R(x + dx), R(y + 21 + dy))};
    pCanv->DrawPolygon(tri, 3);
  }
  if (!f.bForSelection) pCanv->RestoreProperties();
}

void CTPipingDrawing::DrawOutdoorModulePipes(Cls_DuvOutPlacement* pSys,
                                             const Cls_DuvPipingNode* pTop, CTVirtualCanvas* pCanv,
                                             bool bText, bool bChangeDrawingPrims) {
  auto* model = dynamic_cast<Cls_OutdoorUnit*>(pSys->GetCachedModel());
  // A unit of a single module has no pipes between modules to draw.
  if (!model || model->GetNbModules() <= 1) return;
  const ObjectList& modules = model->GetSubUnits();
  const int n = modules.Count();
  const int x = R(pTop->GetPipX());
  const int bottom = R(pTop->GetPipY() + pTop->GetPipH());
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  // When false, everything is drawn with the caller's pen, and nothing is saved or restored.
  if (bChangeDrawingPrims) {
    pCanv->SaveProperties();
    SetPipingPen(pTop, pCanv);
    pCanv->SetFontColor(pCanv->Pen().Color);
    pCanv->Brush().Style = Qt::NoBrush;
  }
  const int th = TextHeight(pCanv);
  const bool text = bText && TextAllowed(pCanv);
  // The middle of module j: modules stand 82 apart, so the first three are at x + 38, x + 120 and
  // x + 202.
  auto cx = [x](int j) { return x + j * 82 + 38; };
  for (int j = 0; j < n; ++j) {
    const int c = cx(j);
    // Each module's pipe drops to the common line at bottom - 18, which is drawn after the loop.
    pCanv->MoveTo(c, bottom - 42);
    pCanv->LineTo(c, bottom - 18);
    // Each module but the last gets a thick bar, 10 long, where its pipe meets the common line.
    // The pen is then put back and the end of the pipe drawn again over the bar.
    if (j < n - 1) {
      const CTCanvasPen pen = pCanv->Pen();
      pCanv->Pen().Width = pen.Width + 3;
      pCanv->Pen().Style = Qt::SolidLine;
      pCanv->MoveTo(c - 5, bottom - 18);
      pCanv->LineTo(c + 5, bottom - 18);
      pCanv->Pen() = pen;
      pCanv->MoveTo(c, bottom - 18);
      pCanv->LineTo(c, bottom - 23);
    }
    if (text) {
      if (auto* row = modules.ItemAs<Cls_OMCombination>(j)) {
        const QString s = Cls_DuvPipingNode::CombinedPipingDiamStr(
            pTop->v_hasPipLiq, pTop->v_hasPipGasSuction, pTop->v_hasPipGasDischarge,
            row->GetLiquidPipe(), row->GetGasPipe(), row->GetDischargePipe(), false, false);
        Text(pCanv, c + th / 4, bottom - 42, s);
      }
      // The pipe between two modules is labelled for the middle modules only: with three modules
      // just for j = 1, centred at x + 79 between modules 0 and 1; with two modules not at all.
      if (j > 0 && j < n - 1)
        if (IPipingServices* svc = PipingServices()) {
          const QString s = svc->ModuleConnectionDiamStr(pSys, model, j);
          Text(pCanv, (cx(j - 1) + c) / 2 - TextWidth(pCanv, s) / 2, bottom - 18 - th, s);
        }
    }
  }
  // The oil line runs 12 left of each module's pipe and lower, at bottom - 6, so that it stays
  // apart from the common line.
  if (model->GetOilEqualizingPipe() != 0) {
    const CTCanvasPen pen = pCanv->Pen();
    if (bChangeDrawingPrims) ApplyLineStyle(pCanv, Color(o.clrPipingOil), o.lsPipingOil);
    for (int j = 0; j < n; ++j) {
      pCanv->MoveTo(cx(j) - 12, bottom - 42);
      pCanv->LineTo(cx(j) - 12, bottom - 6);
    }
    pCanv->MoveTo(cx(n - 1) - 12, bottom - 6);
    pCanv->LineTo(cx(0) - 12, bottom - 6);
    if (text) {
      QString s = Cls_DuvPipingNode::DiamStr(model->GetOilEqualizingPipe());
      // With a high-pressure equalizing pipe the label holds both diameters, joined by an "x".
      if (model->GetHighPressureEqualizingPipe() > 0)
        s += QLatin1Char('x') + Cls_DuvPipingNode::DiamStr(model->GetHighPressureEqualizingPipe());
      const QColor fc = pCanv->GetFontColor();
      pCanv->SetFontColor(Color(o.clrPipingOil));
      Text(pCanv, cx(n - 1) + th / 4 - 12, bottom - 6 - th, s);
      pCanv->SetFontColor(fc);
    }
    if (bChangeDrawingPrims) pCanv->Pen() = pen;
  }
  // The common line runs from the last module to the left edge and ends just below the shape,
  // where the pipes to the branches start at the top node's lower left corner.
  pCanv->MoveTo(cx(n - 1), bottom - 18);
  pCanv->LineTo(x, bottom - 18);
  pCanv->LineTo(x, bottom + 1);
  if (text)
    if (CTDbObject* opt = model->GetPipingOption())
      Text(pCanv, cx(0) + th / 4, bottom - 18, opt->GetName());
  if (bChangeDrawingPrims) pCanv->RestoreProperties();
}

void CTPipingDrawing::DrawPipingSubDiagram(Cls_DuvOutPlacement* pSys, CTVirtualCanvas* pCanv,
                                           Cls_DuvPipingNode* pStartNode, bool bAllVertical,
                                           bool bDrawCutNames, bool bStopAtCuts) {
  // The drawing shows what the nodes hold: the tree as loaded, without a new calculation.
  CTPipingTree::RebuildPipingTree(pSys);
  auto* top = dynamic_cast<Cls_DuvPipingNode*>(pSys->v_topPipingNode);
  // No start node means the whole diagram.
  if (!pStartNode) pStartNode = top;
  if (!pStartNode) return;
  SPipingDrawFlags f;
  f.bDrawDeviceNames = true;
  // This flag also turns on the colour for pipes whose length is 0.
  f.bDrawLengths = pSys->GetManualLengths();
  f.bDrawOtherLabels = true;
  f.bAllVertical = bAllVertical;
  f.bForSelection = false;
  f.bDrawPipe = true;
  f.bDrawCutNames = bDrawCutNames;
  f.bStopAtCuts = bStopAtCuts;
  f.bStopAtCutsAtThisLevel = false;
  DrawOn(pStartNode, pCanv, f);

  // The function unit belongs to the top of the system, so a sub-diagram starting lower down does
  // not show it.
  if (pStartNode != top || !CTPipingTree::FindFunctionUnitOption(pSys, false)) return;
  pCanv->RestoreProperties();
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  Cls_DuvPipingNode* first = nullptr;
  // Branches can be null; the first real one decides where the function unit stands. Without any,
  // the box goes to the right of the top node instead of left of the branch.
  for (int i = 0; i < top->GetConnectedNodes()->Count() && !first; ++i) first = top->ChildAt(i);
  const int boxX = R(first ? first->GetPipX() - CTPipingLayout::kFunctionUnitShift
                           : top->GetPipX() + CTPipingLayout::kFunctionUnitShift);
  const int boxY = R(top->GetPipY() + top->GetPipH());
  int ow = 0, oh = 0;
  pSys->GetOutdoorShapeSize(ow, oh);
  pCanv->SaveProperties();
  SetPipingPen(top, pCanv);
  if (top->v_mustSizeUp)
    pCanv->Pen().Color = Color(HasThreeLines(top) ? o.clrPiping3Up : o.clrPiping2Up);
  // The pipe starts at half the height of the 42 high box drawn below and runs to the right edge
  // of the outdoor shape.
  pCanv->MoveTo(boxX, boxY + 21);
  pCanv->LineTo(R(top->GetPipX()) + ow, boxY + 21);
  if (TextAllowed(pCanv)) {
    const int th = TextHeight(pCanv);
    pCanv->SetFontColor(Color(HasThreeLines(top) ? o.clrPiping3 : o.clrPiping2));
    const QString d = top->PipingDiamStr(false);
    Text(pCanv, boxX - TextWidth(pCanv, d) - th / 4, boxY + 21 - th, d);
    if (pSys->GetManualLengths()) {
      const QString l = LengthText(pSys->GetDistToFuncUnit());
      Text(pCanv, boxX - TextWidth(pCanv, l) - th / 4, boxY + 21 - 2 * th, l);
    }
  }
  pCanv->RestoreProperties();
  Cls_DuvDevicePlacement::DrawSimpleDiagramShape(
      false, pCanv, boxX, boxY, 76, 42, CTPipingTree::GetFunctionUnit(pSys),
      CTPipingTree::GetFunctionUnit(pSys), QString(), false, true, false, true, true, true);
  pCanv->RestoreProperties();
}

void CTPipingDrawing::CalcPipingPictureSize(Cls_DuvOutPlacement* pSys, int& nW, int& nH,
                                            int& nOriginX, int& nOriginY, bool bAllVertical,
                                            bool bDrawCutNames, const QFont& textFont) {
  // The laid-out size does not allow for labels that stick out, so the diagram is drawn once on a
  // measuring canvas and the size and origin are adjusted to what was drawn. Like any drawing,
  // this renews the pipe pieces of the nodes.
  CTPipingLayout::CalcPipingDiagramSize(pSys, nW, nH, bAllVertical);
  const QRectF drawn = CTVirtualCanvas::MeasureDrawing(textFont, [&](CTVirtualCanvas& vc) {
    DrawPipingDiagram(pSys, &vc, bAllVertical, bDrawCutNames);
  });
  CTVirtualCanvas::CoverExtent(drawn, kTextMargin, nW, nH, nOriginX, nOriginY);
}

void CTPipingDrawing::DrawPipingDiagram(Cls_DuvOutPlacement* pSys, CTVirtualCanvas* pCanv,
                                        bool bAllVertical, bool bDrawCutNames) {
  CTPipingTree::RebuildPipingTree(pSys);
  DrawPipingSubDiagram(pSys, pCanv, nullptr, bAllVertical, bDrawCutNames, false);
}

// Draws one node and the pipe to its parent in the caller's pen, without texts or branches. As the
// pipe is routed again, bAllVertical must match the diagram on screen, or the line and the pieces
// for the hit test would lie elsewhere.
void CTPipingDrawing::DrawSelected(Cls_DuvPipingNode* pNode, CTVirtualCanvas* pCanv,
                                   bool bAllVertical) {
  SPipingDrawFlags f;
  f.bDrawDeviceNames = f.bDrawLengths = f.bDrawOtherLabels = f.bDrawCutNames = false;
  f.bAllVertical = bAllVertical;
  f.bForSelection = true;
  f.bDrawPipe = true;
  DrawOn(pNode, pCanv, f);
}

// As DrawSelected but without the pipe, so the node's pieces stay as they are.
void CTPipingDrawing::DrawNodeSelected(Cls_DuvPipingNode* pNode, CTVirtualCanvas* pCanv) {
  SPipingDrawFlags f;
  f.bDrawDeviceNames = f.bDrawLengths = f.bDrawOtherLabels = f.bDrawCutNames = false;
  f.bForSelection = true;
  f.bDrawPipe = false;
  DrawOn(pNode, pCanv, f);
}

// --- Hit test ---

bool CTPipingDrawing::IsNodeSelected(const Cls_DuvPipingNode* pNode, double nX, double nY) {
  double x = 0, y = 0, w = 0, h = 0;
  CTPipingLayout::BoundingBox(pNode, x, y, w, h);
  // The edges of the box count as inside.
  return nX >= x && nX <= x + w && nY >= y && nY <= y + h;
}

bool CTPipingDrawing::IsPipingSelected(const Cls_DuvPipingNode* pNode, double nX, double nY,
                                       bool bCorner, int& nPipClsID, int& nPipObjID) {
  const ObjectList* lines = &pNode->v_lines;
  // The first piece starts at the node itself, so its corner is not a bend and is passed over.
  for (int i = bCorner ? 1 : 0; i < lines->Count(); ++i) {
    const auto* piece = lines->ItemAs<Cls_DuvPipePiece>(i);
    if (!piece) continue;
    if (bCorner ? piece->GetStartCorner()->IsSelection(nX, nY) : piece->IsSelection(nX, nY)) {
      // A corner is reported under its own class but with the id of its piece. Without a hit both
      // values stay as they were.
      nPipClsID = bCorner ? Cls_DuvCorner::kClassIndex : Cls_DuvPipePiece::kClassIndex;
      nPipObjID = piece->GetID();
      return true;
    }
  }
  return false;
}

Cls_DuvPipingNode* CTPipingDrawing::GetSelectedPipingNode(Cls_DuvOutPlacement* pSys, int nX, int nY,
                                                          int& nSubClsID, int& nSubObjID) {
  CTPipingTree::RebuildPipingTree(pSys);
  // Both stay 0 when a node itself is hit; they are filled for a corner or a piece of its pipe.
  nSubClsID = nSubObjID = 0;
  ObjectList* nodes = pSys->v_pipingNodes;
  auto* top = dynamic_cast<Cls_DuvPipingNode*>(pSys->v_topPipingNode);
  if (!nodes || !top) return nullptr;
  // Only what is drawn can be hit: a node that hangs nowhere keeps a stale position (asked
  // only of the nodes that are hit).
  auto drawn = [&](const Cls_DuvPipingNode* n) { return CTPipingTree::IsAttached(pSys, n); };
  Cls_DuvPipingNode* found = nullptr;
  // A child of the node found so far replaces it, so that a port wins over the box it lies in. If
  // the port comes first in the list, the box does not displace it.
  for (Cls_DuvPipingNode* n : nodes->As<Cls_DuvPipingNode>())
    if (n && IsNodeSelected(n, nX, nY) && (!found || n->GetParentNode() == found) && drawn(n))
      found = n;
  // Corners are tried before pieces because a corner also lies on its pieces, which would
  // otherwise win.
  if (!found)
    for (Cls_DuvPipingNode* n : nodes->As<Cls_DuvPipingNode>())
      if (n && IsPipingSelected(n, nX, nY, true, nSubClsID, nSubObjID) && drawn(n)) return n;
  if (found) return found;
  for (Cls_DuvPipingNode* n : nodes->As<Cls_DuvPipingNode>())
    if (n && IsPipingSelected(n, nX, nY, false, nSubClsID, nSubObjID) && drawn(n)) return n;
  // A hit on a node that is not drawn has filled these before being rejected.
  nSubClsID = nSubObjID = 0;
  return nullptr;
}
