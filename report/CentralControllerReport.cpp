/*
 * Writes the central controller section of a project report: a concept drawing of the whole
 * project, then for each control group its wiring diagram, control point tables and dimensional
 * drawings. LoadCCInfo gathers the systems, groups and global models once, and the later steps
 * work on that one SCCInfo. The concept drawing stores positions, sizes and counts in the group
 * and model objects themselves, so its layout and counting must be finished before their
 * DrawConcept methods run. The section writer passes a page-break flag from part to part and back
 * to its caller, so that a break is made only when more content follows.
 */
#include "report/CentralControllerReport.h"

#include <QPainter>
#include <algorithm>

#include "base/RecordedDrawing.h"
#include "base/VirtualCanvas.h"
#include "catalog/Device.h"
#include "catalog/DeviceOption.h"
#include "catalog/DevicePicture.h"
#include "control/ControlRecords.h"
#include "control/ControllerCalculation.h"
#include "project/MaterialLines.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "report/DiagramReport.h"
#include "report/DocOutput.h"
#include "report/DocTable.h"
#include "report/ReportText.h"

using namespace ReportText;

namespace CentralControllerReport {

namespace {

// Message numbers of the section's headings and labels, turned into text by Msg.
constexpr int kMsgControlGroups = 10001;
constexpr int kMsgAddressed = 10002;
constexpr int kMsgControllers = 10003;
constexpr int kMsgIndoors = 10004;
constexpr int kMsgOutdoors = 10005;
constexpr int kMsgGlobalModels = 10006;
constexpr int kMsgSpecificModels = 10007;
constexpr int kMsgConcept = 10137;
constexpr int kMsgControl = 10138;
constexpr int kMsgMonitor = 10139;
constexpr int kMsgControlPoints = 10140;
constexpr int kMsgDimDrawings = 10141;

// The concept drawing's character height.
constexpr int kConceptFontHeight = 11;

// The concept drawing's margins and gaps.
constexpr int kConceptLeft = 20;
constexpr int kColumnGap = 40;  // between the global models and the groups
constexpr int kLocalGap = 20;   // between the groups and their own models
constexpr int kBoxGap = 20;     // between boxes of a column
constexpr int kTitleY = 10;
const QColor kConnectionColour(192, 192, 192);

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double v) { return CTVirtualCanvas::RoundHalfEven(v); }

// One report picture of nW x nH drawing units, set up as every picture of the report
// (DiagramReport::InitDrawingObjects): shown at a scale that fits the page, drawn 10 units
// larger each way, the texts in the reference font's family at the diagrams' character
// height, the extent marked for the word processor.
class CTPictureRecording {
public:
  CTPictureRecording(const QFont& pReferenceFont, int nW, int nH) : v_w(nW), v_h(nH) {
    DiagramReport::SSampleCanvas sample;
    sample.font = pReferenceFont;
    v_picture = DiagramReport::InitDrawingObjects(sample, v_w, v_h, v_scale, false);
  }
  CTVirtualCanvas& Canvas() { return v_picture->Canvas(); }
  int W() const { return v_w; }
  int H() const { return v_h; }
  // Takes the recorded drawing out of the picture, so it is called once, after the last drawing on
  // Canvas().
  SReportPicture Finish() { return {CTDocGraphic(v_picture->TakeDrawing()), v_scale}; }

private:
  int v_w, v_h;
  double v_scale = 1;
  std::unique_ptr<DiagramReport::CTDiagramPicture> v_picture;
};

// The size is set in pixels, and the same font serves for measuring the boxes and for drawing
// them, so the texts fit the measured widths.
QFont ConceptFont(const QFont& pReferenceFont) {
  QFont font(pReferenceFont);
  font.setPixelSize(kConceptFontHeight);
  return font;
}

// An association holds only a reference, the class index and ID of its system, which is looked up
// here among pSystems. The result is nullptr when the system is not in that list. The cast is
// unchecked: pAssoc must be a Cls_CenCoOutdoorInGroup.
const Cls_DuvOutPlacement* SystemOf(const CTDbObject* pAssoc, const ObjectList& pSystems) {
  int cls = 0, obj = 0;
  static_cast<const Cls_CenCoOutdoorInGroup*>(pAssoc)->GetDuvOutPlacement_REF(cls, obj);
  for (const Cls_DuvOutPlacement* s : pSystems.As<Cls_DuvOutPlacement>())
    if (s && s->TableIndex() == cls && s->GetID() == obj) return s;
  return nullptr;
}

// Compares records by class index and ID, so two separate objects of one record count as the same.
// A null on either side gives false, also when both are null.
bool SameObject(const CTDbObject* a, const CTDbObject* b) {
  return a && b && a->TableIndex() == b->TableIndex() && a->GetID() == b->GetID();
}

// The controllers a material list counts of the catalogue controller: its own lines and the
// options that stand in for it.
int CountOf(const ObjectList& pMatList, const CTDbObject* pController) {
  // A line that matches both by its model and by its auxiliary object is counted once. An own line
  // of 2 and an option line of 1 that stands in for the controller give 3.
  int n = 0;
  for (const CTModelAndQty* l : pMatList.As<CTModelAndQty>())
    if (l && (SameObject(l->v_model, pController) || SameObject(l->v_auxObj, pController)))
      n += Round(l->v_qty);
  return n;
}

// The non-null entries of a list as typed pointers; the vector owns nothing, and a null list gives
// an empty one. The caller must know the element type.
template <class T>
std::vector<T*> Items(const ObjectList* pList) {
  std::vector<T*> v;
  if (pList)
    for (T* o : pList->As<T>())
      if (o) v.push_back(o);
  return v;
}

void Line(CTVirtualCanvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

// Compares model pointers, not records, so pModel must be the very object the instances refer to.
bool LinesHold(const CTMultiportControllerInstance& pMultiport,
               const Cls_CenCoControllerModel* pModel) {
  for (const CTF1F2Group* line : pMultiport.v_lines.As<CTF1F2Group>())
    for (const CTControllerInstance* i : line->v_controllers.As<CTControllerInstance>())
      if (i && i->v_model == pModel) return true;
  return false;
}

}  // namespace

// The groups and global models are given up through ObjectList::ReleaseList; the list of systems
// is left to its own destructor.
SCCInfo::~SCCInfo() {
  ObjectList::ReleaseList(groups);
  ObjectList::ReleaseList(globals);
}

SCCInfo LoadCCInfo(Cls_DuvProject& pProject) {
  SCCInfo info;
  info.systems = pProject.GetAllTopLevelDevicesSorted(true);
  // The indoor counts are cached on every system before the groups are collected; the concept
  // drawing later adds up the addressed indoors kept on the systems.
  for (Cls_DuvOutPlacement* s : Items<Cls_DuvOutPlacement>(info.systems.get()))
    CacheNbOfIndoorsForCC(s);
  GetCentralizedControllerInfo(&pProject, info.groups, info.globals, nullptr, false);
  // Empty lists replace null ones, so users of SCCInfo can dereference both without a test.
  if (!info.groups) info.groups = std::make_unique<ObjectList>();
  if (!info.globals) info.globals = std::make_unique<ObjectList>();
  return info;
}

// --- Concept drawing ---

SReportPicture ConceptDrawing(const QFont& pReferenceFont, const SCCInfo& pInfo) {
  // Works in passes: measure the texts, place the boxes, count the controllers, then draw. The
  // picture needs its size when it is created, so the whole layout has to come first.
  const std::vector<Cls_CenCoControllerGroup*> groups =
      Items<Cls_CenCoControllerGroup>(pInfo.groups.get());
  const std::vector<Cls_CenCoControllerModel*> globals =
      Items<Cls_CenCoControllerModel>(pInfo.globals.get());
  const ObjectList& systems = *pInfo.systems;
  const QFont font = ConceptFont(pReferenceFont);
  // Reserves room for a count of up to four digits after each label.
  const QString counter = QStringLiteral(" 9999");

  // Measures of the boxes in the concept font.
  int th = 0, mw = 0, nw = 40, gw = 0;
  {
    // This canvas only measures texts and its recording is dropped, so a size of 1 x 1 is enough.
    CTDrawingRecorder recorder(QSize(1, 1));
    QPainter painter(&recorder);
    painter.setFont(font);
    CTVirtualCanvas vc(&painter);
    auto width = [&](const QString& s) { return Round(vc.TextWidth(s)); };
    th = Round(vc.TextHeight());
    mw = width(Msg(kMsgControllers) + counter) + 56;
    // The name column is as wide as the longest system name in any group, but at least 40.
    for (Cls_CenCoControllerGroup* g : groups)
      for (const CTDbObject* m : g->GetCachedOutdoorAssocs()->As<CTDbObject>())
        if (const Cls_DuvOutPlacement* s = m ? SystemOf(m, systems) : nullptr)
          nw = std::max(nw, width(GetDescriptiveNameForCC(s)));
    gw = std::max({width(Msg(kMsgOutdoors) + counter), width(Msg(kMsgIndoors) + counter),
                   width(Msg(kMsgAddressed) + counter)}) +
         nw + 16;
  }
  const int mh = th / 2 + 48;
  // Without global models the groups move to the left margin. Otherwise, with mw = 140, they start
  // at 20 + 140 + 40 = 200.
  const int gx = globals.empty() ? kConceptLeft : kConceptLeft + mw + kColumnGap;
  const int lx = gx + gw + kLocalGap;

  // The global models' column.
  const int top = 3 * th + 10;
  int globalBottom = top;
  for (Cls_CenCoControllerModel* m : globals) {
    m->v_x = kConceptLeft;
    m->v_y = globalBottom;
    m->v_w = mw;
    m->v_h = mh;
    globalBottom += mh + kBoxGap;
  }

  // The groups' column, each group's own models beside it.
  int y = top;
  bool anyLocal = false;
  for (Cls_CenCoControllerGroup* g : groups) {
    ObjectList* assocs = g->GetCachedOutdoorAssocs();
    // One text row per association, but never lower than a model box. With th = 14, mh is 55, and
    // six systems need 84 + 7 + 8 = 99.
    int h = std::max(assocs->Count() * th + th / 2 + 8, mh);
    g->v_x = gx;
    g->v_y = y;
    g->v_w = gw;
    g->v_column = gx + nw + 8;
    // Counts every association, whereas the indoor sums below take in only those whose system is
    // found.
    g->v_nbOutdoors = assocs->Count();
    g->v_nbIndoors = g->v_nbAddressed = 0;
    for (const CTDbObject* m : assocs->As<CTDbObject>())
      if (const Cls_DuvOutPlacement* s = m ? SystemOf(m, systems) : nullptr) {
        g->v_nbIndoors += s->NumberOfIndoors();
        g->v_nbAddressed += s->v_nbOfAddressedIndoorsForCC;
      }
    int t = y + 10;
    for (Cls_CenCoControllerModel* m :
         Items<Cls_CenCoControllerModel>(g->GetLocalCtrlModelsQuiet())) {
      anyLocal = true;
      m->v_x = lx;
      m->v_y = t;
      m->v_w = mw;
      m->v_h = mh;
      t += mh + kBoxGap;
      // The group's frame holds its own models.
      h = std::max(h, t - y - 10);
    }
    g->v_h = h;
    y = std::max(y + h + kBoxGap, t);
  }
  const int groupBottom = y;

  // How many controllers each model stands for: a group's own models over the group's
  // controllers, the global models over those of all groups.
  {
    // Each group's controllers go into two lists: own, which starts empty for each group, and all,
    // which grows over the groups. The counts are kept in v_nbShown and must be set before the
    // models are drawn.
    ObjectList all;
    for (Cls_CenCoControllerGroup* g : groups) {
      CTControllerInstances instances = CalculateControllers(g, &systems, pInfo.globals.get());
      ObjectList own;
      AddCalculatedControllersToMatList(&own, instances.get());
      AddCalculatedControllersToMatList(&all, instances.get());
      for (Cls_CenCoControllerModel* m :
           Items<Cls_CenCoControllerModel>(g->GetLocalCtrlModelsQuiet()))
        m->v_nbShown = CountOf(own, m->GetController());
      // Destroys the material lines made for this group; the lines in all are separate ones and
      // stay until the global models are counted.
      own.ClearAndDestroy();
    }
    for (Cls_CenCoControllerModel* m : globals) m->v_nbShown = CountOf(all, m->GetController());
    all.ClearAndDestroy();
  }

  CTPictureRecording picture(pReferenceFont, lx + mw + 20, std::max(globalBottom, groupBottom));
  CTVirtualCanvas& vc = picture.Canvas();
  vc.Font() = font;

  // Column titles.
  vc.SaveProperties();
  vc.Font().setBold(true);
  vc.Brush().Style = Qt::NoBrush;
  auto title = [&](int nX, int nColumnW, int nMsg) {
    const QString s = Msg(nMsg);
    // Centres the title over its column: a text of 100 over a column of 140 starts 20 to the right
    // of nX.
    vc.TextOut(nX + (nColumnW - Round(vc.TextWidth(s))) / 2, kTitleY, s);
  };
  if (!globals.empty()) title(kConceptLeft, mw, kMsgGlobalModels);
  title(gx, gw, kMsgControlGroups);
  if (anyLocal) {
    title(lx, mw, kMsgSpecificModels);
    // Widens every group's frame to 10 units past the column of own models, so that it encloses
    // them. With gx = 200, gw = 180 and mw = 140, lx is 400 and the width becomes 350. The group
    // title above is centred on gw, the width before this change.
    for (Cls_CenCoControllerGroup* g : groups) g->v_w = lx + mw - g->v_x + 10;
  }
  vc.RestoreProperties();

  // Saves the canvas properties as well as setting the pen, so each call needs its own
  // RestoreProperties after the line is drawn.
  auto connectionPen = [&] {
    vc.SaveProperties();
    vc.Pen().Color = kConnectionColour;
    vc.Pen().Style = Qt::SolidLine;
    vc.Pen().Width = 0;
  };
  // The gap between the global models' right edge e and the groups' left edge gx0 holds two
  // risers, at a quarter and at three quarters of its width. With e = 160 and gx0 = 200 they stand
  // at x = 170 and x = 190.
  const int gx0 = groups.empty() ? gx : groups.front()->v_x;
  const int e = globals.empty() ? 0 : globals.front()->v_x + globals.front()->v_w;
  int highest = 0, lowestModel = 0, lowestGroup = 0;
  bool anyLine = false;
  auto noteLine = [&](int nY, int& nLowest) {
    // The first line sets the highest point outright; a minimum with the initial 0 would stay at
    // 0. The lowest point is kept separately for models and groups, since each riser ends at its
    // own.
    highest = anyLine ? std::min(highest, nY) : nY;
    nLowest = std::max(nLowest, nY);
    anyLine = true;
  };

  // The global models, each joined towards the groups: the first one reaches the groups'
  // riser, the others the models' riser.
  for (size_t i = 0; i < globals.size(); ++i) {
    Cls_CenCoControllerModel* m = globals[i];
    m->DrawConcept(&vc, false);
    if (groups.empty()) continue;
    const int right = m->v_x + m->v_w;
    const int mid = m->v_y + m->v_h / 2;
    connectionPen();
    // Only the first model's line crosses to the far riser and so links the two. It is also the
    // highest line: both columns start at the same top and no group is lower than a model box.
    Line(vc, right, mid, i == 0 ? (right + 3 * gx0) / 4 : (3 * right + gx0) / 4, mid);
    vc.RestoreProperties();
    noteLine(mid, lowestModel);
  }
  // The groups, each joined towards the models.
  for (Cls_CenCoControllerGroup* g : groups) {
    g->DrawConcept(&vc, &systems);
    if (globals.empty()) continue;
    const int mid = g->v_y + g->v_h / 2;
    connectionPen();
    // Runs from the group's left edge back to the groups' riser, at x = 190 in the example above.
    Line(vc, g->v_x, mid, (e + 3 * g->v_x) / 4, mid);
    vc.RestoreProperties();
    noteLine(mid, lowestGroup);
  }
  // The two risers that close the connection.
  if (!groups.empty() && !globals.empty()) {
    connectionPen();
    Line(vc, (3 * e + gx0) / 4, lowestModel, (3 * e + gx0) / 4, highest);
    Line(vc, (e + 3 * gx0) / 4, lowestGroup, (e + 3 * gx0) / 4, highest);
    vc.RestoreProperties();
  }
  return picture.Finish();
}

// --- Controllers of a group ---

std::vector<Cls_CenCoControllerModel*> ControllerModelsOf(const ObjectList& pInstances) {
  // Lists each model once, in order of first appearance: a multi-port controller's own model comes
  // before those on its lines. Duplicates are recognised by pointer.
  std::vector<Cls_CenCoControllerModel*> models;
  auto note = [&](Cls_CenCoControllerModel* m) {
    if (m && std::find(models.begin(), models.end(), m) == models.end()) models.push_back(m);
  };
  for (CTMultiportControllerInstance* mp : pInstances.As<CTMultiportControllerInstance>()) {
    if (!mp) continue;
    note(mp->v_model);
    for (CTF1F2Group* line : mp->v_lines.As<CTF1F2Group>())
      for (CTControllerInstance* i : line->v_controllers.As<CTControllerInstance>())
        if (i) note(i->v_model);
  }
  return models;
}

void FillControlPointTable(CTDocTable& pDocTab, Cls_CenCoControllerModel& pModel) {
  pDocTab.InitDimensions(2, 1, 0, 1, true);
  pDocTab.SetAllHasBorders(true);
  pDocTab.SetText(0, 0, Msg(kMsgControl));
  pDocTab.SetText(1, 0, Msg(kMsgMonitor));
  std::unique_ptr<ObjectList> chosen = pModel.GetChosenControlPoints();
  // Row 0 holds the headings, so both columns start at row 1. Each has its own counter and they
  // may end at different lengths.
  int controls = 1, monitors = 1;
  // Walks the controller's points and picks the chosen ones, so the rows follow the controller's
  // order and not the order of choice. Without a controller only the headings remain.
  if (Cls_CentralController* k = pModel.GetController())
    for (Cls_SNVT* v : k->GetCachedControlPoints().As<Cls_SNVT>()) {
      const bool picked = std::any_of(chosen->begin(), chosen->end(), [&](CTObject* p) {
        return Cls_CenCoControlPoint::IsRefToControlPoint(static_cast<CTDbObject*>(p), v);
      });
      if (!picked) continue;
      if (v->GetIsControl())
        pDocTab.SetText(0, controls++, v->GetName());
      else
        pDocTab.SetText(1, monitors++, v->GetName());
    }
  ObjectList::ReleaseList(chosen);
  pDocTab.CalculatePixelSizes(0);
  // The widths can be read only after CalculatePixelSizes; both columns then take the wider one.
  const int widest = std::max(pDocTab.GetColumnWidth(0), pDocTab.GetColumnWidth(1));
  pDocTab.SetColumnWidth(0, widest);
  pDocTab.SetColumnWidth(1, widest);
}

QString DimensionalDrawingName(const ObjectList& pInstances,
                               const Cls_CenCoControllerModel* pModel) {
  const Cls_CentralController* k = pModel ? pModel->GetController() : nullptr;
  const QString name = k ? k->GetName() : QString();
  // Collects at most one plain name and one alternative-ports option name, whichever comes first.
  // Instances of controller A without such an option give "A", only with option B give "B", and a
  // mix gives "A/B" in either order. Further options are ignored, and a model found nowhere gives
  // an empty text.
  QString text, optionName;
  bool nameTaken = false, optionTaken = false;
  for (const CTMultiportControllerInstance* mp : pInstances.As<CTMultiportControllerInstance>()) {
    if (!mp) continue;
    if (mp->v_model != pModel) {
      // A controller on the lines of another model's multi-port controller.
      if (LinesHold(*mp, pModel)) return name;
      continue;
    }
    const Cls_DeviceOption* o = mp->v_optionUsed ? mp->ConnectionCountOption() : nullptr;
    if (o && o->GetType() == CenCoOptionType::AlternativePorts) {
      if (!optionTaken) {
        optionTaken = true;
        optionName = o->GetName();
        text = nameTaken ? name + QLatin1Char('/') + optionName : optionName;
      }
    } else if (!nameTaken) {
      nameTaken = true;
      text = optionTaken ? name + QLatin1Char('/') + optionName : name;
    }
  }
  return text;
}

SReportPicture DimensionalDrawing(const QFont& pReferenceFont, Cls_CenCoControllerModel& pModel) {
  Cls_CentralController* k = pModel.GetController();
  auto* doc = k ? dynamic_cast<Cls_CentralDocumentation*>(k->GetCachedDocumentation()) : nullptr;
  std::unique_ptr<Cls_Visualization> visualization = doc ? doc->GetVisualization() : nullptr;
  const std::shared_ptr<const CTGraphic> graphic =
      visualization ? visualization->Graphic1(false) : nullptr;
  // An empty picture stands for every missing link: no controller, documentation, visualization or
  // image. The caller recognises it by IsEmpty.
  if (!graphic || graphic->Image().isNull()) return {};
  CTPictureRecording picture(pReferenceFont, graphic->Width(), graphic->Height());
  picture.Canvas().DrawGraphic(0, 0, picture.W(), picture.H(), graphic->Image(),
                               CTVirtualCanvas::kSrcCopy, true);
  return picture.Finish();
}

// --- The section ---

void MakeNewStyleCCReports(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                           const QFont& pReferenceFont, bool bConcept, bool bWiring,
                           bool bControlPoints, bool bDimDrawings, bool& bNeedNewPage) {
  SCCInfo info = LoadCCInfo(pProject);
  // A project without control groups writes nothing, not even the concept drawing, and leaves
  // bNeedNewPage as the caller set it.
  if (info.groups->IsEmpty()) return;
  // Breaks the page only when something is about to be written after earlier content, which avoids
  // an empty last page. It does not reset the flag; the code that writes sets it afterwards.
  auto newPageIfNeeded = [&] {
    if (bNeedNewPage) pDocOut.NewPage();
  };
  if (bConcept) {
    newPageIfNeeded();
    pDocOut.TextHeading2(Msg(kMsgConcept), true);
    pDocOut.TextWriteln();
    const SReportPicture drawing = ConceptDrawing(pReferenceFont, info);
    pDocOut.PutGraphic(drawing.scale, &drawing.graphic, true);
    bNeedNewPage = true;
  }
  // The groups' headings are written only when at least one of their parts is wanted.
  if (!bWiring && !bControlPoints && !bDimDrawings) return;
  for (Cls_CenCoControllerGroup* g : Items<Cls_CenCoControllerGroup>(info.groups.get())) {
    newPageIfNeeded();
    pDocOut.TextHeading2(g->GetName(), true);
    pDocOut.TextWriteln();
    // The heading has just been written, so the group's first part stays on the same page.
    bNeedNewPage = false;
    if (bWiring) {
      int w = 0, h = 0;
      // Yields the diagram's width and height, so it has to run before the picture is created and
      // the group is drawn on it.
      g->CalculateWiringDiagram(w, h, info.systems.get(), info.globals.get(), true);
      CTPictureRecording picture(pReferenceFont, w, h);
      g->DrawOn(&picture.Canvas(), info.systems.get(), info.globals.get());
      const SReportPicture wiring = picture.Finish();
      pDocOut.PutGraphic(wiring.scale, &wiring.graphic, true);
      bNeedNewPage = true;
    }
    if (bControlPoints || bDimDrawings) {
      // Kept for both parts below: the models are listed from these instances, and the drawing
      // names are read from them.
      CTControllerInstances instances =
          CalculateControllers(g, info.systems.get(), info.globals.get());
      const std::vector<Cls_CenCoControllerModel*> models = ControllerModelsOf(*instances);
      // Keeps the control point heading from being written when none of the group's controllers
      // has points.
      const bool anyPoints =
          std::any_of(models.begin(), models.end(), [](Cls_CenCoControllerModel* m) {
            Cls_CentralController* k = m->GetController();
            return k && k->HasControlPoints();
          });
      if (bControlPoints && anyPoints) {
        newPageIfNeeded();
        pDocOut.TextHeading3(Msg(kMsgControlPoints), true);
        pDocOut.TextWriteln();
        int written = 0;
        for (Cls_CenCoControllerModel* m : models) {
          Cls_CentralController* k = m->GetController();
          if (!k || !k->HasControlPoints()) continue;
          // The first table stays under the heading and every later one starts a new page; the
          // drawings below follow the same pattern.
          if (written++ > 0) pDocOut.NewPage();
          pDocOut.TextHeading4(k->GetSeries() + QLatin1Char(' ') + k->GetName(), false);
          pDocOut.TextWriteln();
          // The caller's table is reused and set up afresh for each model.
          FillControlPointTable(pDocTab, *m);
          pDocOut.PutDocTable(pDocTab);
        }
        bNeedNewPage = true;
      }
      if (bDimDrawings) {
        newPageIfNeeded();
        pDocOut.TextHeading3(Msg(kMsgDimDrawings), true);
        pDocOut.TextWriteln();
        int written = 0;
        for (Cls_CenCoControllerModel* m : models) {
          const SReportPicture drawing = DimensionalDrawing(pReferenceFont, *m);
          // Skipped before the counter moves, so a model without a drawing causes no page break.
          if (drawing.graphic.IsEmpty()) continue;
          if (written++ > 0) pDocOut.NewPage();
          // The controller needs no null test here, since DimensionalDrawing returns an empty
          // picture without one.
          pDocOut.TextHeading4(m->GetController()->GetSeries() + QLatin1Char(' ') +
                                   DimensionalDrawingName(*instances, m),
                               false);
          pDocOut.TextWriteln();
          pDocOut.PutGraphic(drawing.scale, &drawing.graphic, true);
        }
        bNeedNewPage = true;
      }
    }
    // The next group, or whatever the caller writes next, starts on a new page even if this group
    // wrote only its heading.
    bNeedNewPage = true;
  }
}

}  // namespace CentralControllerReport
