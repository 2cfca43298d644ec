/*
 * Asks which kind of device to add and answers with its class id. A set of kinds arrives as bits,
 * and the bit number is also the index into the kind table and the button list, so one number
 * links availability, button and class id. ChooseHuxType settles the cases of no kind or one kind
 * itself and runs the dialog for two or more. There a click on a button closes the window with
 * result 1, after which the checked button gives the class id.
 */
#include "ui/FrmChooseHuxSeries.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/widgets/BottomPanel.h"
#include "ui/DialogRunner.h"

namespace {

struct SKind {
  const char* name;
  const char* caption;
  const char* hint;
  int classId;
};

// The order must follow THuxKindBit, because the entries are looked up by bit number.
constexpr SKind kKinds[TFrmChooseHuxSeries::kbCount] = {
    {"Rbn_Hux", "Hux", "Insert Hux devices", 227},
    {"Rbn_Rux", "Rux", "Insert Rux devices", 228},
    {"Rbn_Qel", "Fresh air treatment unit", "Insert fresh air treatment units", 256},
    {"Rbn_Tovo", "Air handling unit connection box", "Insert air handling unit connection boxes",
     275},
    {"Rbn_Velant", "Velant air curtain", "Insert Velant air curtains", 277},
    {"Rbn_Hydrobox", "Hydrobox", "Insert hydroboxes", 336},
};

// (1 << 6) - 1 is 63, the six known bits; masking with it drops bits that have no button.
constexpr int kAllKinds = (1 << TFrmChooseHuxSeries::kbCount) - 1;

}  // namespace

int TFrmChooseHuxSeries::ClassIdOfKind(int nBit) {
  return nBit >= 0 && nBit < kbCount ? kKinds[nBit].classId : 0;
}

TFrmChooseHuxSeries::TFrmChooseHuxSeries(QWidget* pOwner, int nAvailableTypes)
    : TBasicDialog(pOwner), v_availableTypes(nAvailableTypes & kAllKinds) {
  setObjectName(QStringLiteral("FrmChooseHuxSeries"));
  setWindowTitle(QStringLiteral("Edit Other Device Selection"));
  auto* main = new QVBoxLayout(this);
  // The window is held at the layout's size hint, so it shrinks when InitDialog hides buttons.
  main->setSizeConstraint(QLayout::SetFixedSize);
  auto* tabs = new QTabWidget;
  tabs->setObjectName(QStringLiteral("Pgc_Main"));
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("Tsh_OtherDevice"));
  tabs->addTab(page, QStringLiteral("Other Device"));
  main->addWidget(tabs);
  auto* pl = new QVBoxLayout(page);
  Grp_Series = new QGroupBox(QStringLiteral("Choose Series"));
  Grp_Series->setObjectName(QStringLiteral("Grp_Series"));
  // One row per kind; a hidden kind leaves no gap, so the rows below move up by one row.
  auto* gl = new QVBoxLayout(Grp_Series);
  auto* group = new QButtonGroup(this);
  for (const SKind& k : kKinds) {
    auto* b = new QRadioButton(QString::fromLatin1(k.caption));
    b->setObjectName(QString::fromLatin1(k.name));
    b->setToolTip(QString::fromLatin1(k.hint));
    gl->addWidget(b);
    group->addButton(b);
    v_buttons << b;
    connect(b, &QRadioButton::clicked, this, &TFrmChooseHuxSeries::Rbn_SeriesClick);
  }
  Rbn_Hux = v_buttons[kbHux];
  Rbn_Rux = v_buttons[kbRux];
  Rbn_Qel = v_buttons[kbQel];
  Rbn_Tovo = v_buttons[kbTovo];
  Rbn_Velant = v_buttons[kbVelant];
  Rbn_Hydrobox = v_buttons[kbHydrobox];
  pl->addWidget(Grp_Series);

  v_bottom = new TFraBottomPanelExt(this, nullptr);
  v_bottom->setObjectName(QStringLiteral("Sbx_Bottom"));
  main->addWidget(v_bottom);
  connect(v_bottom->Btn_OK(), &QPushButton::clicked, this, &TBasicDialog::Btn_OKClick);
  connect(v_bottom->Btn_Cancel(), &QPushButton::clicked, this, &TBasicDialog::Btn_CancelClick);
}

void TFrmChooseHuxSeries::InitDialog() {
  // A click chooses: OK and Cancel are not needed (closing the window cancels).
  v_bottom->Btn_OK()->hide();
  v_bottom->Btn_Cancel()->hide();
  for (int i = 0; i < v_buttons.size(); ++i)
    v_buttons[i]->setVisible((v_availableTypes & (1 << i)) != 0);
  // The layout is recalculated at once, so the hidden buttons no longer count when the base class
  // goes on.
  if (layout()) layout()->activate();
  TBasicDialog::InitDialog();
}

void TFrmChooseHuxSeries::AfterInitDialog() {
  bool checked = false;
  // isVisibleTo also works before the dialog is on the screen, when isVisible would be false for
  // each button.
  for (QRadioButton* b : v_buttons)
    if (b->isVisibleTo(this) && b->isChecked()) checked = true;
  v_bottom->Btn_OK()->setEnabled(checked);
}

void TFrmChooseHuxSeries::Rbn_SeriesClick() {
  AfterInitDialog();
  // The hidden OK button still carries the state: it is enabled when a visible kind is checked.
  if (v_bottom->Btn_OK()->isEnabled()) DoCloseWindow(1);
}

int TFrmChooseHuxSeries::ChosenClassId() const {
  for (int i = 0; i < v_buttons.size(); ++i)
    if (v_buttons[i]->isChecked()) return ClassIdOfKind(i);
  return 0;
}

bool TFrmChooseHuxSeries::ChooseHuxType(QWidget* pOwner, int nAvailableTypes, int& nClassId) {
  nClassId = 0;
  const int kinds = nAvailableTypes & kAllKinds;
  // The loop leaves the last bit found in "only", which is used when the count is 1. A set of 4
  // answers 256 without a dialog; a set of 5 has two kinds and asks.
  int count = 0, only = -1;
  for (int i = 0; i < kbCount; ++i)
    if (kinds & (1 << i)) {
      ++count;
      only = i;
    }
  if (count == 0) return false;
  if (count == 1) {
    nClassId = ClassIdOfKind(only);
    return true;
  }
  TFrmChooseHuxSeries dlg(pOwner, kinds);
  if (RunDialog(dlg) != 1) return false;
  nClassId = dlg.ChosenClassId();
  return nClassId != 0;
}
