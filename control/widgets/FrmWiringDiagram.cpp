/*
 * Shows the wiring of one outdoor system in a scrollable, zoomable box and lets the user select
 * devices in it and run commands on them. The system comes from the combo box and is checked
 * against the project at each use; selections and the device under the mouse are kept as class and
 * object ids and looked up again when needed. Mouse handlers and commands change that state and
 * then call RepaintDiagram, which sizes the box and schedules the painting done in
 * Pbx_WiringPaint. Zooming goes through ZoomBy, which leaves the wanted scroll position for
 * RepaintDiagram. Initialize must run first, to supply the project.
 */
#include "control/widgets/FrmWiringDiagram.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/BaseMsg.h"
#include "base/DiagramZoom.h"
#include "base/ObjectReference.h"
#include "base/VirtualCanvas.h"
#include "base/widgets/DlgForm.h"
#include "control/WiringDiagram.h"
#include "project/BSBPlacement.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Project.h"

namespace {

// The message shown in place of the diagram of a system that still has errors.
constexpr int kMsgCannotDraw = 10332;
// Message numbers of the dialogs below: rename and enter name go to the rename box, select device
// and connect to go to the list of remote controllers, and the last is the error shown when that
// list would be empty.
constexpr int kMsgRename = 10337;
constexpr int kMsgSelectDevice = 10338;
constexpr int kMsgEnterName = 10480;
constexpr int kMsgConnectTo = 10481;
constexpr int kMsgNoRemoteController = 10455;

// The option tables offered for indoor-side placements: a Hux unit's own, else the indoor
// units' options.
constexpr int kHuxOptionClass = 146;
constexpr int kIndOptionClass = 110;

// A box counts here when it is not itself a module and has more than one connected device;
// HighlightBox then frames it together with its modules.
bool IsMultiportBox(const Cls_DuvDevicePlacement* p) {
  auto* b = dynamic_cast<const Cls_DuvBSBPlacement*>(p);
  return b && !b->IsModule() && b->GetConnectedDevices()->Count() > 1;
}

// The font of the message shown in place of a diagram: half as large again as the label's.
QFont MessageFont(const QFont& label) {
  // A font is sized in pixels or in points, and pixelSize() is -1 in the second case. A 13 pixel
  // font becomes 19 and a 9 point font becomes 13, as 13.5 is cut off.
  QFont big = label;
  if (big.pixelSize() > 0)
    big.setPixelSize(big.pixelSize() * 3 / 2);
  else
    big.setPointSizeF(std::trunc(big.pointSizeF() * 3 / 2));
  return big;
}

// The paint box: paints and hands its mouse to the frame.
class LTWiringBox : public QWidget {
public:
  explicit LTWiringBox(TFrmWiringDiagram* pFrame) : v_frame(pFrame) {
    setObjectName(QStringLiteral("Pbx_Wiring"));
    // Without tracking, moves would arrive only while a button is held down and nothing would be
    // framed under the mouse.
    setMouseTracking(true);
    // Qt does not erase the background of an opaque widget, so Pbx_WiringPaint has to fill the
    // whole box itself before it draws.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent* /*pEvent*/) override {
    QPainter painter(this);
    v_frame->Pbx_WiringPaint(painter);
  }
  void mousePressEvent(QMouseEvent* pEvent) override { v_frame->Pbx_WiringMouseDown(pEvent); }
  // The second press of a double click is not a press of its own.
  void mouseDoubleClickEvent(QMouseEvent* /*pEvent*/) override {}
  void mouseMoveEvent(QMouseEvent* pEvent) override { v_frame->Pbx_WiringMouseMove(pEvent); }
  void mouseReleaseEvent(QMouseEvent* pEvent) override { v_frame->Pbx_WiringMouseUp(pEvent); }
  void leaveEvent(QEvent* /*pEvent*/) override { v_frame->Pbx_WiringMouseLeave(); }

private:
  TFrmWiringDiagram* v_frame;
};

}  // namespace

