// The central control wiring of a control group and the boxes of the concept drawing.
//
// The systems of each F1/F2 line stand in a column at x 60, the controllers serving the line
// in a column at 300 and the multi-port controllers, with one numbered port per line, at
// 540. The F1/F2 wire runs down the left side of the systems and down the right side of the
// controllers and joins both to the line's port (or, without a multi-port controller, the
// first system to the first controller). Everything is drawn through the virtual canvas in
// world units, for the control wiring page, the reports and the export alike.

#include <QFont>
#include <algorithm>

#include "base/VirtualCanvas.h"
#include "catalog/DeviceOption.h"
#include "control/ControlRecords.h"
#include "control/ControllerCalculation.h"
#include "control/WiringLabels.h"
#include "control/WiringPens.h"
#include "project/DiagramOptions.h"
#include "project/OutPlacement.h"
#include "project/PlacementShapes.h"
#include "project/Project.h"
#include "project/ProjectMessages.h"
#include "project/ProjectTree.h"

namespace {

constexpr int kColumnGap = 6;       // between boxes stacked in a column
constexpr int kTopMargin = 16;      // above the first box, and below the last
constexpr int kSideMargin = 10;     // right of the multi-port column
constexpr int kTextBoxHeight = 35;  // the box height the text lines are centred in
constexpr int kTickLength = 4;
constexpr int kPortWireStep = 10;  // the port wire of a line with controllers slants by this

constexpr int kMsgAddressed = 10002;
constexpr int kMsgControllers = 10003;
constexpr int kMsgIndoors = 10004;
constexpr int kMsgOutdoors = 10005;

const QColor kConceptColour(192, 192, 192);

// A QFont sized in points reports pixelSize() as -1, so the point size is taken instead; TextFits
// compares whichever of the two applies with 2.
double FontSize(CTVirtualCanvas* c) {
  const QFont& f = c->Font();
  return f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF();
}
// Texts are left out when the font is too small to read.
bool TextFits(CTVirtualCanvas* c) { return FontSize(c) > 2; }
int TextHeight(const CTVirtualCanvas* c) { return CTVirtualCanvas::RoundHalfEven(c->TextHeight()); }
int TextWidth(const CTVirtualCanvas* c, const QString& s) {
  return CTVirtualCanvas::RoundHalfEven(c->TextWidth(s));
}

// Text without a background, when the font is large enough (or bAlways).
void Text(CTVirtualCanvas* c, int nX, int nY, const QString& s, bool bAlways = false) {
  if (s.isEmpty() || (!bAlways && !TextFits(c))) return;
  const Qt::BrushStyle b = c->Brush().Style;
  // The caller's brush style is put back after the text, so a fill set for later shapes survives.
  c->Brush().Style = Qt::NoBrush;
  c->TextOut(nX, nY, s);
  c->Brush().Style = b;
}

using WiringPens::Line;
using WiringPens::UseOtherStyle;
using WiringPens::UsePowerStyle;
using WiringPens::UseTransmissionStyle;

void UseOutlineStyle(CTVirtualCanvas* c) {
  c->Pen().Color = CTDiagramOptions::ToColor(CTDiagramOptions::Values().clrShapeDraw);
  c->Pen().Width = 1;
  c->Pen().Style = Qt::SolidLine;
  c->SetFontColor(c->Pen().Color);
}

// The length of the connection lines at a box: two thirds of its width.
int ConnectionLength(const CTCentralWiringNode* n) { return n->v_w * 2 / 3; }

// Follows the group's reference field 2 to its project and asks a temporarily loaded project
// object for the flag. Without a valid reference, or when loading throws, the answer is true and
// DrawConcept leaves out the row of addressed indoors.
bool ProjectAddressesAll(const CTDbObject* pGroup) {
  int cls = 0, obj = 0;
  pGroup->GetRefValues(2, cls, obj);
  if (!IsValidClassRef(cls, obj)) return true;
  try {
    Cls_DuvProject project(obj, pGroup->GetFactory());
    return project.GetAllIndoorsHaveGroupAddress();
  } catch (...) {
    return true;  // the flag's default
  }
}

}  // namespace

