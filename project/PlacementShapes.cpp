/*
 * Draws placements on a canvas in two shared forms: a plain box with centred labels and an
 * optional icon, and a scaled picture with two label lines above or below it. The piping shapes
 * choose one form or combine them according to the placement's state and model. Their dimension
 * methods use the same numbers as the drawing code (8 for the mark, 76 and 82 for modules), so
 * both must change together. With bChangeDrawingPrims a shape saves the canvas properties, sets
 * its own colours and restores them at the end; without it, it draws with the caller's pen and
 * font.
 */
#include "project/PlacementShapes.h"

#include <QGuiApplication>
#include <QPalette>
#include <cmath>

#include "base/VirtualCanvas.h"
#include "catalog/ModuleCombination.h"
#include "catalog/OutdoorCombinations.h"
#include "project/BSBPlacement.h"
#include "project/DevicePlacement.h"
#include "project/DiagramOptions.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "project/ProjectTree.h"

namespace PlacementShapes {

QColor WindowColor() { return QGuiApplication::palette().color(QPalette::Base); }

QColor Color(int nStored) { return CTDiagramOptions::ToColor(nStored); }

int TextHeight(CTVirtualCanvas* pCanv) {
  return CTVirtualCanvas::RoundHalfEven(pCanv->TextHeight());
}

int TextWidth(CTVirtualCanvas* pCanv, const QString& szText) {
  return CTVirtualCanvas::RoundHalfEven(pCanv->TextWidth(szText));
}

double FontSize(CTVirtualCanvas* pCanv) {
  const QFont& f = pCanv->Font();
  // Qt answers a point size of -1 for a font sized in pixels, hence the fallback to the pixel
  // size.
  return f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize();
}

void Text(CTVirtualCanvas* pCanv, double nX, double nY, const QString& szText) {
  // Only the brush style is changed and put back, so the brush colour stays as the caller set it.
  const Qt::BrushStyle style = pCanv->Brush().Style;
  pCanv->Brush().Style = Qt::NoBrush;
  pCanv->TextOut(nX, nY, szText);
  pCanv->Brush().Style = style;
}

QImage ImageFor(const CTDbObject* pElem, const CTDbObject* pModel) {
  return Cls_DuvProject::ImageFor(pElem, pModel, ProjectImageList());
}

}  // namespace PlacementShapes

using namespace PlacementShapes;

namespace {

// A given model wins over the placement's own name for its model, so bForWiringDiagram matters
// only when pModel is null.
QString ModelLabel(bool bForWiringDiagram, const CTDbObject* pElem, const CTDbObject* pModel) {
  if (pModel) return pModel->GetName();
  if (auto* d = dynamic_cast<const Cls_DuvDevicePlacement*>(pElem))
    return d->GetModelName(bForWiringDiagram);
  return QString();
}

void CentredText(CTVirtualCanvas* c, int nX, int nW, int nY, const QString& s) {
  // A text wider than the shape sticks out equally on both sides: width 90 in a shape of 76 starts
  // 7 to the left of nX.
  Text(c, nX + (nW - TextWidth(c, s)) / 2, nY, s);
}

}  // namespace

// --- Shared shapes ---

void Cls_DuvDevicePlacement::DrawSimpleDiagramShape(
    bool bForWiringDiagram, CTVirtualCanvas* pCanv, int nX, int nY, int nW, int nH,
    const CTDbObject* pElem, const CTDbObject* pModel, const QString& szNameLabel,
    bool bDrawNameLabel, bool bDrawModelLabel, bool bDrawIcon, bool bDrawRect, bool bFillRect,
    bool bChangeDrawingPrims) {
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  // This save is paired with the restore at the end under the same flag; an early return between
  // them would leave the canvas changed.
  if (bChangeDrawingPrims) {
    pCanv->SaveProperties();
    pCanv->Pen().Color = Color(o.clrShapeDraw);
    pCanv->SetFontColor(Color(o.clrShapeDraw));
    const QColor fill = Color(o.clrShapeFill);
    if (bFillRect && fill != WindowColor()) {
      pCanv->Brush().Color = fill;
      pCanv->Brush().Style = Qt::SolidPattern;
    } else {
      pCanv->Brush().Style = Qt::NoBrush;
    }
  }
  // The filled box comes first, so that the icon and the labels drawn later are not covered by it.
  if (bFillRect) {
    pCanv->DrawRectangle(nX, nY, nX + nW, nY + nH);
    pCanv->Brush().Style = Qt::NoBrush;
  }
  // The icon is left out when the canvas is scaled below 0.5, and also when the caller keeps its
  // own drawing properties.
  if (bDrawIcon && bChangeDrawingPrims && pCanv->GetScaleX() >= 0.5) {
    const QImage icon = ImageFor(pElem, pModel);
    if (!icon.isNull()) {
      const int inset = pCanv->ToPrinter() ? 3 : 1;
      // Places the icon in the bottom right corner at its own size: in a box 76 wide, an icon 16
      // wide with inset 1 starts at 59.
      pCanv->DrawGraphic(nX + nW - icon.width() - inset, nY + nH - icon.height() - inset,
                         icon.width(), icon.height(), icon, CTVirtualCanvas::kSrcMultiply, true);
    }
  }
  if (TextAllowed(pCanv)) {
    const int th = TextHeight(pCanv);
    // With a text height of 12 the name starts 3 below the top and the model 15 below it, one line
    // further down.
    if (bDrawNameLabel) CentredText(pCanv, nX, nW, nY + th / 4, szNameLabel);
    if (bDrawModelLabel)
      CentredText(pCanv, nX, nW, nY + 5 * th / 4, ModelLabel(bForWiringDiagram, pElem, pModel));
  }
  if (bDrawRect) {
    // The outline is drawn last with a clear brush, so that it does not paint over the icon and
    // labels inside it.
    const Qt::BrushStyle style = pCanv->Brush().Style;
    pCanv->Brush().Style = Qt::NoBrush;
    pCanv->DrawRectangle(nX, nY, nX + nW, nY + nH);
    pCanv->Brush().Style = style;
  }
  if (bChangeDrawingPrims) pCanv->RestoreProperties();
}

