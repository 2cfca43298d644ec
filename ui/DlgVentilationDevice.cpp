/*
 * Edits ventilation placements with the parts of the indoor-unit dialog: its static helpers build
 * controls, fill lists, check ranges and write values, while this class supplies the controls and
 * the order of the steps. The constructors build the form; InitDialog then loads the first
 * placement and creates v_air and v_allIndoors, on which the later steps depend. Choosing a family
 * refills the model list, and each change of model refreshes the options button. ValidateInput
 * checks what is shown, and ApplyToPlacement writes it to one placement, leaving the values of
 * hidden groups as they were.
 */
#include "ui/DlgVentilationDevice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "base/BaseMsg.h"
#include "base/TAir.h"
#include "base/Units.h"
#include "base/widgets/BottomPanel.h"
#include "base/widgets/DimValue.h"
#include "catalog/IndoorUnit.h"
#include "db/DbMessages.h"
#include "db/ObjectList.h"
#include "project/IndPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "ui/DialogRunner.h"
#include "ui/DlgDuvIndPlacement.h"

namespace {

using Ind = TDlgDuvIndPlacement;

constexpr int kIndOptionClass = 110;

Cls_IndoorUnit* ModelOf(const QComboBox* pCmb, int nIx) {
  return nIx < 0 ? nullptr : dynamic_cast<Cls_IndoorUnit*>(TPersObjDialog::ObjectOf(pCmb, nIx));
}

}  // namespace

// --- Construction ---

TDlgVentilationDevice::TDlgVentilationDevice(QWidget* pOwner, CTIndPlacementMaker maker,
                                             Cls_DuvProject* pProject,
                                             Cls_DuvIndPlacement* pPlacement)
    : TPlacementDialog(pOwner, pProject, pPlacement, std::move(maker)) {
  BuildForm();
}

TDlgVentilationDevice::TDlgVentilationDevice(QWidget* pOwner, ObjectList* pPlacements,
                                             Cls_DuvProject* pProject)
    : TPlacementDialog(pOwner, pPlacements, pProject) {
  BuildForm();
}

// Defaulted here and not in the class: destroying v_air and v_allIndoors needs the full types TAir
// and ObjectList, which the header forward-declares.
TDlgVentilationDevice::~TDlgVentilationDevice() = default;

bool TDlgVentilationDevice::EditMultiple(QWidget* pOwner, ObjectList* pPlacements,
                                         Cls_DuvProject* pProject) {
  if (!CanEditMultiple(pPlacements, pProject)) return false;
  TDlgVentilationDevice dlg(pOwner, pPlacements, pProject);
  return RunMultiple(dlg);
}

int TDlgVentilationDevice::ExecuteRequest(const SPlacementDialogRequest& req) {
  // RequestFits fills both from the request. A placement left null means new devices; without a
  // maker such a request is answered with kCancelled and no dialog opens.
  Cls_DuvIndPlacement* plac = nullptr;
  Cls_DuvProject* project = nullptr;
  // New devices need the maker of their kind.
  if (!RequestFits(req, plac, project) || (!plac && !req.maker)) return kCancelled;
  TDlgVentilationDevice dlg(qobject_cast<QWidget*>(req.owner), req.maker, project, plac);
  return RunRequested(dlg);
}

// Bundles this dialog's own temperature controls for the shared helpers. The values are matched by
// position, so their order has to follow the fields of SDesignTemps.
Ind::SDesignTemps TDlgVentilationDevice::DesignTemps() const {
  return {Lbl_Cooling,      Lbl_Heating,           Txt_CoolIndoorTemp,
          Txt_CoolIndoorRH, Txt_CoolIndoorTempWBT, Txt_HeatIndoorTemp};
}

// Judged by the placement the dialog stands on, in multiple mode the first of the list; one answer
// serves the whole list because its devices are of one kind. Without a placement it is false.
bool TDlgVentilationDevice::IsTovo() const {
  return Placement() && Placement()->IsOfClass(Cls_DuvTovoPlacement::kClassIndex);
}

