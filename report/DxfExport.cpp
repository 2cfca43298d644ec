/*
 * Lays out piping and wiring diagrams of outdoor systems, and wiring diagrams of controller
 * groups, under a title block and saves each as a DXF file. Diagrams are recorded on the calling
 * thread; each recording then goes with its claimed file name into a CTDxfFileQueue, whose worker
 * threads convert and write it. The queue's Finish must follow the last Add: it waits for the
 * workers and sorts the files into written and failed. The CTDxfFileNames passed in carries the
 * names already used from one export call to the next.
 */
#include "report/DxfExport.h"

#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "base/BaseMsg.h"
#include "base/DiagramZoom.h"
#include "base/RecordedDrawing.h"
#include "base/VirtualCanvas.h"
#include "catalog/OutdoorUnit.h"
#include "control/ControlRecords.h"
#include "db/ObjectList.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "report/DocumentFile.h"
#include "report/DxfWriter.h"
#include "report/DiagramReport.h"
#include "piping/PipingDrawing.h"
#include "piping/PipingLayout.h"
#include "control/WiringDiagram.h"
#include "project/DiagramOptions.h"

// The pictures are compiled into this static library; they are registered by name.
static void InitReportPictures() { Q_INIT_RESOURCE(ReportPictures); }

namespace DxfExport {

namespace {

enum : int {
  MsgClient = 10012,
  MsgDate = 10013,
  MsgDrawingNo = 10014,
  MsgPipingSchematics = 10015,
  MsgProject = 10016,
  MsgRev = 10017,
  MsgTitle = 10018,
  MsgWiringSchematics = 10019,
  MsgWiringDiagram = 10145,
  MsgCentralizedControllers = 10146,
};

// In drawing units, like 140, 210 and 280, the inner divisions that AddDXFInfoBoxes draws within
// this width.
constexpr double kBlockWidth = 350;
constexpr double kFreeBoxWidth = 175;
// Device pixels per unit of the title block's grid: a tenth of a unit.
constexpr double kFineScale = 10;
const QString kBlank = QStringLiteral("<r-t>");

QString Msg(int nID) { return TBaseMsg::GetUnicodeString(nID); }

// A box text equal to kBlank counts as empty, so FreeBox draws nothing for it.
bool IsBlank(const QString& s) { return s.isEmpty() || s == kBlank; }

// Lines of a text typed in the window: split at any line break, control characters dropped.
QStringList TextLines(const QString& szText) {
  // The pair \r\n comes first in the pattern, so that it counts as one break and gives no empty
  // line in between.
  QStringList lines = szText.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
  for (QString& l : lines) l.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
  return lines;
}

// Past the end the answer is an empty string, so callers can ask for a fixed number of lines.
QString Line(const QStringList& lines, int nIx) {
  return nIx < lines.size() ? lines[nIx] : QString();
}

// A file name within 255 bytes of UTF-8, keeping its extension.
QString WithinNameLimit(const QString& szPath) {
  const QFileInfo info(szPath);
  QString name = info.fileName();
  // The limit is on the last part of the path, counted in UTF-8 bytes, not characters. With ".dxf"
  // a stem of 300 ASCII letters is cut to 251.
  if (name.toUtf8().size() <= 255) return szPath;
  const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  QString stem = name.left(name.size() - ext.size());
  while (!stem.isEmpty() && (stem + ext).toUtf8().size() > 255) stem.chop(1);
  const QString dir = info.path();
  // QFileInfo gives "." as the path of a bare name; the "./" is added only if the caller wrote it.
  return (dir == QLatin1String(".") && !szPath.startsWith(QLatin1String("./")))
             ? stem + ext
             : dir + QLatin1Char('/') + stem + ext;
}

// A box's outline through its corners, in black. The canvas's own boxes keep to the pixels
// inside their right and bottom edges, as a screen shows them; in a drawing file that would
// leave every frame a pixel short of its measure.
void Outline(CTVirtualCanvas& vc, double x1, double y1, double x2, double y2) {
  QPainter* p = vc.Painter();
  p->save();
  p->setPen(QPen(Qt::black, 1));
  p->setBrush(Qt::NoBrush);
  p->drawPolygon(QPolygon(
      {vc.ToDevice(x1, y1), vc.ToDevice(x2, y1), vc.ToDevice(x2, y2), vc.ToDevice(x1, y2)}));
  p->restore();
}

// One free box from y 0 at x; answers its right edge, or x when nothing was written.
double FreeBox(CTVirtualCanvas& vc, const SDxfBoxMetrics& m, double x, const QString& szTitle,
               const QString& szText) {
  // The width starts at the minimum and grows to the widest line plus a spacing on both sides; the
  // height stays m.boxH, so that the boxes of a row line up.
  double width = kFreeBoxWidth;
  double y = 0;
  bool any = false;
  const double textX = x + m.horSpc;
  if (!IsBlank(szTitle)) {
    // The font by hand: the canvas keeps one set of saved properties, the title block's.
    const QFont font = vc.Font();
    QFont& f = vc.Font();
    f.setBold(true);
    f.setUnderline(true);
    // pixelSize() is -1 for a font set in points, so whichever unit the font uses is enlarged: 9
    // pixels become 14 (14.4 rounded).
    if (f.pixelSize() > 0)
      f.setPixelSize(static_cast<int>(std::lround(f.pixelSize() * 1.6)));
    else
      f.setPointSizeF(std::round(f.pointSizeF() * 1.6));
    const QString title = TextLines(szTitle).join(QLatin1Char(' '));
    vc.TextOut(textX, y, title);
    width = std::max(width, vc.TextWidth(title) + 2 * m.horSpc);
    y += vc.TextHeight();
    // Put back before the text below is drawn and measured, which needs the normal font.
    vc.Font() = font;
    any = true;
  }
  y += m.elemH / 4;
  if (!IsBlank(szText)) {
    for (const QString& line : TextLines(szText)) {
      vc.TextOut(textX, y, line);
      width = std::max(width, vc.TextWidth(line) + 2 * m.horSpc);
      y += m.elemH;
    }
    any = true;
  }
  // The unchanged x tells the caller that no room was taken, so it leaves no gap either.
  if (!any) return x;
  Outline(vc, x, 0, x + width, m.boxH);
  return x + width;
}

CTRecordedDrawing SvgDrawing(const QString& szResource, QSize size) {
  // The initialiser of a local static runs once, so the pictures are registered before the first
  // renderer looks one up.
  static const bool registered = [] {
    InitReportPictures();
    return true;
  }();
  (void)registered;
  QSvgRenderer renderer(szResource);
  // An unreadable picture gives an empty drawing; AddDXFInfoBoxes tests IsEmpty and leaves it out.
  if (!renderer.isValid()) return {};
  CTDrawingRecorder recorder(size);
  {
    // The painter has to end before TakeDrawing, hence the inner block.
    QPainter p(&recorder);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  CTRecordedDrawing drawing = recorder.TakeDrawing();
  // The picture's paths are shared by every drawing it is drawn into, and those drawings are
  // written on worker threads: a path measures its bounds on first use, so they are measured
  // here, once, and the writers only read.
  for (const CTDrawingItem& item : drawing.Items())
    if (item.kind == CTDrawingItem::Kind::Path || item.kind == CTDrawingItem::Kind::ClipPath) {
      (void)item.path.boundingRect();
      (void)item.path.controlPointRect();
    }
  return drawing;
}

}  // namespace

// Takes a bare name, not a path, since slashes are replaced too. Control characters, the listed
// signs and codes 127 to 255 become underscores, while characters from 256 up stay: "Büro/2" gives
// "B_ro_2".
QString MakeValidFileName(const QString& szName) {
  static const QString kInvalid = QStringLiteral("\"*/:;<>?\\|");
  QString out = szName;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    if (u < 256 && (u < 32 || u > 126 || kInvalid.contains(c))) c = QLatin1Char('_');
  }
  return out;
}

// Joins reference, object name, diagram type and revision with underscores, leaving out a blank
// reference or revision and a null object name: "P1", "Sys A", "Piping" and "2" give "P1_Sys
// A_Piping_2.dxf".
QString DXFFileName(const QString& szReference, const QString* pObjectName,
                    const QString& szDirName, const QString& szDiagramType,
                    const QString& szRevision) {
  QString name = szReference.trimmed();
  if (pObjectName) {
    if (!name.isEmpty()) name += QLatin1Char('_');
    name += pObjectName->trimmed();
  }
  if (!name.isEmpty()) name += QLatin1Char('_');
  name += szDiagramType;
  if (!szRevision.trimmed().isEmpty()) name += QLatin1Char('_') + szRevision.trimmed();
  QString dir = szDirName;
  if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  // Only the name is cleaned, before the folder is put in front, so the folder's slashes survive.
  return WithinNameLimit(dir + MakeValidFileName(name) + QStringLiteral(".dxf"));
}

QString DXFFileName(const Cls_DuvProject& project, const CTDbObject* pRefObject,
                    const QString& szDirName, const QString& szDiagramType) {
  const QString objectName = pRefObject ? pRefObject->GetName() : QString();
  // No object gives a null pointer rather than an empty name, which would still add its underscore
  // after the reference.
  return DXFFileName(project.GetProjectReference(), pRefObject ? &objectName : nullptr, szDirName,
                     szDiagramType, project.GetProjectRevision());
}

// Answers a path not handed out before by this object: a second "x.dxf" becomes "x_2.dxf", a third
// "x_3.dxf". It compares with claimed names only and does not look at the disk.
QString CTDxfFileNames::Claim(const QString& szPath) {
  const QFileInfo info(szPath);
  const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  const QString base = szPath.left(szPath.size() - ext.size());
  QString candidate = WithinNameLimit(szPath);
  // Names are compared case-folded, because "A.dxf" and "a.dxf" are one file on a file system that
  // ignores case.
  for (int n = 2; v_taken.count(candidate.toCaseFolded()); ++n) {
    const QString suffix = QStringLiteral("_%1").arg(n) + ext;
    QString stem = base;
    // Shorten the stem, never the number, when the name would pass 255 bytes.
    while (!stem.isEmpty() && (QFileInfo(stem + suffix).fileName()).toUtf8().size() > 255)
      stem.chop(1);
    candidate = stem + suffix;
  }
  v_taken.insert(candidate.toCaseFolded());
  return candidate;
}

SDxfBoxMetrics CalcDXFTextBoxSizes(const CTVirtualCanvas& vc) {
  SDxfBoxMetrics m;
  const QFont& f = const_cast<CTVirtualCanvas&>(vc).Font();
  // Here too a font set in points has a pixelSize() of -1, so its point size serves as the height.
  const double fontHeight = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF();
  const double scale = vc.GetScaleY() != 0 ? vc.GetScaleY() : 1.0;
  m.elemH = std::abs(fontHeight) / scale;
  m.horSpc = vc.TextWidth(QStringLiteral(" "));
  m.boxH = 13.5 * m.elemH;
  // The other measures are in drawing units, but offsY is in device pixels, ready for SetOffsetY.
  // A 9 pixel font at scale 1 gives elemH 9, boxH 121.5 and offsY 130.5; at scale 2 elemH is 4.5,
  // boxH 60.75 and offsY again 130.5.
  m.offsY = scale * (m.boxH + m.elemH);
  return m;
}

SDxfTitleBlock TitleBlockOf(const Cls_DuvProject& project, const CTDbObject* pRefObject,
                            bool bForPiping, const QString& szProjectFile, const QDate& date) {
  SDxfTitleBlock b;
  b.client = project.GetClientName();
  b.clientAddress = project.GetClientAddress();
  b.project = project.GetName();
  b.projectAddress = project.GetProjectAddress();
  b.revision = project.GetProjectRevision();
  // completeBaseName drops only the last extension, so "plan.v2.xyz" gives "plan.v2".
  b.drawingNo = QFileInfo(szProjectFile).completeBaseName();
  b.date = QLocale::system().toString(date, QLocale::ShortFormat);
  // A null pRefObject passes through the cast as null and reaches the last branch. A system
  // without an outdoor unit model keeps its empty lines, so the schematics line stays in third
  // place.
  if (const auto* sys = dynamic_cast<const Cls_DuvOutPlacement*>(pRefObject)) {
    const auto* model = dynamic_cast<const Cls_OutdoorUnit*>(sys->GetCachedModel());
    b.titleLines << (model ? Cls_OutdoorDevice::Family2Str(model->GetFamily()) : QString())
                 << (model ? model->GetSeries() : QString())
                 << Msg(bForPiping ? MsgPipingSchematics : MsgWiringSchematics)
                 << (model ? model->GetName() : QString());
  } else if (pRefObject) {
    b.titleLines << pRefObject->GetName();
  } else {
    b.titleLines << Msg(MsgCentralizedControllers);
  }
  return b;
}

void AddDXFInfoBoxes(CTVirtualCanvas& vc, const SDxfTitleBlock& block, double nOldW, double nOldH,
                     bool bForPiping, const CTRecordedDrawing* pLogo, const SDxfFreeBoxes& boxes) {
  (void)nOldW;
  vc.SaveProperties();
  // The block's measures fall on half units (4.5 E, 13.5 E) and the canvas draws on whole
  // pixels: on a drawing of a coarser scale the block is drawn on a grid of a tenth of a unit,
  // the painter bringing that grid back to the drawing's pixels.
  const QFont callerFont = vc.Font();
  const double callerScale = vc.GetScaleX(), callerScaleY = vc.GetScaleY();
  // At scale 1 this is 10: a line at 4.5 E with E 9 lies at 40.5 units, between two pixels, but on
  // the fine grid at pixel 405. From scale 10 up nothing is changed.
  const double fine = callerScale > 0 && callerScale < kFineScale ? kFineScale / callerScale : 1;
  QPainter* painter = vc.Painter();
  painter->save();
  if (fine != 1) {
    // The painter shrinks by the factor by which the canvas scale grows, so the block keeps its
    // size in the picture.
    painter->scale(1 / fine, 1 / fine);
    vc.SetScaleX(callerScale * fine);
    vc.SetScaleY(callerScaleY * fine);
    // The font is measured in device pixels and has to grow with the canvas scale; 90 pixels at
    // scale 10 are again an E of 9.
    QFont& f = vc.Font();
    if (f.pixelSize() > 0)
      f.setPixelSize(static_cast<int>(std::lround(f.pixelSize() * fine)));
    else
      f.setPointSizeF(f.pointSizeF() * fine);
  }
  // Measured after the change of scale and font, since every position below is built from these
  // values.
  const SDxfBoxMetrics m = CalcDXFTextBoxSizes(vc);
  const double E = m.elemH, S = m.horSpc, B = m.boxH;
  const double scale = vc.GetScaleX();
  vc.SetOffsetX(0);
  vc.SetOffsetY(0);
  vc.Pen().Style = Qt::SolidLine;
  vc.Pen().Color = Qt::black;
  vc.Pen().Width = 1;
  vc.Brush().Style = Qt::NoBrush;
  vc.SetFontColor(Qt::black);

  const double labelX = S;
  // The value column starts two spacings after the widest of the three labels, so client, project
  // and title values line up in any language.
  const double valueX = S +
                        std::max({vc.TextWidth(Msg(MsgClient)), vc.TextWidth(Msg(MsgProject)),
                                  vc.TextWidth(Msg(MsgTitle))}) +
                        2 * S;
  // One label, its value on a single row and up to three further rows; more address lines are
  // dropped. Four rows take 4 E, which fits the 4.5 E between two rules.
  auto block4 = [&](int nLabel, const QString& szValue, const QStringList& rest) {
    vc.TextOut(labelX, 0, Msg(nLabel));
    vc.TextOut(valueX, 0, TextLines(szValue).join(QLatin1Char(' ')));
    for (int i = 0; i < 3; ++i) vc.TextOut(valueX, (i + 1) * E, Line(rest, i));
  };
  block4(MsgClient, block.client, TextLines(block.clientAddress));
  // Offsets are in device pixels, hence the factor scale, while text positions are in units. The
  // steps add up: the project starts at 4.5 E and the title at 9 E.
  vc.SetOffsetY(vc.GetOffsetY() + 4.5 * E * scale);
  block4(MsgProject, block.project, TextLines(block.projectAddress));
  vc.SetOffsetY(vc.GetOffsetY() + 4.5 * E * scale);
  vc.TextOut(labelX, 0, Msg(MsgTitle));
  // Four rows are what the space from 9 E to the bottom at 13.5 E holds.
  for (int i = 0; i < block.titleLines.size() && i < 4; ++i)
    vc.TextOut(valueX, i * E, block.titleLines[i]);

  // The three cells under the line at 9 E.
  vc.SetOffsetY(0);
  const struct {
    int label;
    QString value;
  } cells[3] = {{MsgDate, block.date}, {MsgRev, block.revision}, {MsgDrawingNo, block.drawingNo}};
  for (int i = 0; i < 3; ++i) {
    // The cells start at 140, 210 and 280 units, the same places as the vertical rules below.
    vc.SetOffsetX((140 + 70 * i) * scale);
    vc.TextOut(S, 9 * E, Msg(cells[i].label));
    vc.TextOut(S, 10 * E, cells[i].value);
  }
  vc.SetOffsetX(0);

  // The width follows from a height of 8 E and the picture's proportions, so a height of zero must
  // be kept out of the division.
  if (pLogo && !pLogo->IsEmpty() && pLogo->Size().height() > 0) {
    const double h = 8 * E;
    const double w = h * pLogo->Size().width() / pLogo->Size().height();
    vc.DrawGraphic(140 + E / 2, E / 2, w, h, *pLogo, CTVirtualCanvas::kSrcAnd, true);
  }

  auto line = [&vc](double x1, double y1, double x2, double y2) {
    vc.MoveTo(x1, y1);
    vc.LineTo(x2, y2);
  };
  line(0, 4.5 * E, 140, 4.5 * E);
  line(0, 9 * E, kBlockWidth, 9 * E);
  // This rule runs the full height, the next two only below 9 E, which leaves one undivided field
  // at the upper right for the logo.
  line(140, 0, 140, B);
  line(210, 9 * E, 210, B);
  line(280, 9 * E, 280, B);
  Outline(vc, 0, 0, kBlockWidth, B);

  // The first free box stands to the right of the block, one E away, in both kinds of diagram.
  FreeBox(vc, m, kBlockWidth + E, boxes.title[0], boxes.text[0]);

  if (bForPiping) {
    // The second row of boxes goes below the diagram. offsY / scale is the room above it in units,
    // so with E 9 a diagram 200 high puts the row at 200 + 130.5 + 9 = 339.5.
    vc.SetOffsetY((nOldH + m.offsY / scale + E) * scale);
    double x = 0;
    const CTRecordedDrawing& kit = BranchKitPicture();
    if (!kit.IsEmpty()) {
      vc.DrawGraphic(x + S, S, kFreeBoxWidth - 2 * S, B - 2 * S, kit, CTVirtualCanvas::kSrcAnd,
                     true);
      Outline(vc, x, 0, x + kFreeBoxWidth, B);
      x += kFreeBoxWidth + E;
    }
    for (int i = 1; i < 3; ++i) {
      const double right = FreeBox(vc, m, x, boxes.title[i], boxes.text[i]);
      // x moves on only past a box that was drawn, so the next one closes up over a blank one.
      if (right > x) x = right + E;
    }
  }
  vc.SetOffsetX(0);
  vc.SetOffsetY(0);
  // Canvas scale and painter transformation have to go back together; with only one of them
  // restored, later drawing would be off by the factor fine.
  vc.SetScaleX(callerScale);
  vc.SetScaleY(callerScaleY);
  painter->restore();
  vc.RestoreProperties();
  vc.Font() = callerFont;
}

// Recorded on the first call and kept until the program ends, so callers may hold the reference.
const CTRecordedDrawing& BranchKitPicture() {
  static const CTRecordedDrawing picture =
      SvgDrawing(QStringLiteral(":/report/branch-kit.svg"), QSize(300, 160));
  return picture;
}

const CTRecordedDrawing& TitleLogo() {
  static const CTRecordedDrawing picture =
      SvgDrawing(QStringLiteral(":/report/title-logo.svg"), QSize(240, 80));
  return picture;
}

// Changes the shape fill in the shared diagram options for as long as the object lives, so it must
// exist before the drawing starts and until it ends. The destructor puts back the colour found
// here.
CTShapeFillForExport::CTShapeFillForExport(int nFillColor)
    : v_saved(CTDiagramOptions::Values().clrShapeFill) {
  CTDiagramOptions::Values().clrShapeFill = nFillColor;
}

CTShapeFillForExport::~CTShapeFillForExport() { CTDiagramOptions::Values().clrShapeFill = v_saved; }

// One file to write. The worker that took the job reads file, drawing and unit without the lock;
// the flags change under v_mutex. Once done is set, the worker no longer touches the job, and
// freed keeps its drawing from being released twice.
struct CTDxfFileQueue::SJob {
  QString file;
  CTRecordedDrawing drawing;
  double unit = 1;
  bool written = false, done = false, freed = false;
};

CTDxfFileQueue::CTDxfFileQueue(int nWorkers) {
  if (nWorkers <= 0) {
    // hardware_concurrency may answer 0 when the number is unknown; the clamp then gives one
    // worker. Four cores give 3, eight give 6.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    nWorkers = std::clamp(cores - 1, 1, 6);
  }
  v_maxWorkers = nWorkers;
}

// Also covers an export left by an exception: Close lets the workers write what is queued and
// joins them before the jobs they point to are destroyed.
CTDxfFileQueue::~CTDxfFileQueue() {
  Close();
  FreeWritten();
}

void CTDxfFileQueue::Add(const QString& szFile, CTRecordedDrawing drawing, double dDevicePerUnit) {
  auto job = std::make_unique<SJob>();
  job->file = szFile;
  job->drawing = std::move(drawing);
  job->unit = dDevicePerUnit;
  FreeWritten();
  {
    std::unique_lock<std::mutex> lock(v_mutex);
    // Drawing is quicker than writing: a few recordings wait at most, not the whole export.
    v_written.wait(lock, [this] {
      // v_pending counts jobs waiting and in work, so with 3 workers Add blocks while there are 6.
      // Without a worker nobody would ever signal, hence the second condition.
      return v_pending < 2 * static_cast<std::size_t>(v_maxWorkers) || v_workers.empty();
    });
    v_jobs.push_back(std::move(job));
    ++v_pending;
    // Each Add starts at most one thread until the limit is reached, so an export of a single file
    // uses one.
    if (static_cast<int>(v_workers.size()) < v_maxWorkers)
      v_workers.emplace_back([this] { Work(); });
  }
  v_work.notify_one();
}

void CTDxfFileQueue::Work() {
  for (;;) {
    SJob* job = nullptr;
    {
      std::unique_lock<std::mutex> lock(v_mutex);
      v_work.wait(lock, [this] { return v_closing || v_next < v_jobs.size(); });
      // Closing alone does not end a worker: it returns only when no job is left to take, so
      // whatever was queued before Close is still written.
      if (v_next >= v_jobs.size()) return;
      // The job is held through a pointer, so this address stays valid while Add extends v_jobs.
      job = v_jobs[v_next++].get();
    }
    bool written = false;
    std::exception_ptr error;
    try {
      // Converting and writing run without the lock, so that workers do not wait for one another
      // here.
      written = WriteDocumentFile(job->file, DxfWriter::Write(job->drawing, job->unit));
    } catch (...) {
      // An exception leaving a thread function would end the program, so it is kept for Finish to
      // throw on the calling thread.
      error = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(v_mutex);
      job->written = written;
      job->done = true;
      // Counted down on failure as well, or Add would in the end wait for ever.
      --v_pending;
      if (error && !v_error) v_error = error;
    }
    v_written.notify_all();
  }
}

void CTDxfFileQueue::Close() {
  {
    std::lock_guard<std::mutex> lock(v_mutex);
    // Set under the lock, so that a worker cannot miss it between testing its condition and
    // falling asleep.
    v_closing = true;
  }
  v_work.notify_all();
  for (std::thread& t : v_workers)
    if (t.joinable()) t.join();
}

void CTDxfFileQueue::FreeWritten() {
  // Declared outside the locked block: the recordings are destroyed after the lock is released and
  // do not hold up the workers.
  std::vector<CTRecordedDrawing> done;
  {
    std::lock_guard<std::mutex> lock(v_mutex);
    for (auto& job : v_jobs)
      if (job->done && !job->freed) {
        done.push_back(std::move(job->drawing));
        job->drawing = CTRecordedDrawing();
        job->freed = true;
      }
  }
}

void CTDxfFileQueue::Finish(SDxfExportResult& result) {
  Close();
  FreeWritten();
  // Comes before the sorting, so after an error result receives no file names. The exchange clears
  // v_error, so it is thrown once.
  if (v_error) std::rethrow_exception(std::exchange(v_error, nullptr));
  // The workers have been joined, so no lock is needed. The files are listed in the order they
  // were added, whichever was finished first.
  for (const auto& job : v_jobs) (job->written ? result.written : result.failed) << job->file;
  v_jobs.clear();
  // The queue goes back to its initial state and can take a new round of Add calls.
  v_next = 0;
  v_workers.clear();
  v_closing = false;
}

namespace {

// Draws one system diagram of nW x nH units under the title block and queues its file.
void ExportDrawing(Cls_DuvProject& project, const CTDbObject* pRef, int nW, int nH, bool bForPiping,
                   const std::function<void(CTVirtualCanvas&)>& draw, const QString& szFile,
                   const QString& szProjectFile, const CTRecordedDrawing* pLogo,
                   const SDxfFreeBoxes& boxes, CTDxfFileQueue& files, const QDate& date) {
  // Room above the diagram for the title block, and below a piping diagram for its boxes.
  constexpr double E = 9, B = 13.5 * E;
  // 900 units leave room for the title block and a free box beside it even when the diagram is
  // narrow.
  int w = std::max(nW, 900);
  // A piping diagram 200 high gets 200 + 2 * 131 + 10 = 472, and its lower boxes end at 339.5 +
  // 121.5 = 461.
  int h = nH + static_cast<int>(std::ceil(B + E)) * (bForPiping ? 2 : 1) + 10;
  double scale = 1;
  DiagramReport::SSampleCanvas sample;
  std::unique_ptr<DiagramReport::CTDiagramPicture> picture =
      DiagramReport::InitDrawingObjects(sample, w, h, scale, bForPiping);
  CTVirtualCanvas& vc = picture->Canvas();
  const SDxfBoxMetrics m = CalcDXFTextBoxSizes(vc);
  // Moves the diagram below the title block; the offset is cleared again before the block is drawn
  // at the top.
  vc.SetOffsetY(m.offsY);
  draw(vc);
  vc.SetOffsetY(0);
  AddDXFInfoBoxes(vc, TitleBlockOf(project, pRef, bForPiping, szProjectFile, date), nW, nH,
                  bForPiping, pLogo, boxes);
  const double unit = vc.GetScaleX() > 0 ? vc.GetScaleX() : 1.0;
  files.Add(szFile, picture->TakeDrawing(), unit);
}

}  // namespace

void ExportSystemDiagrams(Cls_DuvProject& project, const ObjectList& systems,
                          const QString& szDirName, const QString& szProjectFile,
                          const SDxfSystemDrawings& what, const CTRecordedDrawing* pLogo,
                          const SDxfFreeBoxes& boxes, CTDxfFileNames& names,
                          SDxfExportResult& result, const QDate& date) {
  CTDxfFileQueue files;
  if (what.piping)
    for (auto* s : systems.As<Cls_DuvOutPlacement>()) {
      if (!s) continue;
      int w = 0, h = 0, ox = 0, oy = 0;
      CTPipingDrawing::CalcPipingPictureSize(s, w, h, ox, oy, what.vertical, false,
                                             DiagramZoom::TextFont(QFont()));
      ExportDrawing(
          project, s, w, h, true,
          [&](CTVirtualCanvas& vc) {
            // Texts that end left of the first nodes move the diagram right in its picture.
            const double x0 = vc.GetOffsetX(), y0 = vc.GetOffsetY();
            // The shift is given in units, so it is scaled to pixels and added to the offset
            // already set for the title block.
            vc.SetOffsetX(x0 + ox * vc.GetScaleX());
            vc.SetOffsetY(y0 + oy * vc.GetScaleY());
            CTPipingDrawing::DrawPipingDiagram(s, &vc, what.vertical, false);
            vc.SetOffsetX(x0);
            vc.SetOffsetY(y0);
          },
          names.Claim(DXFFileName(project, s, szDirName, what.pipingType)), szProjectFile, pLogo,
          boxes, files, date);
    }
  if (what.wiring)
    for (auto* s : systems.As<Cls_DuvOutPlacement>()) {
      if (!s) continue;
      // Size and drawing must be given the same answer, or the picture would not fit the diagram.
      const bool hasCC = s->GetTheCenCoOutdoorInGroup() != nullptr;
      int w = 0, h = 0;
      CTWiringDiagram::CalcWiringPictureSize(s, w, h, hasCC);
      ExportDrawing(
          project, s, w, h, false,
          [&](CTVirtualCanvas& vc) { CTWiringDiagram::DrawWiringDiagram(s, &vc, hasCC, true); },
          names.Claim(DXFFileName(project, s, szDirName, what.wiringType)), szProjectFile, pLogo,
          boxes, files, date);
    }
  // Piping and wiring files share one queue, so this waits for both kinds.
  files.Finish(result);
}

void ExportNewStyleCCWiring(Cls_DuvProject& project, const QString& szDirName,
                            const QString& szProjectFile, const CTRecordedDrawing* pLogo,
                            const SDxfFreeBoxes& boxes, CTDxfFileNames& names,
                            SDxfExportResult& result, const QDate& date) {
  std::unique_ptr<ObjectList> groups, globals;
  GetCentralizedControllerInfo(&project, groups, globals, nullptr, false);
  // The systems are the project's own; the list only points at them.
  std::unique_ptr<ObjectList> systems = project.GetAllTopLevelDevicesSorted(true);
  if (!systems) systems = std::make_unique<ObjectList>();
  if (!groups) return;
  CTDxfFileQueue files;
  for (auto* g : groups->As<Cls_CenCoControllerGroup>()) {
    if (!g) continue;
    int w = 0, h = 0;
    g->CalculateWiringDiagram(w, h, systems.get(), globals.get(), true);
    w += 10;
    h += 10;
    // Measure the title block on a canvas of the final font first.
    SDxfBoxMetrics m;
    {
      // One pixel is enough, as only font measures are taken and nothing is drawn.
      CTDrawingRecorder probe(QSize(1, 1));
      QPainter p(&probe);
      CTVirtualCanvas vc(&p);
      // Has to equal the font size set on the real canvas below, or the room reserved would not
      // match the block drawn.
      vc.Font().setPixelSize(9);
      m = CalcDXFTextBoxSizes(vc);
    }
    // With E 9 the least width is 359 + 400 = 759 units: the title block, a gap and room for the
    // free box.
    const int width = std::max(w, static_cast<int>(std::ceil(kBlockWidth + m.elemH)) + 400);
    const int height = h + static_cast<int>(std::ceil(m.offsY));
    CTDrawingRecorder recorder(QSize(width, height));
    {
      QPainter p(&recorder);
      CTVirtualCanvas vc(&p);
      vc.Font().setPixelSize(9);
      vc.SetScale(1);
      vc.SetOffsetY(m.offsY);
      g->DrawOn(&vc, systems.get(), globals.get());
      AddDXFInfoBoxes(vc, TitleBlockOf(project, g, false, szProjectFile, date), w, h, false, pLogo,
                      boxes);
    }
    // The canvas scale was set to 1, so a device pixel is one unit.
    files.Add(names.Claim(DXFFileName(project, g, szDirName, Msg(MsgWiringDiagram))),
              recorder.TakeDrawing(), 1.0);
  }
  // The lists can go before the files are finished, as a queued job holds just a file name, a
  // recording and a unit.
  ObjectList::ReleaseList(groups);
  ObjectList::ReleaseList(globals);
  files.Finish(result);
}

}  // namespace DxfExport