void Cls_DuvDevicePlacement::DrawGraphicDiagramShape(
    bool bForWiringDiagram, CTVirtualCanvas* pCanv, int nX, int nY, int nW, int nH,
    const CTDbObject* pElem, const CTDbObject* pModel, const QString& szNameLabel,
    bool bCanHaveLabels, bool bDrawNameLabel, bool bDrawModelLabel, bool bChangeDrawingPrims,
    bool bLabelsOnTop, bool bLeftAligned) {
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  if (bChangeDrawingPrims) {
    pCanv->SaveProperties();
    pCanv->Pen().Color = Color(o.clrShapeDraw);
    pCanv->SetFontColor(Color(o.clrShapeDraw));
    pCanv->Brush().Style = Qt::NoBrush;
  }
  const int th = TextHeight(pCanv);
  // Labels on top push the picture down by two text lines; otherwise it starts at the top edge and
  // the lines are kept free below it.
  const int top = bCanHaveLabels && bLabelsOnTop ? nY + 2 * th : nY;
  const CTDbObject* model = pModel;
  // Without a given model the placement's cached model supplies both the picture and, further
  // down, the model label.
  if (!model)
    if (auto* d = dynamic_cast<const Cls_DuvDevicePlacement*>(pElem)) model = d->GetCachedModel();
  const QImage pic = ImageFor(pElem, model);
  if (!pic.isNull()) {
    const int ph = bCanHaveLabels ? nH - 2 * th : nH;
    int pw = nW;
    if (pic.height() > 0) {
      // The width follows the picture's proportions at the available height. With nH 114 and text
      // height 12 the height is 90, so a 60x100 picture becomes 54 wide. A wider result is capped
      // at nW while the height stays. A picture of height 0 skips the division.
      pw = static_cast<int>(std::lround(double(pic.width()) * ph / pic.height()));
      if (pw > nW) pw = nW;
    }
    const int px = bLeftAligned ? nX : nX + (nW - pw) / 2;
    pCanv->DrawGraphic(px, top, pw, ph, pic, CTVirtualCanvas::kSrcMultiply, true);
  } else {
    pCanv->DrawRectangle(nX, top, nX + nW, top + nH - 2 * th);
  }
  // The two label lines stay reserved even when a label is switched off or the font is too small,
  // so the picture's size does not depend on them.
  if (bCanHaveLabels && TextAllowed(pCanv)) {
    const int ly = bLabelsOnTop ? nY : nY + nH - 2 * th;
    if (bDrawNameLabel) CentredText(pCanv, nX, nW, ly, szNameLabel);
    if (bDrawModelLabel)
      CentredText(pCanv, nX, nW, ly + th, ModelLabel(bForWiringDiagram, pElem, model));
  }
  if (bChangeDrawingPrims) pCanv->RestoreProperties();
}

// --- The placements' piping shapes ---

void Cls_DuvDevicePlacement::DrawPipingDiagramShape(CTVirtualCanvas* pCanv, int nX, int nY, int nW,
                                                    int nH, bool bText, bool bChangeDrawingPrims) {
  // bText decides only about the model label here; the name label is always requested.
  DrawGraphicDiagramShape(false, pCanv, nX, nY, nW, nH, this, nullptr, GetName(), true, true, bText,
                          bChangeDrawingPrims, false, false);
}

void Cls_DuvIndPlacement::GetDiagramShapeDimensions(int& nW, int& nH, bool bForPiping) const {
  Cls_DuvDevicePlacement::GetDiagramShapeDimensions(nW, nH, bForPiping);
  // Widens the shape by the strip that DrawPipingDiagramShape takes off again before it draws the
  // picture.
  if (v_someHavePexoBox) nW += 8;
}

void Cls_DuvIndPlacement::DrawPipingDiagramShape(CTVirtualCanvas* pCanv, int nX, int nY, int nW,
                                                 int nH, bool bText, bool bChangeDrawingPrims) {
  // The strip is reserved by v_someHavePexoBox, but the mark itself depends on v_hasPexoBox. A
  // placement without the mark therefore keeps the same picture width as one with it.
  const int markW = v_someHavePexoBox ? 8 : 0;
  DrawGraphicDiagramShape(false, pCanv, nX, nY, nW - markW, nH, this, nullptr, GetName(), true,
                          true, bText, bChangeDrawingPrims, false, false);
  DrawPexoBoxMark(pCanv, nX + nW - markW, nY, markW, nH, bChangeDrawingPrims);
}