void TDlgVentilationDevice::BuildForm() {
  QWidget* page = BuildFrame("DlgVentilationDevice", QStringLiteral("Edit Ventilation Device"),
                             "Tsh_VentilationDevice", QStringLiteral("Ventilation Device"));
  auto* pl = new QVBoxLayout(page);
  pl->addLayout(NameRow(Lbl_Name, Txt_Name, QStringLiteral("Name of the ventilation device")));

  QGridLayout* ml = Ind::ModelBox(Grp_Model, Lbl_SeriesTitle, Lbl_Series, Lbl_IUFam, Cmb_IUFam,
                                  QStringLiteral("Device family"), Lbl_CModel, Cmb_Model,
                                  QStringLiteral("Device model"));
  // The model of a device connected to a system, beside the options button.
  Lbl_Model = NamedLabel("Lbl_Model", QString());
  Btn_SelOptions = OptionsButton();
  ml->addWidget(Lbl_CModel, 2, 0);
  ml->addWidget(Cmb_Model, 2, 1);
  auto* optRow = new QHBoxLayout;
  optRow->addWidget(Btn_SelOptions);
  optRow->addWidget(Lbl_Model);
  optRow->addStretch(1);
  ml->addLayout(optRow, 3, 1);
  pl->addWidget(Grp_Model);

  Grp_Design = new QGroupBox(QStringLiteral("Design criteria"));
  Grp_Design->setObjectName(QStringLiteral("Grp_Design"));
  auto* dl = new QVBoxLayout(Grp_Design);
  dl->setSpacing(4);
  // Creates the temperature controls and their two headings in the members passed; these are null
  // until then, so the call precedes the addWidget calls.
  Ind::DesignTemperatures(Lbl_Cooling, Txt_CoolIndoorTemp, Txt_CoolIndoorRH, Txt_CoolIndoorTempWBT,
                          Lbl_Heating, Txt_HeatIndoorTemp);
  Txt_CoolCapReqTotal =
      Ind::DesignValue("Txt_CoolCapReqTotal", QStringLiteral("Required capacity"), U_Power,
                       QStringLiteral("Cooling capacity required from outdoor"));
  Txt_HeatCapReq = Ind::DesignValue("Txt_HeatCapReq", QStringLiteral("Required capacity"), U_Power,
                                    QStringLiteral("Heating capacity required from outdoor"));
  dl->addWidget(Lbl_Cooling);
  dl->addWidget(Txt_CoolIndoorTemp);
  dl->addWidget(Txt_CoolIndoorRH);
  dl->addWidget(Txt_CoolIndoorTempWBT);  // at the height of the RH control
  dl->addWidget(Txt_CoolCapReqTotal);
  dl->addWidget(Lbl_Heating);
  dl->addWidget(Txt_HeatIndoorTemp);
  dl->addWidget(Txt_HeatCapReq);
  // A ventilation device asks nothing of the outdoor unit's capacity here.
  Txt_CoolCapReqTotal->hide();
  Txt_HeatCapReq->hide();
  pl->addWidget(Grp_Design);

  Grp_Communication = GroupAddressBox(Chb_HasGroupAddress);
  pl->addWidget(Grp_Communication);
  pl->addStretch(1);

  FinishFrame(QStringLiteral("Add a ventilation device"));
  // activated comes from the user's choice and not from filling or selecting in code; FillModels
  // therefore calls Cmb_ModelClick itself.
  connect(Cmb_IUFam, &QComboBox::activated, this, [this](int) { Cmb_IUFamClick(); });
  connect(Cmb_Model, &QComboBox::activated, this, [this](int) { Cmb_ModelClick(true); });
  connect(Btn_SelOptions, &QPushButton::clicked, this, &TDlgVentilationDevice::Btn_SelOptionsClick);
  for (CTDimValue* v :
       {Txt_CoolIndoorTemp, Txt_CoolIndoorRH, Txt_CoolIndoorTempWBT, Txt_HeatIndoorTemp}) {
    connect(v, &CTDimValue::OnChange, this, [this, v] { DimValueChange(v); });
    // Typing is watched as well as the control's own OnChange, so that a mark goes with the edit
    // itself. textEdited is not sent for text set in code.
    connect(v->EditField(), &QLineEdit::textEdited, this, [this, v] { DimValueChange(v); });
  }
  connect(Chb_HasGroupAddress, &QCheckBox::clicked, this, [this] {
    // A grayed box left as it is means unchanged; once set it is two-state again.
    if (Chb_HasGroupAddress->checkState() != Qt::PartiallyChecked)
      Chb_HasGroupAddress->setTristate(false);
  });
  Ind::WatchHints(v_bottom, {Txt_Name, Cmb_IUFam, Cmb_Model, Btn_SelOptions,
                             Txt_CoolIndoorTemp->EditField(), Txt_CoolIndoorRH->EditField(),
                             Txt_CoolIndoorTempWBT->EditField(), Txt_HeatIndoorTemp->EditField(),
                             Chb_HasGroupAddress, v_bottom->Btn_OK(), v_bottom->Btn_Cancel()});
}

