/*
 * Builds a group box with a cooling and a heating slider over one common range and reads the two
 * percentages back. SetupFrame does the setting up, and the constructor ends with a call to it, so
 * the widget can be used before a host gives its own range. Each change of a slider's value goes
 * through Ctl_DevChange to the bold label beside the caption. The range decides the wording, and
 * PlaceDescription puts the bar over zero when the range has both signs. ReadControls hands the
 * positions out and tests that their signs agree.
 */
#include "ui/FrmDeviations.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "base/BaseMsg.h"

namespace {

const QString kTolerance = QStringLiteral("Tolerance");
const QString kSafetyFactor = QStringLiteral("Safety factor");
const QString kHintTolerance = QStringLiteral("Tolerance allowed on required capacity");
const QString kHintSafety = QStringLiteral("Safety factory applied to required capacity");
const QString kHintBoth =
    QStringLiteral("Tolerance (< 0%) or safety factor (> 0%) on required capacity");
const QString kSignError = QStringLiteral(
    "Tolerance/safety factor for cooling and heating must both be <= 0 or both be >= 0");

QString Percent(int n) { return QString::number(n) + QLatin1Char('%'); }

QLabel* Label(const char* szName, const QString& szText = {}) {
  auto* l = new QLabel(szText);
  l->setObjectName(QString::fromLatin1(szName));
  return l;
}

QSlider* Slider(const char* szName) {
  auto* s = new QSlider(Qt::Horizontal);
  s->setObjectName(QString::fromLatin1(szName));
  s->setSingleStep(1);
  s->setPageStep(1);
  s->setTickPosition(QSlider::TicksBelow);
  s->setTickInterval(1);
  s->setRange(TFrmDeviations::DesignedMin, TFrmDeviations::DesignedMax);
  return s;
}

}  // namespace

