/*
 * Edits one Hux device, or several at once, on top of the shared placement dialog. InitDialog
 * loads the cached units and has FillModels offer those of type 0 and preselect one. ValidateInput
 * checks the name and the choice, and ApplyToPlacement writes them to a placement. With several
 * placements the name is left out. The marks for differing models and the choice of options are
 * borrowed from the indoor unit dialog.
 */
#include "ui/DlgDuvHuxPlacement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "base/BaseMsg.h"
#include "base/widgets/BottomPanel.h"
#include "catalog/Ventilation.h"
#include "db/DbMessages.h"
#include "db/ObjectList.h"
#include "project/IndPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "ui/DialogRunner.h"
#include "ui/DlgDuvIndPlacement.h"
#include "ui/MainWindow.h"

namespace {

// Also the class half of the reference built from the preferences, which supply just an object
// number.
constexpr int kHuxClass = 144;
constexpr int kHuxOptionClass = 146;

// Answers null for no selection (-1) and for an entry that carries no unit; ApplyToPlacement then
// leaves the model unchanged.
Cls_Hux* HuxOf(const QComboBox* pCmb, int nIx) {
  return nIx < 0 ? nullptr : dynamic_cast<Cls_Hux*>(TPersObjDialog::ObjectOf(pCmb, nIx));
}

}  // namespace

TDlgDuvHuxPlacement::TDlgDuvHuxPlacement(QWidget* pOwner, Cls_DuvProject* pProject,
                                         Cls_DuvHuxPlacement* pPlacement)
    : TPlacementDialog(pOwner, pProject, pPlacement, [pProject]() {
        return pProject ? pProject->CreateHuxPlacement() : nullptr;
      }) {
  BuildForm();
}

TDlgDuvHuxPlacement::TDlgDuvHuxPlacement(QWidget* pOwner, ObjectList* pPlacements,
                                         Cls_DuvProject* pProject)
    : TPlacementDialog(pOwner, pPlacements, pProject) {
  BuildForm();
}

bool TDlgDuvHuxPlacement::EditMultiple(QWidget* pOwner, ObjectList* pPlacements,
                                       Cls_DuvProject* pProject) {
  if (!CanEditMultiple(pPlacements, pProject)) return false;
  TDlgDuvHuxPlacement dlg(pOwner, pPlacements, pProject);
  return RunMultiple(dlg);
}

int TDlgDuvHuxPlacement::ExecuteRequest(const SPlacementDialogRequest& req) {
  Cls_DuvHuxPlacement* plac = nullptr;
  Cls_DuvProject* project = nullptr;
  if (!RequestFits(req, plac, project)) return kCancelled;
  TDlgDuvHuxPlacement dlg(qobject_cast<QWidget*>(req.owner), project, plac);
  return RunRequested(dlg);
}

void TDlgDuvHuxPlacement::BuildForm() {
  QWidget* page = BuildFrame("DlgDuvHuxPlacement", QStringLiteral("Edit Hux Device Selection"),
                             "Tsh_HuxDevice", QStringLiteral("Hux Device"));
  auto* gl = new QGridLayout(page);
  NameField(Lbl_Name, Txt_Name, QStringLiteral("Name of the indoor unit"));
  Lbl_Model = NamedLabel("Lbl_Model", QStringLiteral("Model"));
  Cmb_Model = NamedList("Cmb_Model", QStringLiteral("Hux device model"));
  Cmb_Model->setMinimumWidth(220);
  Lbl_Model->setBuddy(Cmb_Model);
  Btn_SelOptions = OptionsButton();
  gl->addWidget(Lbl_Name, 0, 0);
  gl->addWidget(Txt_Name, 0, 1);
  gl->addWidget(Lbl_Model, 1, 0);
  gl->addWidget(Cmb_Model, 1, 1);
  gl->addWidget(Btn_SelOptions, 2, 1, Qt::AlignLeft);
  gl->setColumnMinimumWidth(0, 90);
  gl->setColumnStretch(1, 1);
  gl->setRowStretch(3, 1);

  FinishFrame(QStringLiteral("Add a Hux device"));
  // activated fires for a choice by the user and not for setCurrentIndex, so true is right here,
  // while FillModels passes false.
  connect(Cmb_Model, &QComboBox::activated, this, [this](int) { Cmb_ModelClick(true); });
  connect(Btn_SelOptions, &QPushButton::clicked, this, &TDlgDuvHuxPlacement::Btn_SelOptionsClick);
  TDlgDuvIndPlacement::WatchHints(
      v_bottom, {Txt_Name, Cmb_Model, Btn_SelOptions, v_bottom->Btn_OK(), v_bottom->Btn_Cancel()});
}

