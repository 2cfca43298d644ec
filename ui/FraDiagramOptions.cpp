/*
 * Builds one row of controls per entry of a table and moves values between those controls and the
 * shared diagram options. The table ties a row to its option fields through member pointers, so
 * building, loading and storing are plain loops over the rows. SetupFrame copies the options into
 * swatches and combos, and GetValuesFromControls copies them back, so loading must come before
 * storing. The adapter at the top plugs the frame into the Preferences dialog and hides some rows
 * before it loads.
 */
#include "ui/FraDiagramOptions.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

#include "base/widgets/BottomPanel.h"
#include "control/WiringLabels.h"
#include "project/DiagramOptions.h"
#include "ui/Preferences.h"

namespace {

// The registered chooser lives in a function-local static, built on first use, so it can be set at
// any point of the program's start.
TFraDiagramOptions::CTColorChooser& ColorChooser() {
  static TFraDiagramOptions::CTColorChooser s_chooser;
  return s_chooser;
}

QColor ChooseColor(QWidget* pOwner, const QColor& initial) {
  if (ColorChooser()) return ColorChooser()(pOwner, initial);
  return QColorDialog::getColor(initial, pOwner);
}

const QString kWiring = QStringLiteral("Wiring");
const QString kStyleHint = QStringLiteral("Choose a line drawing style");

using V = SDiagramOptionValues;

// One row: its name, caption, colour and (for the lines) its line style.
struct SRowDef {
  const char* szName;
  const char* szCaption;
  int V::*colour;
  SLineStyle V::*style;
};

// Indexed by ERow, so the entries must keep the order of that enum; a swapped pair would load and
// store the wrong options without any error. The last member is null for a row without a line
// style, and the constructor then makes no combo for it.
const SRowDef kRows[TFraDiagramOptions::RowCount] = {
    {"ShapeDraw", "Devices - Drawing color", &V::clrShapeDraw, nullptr},
    {"ShapeFill", "Devices - Fill color", &V::clrShapeFill, nullptr},
    {"Piping2", "Piping - 2 pipes", &V::clrPiping2, &V::lsPiping2},
    {"Piping3", "Piping - 3 pipes", &V::clrPiping3, &V::lsPiping3},
    {"PipingOil", "Piping - Oil", &V::clrPipingOil, &V::lsPipingOil},
    {"PipingInlet", "Piping - Inlet water", &V::clrPipingInlet, &V::lsPipingInlet},
    {"PipingOutlet", "Piping - Outlet water", &V::clrPipingOutlet, &V::lsPipingOutlet},
    {"PipingDrain", "Piping - Drain", &V::clrPipingDrain, &V::lsPipingDrain},
    {"WiringF1F2", "Wiring", &V::clrWiringF1F2, &V::lsWiringF1F2},
    {"WiringQ1Q2", "Wiring", &V::clrWiringQ1Q2, &V::lsWiringQ1Q2},
    {"WiredRemCon", "Wired remote controller", &V::clrWiredRemCon, &V::lsWiredRemCon},
    {"WirelessRemCon", "Wireless remote controller", &V::clrWirelessRemCon, &V::lsWirelessRemCon},
    {"RemSens", "Remote sensor", &V::clrWiringRemSens, &V::lsWiringRemSens},
    {"WiringAC", "Wiring - Power", &V::clrWiringAC, &V::lsWiringAC},
    {"WiringOther", "Wiring - Other", &V::clrWiringOther, &V::lsWiringOther},
};

// The last row of the left column; the enum runs on from there with the wiring rows, so both
// columns are contiguous ranges that StackRows can walk.
constexpr int kLastLeft = TFraDiagramOptions::PipingDrain;
// The grid row of "Wiring - Other": the foot of the wiring column, one row below the six
// wiring rows stacked above it.
constexpr int kOtherGridRow = 7;

// The frame's hosting in the Preferences dialog.
class CTDiagramOptionsPrefsFrame : public IPreferencesFrame {
public:
  // The frame starts without a parent. Rows without a style answer nullptr from StyleCombo and are
  // skipped here.
  explicit CTDiagramOptionsPrefsFrame(TFrm_Preferences& dlg) : v_frame(new TFraDiagramOptions) {
    v_frame->setObjectName(QStringLiteral("Ctl_DiagramOptions"));
    for (int r = 0; r < TFraDiagramOptions::RowCount; ++r)
      if (QComboBox* c = v_frame->StyleCombo(TFraDiagramOptions::ERow(r)))
        dlg.BottomPanel()->WatchControl(c);
  }
  // When the frame was given a Qt parent that has already deleted it, the QPointer is null and
  // this delete does nothing, so the frame isn't deleted twice.
  ~CTDiagramOptionsPrefsFrame() override { delete v_frame; }
  QWidget* Widget() override { return v_frame; }
  void Load() override {
    // The rows are hidden before SetupFrame, because its stacking gives a place to the rows not
    // hidden at that moment; hiding them later would leave gaps in the left column.
    for (TFraDiagramOptions::ERow r :
         {TFraDiagramOptions::PipingInlet, TFraDiagramOptions::PipingOutlet,
          TFraDiagramOptions::PipingDrain})
      v_frame->Row(r)->hide();
    v_frame->SetupFrame();
  }
  bool Validate() override { return true; }
  // Hidden rows are stored as well, with the values that Load put into their controls.
  void Apply() override { v_frame->GetValuesFromControls(); }

private:
  QPointer<TFraDiagramOptions> v_frame;
};

}  // namespace