TFrmWiringDiagram::TFrmWiringDiagram(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("TFrmWiringDiagram"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Pnl_WirControls = new QWidget(this);
  Pnl_WirControls->setObjectName(QStringLiteral("Pnl_WirControls"));
  auto* top = new QHBoxLayout(Pnl_WirControls);
  Lbl_WirOU = new QLabel(QStringLiteral("Outdoor unit"), Pnl_WirControls);
  Cmb_WirOU = new QComboBox(Pnl_WirControls);
  Cmb_WirOU->setObjectName(QStringLiteral("Cmb_WirOU"));
  Cmb_WirOU->setToolTip(QStringLiteral("Outdoor unit shown in wiring diagram"));
  Cmb_WirOU->setMinimumContentsLength(16);
  // Keeps the box at the width of 16 characters however long the systems' names are, so a long
  // name does not push the scale controls aside.
  Cmb_WirOU->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  Lbl_WirSelNode = new QLabel(Pnl_WirControls);
  Lbl_WirSelNode->setObjectName(QStringLiteral("Lbl_WirSelNode"));
  Lbl_Scale = new QLabel(QStringLiteral("Scale %"), Pnl_WirControls);
  Cmb_Scale = new QComboBox(Pnl_WirControls);
  Cmb_Scale->setObjectName(QStringLiteral("Cmb_Scale"));
  Cmb_Scale->setEditable(true);
  // A scale typed by hand is used but not added to the list.
  Cmb_Scale->setInsertPolicy(QComboBox::NoInsert);
  Cmb_Scale->setToolTip(QStringLiteral("Diagram scale"));
  Cmb_Scale->addItems({QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("25"),
                       QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("50"),
                       QStringLiteral("75"), QStringLiteral("100")});
  // The box takes digits only, as a numeric field does.
  Cmb_Scale->lineEdit()->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), Cmb_Scale));
  Btn_FitToWindow = new QPushButton(QStringLiteral("Fit Window"), Pnl_WirControls);
  Btn_FitToWindow->setObjectName(QStringLiteral("Btn_FitToWindow"));
  Btn_FitToWindow->setToolTip(QStringLiteral("Fit the diagram in the window"));
  top->addWidget(Lbl_WirOU);
  top->addWidget(Cmb_WirOU);
  top->addWidget(Lbl_WirSelNode, 1);
  top->addWidget(Lbl_Scale);
  top->addWidget(Cmb_Scale);
  top->addWidget(Btn_FitToWindow);
  layout->addWidget(Pnl_WirControls);

  Sbx_Wiring = new QScrollArea(this);
  Sbx_Wiring->setObjectName(QStringLiteral("Sbx_Wiring"));
  Sbx_Wiring->setBackgroundRole(QPalette::Base);
  // RepaintDiagram sets the size of the paint box from the scale; a resizable widget would be
  // stretched to the viewport instead.
  Sbx_Wiring->setWidgetResizable(false);
  Sbx_Wiring->verticalScrollBar()->setSingleStep(DiagramZoom::kScrollLine);
  Pbx_Wiring = new LTWiringBox(this);
  Pbx_Wiring->setToolTip(QStringLiteral("Wiring schematics"));
  Sbx_Wiring->setWidget(Pbx_Wiring);
  // The filter installed last runs first, so this frame sees a wheel turn before the scroll area
  // scrolls with it.
  Sbx_Wiring->viewport()->installEventFilter(this);
  layout->addWidget(Sbx_Wiring, 1);

  Lbl_RptP1P2 = new QLabel(
      QStringLiteral(
          "P1P2 = Please select the cable type and size in accordance with the databook."),
      this);
  Lbl_RptF1F2 = new QLabel(
      QStringLiteral(
          "F1F2 = Please select the cable type and size in accordance with the databook."),
      this);
  Lbl_MultipleSel = new QLabel(QStringLiteral("Multiple selection"), this);
  // These labels belong to no layout and stay hidden. ShowSelectionText takes its text for several
  // devices from Lbl_MultipleSel.
  for (QLabel* hidden : {Lbl_RptP1P2, Lbl_RptF1F2, Lbl_MultipleSel}) hidden->hide();

  Ctl_StatusBar = new QStatusBar(this);
  Ctl_StatusBar->setObjectName(QStringLiteral("Ctl_StatusBar"));
  Ctl_StatusBar->setSizeGripEnabled(false);
  Ctl_StatusPanel = new QLabel(Ctl_StatusBar);
  Ctl_StatusPanel->setAlignment(Qt::AlignCenter);
  Ctl_StatusBar->addWidget(Ctl_StatusPanel, 1);
  layout->addWidget(Ctl_StatusBar);

  Mnu_Wiring = new QMenu(this);
  Mnu_Wiring->setObjectName(QStringLiteral("Mnu_Wiring"));
  Cmd_PipWirRenameDevice = Mnu_Wiring->addAction(QStringLiteral("Rename..."));
  Cmd_WirSelectOptions = Mnu_Wiring->addAction(QStringLiteral("Select Options..."));
  MnuSep_1 = Mnu_Wiring->addSeparator();
  Cmd_WirRemCoPrevious = Mnu_Wiring->addAction(QStringLiteral("Remote Controller Previous"));
  Cmd_WirRemCoNext = Mnu_Wiring->addAction(QStringLiteral("Remote Controller Next"));
  Cmd_WirRemCoExplicit = Mnu_Wiring->addAction(QStringLiteral("Connect to Remote Controller..."));
  Cmd_WirRemCoNone = Mnu_Wiring->addAction(QStringLiteral("No Inter-wired Remote Controller"));

  // The activated signal comes from a choice by the user and not from setCurrentIndex, so filling
  // the list in code does not run the handler.
  connect(Cmb_WirOU, &QComboBox::activated, this, [this] { Cmb_WirOUClick(Cmb_WirOU); });
  // The scale changes once the entry is complete (a list item, Enter or leaving the box), so
  // that typing "50" never zooms to the 15 % that "5" alone would give.
  connect(Cmb_Scale, &QComboBox::textActivated, this, [this] { Cmb_ScaleChange(); });
  connect(Cmb_Scale->lineEdit(), &QLineEdit::editingFinished, this, [this] { Cmb_ScaleChange(); });
  connect(Btn_FitToWindow, &QPushButton::clicked, this, [this] { Btn_FitToWindowClick(); });
  connect(Cmd_PipWirRenameDevice, &QAction::triggered, this,
          [this] { Cmd_PipWirRenameDeviceClick(); });
  connect(Cmd_WirSelectOptions, &QAction::triggered, this, [this] { Cmd_WirSelectOptionsClick(); });
  // These three share one handler, which tells them apart by the action passed to it.
  for (QAction* a : {Cmd_WirRemCoPrevious, Cmd_WirRemCoNext, Cmd_WirRemCoNone})
    connect(a, &QAction::triggered, this, [this, a] { Cmd_WirRemCoTypeClick(a); });
  connect(Cmd_WirRemCoExplicit, &QAction::triggered, this, [this] { Cmd_WirRemCoExplicitClick(); });
}