// Runs whenever a layout pointer lets go of its list: when v_wiringLayout is reset, or at the end
// of CalculateWiringDiagram when the layout isn't kept.
void CTWiringLayoutRelease::operator()(ObjectList* pLayout) const {
  ReleaseControllerInstances(pLayout);
}

// --- Boxes ---

void CTCentralWiringNode::DrawNodeBox(CTVirtualCanvas* pCanv, const QString& szFirstLine,
                                      bool bChangePrims, bool bFill, bool bOutline,
                                      bool bDrawSecondLine, bool bDrawFirstLine,
                                      const QString& szSecondLine) const {
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  // With bChangePrims false the caller's pen, brush and font are used as they stand.
  if (bChangePrims) {
    pCanv->SaveProperties();
    UseOutlineStyle(pCanv);
    if (bFill) {
      // A fill in the window colour means no fill (as the exports set it).
      const QColor fill = CTDiagramOptions::ToColor(o.clrShapeFill);
      pCanv->Brush().Color = fill;
      pCanv->Brush().Style =
          fill == PlacementShapes::WindowColor() ? Qt::NoBrush : Qt::SolidPattern;
    }
  }
  if (bFill) pCanv->DrawRectangle(v_x, v_y, v_x + v_w, v_y + v_h);
  if (bChangePrims) pCanv->Brush().Style = Qt::NoBrush;
  const int th = TextHeight(pCanv);
  if (bDrawFirstLine) {
    // The texts are centred in the constant 35 units, not in v_h, so a taller box carries them
    // near its top. With a text height of 12, two lines start at (35 - 24) / 2 = 5 and 35 / 2 =
    // 17, a single one at (35 - 12) / 2 = 11.
    const int n = bDrawSecondLine ? 1 : 0;
    Text(pCanv, v_x + (v_w - TextWidth(pCanv, szFirstLine)) / 2,
         v_y + (kTextBoxHeight - th * (n + 1)) / 2, szFirstLine);
  }
  if (bDrawSecondLine) {
    const int top = bDrawFirstLine ? kTextBoxHeight / 2 : (kTextBoxHeight - th) / 2;
    Text(pCanv, v_x + (v_w - TextWidth(pCanv, szSecondLine)) / 2, v_y + top, szSecondLine);
  }
  if (bOutline) {
    const Qt::BrushStyle b = pCanv->Brush().Style;
    // The hollow brush keeps the outline from painting over the texts just drawn.
    pCanv->Brush().Style = Qt::NoBrush;
    pCanv->DrawRectangle(v_x, v_y, v_x + v_w, v_y + v_h);
    pCanv->Brush().Style = b;
  }
  if (bChangePrims) pCanv->RestoreProperties();
}

void CTOutdoorInGroupRef::DrawOn(CTVirtualCanvas* pCanv, bool, bool bChangePrims) {
  const QString first = v_system->GetName() + QStringLiteral(" (") +
                        QString::number(v_system->v_nbOfAddressedIndoorsForCC) + QLatin1Char(')');
  // Without a cached model the second line is empty, and Text skips it.
  const CTDbObject* model = v_system->GetCachedModel();
  DrawNodeBox(pCanv, first, bChangePrims, true, true, true, true,
              model ? model->GetName() : QString());
}

