/*
 * Writes the piping and wiring diagrams of outdoor systems into a report. A section function
 * writes the heading and introduction, then runs the diagram function of its kind for each system,
 * with a page break between systems. A diagram is measured first, then recorded through a
 * CTDiagramPicture at the size and scale InitDrawingObjects works out, and put into the output as
 * a CTDocGraphic. Both kinds append the expansion-valve box list with its legend when the system
 * has such boxes. The caller's one table object is filled anew for these lists.
 */
#include "report/DiagramReport.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "base/DiagramZoom.h"
#include "control/WiringDiagram.h"
#include "control/WiringFrameTexts.h"
#include "db/ObjectList.h"
#include "piping/PipingDrawing.h"
#include "piping/PipingFrameTexts.h"
#include "piping/PipingLayout.h"
#include "piping/PipingNode.h"
#include "piping/PipingTree.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "report/DocGraphic.h"
#include "report/DocOutput.h"
#include "report/DocTable.h"
#include "report/ReportProgress.h"
#include "report/ReportText.h"

using ReportText::Msg;

namespace DiagramReport {

namespace {

constexpr int kMsgPiping = 10264;
constexpr int kMsgSubdiagram = 10266;
constexpr int kMsgWiring = 10314;
constexpr int kMsgRuxNote = 10343;

// The report fits a picture into this many drawing units.
constexpr double kFitW = 750;
constexpr double kFitH = 950;
// Conversion pictures use this one factor for their size, their font and the canvas scale, so the
// three stay in proportion.
constexpr double kConversionScale = 10;
// The character height of diagram texts in the report's pictures.
constexpr int kCharHeight = 9;
// Where a sub-diagram's start node is drawn: one shape width right of the top node.
constexpr int kPartShiftX = 76;

int Round(double v) { return CTVirtualCanvas::RoundHalfEven(v); }

// A picture of what pDraw draws on nW x nH units, written at its scale with a line end.
template <class F>
void PutPicture(CTDocOutput& pDocOut, const SSampleCanvas& pSample, int nW, int nH, F&& pDraw) {
  // nW and nH are this function's own copies; InitDrawingObjects enlarges them by the margin
  // without touching the caller's values.
  double scale = 1;
  std::unique_ptr<CTDiagramPicture> picture = InitDrawingObjects(pSample, nW, nH, scale, false);
  pDraw(picture->Canvas());
  const CTDocGraphic graphic(picture->TakeDrawing());
  pDocOut.PutGraphic(scale, &graphic, true);
}

// Starts one progress step, labelled with the section heading and the system's name on a second
// line. Without a progress object nothing happens.
void SystemStep(CTReportProgress* pProgress, const QString& szHeading,
                const Cls_DuvOutPlacement& pPlac) {
  if (pProgress) pProgress->StepStarted(szHeading + QLatin1Char('\n') + pPlac.GetName());
}

void Paragraph(CTDocOutput& pDocOut, const QString& sz) {
  pDocOut.TextWrite(sz);
  pDocOut.TextWriteln();
  pDocOut.TextWriteln();
}

}  // namespace

// --- Drawing objects ---

CTDiagramPicture::CTDiagramPicture(const SSampleCanvas& pSample, int nW, int nH,
                                   bool bForConversion) {
  // Without a sample device, or when it reports no positive resolution, the recording is made at
  // 96 dpi. The size is raised to at least 1 x 1.
  const int dpi = pSample.device ? pSample.device->logicalDpiX() : 96;
  v_recorder = std::make_unique<CTDrawingRecorder>(QSize(std::max(1, nW), std::max(1, nH)),
                                                   dpi > 0 ? dpi : 96);
  v_painter = std::make_unique<QPainter>(v_recorder.get());
  QFont font = pSample.font;
  // The character height is 9 pixels, or 9 * 10 = 90 for conversion, where the whole picture is
  // ten times as large.
  font.setPixelSize(bForConversion ? Round(kCharHeight * kConversionScale) : kCharHeight);
  v_painter->setFont(font);
  // A recording starts, as a fresh canvas of the platform does, with a solid white brush.
  v_painter->setBrush(Qt::white);
  v_canvas = std::make_unique<CTVirtualCanvas>(v_painter.get());
}

// The canvas draws through the painter and the painter on the recorder, so they are released in
// that order; a QPainter must end before its paint device goes away.
CTDiagramPicture::~CTDiagramPicture() {
  v_canvas.reset();
  v_painter.reset();
}

// Ends the painting and hands over what was recorded. The canvas is gone after this call, so all
// drawing must be finished and references from Canvas() dropped; a second call returns an empty
// drawing.
CTRecordedDrawing CTDiagramPicture::TakeDrawing() {
  if (!v_recorder) return {};
  v_canvas.reset();
  v_painter.reset();
  CTRecordedDrawing drawing = v_recorder->TakeDrawing();
  v_recorder.reset();
  return drawing;
}

// Turns the wanted size in nW and nH into the picture size and sets the scale to show it at. Both
// sizes are in-out values that grow with each call, so a caller needing the original size again
// must pass copies.
std::unique_ptr<CTDiagramPicture> InitDrawingObjects(const SSampleCanvas& pSampleCanvas, int& nW,
                                                     int& nH, double& nScale, bool bForConversion) {
  if (bForConversion) {
    nScale = kConversionScale;
    // The margin of 10 is added before scaling: a width of 100 becomes (100 + 10) * 10 = 1100.
    nW = Round((nW + 10) * kConversionScale);
    nH = Round((nH + 10) * kConversionScale);
  } else {
    nScale = 1;
    // The smaller of the two ratios wins and pictures are never enlarged. For 1000 x 1900 the
    // width gives 0.75 and the height 0.5, so the scale is 0.5; 600 x 400 stays at 1. The ratios
    // come from the size before the margin is added.
    if (nW > kFitW) nScale = kFitW / nW;
    if (nH > kFitH && kFitH / nH < nScale) nScale = kFitH / nH;
    nW += 10;
    nH += 10;
  }
  auto picture = std::make_unique<CTDiagramPicture>(pSampleCanvas, nW, nH, bForConversion);
  CTVirtualCanvas& vc = picture->Canvas();
  if (bForConversion) {
    vc.SetScale(kConversionScale);
  } else {
    // Two invisible strokes at opposite corners hold the picture's extent for readers that
    // crop a picture to what is drawn on it.
    vc.Pen().Color = Qt::white;
    vc.Pen().Style = Qt::NoPen;
    vc.Pen().Width = 1;
    vc.MoveTo(0, 0);
    vc.LineTo(1, 1);
    vc.MoveTo(nW, nH - 1);
    vc.LineTo(nW, nH);
    // Puts the canvas properties back, so the caller's drawing does not start with the invisible
    // pen.
    vc.RestoreProperties();
  }
  return picture;
}

// --- Piping parts ---

std::vector<Cls_DuvPipingNode*> PipingPartStarts(Cls_DuvOutPlacement& pPlac) {
  // The top node comes first and is kept out of the cuts, so it appears once. A system without a
  // top node gives an empty list, which callers must expect.
  std::vector<Cls_DuvPipingNode*> starts;
  Cls_DuvPipingNode* top = CTPipingTree::GetTopPipingNode(&pPlac);
  if (!top) return starts;
  std::vector<Cls_DuvPipingNode*> cuts;
  if (ObjectList* nodes = CTPipingTree::GetPipingNodes(&pPlac))
    for (Cls_DuvPipingNode* n : nodes->As<Cls_DuvPipingNode>())
      // A record the tree does not reach has no part to draw.
      if (n && n != top && n->GetIsDiagramCut() && top->IsAncestorOrSelfOf(n)) cuts.push_back(n);
  std::sort(cuts.begin(), cuts.end(), [](const Cls_DuvPipingNode* a, const Cls_DuvPipingNode* b) {
    return a->GetID() < b->GetID();
  });
  // By identifier, except that a cut waits for every cut above it: the next part is the first
  // cut in identifier order with no cut left above it.
  starts.push_back(top);
  while (!cuts.empty()) {
    // With cuts 3, 5 and 7, where 7 lies above 3, the first pass skips 3 and takes 5, the next
    // skips 3 again and takes 7, and 3 comes last. Since ancestry in a tree has no cycles, some
    // remaining cut is always free, which is why the result is dereferenced without a check.
    auto next = std::find_if(cuts.begin(), cuts.end(), [&](const Cls_DuvPipingNode* c) {
      return std::none_of(cuts.begin(), cuts.end(), [&](const Cls_DuvPipingNode* other) {
        return other != c && other->IsAncestorOrSelfOf(c);
      });
    });
    starts.push_back(*next);
    cuts.erase(next);
  }
  return starts;
}

// --- Expansion-valve boxes ---

bool DoPexoBoxList(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                   Cls_DuvOutPlacement& pPlac) {
  // Lists the system's indoor units that have a box, one row each: the unit's name, then its model
  // and box name. The result tells the caller whether a list was written and hence whether a
  // legend belongs below it; on false neither the table nor the output has been touched.
  std::vector<Cls_DuvIndPlacement*> units;
  const std::unique_ptr<ObjectList> all = pProject.GetAllIndPlacementSorted();
  for (Cls_DuvIndPlacement* iu : all->As<Cls_DuvIndPlacement>())
    // Below the system directly, below one of its BS boxes or below a port of a box.
    if (iu && iu->GetTopLevelDevice() == &pPlac && iu->HasPexoBox(false)) units.push_back(iu);
  // The pointers kept in units are used below, so emptying this list must leave the placements
  // themselves alive.
  all->Clear();
  if (units.empty()) return false;
  pDocTab.InitDimensions(2, static_cast<int>(units.size()), 0, 0, false);
  pDocTab.SetAllHasBorders(false);
  for (int r = 0; r < static_cast<int>(units.size()); ++r) {
    Cls_DuvIndPlacement* iu = units[static_cast<size_t>(r)];
    const CTDbObject* box = iu->GetUsedPexoBox();
    pDocTab.SetText(0, r, iu->GetName());
    pDocTab.SetText(1, r,
                    QStringLiteral("= ") + iu->GetModelName(false) + QStringLiteral(" + ") +
                        (box ? box->GetName() : QString()));
  }
  pDocTab.CalculatePixelSizes(0);
  pDocOut.PutDocTable(pDocTab);
  return true;
}

// --- Piping ---

void DoPipingDiagram(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                     const SSampleCanvas& pSampleCanvas, Cls_DuvOutPlacement& pPlac,
                     bool bVertical) {
  // Works in two passes over the same part starts: the first finds a common picture size and
  // origin, the second draws. Both must use the same offsets and drawing arguments, or the
  // measured size no longer fits what is drawn. Without a top node there are no pictures, but the
  // heading and what follows the parts are still written.
  const std::vector<Cls_DuvPipingNode*> starts = PipingPartStarts(pPlac);
  pDocOut.TextHeading2(Msg(kMsgPiping) + QLatin1Char(' ') + pPlac.GetName(), true);
  const Cls_DuvPipingNode* top = starts.empty() ? nullptr : starts.front();
  // Where a part is drawn: its start node moves next to the top node's place, at most 40
  // units right of and below its parent, as the part is measured.
  auto partOffset = [top](const Cls_DuvPipingNode* pStart) {
    const Cls_DuvPipingNode* parent = pStart->GetParentNode();
    if (pStart == top || !parent) return QPointF();
    // With the top node at x 20, the start at 500 and its parent at 300, dx is min(200, 40) = 40
    // and the shift 20 + 76 - 500 + 40 = -364, which puts the start at 136. Only the upper side is
    // limited: a start left of its parent keeps its full negative distance.
    const double dx =
        std::min(pStart->GetPipX() - parent->GetPipX(), double(CTPipingLayout::kMaxCutOffset));
    const double dy =
        std::min(pStart->GetPipY() - parent->GetPipY(), double(CTPipingLayout::kMaxCutOffset));
    return QPointF(top->GetPipX() + kPartShiftX - pStart->GetPipX() + dx,
                   top->GetPipY() - pStart->GetPipY() + dy);
  };
  // Every part's picture is as large as the largest part, texts included; a text that ends
  // left of the origin moves every part right by the same amount.
  const QFont textFont = DiagramZoom::TextFont(pSampleCanvas.font);
  int w = 0, h = 0, originX = 0, originY = 0;
  for (Cls_DuvPipingNode* start : starts) {
    double pw = 0, ph = 0;
    CTPipingLayout::CalcPipingSubDiagramSize(&pPlac, pw, ph, start, bVertical, true);
    const QPointF at = partOffset(start);
    const QRectF drawn = CTVirtualCanvas::MeasureDrawing(textFont, [&](CTVirtualCanvas& vc) {
      vc.SetOffsetX(at.x());
      vc.SetOffsetY(at.y());
      CTPipingDrawing::DrawPipingSubDiagram(&pPlac, &vc, start, bVertical, true, true);
    });
    int cw = Round(pw), ch = Round(ph), ox = 0, oy = 0;
    CTVirtualCanvas::CoverExtent(drawn, CTPipingDrawing::kTextMargin, cw, ch, ox, oy);
    // Each part's own shift is taken out before comparing, and the largest shift is added once
    // after the loop. Widths 300 with shift 20 and 290 with shift 0 compare as 280 and 290, giving
    // 290 + 20 = 310 for both.
    w = std::max(w, cw - ox);
    h = std::max(h, ch - oy);
    originX = std::max(originX, ox);
    originY = std::max(originY, oy);
  }
  w += originX;
  h += originY;
  for (Cls_DuvPipingNode* start : starts) {
    double scale = 1;
    // Fresh copies for every part, because InitDrawingObjects adds its margin to them; passing w
    // and h directly would make each picture larger than the one before.
    int pw = w, ph = h;
    std::unique_ptr<CTDiagramPicture> picture =
        InitDrawingObjects(pSampleCanvas, pw, ph, scale, false);
    CTVirtualCanvas& vc = picture->Canvas();
    const QPointF at = partOffset(start);
    vc.SetOffsetX(at.x() + originX);
    vc.SetOffsetY(at.y() + originY);
    CTPipingDrawing::DrawPipingSubDiagram(&pPlac, &vc, start, bVertical, true, true);
    const CTDocGraphic graphic(picture->TakeDrawing());
    // The top node's part stands directly below the system heading; every other part gets a new
    // page and a heading with the name of its cut.
    if (start != top) {
      pDocOut.NewPage();
      pDocOut.TextHeading3(Msg(kMsgSubdiagram) + QLatin1Char(' ') + start->GetDiagramCutName(),
                           true);
    }
    pDocOut.PutGraphic(scale, &graphic, true);
  }
  if (DoPexoBoxList(pProject, pDocOut, pDocTab, pPlac)) {
    int lw = 0, lh = 0;
    CTWiringDiagram::CalcPexoBoxPipingLegendDimensions(lw, lh);
    PutPicture(pDocOut, pSampleCanvas, lw, lh,
               [](CTVirtualCanvas& vc) { CTWiringDiagram::DrawPexoBoxPipingLegend(&vc); });
  }
  pPlac.AddPipingDiagramExtraInfo(&pDocTab, &pDocOut);
}

// --- Wiring ---

void DoWiringDiagram(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                     const SSampleCanvas& pSampleCanvas, Cls_DuvOutPlacement& pPlac) {
  pDocOut.TextHeading2(Msg(kMsgWiring) + QLatin1Char(' ') + pPlac.GetName(), true);
  // The same flag must go into measuring and drawing, since the size is worked out for the variant
  // that is drawn.
  const bool central = pPlac.GetTheCenCoOutdoorInGroup() != nullptr;
  int w = 0, h = 0;
  CTWiringDiagram::CalcWiringPictureSize(&pPlac, w, h, central,
                                         DiagramZoom::TextFont(pSampleCanvas.font));
  PutPicture(pDocOut, pSampleCanvas, w, h, [&](CTVirtualCanvas& vc) {
    CTWiringDiagram::DrawWiringDiagram(&pPlac, &vc, central, true);
  });
  if (DoPexoBoxList(pProject, pDocOut, pDocTab, pPlac)) {
    int lw = 0, lh = 0;
    CTWiringDiagram::CalcPexoBoxWiringLegendDimensions(lw, lh);
    PutPicture(pDocOut, pSampleCanvas, lw, lh,
               [](CTVirtualCanvas& vc) { CTWiringDiagram::DrawPexoBoxWiringLegend(&vc); });
  }
  if (ObjectList* nodes = CTPipingTree::GetPipingNodes(&pPlac)) {
    for (Cls_DuvPipingNode* n : nodes->As<Cls_DuvPipingNode>()) {
      auto* rux = n ? dynamic_cast<Cls_DuvRuxPlacement*>(n->NodeDevice()) : nullptr;
      // The note is written once per system, however many nodes qualify, so the search stops at
      // the first match. Nodes without a device or with another kind of device give a null cast
      // and are passed over.
      if (rux && rux->HasRemoteController(true)) {
        pDocOut.TextWriteln();
        pDocOut.TextWrite(Msg(kMsgRuxNote));
        pDocOut.TextWriteln();
        break;
      }
    }
  }
}

// --- The sections ---

void DoPipingDiagrams(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                      const SSampleCanvas& pSampleCanvas, const ObjectList& pSystems,
                      bool bVertical, const QString& szHeading, CTReportProgress* pProgress) {
  pDocOut.TextHeading1(szHeading, true);
  Paragraph(pDocOut, PipingFrameTexts::RptDiamDiff());
  bool first = true;
  for (Cls_DuvOutPlacement* sys : pSystems.As<Cls_DuvOutPlacement>()) {
    if (!sys) continue;
    SystemStep(pProgress, szHeading, *sys);
    // The page break comes before every system but the first, so the section neither opens with an
    // empty page after its introduction nor ends with one. Null entries are skipped before this
    // test and cause no break.
    if (!first) pDocOut.NewPage();
    first = false;
    DoPipingDiagram(pProject, pDocOut, pDocTab, pSampleCanvas, *sys, bVertical);
  }
}

void DoWiringDiagrams(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                      const SSampleCanvas& pSampleCanvas, const ObjectList& pSystems,
                      const QString& szHeading, CTReportProgress* pProgress) {
  pDocOut.TextWriteln();
  pDocOut.TextHeading1(szHeading, true);
  pDocOut.TextWriteln();
  Paragraph(pDocOut, WiringFrameTexts::RptP1P2());
  Paragraph(pDocOut, WiringFrameTexts::RptF1F2());
  bool first = true;
  for (Cls_DuvOutPlacement* sys : pSystems.As<Cls_DuvOutPlacement>()) {
    if (!sys) continue;
    SystemStep(pProgress, szHeading, *sys);
    if (!first) pDocOut.NewPage();
    first = false;
    DoWiringDiagram(pProject, pDocOut, pDocTab, pSampleCanvas, *sys);
  }
}

// Counts the steps one section reports for these systems. It skips null entries just as the
// section loops do; the two must stay in line, or the announced total differs from the steps
// started.
int DiagramSteps(const ObjectList& pSystems) {
  int steps = 0;
  for (const Cls_DuvOutPlacement* sys : pSystems.As<Cls_DuvOutPlacement>())
    if (sys) ++steps;
  return steps;
}

}  // namespace DiagramReport