TFrmWiringDiagram::~TFrmWiringDiagram() { DiagramSelection::Clear(v_selections); }

// The project is fetched through the function at each use and not stored, so the frame follows
// when another project is opened. The function may return null; ShownSystem then gives no system.
void TFrmWiringDiagram::Initialize(std::function<Cls_DuvProject*()> projectOf) {
  v_projectOf = std::move(projectOf);
  // The scale controls keep the outdoor label's distance from the right edge.
  if (auto* top = qobject_cast<QHBoxLayout*>(Pnl_WirControls->layout())) {
    const QMargins m = top->contentsMargins();
    top->setContentsMargins(m.left(), m.top(), m.left(), m.bottom());
  }
  const QSignalBlocker quiet(Cmb_Scale);
  Cmb_Scale->setEditText(QString::number(v_scale));
}

// The null sender marks a refresh that the user did not ask for: everything is redrawn and
// checked, but the selection callback is not called.
void TFrmWiringDiagram::CheckEnabling() { Cmb_WirOUClick(nullptr); }

void TFrmWiringDiagram::ClearSelections() { DiagramSelection::Clear(v_selections); }

Cls_DuvOutPlacement* TFrmWiringDiagram::ShownSystem() const {
  if (!Cmb_WirOU || Cmb_WirOU->currentIndex() < 0) return nullptr;
  auto* shown = static_cast<Cls_DuvOutPlacement*>(Cmb_WirOU->currentData().value<void*>());
  Cls_DuvProject* project = Project();
  ObjectList* placements = project ? project->GetCachedDevicePlacementList() : nullptr;
  // The item's placement is valid only while the project still holds the system: looked up
  // by its address before it is used.
  if (!shown || !placements || placements->IndexOf(shown) < 0) return nullptr;
  return shown;
}

Cls_DuvDevicePlacement* TFrmWiringDiagram::FlyOver() const {
  Cls_DuvOutPlacement* system = ShownSystem();
  // A class id of 0 stands for no device under the mouse. Looking the device up by its ids on each
  // call avoids holding a pointer to a placement that may be deleted in the meantime.
  if (!system || v_flyOverClsID == 0) return nullptr;
  return system->FindDevice(v_flyOverClsID, v_flyOverObjID);
}

QString TFrmWiringDiagram::StatusText() const { return Ctl_StatusPanel->text(); }

// --- Descriptions ---

bool TFrmWiringDiagram::IsRemoteControllerKind(const Cls_DuvDevicePlacement* p) {
  // These table indexes decide in PreparePopup whether the remote controller commands are offered
  // and whether several devices may choose options together. The placement must not be null.
  switch (p->TableIndex()) {
    case 175:  // indoor unit
    case 228:  // Rux ventilation unit
    case 256:  // Qel fresh-air unit
    case 275:  // Tovo expansion-valve kit
    case 277:  // air curtain
      return true;
    default:
      return false;
  }
}

// Gives an empty text for no device, which the callers rely on to clear their labels. An indoor
// unit with a qualifier A, a name B and a used box C reads "A B (C)"; other devices show qualifier
// and model name.
QString TFrmWiringDiagram::DescribeWiringDevice(Cls_DuvDevicePlacement* p) {
  if (!p) return QString();
  if (auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(p)) {
    QString text = iu->GetQualifier() + QLatin1Char(' ') + iu->GetDescriptiveName();
    if (CTDbObject* pexo = iu->GetUsedPexoBox())
      text += QStringLiteral(" (") + pexo->GetName() + QLatin1Char(')');
    return text;
  }
  return p->GetQualifier() + QLatin1Char(' ') + p->GetModelName(true);
}

void TFrmWiringDiagram::ShowSelectionText() {
  Lbl_WirSelNode->clear();
  Cls_DuvOutPlacement* system = ShownSystem();
  if (!system) return;
  if (v_selections.Count() == 1) {
    // The selected device may no longer be found in the system; the null from FindDevice then
    // leaves the label empty.
    if (auto* ref = dynamic_cast<CTObjectReference*>(v_selections.Items(0)))
      Lbl_WirSelNode->setText(DescribeWiringDevice(system->FindDevice(ref->ClsID(), ref->ObjID())));
  } else if (v_selections.Count() > 1) {
    Lbl_WirSelNode->setText(Lbl_MultipleSel->text());
  }
}

void TFrmWiringDiagram::SetStatusText(const QString& szText) {
  Ctl_StatusPanel->setText(szText);
  // Painted now, while the mouse moves; nothing else of the event queue runs meanwhile.
  if (Ctl_StatusPanel->isVisible()) Ctl_StatusPanel->repaint();
}