// --- The swatch ---

TColorShape::TColorShape(QWidget* pParent) : QWidget(pParent) {
  setFixedSize(sizeHint());
  setCursor(Qt::PointingHandCursor);
}

void TColorShape::SetBrush(const QColor& c) {
  v_brush = c;
  update();
}

void TColorShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(palette().color(QPalette::WindowText), 1));
  p.setBrush(v_brush);
  // Half a pixel inwards on each side puts the one-pixel outline on pixel centres and keeps it
  // inside the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void TColorShape::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  // A press that is dragged off the swatch before the release doesn't count as a click.
  if (rect().contains(e->position().toPoint())) emit mouseUp();
}

// --- The frame ---

TFraDiagramOptions::CTColorChooser TFraDiagramOptions::SetColorChooser(CTColorChooser chooser) {
  // Moving from the function leaves it in an unspecified state, which the next line ends by
  // assigning the new chooser.
  CTColorChooser previous = std::move(ColorChooser());
  ColorChooser() = std::move(chooser);
  return previous;
}

QStringList TFraDiagramOptions::StyleItems() {
  return {QStringLiteral("Solid 1pt"), QStringLiteral("Solid 2pt"), QStringLiteral("Solid 3pt"),
          QStringLiteral("Dotted"),    QStringLiteral("Dashed"),    QStringLiteral("Dash-dotted")};
}

TFraDiagramOptions::TFraDiagramOptions(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("FraDiagramOptions"));
  v_grid = new QGridLayout(this);
  v_grid->setHorizontalSpacing(24);
  v_grid->setVerticalSpacing(0);
  int styleWidth = 0;
  for (int r = 0; r < RowCount; ++r) {
    const SRowDef& def = kRows[r];
    SRowControls& row = v_rows[r];
    const QString name = QString::fromLatin1(def.szName);
    row.panel = new QWidget(this);
    row.panel->setObjectName(QStringLiteral("Pnl_") + name);
    auto* h = new QHBoxLayout(row.panel);
    h->setContentsMargins(0, 3, 0, 3);
    row.caption = new QLabel(QString::fromLatin1(def.szCaption), row.panel);
    row.caption->setObjectName(QStringLiteral("Lbl_") + name);
    row.shape = new TColorShape(row.panel);
    row.shape->setObjectName(QStringLiteral("Shp_") + name);
    h->addWidget(row.caption, 1);
    h->addWidget(row.shape);
    connect(row.shape, &TColorShape::mouseUp, this,
            [this, shape = row.shape] { ColorShapeMouseUp(shape); });
    if (def.style) {
      row.style = new QComboBox(row.panel);
      row.style->setObjectName(QStringLiteral("Cmb_") + name);
      h->addWidget(row.style);
    }
  }
  // The two-pipe combo carries the items and the hint the others take at set-up.
  QComboBox* piping2 = v_rows[Piping2].style;
  // The items go in before the size hint is taken, since the width of the combo depends on its
  // longest item.
  piping2->addItems(StyleItems());
  piping2->setToolTip(kStyleHint);
  styleWidth = piping2->sizeHint().width();
  for (int r = 0; r < RowCount; ++r) {
    auto* h = static_cast<QHBoxLayout*>(v_rows[r].panel->layout());
    // The swatches line up: a row without a style keeps the combo's room empty.
    if (!v_rows[r].style) h->addSpacing(std::max(h->spacing(), 0) + styleWidth);
  }
  // This row is placed once, here; StackRows leaves it out of both its ranges and so never moves
  // it.
  v_grid->addWidget(v_rows[WiringOther].panel, kOtherGridRow, 1);
  v_grid->setColumnStretch(0, 1);
  v_grid->setColumnStretch(1, 1);
  // The empty row below the last one takes the spare height, so the rows stay together at the top.
  v_grid->setRowStretch(kOtherGridRow + 1, 1);
  StackRows();
}