TFrmDeviations::TFrmDeviations(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("FrmDeviations"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  Grb_Deviations = new QGroupBox;
  Grb_Deviations->setObjectName(QStringLiteral("Grb_Deviations"));
  outer->addWidget(Grb_Deviations);
  auto* g = new QGridLayout(Grb_Deviations);
  Lbl_CDevC = Label("Lbl_CDevC", QStringLiteral("Cooling capacity"));
  Lbl_CDevH = Label("Lbl_CDevH", QStringLiteral("Heating capacity"));
  Ctl_DevC = Slider("Ctl_DevC");
  Ctl_DevH = Slider("Ctl_DevH");
  Lbl_DevC = Label("Lbl_DevC");
  Lbl_DevH = Label("Lbl_DevH");
  Lbl_DevCMin = Label("Lbl_DevCMin");
  Lbl_DevCMax = Label("Lbl_DevCMax");
  Lbl_DevHMin = Label("Lbl_DevHMin");
  Lbl_DevHMax = Label("Lbl_DevHMax");
  Lbl_Description = Label("Lbl_Description");
  Lbl_DescriptionL = Label("Lbl_DescriptionL");
  Lbl_DescriptionR = Label("Lbl_DescriptionR");
  auto* desc = new QHBoxLayout;
  desc->addWidget(Lbl_DescriptionL, 1, Qt::AlignRight);
  desc->addWidget(Lbl_Description, 0, Qt::AlignHCenter);
  desc->addWidget(Lbl_DescriptionR, 1, Qt::AlignLeft);
  // The position's value sits beside its caption, apart from the end labels: next to the
  // upper end it would read as a second end ("0% 0%").
  g->addLayout(desc, 0, 4);
  int row = 1;
  // Both rows come from one loop, so each tuple must keep the order of the binding: caption, lower
  // end, slider, upper end, value. Four of the five are QLabel pointers, and the compiler would
  // not notice two of them swapped.
  for (auto [caption, lo, slider, hi, value] :
       {std::tuple{Lbl_CDevC, Lbl_DevCMin, Ctl_DevC, Lbl_DevCMax, Lbl_DevC},
        std::tuple{Lbl_CDevH, Lbl_DevHMin, Ctl_DevH, Lbl_DevHMax, Lbl_DevH}}) {
    g->addWidget(caption, row, 0);
    g->addWidget(value, row, 1, Qt::AlignRight);
    g->addWidget(lo, row, 3, Qt::AlignRight);
    g->addWidget(slider, row, 4);
    // row moves on here, in the last addWidget of the pass; a widget added to the grid after it
    // would land one row too low.
    g->addWidget(hi, row++, 5);
    value->setMinimumWidth(40);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    // The slider is copied into the capture under its own name because C++17 does not let a lambda
    // capture a structured binding directly.
    connect(slider, &QSlider::valueChanged, this,
            [this, slider = slider] { Ctl_DevChange(slider); });
  }
  g->setColumnMinimumWidth(1, 48);
  g->setColumnMinimumWidth(2, 24);  // apart from the slider's lower end
  g->setColumnStretch(4, 1);
  SetupFrame(DesignedMin, DesignedMax, 0, 0);
}

void TFrmDeviations::SetupFrame(int nMin, int nMax, int nCooling, int nHeating) {
  // 1.
  if (nMin >= nMax) {
    nMin = DesignedMin;
    nMax = DesignedMax;
  }
  // 2.
  Ctl_DevC->setRange(nMin, nMax);
  // The range must be in place first, since QSlider clamps a value to it: with -10 to 0, a cooling
  // of 5 ends up as 0.
  Ctl_DevC->setValue(nCooling);
  // 3. What the positions mean.
  QString hint;
  // nMin is below nMax by now, so the two tests cannot both hold. -10 to 0 is all tolerance, 0 to
  // 10 all safety factor, and -10 to 5 takes the else branch.
  if (nMax <= 0 || nMin >= 0) {
    Lbl_Description->setText(nMax <= 0 ? kTolerance : kSafetyFactor);
    Lbl_DescriptionL->hide();
    Lbl_DescriptionR->hide();
    hint = nMax <= 0 ? kHintTolerance : kHintSafety;
  } else {
    // Across 0: a bar over the zero point, tolerance to its left, safety factor to its right.
    Lbl_Description->setText(QStringLiteral(" | "));
    Lbl_DescriptionL->setText(QStringLiteral("\u25c4 ") + kTolerance);
    Lbl_DescriptionR->setText(kSafetyFactor + QStringLiteral(" \u25ba"));
    Lbl_DescriptionL->show();
    Lbl_DescriptionR->show();
    hint = kHintBoth;
  }
  Ctl_DevC->setToolTip(hint);
  // 4.
  Ctl_DevH->setRange(nMin, nMax);
  Ctl_DevH->setValue(nHeating);
  Ctl_DevH->setToolTip(hint);
  // 5.
  Ctl_DevChange(Ctl_DevC);
  // The value labels are written by hand because valueChanged is emitted only on a change: a
  // slider already at 0 and set to 0 would leave its label empty.
  Ctl_DevChange(Ctl_DevH);
  Lbl_DevCMin->setText(Percent(nMin));
  Lbl_DevCMax->setText(Percent(nMax));
  Lbl_DevHMin->setText(Percent(nMin));
  Lbl_DevHMax->setText(Percent(nMax));
  PlaceDescription();
}

void TFrmDeviations::PlaceDescription() {
  // The description row spans the slider column; with a range across 0 the bar sits over the
  // zero point, so the side labels share the row in the ratio of the two halves.
  const int lo = Ctl_DevC->minimum(), hi = Ctl_DevC->maximum();
  // The layout was a local of the constructor, so it is found again by the label it holds. Cells 0
  // and 2 are the side labels, in the order they were added. A range of -10 to 5 gives them
  // stretches 10 and 5, which puts the bar about two thirds along.
  for (QHBoxLayout* h : Grb_Deviations->findChildren<QHBoxLayout*>()) {
    if (h->indexOf(Lbl_Description) < 0) continue;
    const bool across = lo < 0 && hi > 0;
    h->setStretch(0, across ? -lo : 1);
    h->setStretch(2, across ? hi : 1);
  }
}

void TFrmDeviations::Ctl_DevChange(QSlider* pSender) {
  QLabel* value = pSender == Ctl_DevC ? Lbl_DevC : Lbl_DevH;
  value->setText(Percent(pSender->value()));
}

bool TFrmDeviations::ReadControls(int& nCooling, int& nHeating, bool bValidate) {
  const int c = Ctl_DevC->value(), h = Ctl_DevH->value();
  // The product is negative only for opposite signs: -5 and 3 give -15 and fail, 0 and 3 give 0
  // and pass. The wider type keeps the product from overflowing.
  const bool sameSign = static_cast<long long>(c) * h >= 0;
  if (sameSign || !bValidate) {
    nCooling = c;
    nHeating = h;
  } else {
    TBaseMsg::DisplayError(window(), TBaseMsg::msgJoinedParams, QStringList{kSignError});
  }
  return sameSign;
}