// --- Selections ---

void TFrmWiringDiagram::CheckSelections() {
  Cls_DuvOutPlacement* system = ShownSystem();
  // All or nothing: one reference that the shown system cannot resolve, or no shown system at all,
  // drops the whole selection. This is what clears selections left from another system.
  bool keep = system != nullptr;
  for (int i = 0; keep && i < v_selections.Count(); ++i) {
    auto* ref = dynamic_cast<CTObjectReference*>(v_selections.Items(i));
    keep = ref && system->FindDevice(ref->ClsID(), ref->ObjID());
  }
  if (!keep) ClearSelections();
}

// Resolves the references in the order of the selection and leaves out those that are not found,
// so the result can be shorter than v_selections. Commands call CheckSelections first and so work
// on a full list or an empty one.
std::vector<Cls_DuvDevicePlacement*> TFrmWiringDiagram::SelectedPlacements() const {
  std::vector<Cls_DuvDevicePlacement*> out;
  Cls_DuvOutPlacement* system = ShownSystem();
  if (!system) return out;
  for (CTObject* o : v_selections)
    if (auto* ref = dynamic_cast<CTObjectReference*>(o))
      if (Cls_DuvDevicePlacement* p = system->FindDevice(ref->ClsID(), ref->ObjID()))
        out.push_back(p);
  return out;
}

void TFrmWiringDiagram::UpdateSelection(int nClsID, int nObjID, bool bCtrlExactly,
                                        bool bRightButton) {
  // Ctrl and the right button build on the selection that is there, so stale references must go
  // first. For a plain left click Pbx_WiringMouseDown has already emptied it.
  if (bCtrlExactly || bRightButton) CheckSelections();
  DiagramSelection::Update(v_selections, CTObjectReference(nClsID, nObjID), true, bCtrlExactly,
                           bRightButton);
}

// --- Drawing ---

bool TFrmWiringDiagram::HasCentralized(Cls_DuvOutPlacement* pSystem) const {
  // Membership in a control group adds the centralized part to the diagram. Sizing and painting
  // both ask here, because the picture fits its box only if they get the same answer.
  return pSystem && pSystem->GetTheCenCoOutdoorInGroup() != nullptr;
}

// The rectangle to mark, in unscaled diagram units, from the position stored in the placement and
// the size of its shape.
QRect TFrmWiringDiagram::HighlightBox(Cls_DuvDevicePlacement* p) const {
  int w = 0, h = 0;
  CTWiringDiagram::GetWiringShapeSize(p, w, h);
  QRect box(p->v_wiringPosX, p->v_wiringPosY, w, h);
  if (IsMultiportBox(p)) {
    // The box with its modules below it.
    int bottom = box.y() + h;
    for (Cls_DuvDevicePlacement* m : p->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
      if (!m) continue;
      int mw = 0, mh = 0;
      CTWiringDiagram::GetWiringShapeSize(m, mw, mh);
      bottom = std::max(bottom, m->v_wiringPosY + mh);
    }
    // The box grows 6 to the left and 6 below the lowest module; the right edge stays. A box at
    // (100, 50) of 40 x 20 with a module at y 80 of height 30 has its bottom at 110 and gives (94,
    // 50) with 46 x 66.
    box = QRect(box.x() - 6, box.y(), w + 6, bottom + 6 - box.y());
  }
  return box;
}

// The area of the paint box to refresh when the frame of a device appears or goes. Corners are
// rounded outwards and 4 pixels added on each side to take in the frame's pen. At 75 % a box at
// (10, 10) of 41 x 21 runs from (7, 7) to (39, 24), and from (3, 3) to (43, 28) with the margin.
QRect TFrmWiringDiagram::HighlightPixels(Cls_DuvDevicePlacement* p) const {
  const QRect b = HighlightBox(p);
  const double s = v_scale / 100.0;
  const QPoint from(int(std::floor(b.x() * s)), int(std::floor(b.y() * s)));
  const QPoint to(int(std::ceil((b.x() + b.width()) * s)),
                  int(std::ceil((b.y() + b.height()) * s)));
  return QRect(from, to).adjusted(-4, -4, 4, 4);
}

void TFrmWiringDiagram::DrawHighlight(CTVirtualCanvas* pCanv, Cls_DuvDevicePlacement* p,
                                      bool bFill) const {
  if (!p) return;
  const QRect b = HighlightBox(p);
  pCanv->SaveProperties();
  // Drawn over the diagram, inverting what lies under it: visible on any colour.
  pCanv->Pen().Color = Qt::white;
  pCanv->Pen().Mode = QPainter::CompositionMode_Difference;
  // A selected device is filled without outline, the device under the mouse gets an outline
  // without fill. Where both meet, inverting twice brings back the original colours, so the frame
  // still stands out against the fill.
  if (bFill) {
    pCanv->Pen().Style = Qt::NoPen;
    pCanv->Brush().Color = Qt::white;
    pCanv->Brush().Style = Qt::SolidPattern;
  } else {
    pCanv->Pen().Style = Qt::SolidLine;
    pCanv->Pen().Width = 3;
    pCanv->Brush().Style = Qt::NoBrush;
  }
  Cls_DuvDevicePlacement::DrawSimpleDiagramShape(true, pCanv, b.x(), b.y(), b.width(), b.height(),
                                                 p, p->GetCachedModel(), QString(), false, false,
                                                 false, true, bFill, false);
  pCanv->RestoreProperties();
}