// Draws a horizontal stub from the left or right side of the box, nYOffset below its top, with the
// label standing directly above the line.
void CTControllerInstance::DrawConnectionLine(CTVirtualCanvas* pCanv, const QString& szLabel,
                                              bool bLeftSide, bool bWithText, int nLength,
                                              int nYOffset) const {
  const int level = v_y + nYOffset;
  const int th = TextHeight(pCanv);
  if (bLeftSide)
    Line(pCanv, {{v_x, level}, {v_x - nLength, level}});
  else
    Line(pCanv, {{v_x + v_w, level}, {v_x + v_w + nLength, level}});
  if (!bWithText) return;
  int left = v_x + v_w + th / 4;
  if (bLeftSide) {
    const int tw = TextWidth(pCanv, szLabel);
    // A label that fits starts near the outer end of the stub; a longer one is pushed out so that
    // it still ends before the box. With a text height of 12 and a stub of 40, labels up to 34
    // wide start at v_x - 37, while one of 50 starts at v_x - 53 and ends at v_x - 3.
    left = tw <= nLength - th / 2 ? v_x - nLength + th / 4 : v_x - tw - th / 4;
  }
  Text(pCanv, left, level - th, szLabel);
}

void CTControllerInstance::DrawOn(CTVirtualCanvas* pCanv, bool bWithText, bool bChangePrims) {
  Cls_CentralController* k = Controller();
  if (!k) return;
  // When the connection count option is in use, the box shows the option's description and name in
  // place of the controller's series and name, and the external connection is left out further
  // down.
  Cls_DeviceOption* option = v_optionUsed ? ConnectionCountOption() : nullptr;
  DrawNodeBox(pCanv, option ? option->GetDescription() : k->GetSeries(), bChangePrims, true, true,
              true, true, option ? option->GetName() : k->GetName());
  if (bChangePrims) pCanv->SaveProperties();
  const int th = TextHeight(pCanv);
  const QString phases = k->PhaseNamesString();
  if (!phases.isEmpty()) {
    if (bChangePrims) {
      UsePowerStyle(pCanv);
      pCanv->Brush().Style = Qt::NoBrush;
    }
    DrawConnectionLine(pCanv, phases, true, bWithText, ConnectionLength(this), th / 2 - 1);
  }
  if (!v_optionUsed && k->GetHasExternalConnection()) {
    if (bChangePrims) UseOtherStyle(pCanv);
    // This stub lies about halfway down the box, clear of the power stub near the top: with v_h 50
    // and a text height of 12 it is 27 below the top, the power stub 5.
    DrawConnectionLine(pCanv, k->GetExternalConnection(), true, bWithText, ConnectionLength(this),
                       (v_h + th / 2) / 2 - 1);
  }
  if (v_previous && k->GetHasOptionBoardConnection()) {
    if (bChangePrims) UseOtherStyle(pCanv);
    // The option board wire is a bracket: one stub leaves the bottom left of each of the two
    // boxes, as long as the box is wide, and a vertical line joins their ends. The ends meet
    // because the boxes of the column share x and width. The label is written once, at the
    // previous controller.
    DrawConnectionLine(pCanv, QString(), true, false, v_w, v_h - 1);
    v_previous->DrawConnectionLine(pCanv, k->GetOptionBoardConnection(), true, bWithText,
                                   v_previous->v_w, v_previous->v_h - 1);
    Line(pCanv, {{v_x - v_w, v_y + v_h - 1}, {v_x - v_w, v_previous->v_y + v_previous->v_h - 1}});
  }
  if (bChangePrims) pCanv->RestoreProperties();
}

// --- Multi-port controller ---

int CTMultiportControllerInstance::NumberOfDrawnPorts() const {
  Cls_CentralController* k = Controller();
  if (!k) return 0;
  const int p = v_optionUsed ? NumberOfPortsIfUsingOption() : k->GetNrOfPorts();
  // At least two ports are drawn, even for a controller that reports fewer. DrawingXPosForPortNr
  // divides by this number, so it first rules out the missing controller that gives 0.
  return std::max(2, p);
}

int CTMultiportControllerInstance::DrawingXPosForPortNr(int nPortNr) const {
  if (!v_model || !Controller()) return v_x;
  const int p = NumberOfDrawnPorts();
  // The port sits in the middle of its equal share of the width, in whole units. With v_w 90 and 4
  // ports a share is 22, and ports 1 to 4 stand 11, 33, 55 and 77 from the left. Ports are
  // numbered from 1.
  return v_x + ((v_w / p) * (2 * nPortNr - 1)) / 2;
}

