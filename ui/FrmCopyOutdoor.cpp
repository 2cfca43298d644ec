/*
 * Lets the user copy an outdoor unit under a new name, family and series. InitDialog gathers the
 * models the project allows, the family list is derived from them, and the series list follows the
 * chosen family. The copy itself is made in CanAccept, while the dialog is still open, so a failed
 * attempt leaves the input in place for another try. CopyOutdoorUnit runs the whole exchange and
 * hands the copy to its caller. The work goes through the global current project, which must stay
 * the same while the dialog is open.
 */
#include "ui/FrmCopyOutdoor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

#include "base/BaseMsg.h"
#include "base/widgets/BottomPanel.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/WaterCooled.h"
#include "db/DbMessages.h"
#include "db/ObjectList.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "project/WaterCooledProject.h"
#include "ui/DialogRunner.h"

namespace {

constexpr int MsgNotCopied = 10542;  // "$1 could not be copied: no new system was made"

// Holds the replacement for the project's copy call; while it is empty, CanAccept uses the project
// itself.
TFrmCopyOutdoor::CTCopyFn& CopyFunction() {
  static TFrmCopyOutdoor::CTCopyFn s_fn;
  return s_fn;
}

QLabel* Label(const char* szName, const QString& szText) {
  auto* l = new QLabel(szText);
  l->setObjectName(QString::fromLatin1(szName));
  return l;
}

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

// --- Construction ---

TFrmCopyOutdoor::TFrmCopyOutdoor(QWidget* pOwner, Cls_DuvOutPlacement* pToCopy)
    : TBasicDialog(pOwner, false), v_toCopy(pToCopy) {
  BuildForm();
}

TFrmCopyOutdoor::~TFrmCopyOutdoor() = default;

Cls_DuvOutPlacement* TFrmCopyOutdoor::CopyOutdoorUnit(QWidget* pOwner,
                                                      Cls_DuvOutPlacement* pToCopy) {
  // Nothing to copy or no open project ends in nullptr, the same answer as a cancel, so the caller
  // can't tell these apart.
  if (!pToCopy || !CurrentProject) return nullptr;
  TFrmCopyOutdoor dlg(pOwner, pToCopy);
  return RunDialog(dlg) == 1 ? dlg.Copy() : nullptr;
}

TFrmCopyOutdoor::CTCopyFn TFrmCopyOutdoor::SetCopyFunction(CTCopyFn fn) {
  // The old function is moved out first and handed back, so a caller can register it again
  // afterwards.
  CTCopyFn previous = std::move(CopyFunction());
  CopyFunction() = std::move(fn);
  return previous;
}

void TFrmCopyOutdoor::BuildForm() {
  setObjectName(QStringLiteral("FrmCopyOutdoor"));
  setWindowTitle(QStringLiteral("Copy Outdoor Unit"));
  resize(408, 202);
  auto* main = new QVBoxLayout(this);

  auto* tabs = new QTabWidget;
  tabs->setObjectName(QStringLiteral("Pgc_Main"));
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("Tsh_NewSystem"));
  tabs->addTab(page, QStringLiteral("New System"));
  main->addWidget(tabs, 1);
  auto* pl = new QVBoxLayout(page);

  auto* grid = new QGridLayout;
  Lbl_Name = Label("Lbl_Name", QStringLiteral("Name"));
  Txt_Name = new QLineEdit;
  Txt_Name->setObjectName(QStringLiteral("Txt_Name"));
  Txt_Name->setToolTip(QStringLiteral("Name of the outdoor unit"));
  Lbl_Name->setBuddy(Txt_Name);
  Lbl_Family = Label("Lbl_Family", QStringLiteral("Family"));
  Cmb_Family = new QComboBox;
  Cmb_Family->setObjectName(QStringLiteral("Cmb_Family"));
  Cmb_Family->setToolTip(QStringLiteral("Outdoor unit family"));
  Lbl_Family->setBuddy(Cmb_Family);
  Lbl_Series = Label("Lbl_Series", QStringLiteral("Series"));
  Cmb_Series = new QComboBox;
  Cmb_Series->setObjectName(QStringLiteral("Cmb_Series"));
  Cmb_Series->setToolTip(QStringLiteral("Outdoor unit series"));
  Lbl_Series->setBuddy(Cmb_Series);
  grid->addWidget(Lbl_Name, 0, 0);
  grid->addWidget(Txt_Name, 0, 1);
  grid->addWidget(Lbl_Family, 1, 0);
  grid->addWidget(Cmb_Family, 1, 1);
  grid->addWidget(Lbl_Series, 2, 0);
  grid->addWidget(Cmb_Series, 2, 1);
  grid->setColumnMinimumWidth(0, 110);
  grid->setColumnStretch(1, 1);
  pl->addLayout(grid);
  pl->addStretch(1);