void TFrmWiringDiagram::Pbx_WiringPaint(QPainter& painter) {
  // Tells the move and leave handlers to do nothing meanwhile, as they change the device that this
  // painting frames.
  v_painting = true;
  const QColor window = palette().color(QPalette::Base);
  painter.fillRect(Pbx_Wiring->rect(), window);
  painter.setBrush(window);
  if (Cls_DuvOutPlacement* system = ShownSystem()) {
    const bool hasCC = HasCentralized(system);
    if (system->SystemOK(1)) {
      QFont font = Pbx_Wiring->font();
      // FontHeight is negated to get a pixel size, and setPixelSize needs a value above 0, hence
      // the lower bound of 1.
      font.setPixelSize(std::max(1, -DiagramZoom::FontHeight(v_scale)));
      painter.setFont(font);
      CTVirtualCanvas canvas(&painter);
      int w = 0, h = 0;
      CTWiringDiagram::CalcWiringDiagramSize(system, w, h, hasCC);
      canvas.SetScale(v_scale / 100.0);
      CTWiringDiagram::DrawWiringDiagram(system, &canvas, hasCC, true);
      // Selections that no longer belong to the system are dropped before the marks are drawn over
      // the finished diagram.
      CheckSelections();
      for (Cls_DuvDevicePlacement* p : SelectedPlacements()) DrawHighlight(&canvas, p, true);
      // The device under the mouse last, over everything.
      DrawHighlight(&canvas, FlyOver(), false);
    } else {
      const QFont big = MessageFont(Lbl_WirOU->font());
      painter.setFont(big);
      painter.setPen(Qt::red);
      const QString text = TBaseMsg::GetUnicodeString(kMsgCannotDraw, {system->GetName()});
      const QFontMetrics fm(big);
      const int tw = fm.horizontalAdvance(text);
      // Centred, but never further left than the outdoor label: in a box 800 wide a text of 300
      // starts at 250, while a text wider than the box would start below 0 and begins at the label
      // instead.
      const int x = std::max(Lbl_WirOU->x(), int(std::lround((Pbx_Wiring->width() - tw) / 2.0)));
      const int y = (Pbx_Wiring->height() - fm.height()) / 2;
      // The text is drawn from its baseline, so the ascent is added to the top edge.
      painter.drawText(x, y + fm.ascent(), text);
    }
  }
  v_painting = false;
}

// Fits the paint box to the shown system and the scale, restores the scroll position a zoom asked
// for, and schedules a repaint. Call it after any change to the system, the scale or the devices;
// the painting itself comes later from the event loop.
void TFrmWiringDiagram::RepaintDiagram() {
  const QSize client = Sbx_Wiring->viewport()->size();
  QSize size(0, 0);
  if (Cls_DuvOutPlacement* system = ShownSystem()) {
    if (system->SystemOK(1)) {
      int w = 0, h = 0;
      CTWiringDiagram::CalcWiringPictureSize(system, w, h, HasCentralized(system),
                                             DiagramZoom::TextFont(Pbx_Wiring->font()));
      const double s = v_scale / 100.0;
      // Picture size times scale: a width of 1001 at 50 % gives 500.5 and is rounded to 501.
      size = QSize(int(std::lround(s * w)), int(std::lround(s * h)));
    } else {
      const QString text = TBaseMsg::GetUnicodeString(kMsgCannotDraw, {system->GetName()});
      const int tw =
          QFontMetrics(MessageFont(Lbl_WirOU->font())).horizontalAdvance(text) + 2 * Lbl_WirOU->x();
      // The message fills the viewport, or goes beyond its width when the text with a margin on
      // both sides needs more, so that it can be scrolled to.
      size = QSize(std::max(tw, client.width()), client.height());
    }
  }
  // Without a system the size is still 0 x 0, and the box shrinks to a single pixel.
  Pbx_Wiring->resize(size.expandedTo(QSize(1, 1)));
  // The scroll position a zoom asked for, now that the ranges fit the new size.
  if (v_tryScrollX >= 0) Sbx_Wiring->horizontalScrollBar()->setValue(v_tryScrollX);
  if (v_tryScrollY >= 0) Sbx_Wiring->verticalScrollBar()->setValue(v_tryScrollY);
  // Minus 1 means that no position is asked for, so later repaints leave the scroll bars where the
  // user put them.
  v_tryScrollX = v_tryScrollY = -1;
  Pbx_Wiring->update();
}

// --- The mouse ---

Cls_DuvDevicePlacement* TFrmWiringDiagram::PlacementAt(QPoint point) const {
  Cls_DuvOutPlacement* system = ShownSystem();
  if (!system || !system->SystemOK(1)) return nullptr;
  const double s = v_scale / 100.0;
  // Mouse pixels are turned back into diagram units: at 50 % pixel 120 is unit 240. The scale must
  // therefore stay above 0.
  return CTWiringDiagram::GetSelectedWiringNode(system, int(std::lround(point.x() / s)),
                                                int(std::lround(point.y() / s)));
}