void CTMultiportControllerInstance::DrawOn(CTVirtualCanvas* pCanv, bool bWithText,
                                           bool bChangePrims) {
  if (Cls_CentralController* k = Controller()) {
    Cls_DeviceOption* option = v_optionUsed ? ConnectionCountOption() : nullptr;
    // An option replaces the controller's name in the box when it is of the alternative ports
    // type; the series on the first line stays the controller's.
    const CTDbObject* title = option && option->GetType() == CenCoOptionType::AlternativePorts
                                  ? static_cast<const CTDbObject*>(option)
                                  : static_cast<const CTDbObject*>(k);
    DrawNodeBox(pCanv, k->GetSeries(), bChangePrims, true, true, true, true, title->GetName());

    if (bChangePrims) {
      pCanv->SaveProperties();
      UseOutlineStyle(pCanv);
      pCanv->Brush().Style = Qt::NoBrush;
    }
    const int th = TextHeight(pCanv);
    const int bottom = v_y + v_h;
    for (int n = 1; n <= NumberOfDrawnPorts(); ++n) {
      const int px = DrawingXPosForPortNr(n);
      Line(pCanv, {{px, bottom}, {px, bottom - kTickLength}});
      if (bWithText) {
        const QString nr = QString::number(n);
        Text(pCanv, px - TextWidth(pCanv, nr) / 2, bottom - kTickLength - th, nr);
      }
    }
    if (bChangePrims) pCanv->RestoreProperties();

    if (bChangePrims) pCanv->SaveProperties();
    const QString phases = k->PhaseNamesString();
    if (!phases.isEmpty()) {
      if (bChangePrims) UsePowerStyle(pCanv);
      DrawConnectionLine(pCanv, phases, false, bWithText, ConnectionLength(this), th / 2);
    }
    if (k->GetHasExternalConnection()) {
      if (bChangePrims) UseOtherStyle(pCanv);
      DrawConnectionLine(pCanv, k->GetExternalConnection(), false, bWithText,
                         ConnectionLength(this), (v_h + th / 2) / 2);
    }
    if (bChangePrims) pCanv->RestoreProperties();
  }
  // The lines are drawn outside the check for a controller, so the systems and controllers of an
  // instance without a multi-port controller still appear.
  for (CTF1F2Group* line : v_lines.As<CTF1F2Group>()) line->DrawOn(pCanv, bWithText, bChangePrims);
}

// --- F1/F2 line ---