  Lbl_CopyOf = Label("Lbl_CopyOf", QStringLiteral("Copy of"));
  // The label is in no layout and is never shown; its text is the prefix of the proposed name. The
  // parent is set so that the dialog deletes it.
  Lbl_CopyOf->setParent(this);
  Lbl_CopyOf->hide();

  v_bottom = new TFraBottomPanelExt(this, this);
  v_bottom->setObjectName(QStringLiteral("Sbx_Bottom"));
  main->addWidget(v_bottom);
  for (QWidget* w : std::initializer_list<QWidget*>{Txt_Name, Cmb_Family, Cmb_Series,
                                                    v_bottom->Btn_OK(), v_bottom->Btn_Cancel()})
    v_bottom->WatchControl(w);

  // The activated signal comes from a choice by the user, not from setCurrentIndex, so InitDialog
  // has to call the handler itself for the first fill.
  connect(Cmb_Family, &QComboBox::activated, this, [this](int) { Cmb_FamilyClick(); });
}

// --- Loading ---

void TFrmCopyOutdoor::InitDialog() {
  // The steps build on each other: the models are complete before the families are read from them,
  // and a family is selected before its series are listed. A unit named "Roof" gets the proposed
  // name "Copy of Roof".
  Cls_DuvProject* project = CurrentProject;
  if (!v_toCopy || !project) {
    TBasicDialog::InitDialog();
    return;
  }
  // 1.
  Txt_Name->setText(Lbl_CopyOf->text() + QLatin1Char(' ') + v_toCopy->GetName());
  // 2. A water-cooled system may also become or stay geothermal.
  v_allowedOutdoors = project->GetAllowedCachedOUModels(0);
  if (v_toCopy->TableIndex() == Cls_DuvOutPlacementWaterCooled::kClassIndex) {
    const std::unique_ptr<ObjectList> geo = project->GetAllowedCachedOUModels(1);
    // The geothermal models are appended to the same list, so one series can occur in it with both
    // subclasses; SubClassFor settles which one applies.
    for (CTObject* o : *geo) v_allowedOutdoors->Add(o);
  }
  // 3.
  FillFamilies();
  // 4.
  Cmb_FamilyClick();
  TBasicDialog::InitDialog();
}

void TFrmCopyOutdoor::FillFamilies() {
  const QSignalBlocker quiet(Cmb_Family);
  Cmb_Family->clear();
  const int own = v_toCopy->GetFamily();
  // The family of the source is listed first without looking at the models, so it is offered even
  // when no allowed model belongs to it. Its series list is then empty and CanAccept refuses.
  Cmb_Family->addItem(Cls_OutdoorDevice::Family2Str(own), own);
  try {
    // Cooling-only and heating-only are offered only as the system's own family.
    for (int fam : {int(Cls_OutdoorDevice::famHeatPump), int(Cls_OutdoorDevice::famHeatRecovery)}) {
      // The source's own family is already in the list and must not appear twice.
      if (Cmb_Family->findData(fam) >= 0) continue;
      for (CTObject* o : *v_allowedOutdoors) {
        auto* unit = dynamic_cast<Cls_OutdoorDevice*>(o);
        if (unit && unit->GetFamily() == fam) {
          Cmb_Family->addItem(Cls_OutdoorDevice::Family2Str(fam), fam);
          // One model of the family is enough to offer it.
          break;
        }
      }
    }
  } catch (const std::exception&) {
    // A model that cannot be read offers no further family.
  }
  Cmb_Family->setCurrentIndex(Cmb_Family->findData(own));
}