void TFrmWiringDiagram::Pbx_WiringMouseDown(QMouseEvent* pEvent) {
  // The middle button fits the diagram on release and must leave the selection alone.
  if (pEvent->button() == Qt::MiddleButton) return;
  const bool ctrlExactly = pEvent->modifiers() == Qt::ControlModifier;
  // A plain press starts a new selection. The right button keeps the old one for the menu, and
  // Ctrl with the left button extends it; Ctrl together with Shift does not count as Ctrl. The
  // device itself is selected on release.
  if (!(pEvent->button() == Qt::RightButton || (ctrlExactly && pEvent->button() == Qt::LeftButton)))
    ClearSelections();
  if (ShownSystem())
    Lbl_WirSelNode->setText(DescribeWiringDevice(PlacementAt(pEvent->position().toPoint())));
}

void TFrmWiringDiagram::Pbx_WiringMouseMove(QMouseEvent* pEvent) {
  if (v_painting || QCoreApplication::closingDown()) return;
  try {
    Cls_DuvDevicePlacement* old = FlyOver();
    Cls_DuvDevicePlacement* now = PlacementAt(pEvent->position().toPoint());
    // Moving within the same device changes nothing, so neither the diagram nor the status bar is
    // redrawn for it.
    if (old == now) return;
    // update() merely schedules the area, so by the time it is painted the ids below are set and
    // the old frame is gone. Refreshing the two areas instead of the whole box keeps the mouse
    // fluent on large diagrams.
    if (old) Pbx_Wiring->update(HighlightPixels(old));
    if (now) {
      v_flyOverClsID = now->TableIndex();
      v_flyOverObjID = now->GetID();
      Pbx_Wiring->update(HighlightPixels(now));
      SetStatusText(DescribeWiringDevice(now));
    } else {
      v_flyOverClsID = v_flyOverObjID = 0;
      SetStatusText(QString());
    }
  } catch (...) {
    // A placement gone from under the mouse: nothing is framed until the next move.
    v_flyOverClsID = v_flyOverObjID = 0;
  }
}

void TFrmWiringDiagram::Pbx_WiringMouseLeave() {
  if (v_painting) return;
  // The old area has to be worked out before the ids are reset, because FlyOver finds the device
  // through them.
  if (Cls_DuvDevicePlacement* old = FlyOver()) Pbx_Wiring->update(HighlightPixels(old));
  if (v_flyOverClsID != 0) SetStatusText(QString());
  v_flyOverClsID = v_flyOverObjID = 0;
}

void TFrmWiringDiagram::Pbx_WiringMouseUp(QMouseEvent* pEvent) {
  if (!ShownSystem()) return;
  if (pEvent->button() == Qt::MiddleButton) {
    // Goes through the button, so the middle button does the same as a click on it.
    Btn_FitToWindow->click();
    return;
  }
  const bool ctrlExactly = pEvent->modifiers() == Qt::ControlModifier;
  const bool right = pEvent->button() == Qt::RightButton;
  // Selecting happens here, on release, with the device under the mouse at that moment; releasing
  // over an empty place clears the selection.
  if (Cls_DuvDevicePlacement* p = PlacementAt(pEvent->position().toPoint()))
    UpdateSelection(p->TableIndex(), p->GetID(), ctrlExactly, right);
  else
    ClearSelections();
  ShowSelectionText();
  RepaintDiagram();
  // The menu comes after the selection is updated, since PreparePopup decides from it which
  // commands to show. Over an empty place the selection is empty and no menu opens.
  if (right && !v_selections.IsEmpty()) {
    PreparePopup();
    Mnu_Wiring->popup(Pbx_Wiring->mapToGlobal(pEvent->position().toPoint()));
  }
}

void TFrmWiringDiagram::PreparePopup() {
  // Hides the commands and lets the code below show those that fit. The separator is left to
  // QMenu, which by default hides one at the start or end of a menu.
  for (QAction* a : Mnu_Wiring->actions())
    if (!a->isSeparator()) a->setVisible(false);
  const std::vector<Cls_DuvDevicePlacement*> sel = SelectedPlacements();
  // Both start as true for a non-empty selection and are struck out by any device that does not
  // fit. One device of another kind still offers its options; an indoor unit with a box offers
  // neither; two indoor units with models offer both.
  bool options = !sel.empty();
  bool remote = !sel.empty();
  const bool firstRemote = !sel.empty() && IsRemoteControllerKind(sel.front());
  for (size_t i = 0; i < sel.size(); ++i) {
    const bool isRemote = IsRemoteControllerKind(sel[i]);
    // Several placements share one option choice only when they are all of the sharing
    // kinds; a placement without model has no options to choose.
    if (i > 0 && isRemote != firstRemote) options = false;
    if (!isRemote) {
      remote = false;
      if (i > 0) options = false;
    }
    if (!sel[i]->GetCachedModel()) options = false;
  }
  // Both counts are compared because a selected reference may not resolve to a device.
  Cmd_PipWirRenameDevice->setVisible(v_selections.Count() == 1 && sel.size() == 1);
  Cmd_WirSelectOptions->setVisible(options);
  for (QAction* a :
       {Cmd_WirRemCoPrevious, Cmd_WirRemCoNext, Cmd_WirRemCoExplicit, Cmd_WirRemCoNone})
    a->setVisible(remote);
}