void CTF1F2Group::DrawOn(CTVirtualCanvas* pCanv, bool bWithText, bool bChangePrims) {
  auto* p = dynamic_cast<CTMultiportControllerInstance*>(v_parent);
  const int th = TextHeight(pCanv);
  if (bChangePrims) {
    pCanv->SaveProperties();
    UseTransmissionStyle(pCanv);
  }
  const auto* systems = &v_systems;
  const auto* controllers = &v_controllers;
  // The chain down the left side of the systems and down the right side of the controllers.
  for (int i = 0; i + 1 < systems->Count(); ++i) {
    auto* a = systems->ItemAs<CTCentralWiringNode>(i);
    auto* b = systems->ItemAs<CTCentralWiringNode>(i + 1);
    // The wire slants out to the left by as much as the next box lies lower, then returns to that
    // box. For systems at x 60 with tops at 16 and 57 it runs out to 60 - 41 = 19 before coming
    // back to 60.
    Line(pCanv,
         {{a->v_x, a->Bottom()}, {b->v_x - (b->v_y - a->v_y), b->Bottom()}, {b->v_x, b->Bottom()}});
  }
  for (int i = 0; i + 1 < controllers->Count(); ++i) {
    auto* a = controllers->ItemAs<CTCentralWiringNode>(i);
    auto* b = controllers->ItemAs<CTCentralWiringNode>(i + 1);
    // The same chain mirrored: it slants out to the right of the controllers.
    Line(pCanv, {{a->v_x + a->v_w, a->Bottom()},
                 {b->v_x + b->v_w + (b->v_y - a->v_y), b->Bottom()},
                 {b->v_x + b->v_w, b->Bottom()}});
  }

  auto* s = systems->IsEmpty() ? nullptr : systems->ItemAs<CTCentralWiringNode>(0);
  auto* c = controllers->IsEmpty() ? nullptr : controllers->ItemAs<CTCentralWiringNode>(0);
  // Without a multi-port parent the number is -1, and the control label is not drawn.
  const int lineNr = p ? p->v_lines.IndexOf(this) : -1;
  const bool firstOfDrawing = p && p->v_firstInstance && lineNr == 0;
  // The control label stands on the first line of the drawing, whatever the font size.
  auto controlLabel = [&] {
    // s is used without a check here, so the label may be drawn only from branches that have found
    // a first system.
    if (firstOfDrawing)
      Text(pCanv, s->v_x + s->v_w + th / 4, s->Bottom() - th, Cls_WiringLabels::GetControlLabel(),
           true);
  };
  if (p && p->v_model && p->Controller()) {
    // Lines count from 0 and ports from 1, so the first line goes to port 1.
    const int px = p->DrawingXPosForPortNr(lineNr + 1);
    const int portY = p->v_y + p->v_h - 1;
    if (s) {
      controlLabel();
      // The wires to the systems and to the controllers leave the same port. The one to the
      // controllers drops straight down, so the one to the systems moves 10 to the left to stay
      // apart from it.
      const int d = c ? kPortWireStep : 0;
      CTF1F2Group* first = p->LineAt(0);
      if (lineNr == 0 || first->v_systems.IsEmpty()) {
        pCanv->MoveTo(px, portY);
        pCanv->LineTo(px - d, s->Bottom());
      } else {
        // For a later line the slant ends at the level of the first line's first system, and the
        // wire then drops vertically to its own system. When the first line has no systems there
        // is no such level, and the branch above goes directly.
        auto* f = first->v_systems.ItemAs<CTCentralWiringNode>(0);
        pCanv->MoveTo(px, portY);
        pCanv->LineTo(px - d, f->Bottom());
        pCanv->LineTo(px - d, s->Bottom());
      }
      pCanv->LineTo(s->v_x + s->v_w, s->Bottom());
    }
    if (c) Line(pCanv, {{px, portY}, {px, c->Bottom()}, {c->v_x + c->v_w, c->Bottom()}});
  } else if (s && c) {
    controlLabel();
    // With no port to go to, the wire runs right along the system's bottom to the controller's
    // right edge, slants out and returns at the controller's bottom. With tops at 16 and 57 and a
    // right edge at 400, it passes x 400, 441 and 400.
    Line(pCanv, {{s->v_x + s->v_w, s->Bottom()},
                 {c->v_x + c->v_w, s->Bottom()},
                 {c->v_x + c->v_w + (c->v_y - s->v_y), c->Bottom()},
                 {c->v_x + c->v_w, c->Bottom()}});
  }
  if (bChangePrims) pCanv->RestoreProperties();

  // The boxes come after the wires, so their fill lies on top of any wire that passes beneath.
  for (CTCentralWiringNode* n : v_systems.As<CTCentralWiringNode>())
    n->DrawOn(pCanv, bWithText, bChangePrims);
  for (CTCentralWiringNode* n : v_controllers.As<CTCentralWiringNode>())
    n->DrawOn(pCanv, bWithText, bChangePrims);
}

// --- The group's diagram ---