// --- Loading ---

void TDlgVentilationDevice::InitDialog() {
  Cls_DuvIndPlacement* first = Placement();
  // Without a placement or a project nothing is loaded, and v_air and v_allIndoors stay null.
  if (!first || !v_project) {
    TPersObjDialog::InitDialog();
    return;
  }
  // Held until the lists are filled: a change signalled while values are set in code must not
  // clear the marks of differing temperatures, which DimValueChange could otherwise do.
  v_filling = true;
  const bool tovo = IsTovo();
  // 1.
  Grp_Communication->setVisible(!v_project->GetAllIndoorsHaveGroupAddress() && !tovo);
  // 2.
  v_air = v_project->CreateAirObject();
  ShowMode({Lbl_Name, Txt_Name});
  // 3.
  v_allIndoors = Ind::SortedAllowedModels(v_project);
  Txt_Name->setText(first->GetName());
  Lbl_Series->setText(first->GetSeries());
  // 4.
  Grp_Design->setVisible(!tovo);
  // Needs v_air, hence its creation above. A Tovo's temperatures are not shown here and, the group
  // being hidden, neither checked nor written later.
  if (!tovo) Ind::ShowDesignTemperatures(DesignTemps(), first, *v_air);
  // 5.
  Chb_HasGroupAddress->setChecked(first->GetHasGroupAddress());
  // 6.
  if (v_multi) {
    if (!tovo) Ind::MarkDifferingTemperatures(DesignTemps(), v_placements);
    // One device with a group address and one without turn the box gray, whatever state the first
    // one gave it above; if it is left gray, ApplyToPlacement touches neither device's value.
    if (Differs(v_placements, [](auto* p) { return p->GetHasGroupAddress(); }))
      Ind::TCheckBoxValToHint(Chb_HasGroupAddress);
  }
  // 7.
  Ind::FillFamilyList(Cmb_IUFam, Lbl_IUFam, v_placements, *v_allIndoors, v_project);
  // After the family list, since the models offered depend on the family selected there.
  FillModels(true);
  v_filling = false;
  TPersObjDialog::InitDialog();
}

void TDlgVentilationDevice::Cmb_IUFamClick() {
  Ind::UserChose(Lbl_IUFam, Cmb_IUFam);
  FillModels(false);
}

void TDlgVentilationDevice::FillModels(bool bInitial) {
  // Only the stored model counts (no default from the preferences); a single device always has
  // a model while its family has one.
  int refCls = 0, refObj = 0;
  Placement()->GetModelRef(refCls, refObj);
  Ind::FillModelList(Cmb_Model, Lbl_CModel, Cmb_IUFam, *v_allIndoors, v_placements, bInitial,
                     refCls, refObj, !v_multi, Qt::CaseSensitive);
  // Filling in code sends no activated signal, so the label and the button are brought up to date
  // here; false keeps the marks of differing models.
  Cmb_ModelClick(false);
}