// --- The popup's commands ---

void TFrmWiringDiagram::AfterCommand(bool bRecalculate) {
  // Changes to remote controllers ask for the system to be calculated again, while a change of
  // options does not. The tree callback comes before the repaint, which looks the shown system up
  // anew.
  if (bRecalculate)
    if (Cls_DuvOutPlacement* system = ShownSystem())
      system->CalculateOutdoorDevice(&CachedOutdoorUnits, nullptr, false);
  if (v_refreshTreeCallback) v_refreshTreeCallback(nullptr);
  RepaintDiagram();
}

void TFrmWiringDiagram::Cmd_PipWirRenameDeviceClick() {
  Cls_DuvOutPlacement* system = ShownSystem();
  if (!system) return;
  CheckSelections();
  const std::vector<Cls_DuvDevicePlacement*> sel = SelectedPlacements();
  if (sel.size() == 1) {
    Cls_DuvDevicePlacement* p = sel.front();
    QString name;
    if (TBaseMsg::DisplayEditString(this, kMsgRename, kMsgEnterName, p->GetName(), name, false,
                                    false, false, false, false)) {
      p->SetName(name);
      p->Update();
      // The box lists the systems by name, so renaming the shown system has to change its item as
      // well; the names of other devices do not appear there.
      if (p == system) {
        const int ix = Cmb_WirOU->currentIndex();
        Cmb_WirOU->setItemText(ix, name);
        Cmb_WirOU->setCurrentIndex(ix);
      }
    }
  }
  ShowSelectionText();
  RepaintDiagram();
}

void TFrmWiringDiagram::Cmd_WirSelectOptionsClick() {
  Cls_DuvOutPlacement* system = ShownSystem();
  if (!system) return;
  CheckSelections();
  const std::vector<Cls_DuvDevicePlacement*> sel = SelectedPlacements();
  if (sel.empty()) return;
  // The first device decides: indoor units choose options together, any other device edits its
  // own. PreparePopup offers the second way for a single device only, so taking the front loses
  // nothing.
  if (auto* first = dynamic_cast<Cls_DuvIndPlacement*>(sel.front())) {
    ObjectList placements, models;
    for (Cls_DuvDevicePlacement* p : sel) {
      placements.Add(p);
      CTDbObject* model = p->GetCachedModel();
      // Each model goes in once: three units of which two have the same model give three
      // placements and two models.
      if (model && !models.Contains(model)) models.Add(model);
    }
    const int optionClass =
        dynamic_cast<Cls_DuvHuxPlacement*>(first) ? kHuxOptionClass : kIndOptionClass;
    const std::unique_ptr<ObjectList> options =
        Cls_DuvProject::GetCachedRecords(first->GetFactory(), optionClass, false);
    Cls_DuvDevicePlacement::ChooseOptionsMultiple(this, &placements, &models, options.get(), -1);
    // Whatever the choice, the sharing follows the options afterwards: a unit that now has a
    // remote controller of its own shares none.
    for (Cls_DuvDevicePlacement* p : sel)
      if (auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(p))
        iu->SetRemoteControllerType(this, 0, true, nullptr);
  } else {
    sel.front()->EditUsedOptions(this, false);
  }
  AfterCommand(false);
}

void TFrmWiringDiagram::Cmd_WirRemCoTypeClick(QAction* pSender) {
  // The codes SetRemoteControllerType gets from the menu: 1 none, 2 next, 3 previous, and 4 with a
  // chosen unit in Cmd_WirRemCoExplicitClick. The 0 set here is never passed on, since an unknown
  // sender returns.
  int type = 0;
  if (pSender == Cmd_WirRemCoNext)
    type = 2;
  else if (pSender == Cmd_WirRemCoPrevious)
    type = 3;
  else if (pSender == Cmd_WirRemCoNone)
    type = 1;
  else
    return;
  if (!ShownSystem()) return;
  CheckSelections();
  // Selected devices that are not indoor placements are passed over.
  for (Cls_DuvDevicePlacement* p : SelectedPlacements())
    if (auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(p))
      iu->SetRemoteControllerType(this, type, false, nullptr);
  AfterCommand(true);
}