void Cls_CenCoControllerGroup::CalculateWiringDiagram(int& nW, int& nH,
                                                      const ObjectList* pAllSystems,
                                                      const ObjectList* pGlobalModels, bool bKeep) {
  // A layout kept from an earlier call is dropped first, so it can't outlive a change of the lists
  // passed in.
  v_wiringLayout.reset();
  nW = kSideMargin;
  nH = kTopMargin;
  CTControllerInstances calc = CalculateControllers(this, pAllSystems, pGlobalModels);
  // Ownership moves to a pointer with the layout's own deleter, the kind v_wiringLayout takes over
  // at the end.
  std::unique_ptr<ObjectList, CTWiringLayoutRelease> layout(calc.release());
  int y = kTopMargin;
  for (CTMultiportControllerInstance* mp : layout->As<CTMultiportControllerInstance>()) {
    // One extra box width is reserved on the right for the stubs of the multi-port box, which are
    // two thirds of its width. At x 540 with a width of 90 the drawing becomes 540 + 180 + 10 =
    // 730 wide.
    nW = mp->v_x + 2 * mp->v_w;
    mp->v_y = y;
    // The first line starts under the multi-port box, or at the very top when the instance has no
    // model and draws no box.
    int start = mp->v_model ? y + mp->v_h : y;
    for (CTF1F2Group* line : mp->v_lines.As<CTF1F2Group>()) {
      line->v_y = start;
      nH = start;
      int cy = start;
      for (CTCentralWiringNode* n : line->v_systems.As<CTCentralWiringNode>()) {
        n->v_y = cy;
        cy += n->v_h + kColumnGap;
        nH = cy;
      }
      if (!line->v_systems.IsEmpty()) {
        auto* first = line->v_systems.ItemAs<CTCentralWiringNode>(0);
        // The controllers begin one box below the first system, which leaves room for the wire
        // between the two columns. With systems 35 high starting at 66, the first controller
        // stands at 107, level with the second system.
        cy = first->v_y + first->v_h + kColumnGap;
      } else {
        cy = start;
      }
      for (CTCentralWiringNode* n : line->v_controllers.As<CTCentralWiringNode>()) {
        n->v_y = cy;
        cy += n->v_h + kColumnGap;
        // Systems have already set nH, so the longer of the two columns decides where the next
        // line starts.
        nH = std::max(nH, cy);
      }
      // nH already holds the gap after the last box, so lines lie two gaps apart: a last box
      // ending at 101 gives nH 107 and a next start at 113.
      start = nH + kColumnGap;
    }
    y = nH + kColumnGap;
  }
  nW += kSideMargin;
  nH += kTopMargin;
  // Callers that need just the size pass false, and the layout is then released on return.
  if (bKeep) v_wiringLayout = std::move(layout);
}

void Cls_CenCoControllerGroup::DrawOn(CTVirtualCanvas* pCanv, const ObjectList* pAllSystems,
                                      const ObjectList* pGlobalModels) {
  // A layout kept by CalculateWiringDiagram is drawn as it is, and the two lists passed here are
  // then not looked at.
  if (!v_wiringLayout) {
    int w = 0, h = 0;
    CalculateWiringDiagram(w, h, pAllSystems, pGlobalModels, true);
  }
  for (CTMultiportControllerInstance* mp : v_wiringLayout->As<CTMultiportControllerInstance>())
    mp->DrawOn(pCanv, true, true);
  // A kept layout serves for one drawing; the next call calculates again from the lists.
  v_wiringLayout.reset();
}

// --- Concept drawing ---