void TDlgDuvHuxPlacement::InitDialog() {
  Cls_DuvHuxPlacement* first = Placement();
  if (first && v_project) {
    ShowMode({Lbl_Name, Txt_Name});
    // Loaded before FillModels, which reads this list, and kept for Btn_SelOptionsClick.
    v_allHuxs = Cls_DuvProject::GetCachedRecords(v_project->GetFactory(), kHuxClass, false);
    Txt_Name->setText(first->GetName());
    FillModels(true);
  }
  TPersObjDialog::InitDialog();
}

void TDlgDuvHuxPlacement::FillModels(bool bInitial) {
  Cls_DuvHuxPlacement* first = Placement();
  // 1. The heat-reclaim units only, by name.
  Cmb_Model->clear();
  QList<Cls_Hux*> units;
  if (v_allHuxs)
    for (CTObject* o : *v_allHuxs)
      if (auto* h = dynamic_cast<Cls_Hux*>(o); h && h->GetType() == 0) units << h;
  // The stable sort keeps units whose names differ only in case in the order of the loaded list.
  std::stable_sort(units.begin(), units.end(), [](const Cls_Hux* a, const Cls_Hux* b) {
    return a->GetName().compare(b->GetName(), Qt::CaseInsensitive) < 0;
  });
  for (Cls_Hux* h : units) {
    Cmb_Model->addItem(h->GetName());
    SetItemObject(Cmb_Model, Cmb_Model->count() - 1, h);
  }
  // 2. The stored model, else the one chosen last.
  int refCls = 0, refObj = 0;
  first->GetModelRef(refCls, refObj);
  if (refObj == 0) {
    refCls = kHuxClass;
    refObj = CTPreferences::Values().huxModel;
  }
  // The first entry is the fallback, and -1 stands for an empty list. With units 12, 15 and 20 of
  // the right class, a stored 15 selects index 1 and a stored 99 index 0.
  int sel = Cmb_Model->count() > 0 ? 0 : -1;
  for (int i = 0; i < Cmb_Model->count(); ++i) {
    // The unit is used without a null check, so an entry that carries none must not be in the list
    // before this loop has run.
    const Cls_Hux* h = HuxOf(Cmb_Model, i);
    if (h->GetID() == refObj && h->TableIndex() == refCls) {
      sel = i;
      break;
    }
  }
  Cmb_Model->setCurrentIndex(sel);
  // 3.
  if (bInitial && v_multi) {
    // Read anew, because refCls and refObj may by now hold the preference in place of the stored
    // model.
    int cls0 = 0, obj0 = 0;
    first->GetModelRef(cls0, obj0);
    TDlgDuvIndPlacement::MarkDifferingModel(Lbl_Model, Cmb_Model, v_placements, cls0, obj0);
  }
  // 4.
  Cmb_ModelClick(false);
}

void TDlgDuvHuxPlacement::Cmb_ModelClick(bool bByUser) {
  // The call at the end of FillModels must leave the marks just set for differing models in place.
  if (!bByUser) return;
  TDlgDuvIndPlacement::ClearMark(Lbl_Model);
  TDlgDuvIndPlacement::ClearMark(Cmb_Model);
}

bool TDlgDuvHuxPlacement::ValidateInput() {
  Cls_DuvHuxPlacement* first = Placement();
  if (!v_multi) {
    // The name is tried on the placement itself; a refused one is taken back.
    const QString previous = first->GetName();
    first->SetName(Txt_Name->text().trimmed());
    if (!first->ChkName(this)) {
      first->SetName(previous);
      SafeFocusControl(Txt_Name);
      return false;
    }
  }
  // With several placements this is the sole check here, as their names are not edited.
  return TDlgDuvIndPlacement::HasChoice(this, Lbl_Model, Cmb_Model);
}

void TDlgDuvHuxPlacement::ApplyToPlacement(Cls_DuvHuxPlacement* pPlac) {
  // With several placements one name would be given to all of them, so each keeps its own.
  if (!v_multi) pPlac->SetName(Txt_Name->text().trimmed());
  // The differing-values entry has no unit: each keeps its own.
  if (Cls_Hux* h = HuxOf(Cmb_Model, Cmb_Model->currentIndex())) pPlac->SetDeviceModel(h);
  // Comes after the name and the model are set, so that the update sees the new values.
  pPlac->Update();
}

void TDlgDuvHuxPlacement::Btn_SelOptionsClick() {
  // The options are not offered until the dialog's input can be accepted.
  if (!CanAccept()) return;
  TDlgDuvIndPlacement::ChooseOptions(this, v_project, kHuxOptionClass, v_multi, v_placementList,
                                     v_allHuxs.get(), Placement());
}