void TFrmWiringDiagram::Cmd_WirRemCoExplicitClick() {
  Cls_DuvOutPlacement* system = ShownSystem();
  if (!system) return;
  CheckSelections();
  const std::vector<Cls_DuvDevicePlacement*> sel = SelectedPlacements();
  // The units of the system whose remote controller the selected ones may share.
  std::vector<Cls_DuvIndPlacement*> candidates;
  {
    const std::unique_ptr<ObjectList> all = system->GetAllIUInSequence();
    for (CTObject* o : *all) {
      auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(o);
      // A selected unit cannot be the one the selection is connected to, so it is left out of the
      // candidates.
      if (!iu || std::find(sel.begin(), sel.end(), iu) != sel.end()) continue;
      if (iu->IsNolraIndoorUnit() && iu->HasRemoteController(false) &&
          iu->OthersCanConnectToController())
        candidates.push_back(iu);
    }
  }
  if (candidates.empty()) {
    TBaseMsg::DisplayError(this, kMsgNoRemoteController);
  } else {
    Cls_DuvIndPlacement* chosen =
        TDlgForm::DisplayObjectListEx(this, kMsgSelectDevice, nullptr, kMsgConnectTo, nullptr,
                                      &candidates, {}, [](Cls_DuvIndPlacement* iu) {
                                        QString caption = iu->GetQualifiedName();
                                        const QString controller = iu->GetRemoteControllerName();
                                        if (!controller.isEmpty())
                                          caption += QStringLiteral(" - ") + controller;
                                        return caption;
                                      });
    // Leaving the dialog without a choice gives null and the units keep their setting; the refresh
    // below runs all the same.
    if (chosen)
      for (Cls_DuvDevicePlacement* p : sel)
        if (auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(p))
          iu->SetRemoteControllerType(this, 4, false, chosen);
  }
  AfterCommand(true);
}

// --- System, zoom and scale ---

void TFrmWiringDiagram::Cmb_WirOUClick(QObject* pSender) {
  // Painting is only scheduled here, so the selection check that follows still takes effect before
  // the new system is drawn.
  RepaintDiagram();
  CheckSelections();
  ShowSelectionText();
  Cls_DuvOutPlacement* system = ShownSystem();
  // A sender means that the user picked the system, and the tree is then told to follow. A refresh
  // passes null and leaves the tree's selection as it is.
  if (system && pSender && v_itemSelectedCallback) v_itemSelectedCallback(system);
}

// Changes the scale by nDelta percent points around the given viewport point. DiagramZoom works on
// copies of the scale and scroll position, so a refusal returns false with the frame unchanged.
bool TFrmWiringDiagram::ZoomBy(int nDelta, QPoint point) {
  QPoint scroll(Sbx_Wiring->horizontalScrollBar()->value(),
                Sbx_Wiring->verticalScrollBar()->value());
  int scale = v_scale;
  if (!DiagramZoom::ZoomBy(scale, nDelta, point, scroll)) return false;
  v_scale = scale;
  const QString text = QString::number(scale);
  // A wheel turn or a fit has to show in the scale box, while a text that already states the scale
  // is left as typed.
  if (Cmb_Scale->currentText().trimmed() != text) {
    const QSignalBlocker quiet(Cmb_Scale);
    Cmb_Scale->setEditText(text);
  }
  // The scroll bars still have the ranges of the old size and would cut these values off, so
  // RepaintDiagram applies them after resizing.
  v_tryScrollX = scroll.x();
  v_tryScrollY = scroll.y();
  RepaintDiagram();
  return true;
}

bool TFrmWiringDiagram::Sbx_WiringMouseWheel(int nDelta, QPoint point,
                                             Qt::KeyboardModifiers modifiers) {
  // Only Ctrl alone zooms; anything else returns false and the wheel scrolls as usual.
  if (modifiers != Qt::ControlModifier || nDelta == 0 ||
      !Sbx_Wiring->viewport()->rect().contains(point))
    return false;
  // The direction counts and not the distance: a delta of 240 zooms one step, just like 120. The
  // turn is taken even when the scale cannot change, so that the diagram does not start to scroll
  // at the limit.
  ZoomBy(nDelta > 0 ? DiagramZoom::kWheelStep : -DiagramZoom::kWheelStep, point);
  return true;
}

bool TFrmWiringDiagram::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (pWatched == Sbx_Wiring->viewport() && pEvent->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(pEvent);
    // A turn over the paint box arrives here too, because that widget passes wheel events on to
    // its parent. Mapping from the global position gives viewport coordinates in either case.
    const QPoint at = Sbx_Wiring->viewport()->mapFromGlobal(wheel->globalPosition().toPoint());
    if (Sbx_WiringMouseWheel(wheel->angleDelta().y(), at, wheel->modifiers())) {
      wheel->accept();
      return true;
    }
  }
  return QWidget::eventFilter(pWatched, pEvent);
}

void TFrmWiringDiagram::Cmb_ScaleChange() {
  // The validator also lets an empty entry through, so FromText has to cope with one. ZoomBy takes
  // a difference: 75 entered at a scale of 50 passes 25.
  const int wanted = DiagramZoom::FromText(Cmb_Scale->currentText());
  ZoomBy(wanted - v_scale, QPoint(0, 0));
}

void TFrmWiringDiagram::Btn_FitToWindowClick() {
  Cls_DuvOutPlacement* system = ShownSystem();
  if (!system) return;
  int w = 0, h = 0;
  CTWiringDiagram::CalcWiringPictureSize(system, w, h, HasCentralized(system),
                                         DiagramZoom::TextFont(Pbx_Wiring->font()));
  // An empty picture, or a viewport without extent, gives no ratio to fit, so the scale stays.
  if (w == 0 || h == 0) return;
  const QSize client = Sbx_Wiring->viewport()->size();
  if (client.width() == 0 || client.height() == 0) return;
  const int fit = DiagramZoom::FitScale(w, h, client.width(), client.height(), v_scale);
  ZoomBy(fit - v_scale, QPoint(0, 0));
}