void TFraDiagramOptions::SetupFrame() {
  // 1. The wiring captions with the catalogue's terminal labels.
  v_rows[WiringQ1Q2].caption->setText(kWiring + QStringLiteral(" - ") +
                                      Cls_WiringLabels::GetOutdoorModulesLabel());
  v_rows[WiringF1F2].caption->setText(kWiring + QStringLiteral(" - ") +
                                      Cls_WiringLabels::GetControlLabel());
  // 2. and 3. The styles and colours.
  const SDiagramOptionValues& v = CTDiagramOptions::Values();
  const QStringList items = StyleItems();
  for (int r = 0; r < RowCount; ++r) {
    const SRowDef& def = kRows[r];
    SRowControls& row = v_rows[r];
    if (row.style) {
      // The two-pipe combo got its items in the constructor and is the source of the tooltip, so
      // it isn't refilled. The others are cleared first, which keeps a second call from doubling
      // their items.
      if (r != Piping2) {
        row.style->clear();
        row.style->addItems(items);
        row.style->setToolTip(v_rows[Piping2].style->toolTip());
      }
      row.style->setCurrentIndex(CTDiagramOptions::StyleIndex(v.*def.style));
    }
    row.shape->SetBrush(CTDiagramOptions::ToColor(v.*def.colour));
  }
  // 4.
  StackRows();
}

// Packs the rows of each column upwards in enum order. With the three water rows hidden, the left
// column fills grid rows 0 to 4; the six wiring rows fill 0 to 5, and row 6 stays free above the
// fixed row 7.
void TFraDiagramOptions::StackRows() {
  const auto stack = [this](int nFirst, int nLast, int nColumn) {
    int gridRow = 0;
    for (int r = nFirst; r <= nLast; ++r) {
      QWidget* panel = v_rows[r].panel;
      v_grid->removeWidget(panel);
      // The test is isHidden, not isVisible: in a frame that isn't shown yet no panel is visible,
      // but those not hidden must still get their places. The grid row advances just for placed
      // panels.
      if (!panel->isHidden()) v_grid->addWidget(panel, gridRow++, nColumn);
    }
  };
  stack(ShapeDraw, kLastLeft, 0);
  stack(WiringF1F2, WiringAC, 1);
  // Every grid row as high as a row, so that the row left free above "Wiring - Other" keeps
  // its height.
  const int height = v_rows[Piping2].panel->sizeHint().height();
  for (int i = 0; i <= kOtherGridRow; ++i) v_grid->setRowMinimumHeight(i, height);
}

// Writes straight into the shared options, with no undo. Before SetupFrame the swatches still hold
// their initial white, so a call at that point would overwrite the stored colours.
void TFraDiagramOptions::GetValuesFromControls() {
  SDiagramOptionValues& v = CTDiagramOptions::Values();
  for (int r = 0; r < RowCount; ++r) {
    const SRowDef& def = kRows[r];
    const SRowControls& row = v_rows[r];
    v.*def.colour = CTDiagramOptions::FromColor(row.shape->Brush());
    if (row.style) v.*def.style = CTDiagramOptions::StyleOfIndex(row.style->currentIndex());
  }
}

void TFraDiagramOptions::ColorShapeMouseUp(TColorShape* pSender) {
  if (!pSender) return;
  const QColor chosen = ChooseColor(window(), pSender->Brush());
  // An invalid colour means that the user cancelled, and the swatch then keeps its colour.
  if (chosen.isValid()) pSender->SetBrush(chosen);
}

std::unique_ptr<IPreferencesFrame> MakeDiagramOptionsFrame(TFrm_Preferences& dlg) {
  return std::make_unique<CTDiagramOptionsPrefsFrame>(dlg);
}