void TFrmCopyOutdoor::Cmb_FamilyClick() {
  const QSignalBlocker quiet(Cmb_Series);
  Cmb_Series->clear();
  const int famIx = Cmb_Family->currentIndex();
  // Without a family or models the series list stays empty, since it has been cleared above.
  if (famIx < 0 || !v_allowedOutdoors) return;
  const int fam = Cmb_Family->itemData(famIx).toInt();
  try {
    for (CTObject* o : *v_allowedOutdoors) {
      auto* unit = dynamic_cast<Cls_OutdoorDevice*>(o);
      if (!unit || unit->GetFamily() != fam) continue;
      const QString series = unit->GetSeries();
      // Many models can share a series, so a series is added once. Upper and lower case count as
      // equal, and the spelling found first is the one shown.
      bool listed = false;
      for (int i = 0; i < Cmb_Series->count() && !listed; ++i)
        listed = SameText(Cmb_Series->itemText(i), series);
      if (!listed) Cmb_Series->addItem(series);
    }
  } catch (const std::exception&) {
    // The series found until then are offered.
  }
  // The series of the source is preselected when the family offers it, otherwise the first one; an
  // empty list gets -1, which CanAccept reports as a missing value.
  int sel = -1;
  for (int i = 0; i < Cmb_Series->count() && sel < 0; ++i)
    if (SameText(Cmb_Series->itemText(i), v_toCopy->GetSeries())) sel = i;
  Cmb_Series->setCurrentIndex(sel >= 0 ? sel : (Cmb_Series->count() > 0 ? 0 : -1));
}

// --- Accepting ---

int TFrmCopyOutdoor::SubClassFor(const QString& szSeries) const {
  // Finds the subclass for a series, 1 for geothermal and 0 for not, preferring that of the
  // source. With a source of 1 and a series whose models are 0 and then 1, the loop passes 0 and
  // stops at 1. When the series has no geothermal model the result is 0. Without a matching
  // water-cooled model the source's value stays.
  const int source = v_toCopy->GetSubClass();
  int sub = source;
  for (CTObject* o : *v_allowedOutdoors) {
    auto* unit = dynamic_cast<Cls_OutdoorUnitWaterCooled*>(o);
    if (!unit || !SameText(unit->GetSeries(), szSeries)) continue;
    sub = unit->GetIsGeothermal() ? 1 : 0;
    if (sub == source) break;
  }
  return sub;
}

// Returning false keeps the dialog open. The input is checked completely before the copy is
// requested, so a missing value never leads to a new system.
bool TFrmCopyOutdoor::CanAccept() {
  // 1.
  if (!TBasicDialog::CanAccept()) return false;
  Cls_DuvProject* project = CurrentProject;
  if (!v_toCopy || !project) return false;
  // 2.
  const QString name = Txt_Name->text().trimmed();
  // Puts the focus on the control at fault, names its label in the message and answers false, so
  // that each check can return it directly.
  auto refuse = [this](QWidget* pCtl, const QLabel* pLabel) {
    SafeFocusControl(pCtl);
    TBaseMsg::DisplayError(this, DbMsg::ValueRequired, QStringList{pLabel->text()});
    return false;
  };
  // The name was trimmed before, so one made of blanks counts as empty.
  if (name.isEmpty()) return refuse(Txt_Name, Lbl_Name);
  const int famIx = Cmb_Family->currentIndex();
  if (famIx < 0) return refuse(Cmb_Family, Lbl_Family);
  const int seriesIx = Cmb_Series->currentIndex();
  if (seriesIx < 0) return refuse(Cmb_Series, Lbl_Series);
  const int family = Cmb_Family->itemData(famIx).toInt();
  const QString series = Cmb_Series->itemText(seriesIx);
  // 3. The copy keeps the air-cooled or water-cooled class of its source.
  const int clsID = v_toCopy->TableIndex();
  Cls_DuvOutPlacement* copy = nullptr;
  try {
    // A registered function gets the project as an extra first argument; otherwise both calls take
    // the same values.
    copy = CopyFunction() ? CopyFunction()(*project, v_toCopy, clsID, family, series)
                          : project->CopyOutdoorUnit(v_toCopy, clsID, family, series);
  } catch (const std::exception&) {
    // An exception is treated like a null answer, so both kinds of failure reach the one message
    // below.
    copy = nullptr;
  }
  // A copy the project could not make is said, and the user may try again or cancel.
  if (!copy) {
    TBaseMsg::DisplayError(this, MsgNotCopied, QStringList{v_toCopy->GetName()});
    return false;
  }
  // 4.
  v_copy = copy;
  // The source's subclass is carried over as it is, except for a water-cooled unit, where the
  // chosen series may call for the other one.
  int sub = v_toCopy->GetSubClass();
  if (clsID == Cls_DuvOutPlacementWaterCooled::kClassIndex) sub = SubClassFor(series);
  v_copy->SetName(name);
  v_copy->SetSubClass(sub);
  // Update comes last, so that it works with the new name and subclass.
  v_copy->Update();
  return true;
}