void Cls_DuvIndPlacement::DrawPexoBoxMark(CTVirtualCanvas* pCanv, int nX, int nY, int, int nH,
                                          bool bChangeDrawingPrims) const {
  if (!v_hasPexoBox) return;
  if (bChangeDrawingPrims) {
    const SDiagramOptionValues& o = CTDiagramOptions::Values();
    const QColor draw = Color(o.clrShapeDraw), fill = Color(o.clrShapeFill);
    pCanv->SaveProperties();
    pCanv->Pen().Color = draw;
    pCanv->Brush().Style = Qt::SolidPattern;
    // Mixes one third of the drawing colour with two thirds of the fill colour: black on white
    // gives 170 per channel. The parts are at most 85 and 170, so the sum stays within 255.
    pCanv->Brush().Color =
        QColor(draw.red() / 3 + 2 * fill.red() / 3, draw.green() / 3 + 2 * fill.green() / 3,
               draw.blue() / 3 + 2 * fill.blue() / 3);
  }
  pCanv->DrawRectangle(nX, nY, nX + 8, nY + nH);
  if (bChangeDrawingPrims) pCanv->RestoreProperties();
}

void Cls_DuvBSBPlacement::DrawPipingDiagramShape(CTVirtualCanvas* pCanv, int nX, int nY, int nW,
                                                 int nH, bool bText, bool bChangeDrawingPrims) {
  // With several connections a non-module becomes an outlined box without fill or icon, labelled
  // only when bText is set.
  if (GetNbConnections() > 1 && !IsModule()) {
    DrawSimpleDiagramShape(false, pCanv, nX, nY, nW, nH, this, nullptr, GetName(), bText, bText,
                           false, true, false, bChangeDrawingPrims);
    return;
  }
  // A module gets no labels, so its picture takes the full height; bText plays no part in this
  // branch.
  const bool labels = !IsModule();
  DrawGraphicDiagramShape(false, pCanv, nX, nY, nW, nH, this, nullptr, GetName(), labels, labels,
                          labels, bChangeDrawingPrims, false, false);
}

int Cls_DuvOutPlacement::GetNbOutdoorModules() const {
  auto* model = dynamic_cast<Cls_ConnectedOutdoorDevice*>(GetCachedModel());
  // A missing model, or one of another type, counts as one module, so the size calculations get at
  // least 1.
  return model ? std::max(1, model->GetNbModules()) : 1;
}

void Cls_DuvOutPlacement::GetOutdoorShapeSize(int& nW, int& nH) const {
  const int n = GetNbOutdoorModules();
  // Each module is 76 wide with a gap of 6, and the last gap is dropped: 3 modules give 240.
  nW = n > 1 ? 82 * n - 6 : 76;
  nH = n > 1 ? 174 : 114;
}

void Cls_DuvOutPlacement::GetDiagramShapeDimensions(int& nW, int& nH, bool bForPiping) const {
  if (bForPiping) {
    GetOutdoorShapeSize(nW, nH);
    return;
  }
  const int n = GetNbOutdoorModules();
  nW = 76;
  // Outside the piping diagram the height grows with the modules instead of the width: 2 modules
  // give 120.
  nH = n > 1 ? 48 * n + 24 : 42;
}

void Cls_DuvOutPlacement::DrawPipingDiagramShape(CTVirtualCanvas* pCanv, int nX, int nY, int nW,
                                                 int nH, bool bText, bool bChangeDrawingPrims) {
  auto* model = dynamic_cast<Cls_ConnectedOutdoorDevice*>(GetCachedModel());
  if (!model || model->GetNbModules() <= 1) {
    DrawGraphicDiagramShape(false, pCanv, nX, nY, nW, nH, this, nullptr, GetName(), true, bText,
                            bText, bChangeDrawingPrims, true, false);
    return;
  }
  const int bottom = nY + nH;
  // Neither outline, fill nor icon is requested, so this call writes only the system's name and
  // model above the modules.
  DrawSimpleDiagramShape(false, pCanv, nX, nY, nW, nH - 30, this, nullptr, GetName(), bText, bText,
                         false, false, false, bChangeDrawingPrims);
  const ObjectList& modules = model->GetSubUnits();
  for (int j = 0; j < modules.Count(); ++j) {
    auto* row = modules.ItemAs<Cls_OMCombination>(j);
    // Modules are placed from the bottom edge: with nH 174 they span 18 to 132. The name label is
    // off and the module's model label is on whatever bText says. A null row passes no model, so
    // the shape falls back to the system's cached model.
    DrawGraphicDiagramShape(false, pCanv, nX + j * 82, bottom - 114 - 42, 76, 114, this,
                            row ? row->GetModel() : nullptr, QString(), true, false, true,
                            bChangeDrawingPrims, true, false);
  }
}