void TDlgVentilationDevice::Cmb_ModelClick(bool bByUser) {
  // Cleared first, so that no earlier name remains when the device has no immediate parent or no
  // model is selected.
  Lbl_Model->clear();
  if (Placement()->GetImmediateParent())
    if (Cls_IndoorUnit* iu = ModelOf(Cmb_Model, Cmb_Model->currentIndex()))
      Lbl_Model->setText(iu->GetName());
  if (bByUser) {
    Ind::ClearMark(Lbl_CModel);
    Ind::ClearMark(Cmb_Model);
  }
  AfterInitDialog();
}

void TDlgVentilationDevice::AfterInitDialog() {
  // Several devices may have different models and so no selected one; the button stays enabled for
  // them. A single device needs a model.
  Btn_SelOptions->setEnabled(v_multi || ModelOf(Cmb_Model, Cmb_Model->currentIndex()));
  if (layout()) layout()->activate();
}

void TDlgVentilationDevice::DimValueChange(CTDimValue* pSender) {
  // A mark goes when the value has been modified, but not while InitDialog fills the controls.
  if (!v_filling && pSender && pSender->GetModified()) Ind::ClearMark(pSender);
}

// --- Validation ---

bool TDlgVentilationDevice::ValidateInput() {
  // 1.
  if (!NameAccepted()) return false;
  // 2.
  if (!Ind::HasChoice(this, Lbl_IUFam, Cmb_IUFam)) return false;
  // 3.
  if (ObjectOf(Cmb_IUFam, Cmb_IUFam->currentIndex()) &&
      !Ind::HasChoice(this, Lbl_CModel, Cmb_Model))
    return false;
  // 4. The design temperatures; no requirement is asked for.
  return !Grp_Design->isVisibleTo(this) ||
         Ind::CheckDesignRanges(this, DesignTemps(), *v_air,
                                {{Txt_CoolIndoorTemp, 16, 32, U_Temperature},
                                 {Txt_CoolIndoorRH, 10, 100, U_None},
                                 {Txt_CoolIndoorTempWBT, 14, 24, U_Temperature},
                                 {Txt_HeatIndoorTemp, 16, 24, U_Temperature}});
}

// --- Accepting ---

void TDlgVentilationDevice::ApplyToPlacement(Cls_DuvIndPlacement* pPlac) {
  // Asks whether a group is hidden in itself, not whether the dialog is on screen now. A group
  // hidden by InitDialog is skipped and the placement keeps its own values: a Tovo its design
  // temperatures and its group address setting.
  auto shown = [this](const QWidget* w) { return w->isVisibleTo(this); };
  // 1.
  if (!v_multi) pPlac->SetName(Txt_Name->text().trimmed());
  // 2. and 3.
  Ind::ApplyFamilyAndModel(Cmb_IUFam, Cmb_Model, *v_allIndoors, pPlac, true);
  // 4.
  if (shown(Grp_Design)) Ind::ApplyDesignTemperatures(this, DesignTemps(), *v_air, pPlac);
  // 5.
  if (shown(Grp_Communication) && Chb_HasGroupAddress->checkState() != Qt::PartiallyChecked)
    pPlac->SetHasGroupAddress(Chb_HasGroupAddress->checkState() == Qt::Checked);
  // 6.
  pPlac->Update();
}

// --- Buttons ---

void TDlgVentilationDevice::Btn_SelOptionsClick() {
  // With input that CanAccept refuses, the options do not open.
  if (!CanAccept()) return;
  Ind::ChooseOptions(this, v_project, kIndOptionClass, v_multi, v_placementList, v_allIndoors.get(),
                     Placement());
}
