/*
 * Shows the progress of a long operation as a text, a bar and a percentage. The caller sets the
 * total, then counts steps; both the bar and the label are derived from the same two counters. As
 * the operation holds up the event loop, the methods repaint directly instead of waiting for paint
 * events.
 */
#include "base/widgets/BusyForm.h"

#include "base/widgets/BasicDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

class TFrm_Busy::ProgressBox : public QWidget {
public:
  ProgressBox(TFrm_Busy* pForm, QWidget* pParent) : QWidget(pParent), v_form(pForm) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, v_form->BarWidth(), height()), QColor(0, 255, 255));
  }

private:
  TFrm_Busy* v_form;
};

TFrm_Busy::TFrm_Busy(QWidget* pOwner) : TBasicDialog(pOwner, false) {
  setObjectName(QStringLiteral("TFrm_Busy"));
  setWindowTitle(QStringLiteral("Progress"));
  auto* main = new QVBoxLayout(this);
  v_msg = new QPlainTextEdit(this);
  v_msg->setObjectName(QStringLiteral("Txt_Msg"));
  v_msg->setReadOnly(true);
  v_msg->setFrameShape(QFrame::NoFrame);
  main->addWidget(v_msg);
  v_panel = new QScrollArea(this);
  v_panel->setObjectName(QStringLiteral("Pnl_Progress"));
  auto* inner = new QWidget;
  auto* row = new QHBoxLayout(inner);
  row->setContentsMargins(0, 0, 0, 0);
  v_box = new ProgressBox(this, inner);
  v_box->setObjectName(QStringLiteral("Pbx_Progress"));
  v_box->setMinimumSize(300, 20);
  v_percentage = new QLabel(inner);
  v_percentage->setObjectName(QStringLiteral("Lbl_Percentage"));
  // Room for the widest text is reserved, so the bar keeps its width as the digits grow.
  v_percentage->setMinimumWidth(
      v_percentage->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 4);
  row->addWidget(v_box, 1);
  row->addWidget(v_percentage);
  v_panel->setWidget(inner);
  v_panel->setWidgetResizable(true);
  v_panel->setFrameShape(QFrame::NoFrame);
  v_panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  v_panel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A bar of its own height under the text; the spare height of the window goes around them.
  v_box->setFixedHeight(20);
  v_panel->setFixedHeight(inner->sizeHint().height());
  main->insertStretch(0, 1);
  main->addWidget(v_panel);
  main->addStretch(1);
  resize(360, 120);
}

void TFrm_Busy::InitDialog() {
  // Text set before the dialog is prepared is lost here, so SetActionString belongs after Prepare.
  v_msg->clear();
  v_boxW = v_box->width();
  v_boxH = v_box->height();
  TBasicDialog::InitDialog();
  PaintProgress();
}

int TFrm_Busy::BarWidth() const {
  if (v_total <= 0) return 0;
  // Computed in double, so the product cannot overflow. A box 300 wide at step 1 of 8 gives 37.5,
  // which nearbyint takes to the even 38 in the default rounding mode.
  const double w = static_cast<double>(v_box->width()) * v_actionNr / v_total;
  return static_cast<int>(std::nearbyint(w));
}

int TFrm_Busy::PercentOf(int nActionNr, int nTotal) {
  // In 64 bits: a step beyond 21,474,836 would overflow in 32.
  if (nTotal <= 0) return 0;
  // The division cuts off: 2 of 3 gives 66, and 100 appears only when the last step is counted.
  return static_cast<int>(static_cast<qint64>(nActionNr) * 100 / nTotal);
}

QString TFrm_Busy::PercentageText() const {
  return QString::number(PercentOf(v_actionNr, v_total)) + u'%';
}

void TFrm_Busy::PaintProgress() {
  v_percentage->setText(PercentageText());
  v_box->update();
}

void TFrm_Busy::SetTotalActions(int nr) {
  // A total of 0 or less keeps both counters and only refreshes the display.
  if (nr > 0) {
    v_total = nr;
    v_actionNr = 0;
  }
  PaintProgress();
  v_box->repaint();
  // Pending events, user input included, are handled inside this call, so other handlers may run
  // before it returns.
  QCoreApplication::processEvents();
}

void TFrm_Busy::IncActionNr() {
  // Steps beyond the total are ignored, which keeps the bar inside its box and the label at 100%
  // or less.
  if (v_actionNr < v_total) ++v_actionNr;
  PaintProgress();
  // Painted now: the operation that moves the bar keeps the event loop waiting.
  v_box->repaint();
  v_percentage->repaint();
}

void TFrm_Busy::SetActionString(const QString& szStr) {
  // Two lines are visible at most; longer text scrolls.
  ShowInMemo(szStr, v_msg, 2);
  v_msg->repaint();
}
