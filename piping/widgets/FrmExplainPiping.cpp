#include "piping/widgets/FrmExplainPiping.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kMinWidth = 708;
constexpr int kMinHeight = 440;

// A device box with its short name.
void Device(QPainter& p, const QRect& r, const QString& szName) {
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(232, 240, 250));
  p.drawRect(r);
  p.drawText(r, Qt::AlignCenter, szName);
}

// A branch joint: a small filled square on the pipe.
void Joint(QPainter& p, const QPoint& c, bool bHighlighted) {
  p.setPen(QPen(bHighlighted ? QColor(200, 0, 0) : Qt::black, bHighlighted ? 3 : 1));
  p.setBrush(Qt::black);
  p.drawRect(QRect(c - QPoint(4, 4), QSize(9, 9)));
}

// The mouse pointer with its tip at c.
void Pointer(QPainter& p, const QPoint& c) {
  QPainterPath arrow;
  arrow.moveTo(c);
  arrow.lineTo(c + QPoint(0, 18));
  arrow.lineTo(c + QPoint(5, 14));
  arrow.lineTo(c + QPoint(9, 22));
  arrow.lineTo(c + QPoint(12, 20));
  arrow.lineTo(c + QPoint(8, 13));
  arrow.lineTo(c + QPoint(14, 13));
  arrow.closeSubpath();
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPath(arrow);
}

}  // namespace

TFrm_ExplainPiping::TFrm_ExplainPiping(QWidget* pOwner) : TBasicDialog(pOwner) {
  setObjectName(QStringLiteral("Frm_ExplainPiping"));
  setWindowTitle(QStringLiteral("Editing a Piping Diagram"));
  // A single border with the system menu only.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(false);
  auto* main = new QVBoxLayout(this);
  Img_Image = new QLabel;
  Img_Image->setObjectName(QStringLiteral("Img_Image"));
  Img_Image->setPixmap(ExamplePicture());
  Img_Image->setAlignment(Qt::AlignCenter);
  main->addWidget(Img_Image, 1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  Btn_OK = new QPushButton(QStringLiteral("&Close"));
  Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
  Btn_OK->setToolTip(QStringLiteral("Close window"));
  Btn_OK->setDefault(true);
  row->addWidget(Btn_OK);
  main->addLayout(row);
  setMinimumSize(kMinWidth, kMinHeight);
  connect(Btn_OK, &QPushButton::clicked, this, &TBasicDialog::Btn_OKClick);
}

TFrm_ExplainPiping::~TFrm_ExplainPiping() = default;

void TFrm_ExplainPiping::showEvent(QShowEvent* pEvent) {
  TBasicDialog::showEvent(pEvent);
  // The window fits its picture (never below its least size).
  const QSize picture = Img_Image->sizeHint();
  const QSize wanted = picture + QSize(0, Btn_OK->sizeHint().height() + 30);
  resize(wanted.expandedTo(minimumSize()));
  // It opens in the middle of the screen, beside whatever window it was opened from.
  if (!v_placed) {
    v_placed = true;
    if (QScreen* s = screen()) {
      QRect r = frameGeometry();
      r.moveCenter(s->availableGeometry().center());
      move(r.topLeft());
    }
  }
}

QPixmap TFrm_ExplainPiping::ExamplePicture() {
  QPixmap pm(680, 370);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  QFont f = p.font();
  f.setPixelSize(12);
  p.setFont(f);

  // The system: the outdoor unit, a main pipe down with three joints, four indoor units in a
  // vertical line on the right.
  const QRect ou(40, 30, 90, 44);
  Device(p, ou, QStringLiteral("OU"));
  const int x = 85;
  const int ys[] = {120, 190, 260};
  const QPen pipe(QColor(0, 0, 160), 2);
  p.setPen(pipe);
  p.drawLine(x, ou.bottom(), x, ys[2]);
  const int iuX = 440;
  const int iuYs[] = {100, 170, 240, 310};
  for (int i = 0; i < 4; ++i) {
    const int fromY = i < 3 ? ys[i] : ys[2];
    p.setPen(pipe);
    if (i < 3) {
      p.drawLine(x, fromY, iuX - 10, fromY);
      p.drawLine(iuX - 10, fromY, iuX - 10, iuYs[i]);
    } else {
      p.drawLine(x, fromY, x, iuYs[i]);
      p.drawLine(x, iuYs[i], iuX - 10, iuYs[i]);
    }
    p.drawLine(iuX - 10, iuYs[i], iuX, iuYs[i]);
    Device(p, QRect(iuX, iuYs[i] - 18, 90, 36), QStringLiteral("IU %1").arg(i + 1));
  }
  for (int i = 0; i < 3; ++i) Joint(p, QPoint(x, ys[i]), i == 0);

  // The gesture: the branch of IU 4 pressed at its node and dragged onto the first joint, the
  // dotted band from the node to the mouse, the target highlighted.
  const QPoint from(iuX - 10, iuYs[3]);
  const QPoint to(x + 6, ys[0] + 6);
  p.setPen(QPen(QColor(200, 0, 0), 3));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(iuX - 4, iuYs[3] - 22, 98, 44));
  QPen band(Qt::black, 1, Qt::DotLine);
  p.setPen(band);
  p.drawLine(from, to);
  p.drawLine(to - QPoint(12, 0), to + QPoint(12, 0));
  p.drawLine(to - QPoint(0, 12), to + QPoint(0, 12));
  Pointer(p, to);

  // The result: IU 4 hangs below the first joint.
  const int rx = 560;
  p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
  p.drawLine(rx - 20, 20, rx - 20, 350);
  p.setPen(pipe);
  p.drawLine(rx + 20, 40, rx + 20, 130);
  p.drawLine(rx + 20, 90, rx + 60, 90);
  Device(p, QRect(rx, 20, 40, 20), QStringLiteral("OU"));
  Device(p, QRect(rx + 60, 80, 40, 20), QStringLiteral("IU 4"));
  Joint(p, QPoint(rx + 20, 90), false);
  p.drawLine(rx + 20, 130, rx + 60, 130);
  Device(p, QRect(rx + 60, 120, 40, 20), QStringLiteral("..."));
  return pm;
}