void Cls_CenCoControllerGroup::DrawConcept(CTVirtualCanvas* pCanv, const ObjectList* pAllSystems) {
  pCanv->SaveProperties();
  pCanv->Pen().Color = kConceptColour;
  pCanv->Brush().Style = Qt::NoBrush;
  const int th = TextHeight(pCanv);
  // The title straddles the upper border, so the rows start below it. With v_y 100 and a text
  // height of 12 the title covers 94 to 106 and the first row starts at 110.
  const int top = th / 2 + v_y + 4;
  ObjectList* assocs = GetCachedOutdoorAssocs();
  for (int i = 0; i < assocs->Count(); ++i) {
    auto* m = assocs->ItemAs<Cls_CenCoOutdoorInGroup>(i);
    int cls = 0, obj = 0;
    m->GetDuvOutPlacement_REF(cls, obj);
    const Cls_DuvOutPlacement* system = nullptr;
    if (pAllSystems)
      for (const Cls_DuvOutPlacement* s : pAllSystems->As<Cls_DuvOutPlacement>())
        if (s && s->TableIndex() == cls && s->GetID() == obj) system = s;
    // The row follows from i, so a membership whose system isn't found leaves its row blank.
    if (system) Text(pCanv, v_x + 4, top + i * th, GetDescriptiveNameForCC(system));
  }
  const QString outdoors = ProjectText(kMsgOutdoors), indoors = ProjectText(kMsgIndoors),
                addressed = ProjectText(kMsgAddressed);
  const QString blank = QStringLiteral(" ");
  // The numbers line up behind the widest of the three labels; the addressed label counts here
  // even when its row is not drawn.
  const int values =
      v_column + 4 +
      std::max({TextWidth(pCanv, outdoors + blank), TextWidth(pCanv, indoors + blank),
                TextWidth(pCanv, addressed + blank)});
  Text(pCanv, v_column + 4, top, outdoors);
  Text(pCanv, values, top, QString::number(v_nbOutdoors));
  Text(pCanv, v_column + 4, top + th, indoors);
  Text(pCanv, values, top + th, QString::number(v_nbIndoors));
  if (!ProjectAddressesAll(this)) {
    Text(pCanv, v_column + 4, top + 2 * th, addressed);
    Text(pCanv, values, top + 2 * th, QString::number(v_nbAddressed));
  }
  Line(pCanv, {{v_column, v_y + 4}, {v_column, v_y + v_h - 4}});
  pCanv->DrawRoundedRectangle(v_x, v_y, v_x + v_w, v_y + v_h, 3);
  // The title goes through TextOut with a solid brush, unlike the texts drawn by Text, so that its
  // background hides the border line running behind it.
  pCanv->Brush().Style = Qt::SolidPattern;
  pCanv->Font().setBold(true);
  if (TextFits(pCanv)) pCanv->TextOut(v_x + 10, v_y - th / 2, GetName());
  // Ends the bold font and concept colour before the models are drawn; they save and restore their
  // own settings.
  pCanv->RestoreProperties();
  for (Cls_CenCoControllerModel* m : GetLocalCtrlModelsQuiet()->As<Cls_CenCoControllerModel>())
    if (m) m->DrawConcept(pCanv, false);
}

void Cls_CenCoControllerModel::DrawConcept(CTVirtualCanvas* pCanv, bool) {
  pCanv->SaveProperties();
  pCanv->Pen().Color = kConceptColour;
  pCanv->Brush().Style = Qt::NoBrush;
  const int th = TextHeight(pCanv);
  Cls_CentralController* k = GetController();
  // Without a controller the picture and the title are left out, but the count and the frame are
  // still drawn.
  if (k) {
    const QImage picture = Cls_DuvProject::ImageFor(this, k, ProjectImageList());
    if (!picture.isNull())
      pCanv->DrawGraphic(v_x + 4, v_y + th / 2 + 4, 40, 40, picture, CTVirtualCanvas::kSrcCopy,
                         true);
  }
  Text(pCanv, v_x + 52, v_y + th / 2 + 4,
       ProjectText(kMsgControllers) + QLatin1Char(' ') + QString::number(v_nbShown));
  Line(pCanv, {{v_x + 48, v_y + 4}, {v_x + 48, v_y + v_h - 4}});
  pCanv->DrawRoundedRectangle(v_x, v_y, v_x + v_w, v_y + v_h, 3);
  pCanv->Brush().Style = Qt::SolidPattern;
  pCanv->Font().setBold(true);
  if (k && TextFits(pCanv)) pCanv->TextOut(v_x + 8, v_y - th / 2, k->GetSeries());
  pCanv->RestoreProperties();
}
