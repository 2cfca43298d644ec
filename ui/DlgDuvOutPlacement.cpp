/*
 * Adds the outdoor-air part to the shared outdoor system dialog: cooling and heating boxes with
 * their temperature entries, and the distance to a function unit. The constructor builds the form,
 * and InitDialog fills it from the placement and the project, ending with the first model
 * selection. From then on the base drives it: on each reselection it calls ApplyDesignEntries and
 * ShowDesignFigures, and on OK it calls CopyDesignEntries, the two checks and Commit. Which boxes
 * are hidden is the shared state of these hooks, since a hidden box is neither read nor checked.
 */
#include "ui/DlgDuvOutPlacement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/Units.h"
#include "base/widgets/DimValue.h"
#include "catalog/OutdoorUnit.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "ui/DialogRunner.h"

namespace {

// Compared with a model's TableIndex() when families and series are listed, so models of another
// table are not offered here.
constexpr int kOutdoorUnitClass = 119;
constexpr int kTitleWidth = 170;  // the value titles' column as designed

}  // namespace

// --- Construction ---

TDlgDuvOutPlacement::TDlgDuvOutPlacement(QWidget* pOwner, Cls_DuvProject* pProject, bool bReadOnly,
                                         Cls_DuvOutPlacement* pPlacement)
    : TDlgDuvOutPlacementBase(pOwner, pProject, bReadOnly, pPlacement) {
  BuildForm();
}

TDlgDuvOutPlacement::~TDlgDuvOutPlacement() = default;

// The request holds general types. A placement of another type becomes null in the cast, and then,
// or without a project, the dialog is not built and 2 is returned. A request without a project
// falls back to CurrentProject.
int TDlgDuvOutPlacement::ExecuteRequest(const SPlacementDialogRequest& req) {
  constexpr int kCancelled = 2;
  auto* plac = dynamic_cast<Cls_DuvOutPlacement*>(req.placement);
  Cls_DuvProject* project = req.project ? req.project : CurrentProject;
  if (!plac || !project) return kCancelled;
  TDlgDuvOutPlacement dlg(qobject_cast<QWidget*>(req.owner), project, req.readOnly, plac);
  return RunDialog(dlg);
}

int TDlgDuvOutPlacement::ModelClass() const { return kOutdoorUnitClass; }

// BuildSystemPage has to come first, as it creates the page and the right column, and FinishForm
// last, as it connects and watches controls made in between.
void TDlgDuvOutPlacement::BuildForm() {
  QVBoxLayout* right = BuildSystemPage("DlgDuvOutPlacement");

  // Design conditions.
  Grb_Cooling = new QGroupBox(QStringLiteral("Cooling"));
  Grb_Cooling->setObjectName(QStringLiteral("Grb_Cooling"));
  auto* cl = new QGridLayout(Grb_Cooling);
  Txt_CoolOutdoorTemp =
      Value("Txt_CoolOutdoorTemp", QStringLiteral("Outdoor temperature"), U_Temperature,
            QStringLiteral("Design outdoor temperature in cooling mode"));
  // This call also creates Lbl_EvaporatingTemp, which is added to the grid below, so it has to run
  // before that.
  QBoxLayout* etRow = BuildEvapTempRow();
  Lbl_AvaCool = Label("Lbl_AvaCool", QString());
  cl->addWidget(Txt_CoolOutdoorTemp, 0, 0, 1, 3);
  cl->addWidget(Lbl_EvaporatingTemp, 1, 0);
  cl->addLayout(etRow, 1, 1, 1, 2);
  cl->addWidget(Label("Lbl_AvaCoolTitle", QStringLiteral("Available capacity")), 2, 0);
  cl->addWidget(Lbl_AvaCool, 2, 1, 1, 2);
  Grb_Heating = new QGroupBox(QStringLiteral("Heating"));
  Grb_Heating->setObjectName(QStringLiteral("Grb_Heating"));
  auto* hl = new QGridLayout(Grb_Heating);
  Txt_HeatOutdoorTemp =
      Value("Txt_HeatOutdoorTemp", QStringLiteral("Outdoor temperature"), U_Temperature,
            QStringLiteral("Design outdoor temperature in heating mode"));
  Lbl_AvaHeat = Label("Lbl_AvaHeat", QString());
  hl->addWidget(Txt_HeatOutdoorTemp, 0, 0, 1, 2);
  hl->addWidget(
      Label("Lbl_AvaHeatTitle", QStringLiteral("Available capacity (integrated heating capacity)")),
      1, 0);
  hl->addWidget(Lbl_AvaHeat, 1, 1);
  right->addWidget(Grb_Cooling);
  right->addWidget(Grb_Heating);

  // Txt_DistToFuncUnit is missing here because it does not exist yet: FinishForm creates it
  // through the pointer it is given and connects it itself.
  for (CTDimValue* v : {Txt_CoolOutdoorTemp, Txt_HeatOutdoorTemp}) ReselectOnChange(v);
  FinishForm(right, kTitleWidth, &Txt_DistToFuncUnit,
             QList<QWidget*>{Txt_CoolOutdoorTemp->EditField(), Cmb_EvaporatingTemp,
                             Txt_HeatOutdoorTemp->EditField()});
}

// --- Loading ---

void TDlgDuvOutPlacement::InitDialog() {
  Cls_DuvOutPlacement* plac = Placement();
  // 1.
  ShowExplanation();
  if (plac && v_project) {
    // 2.
    LoadModels();
    Txt_Name->setText(plac->GetName());
    FillFamilies(Cmb_Family, kOutdoorUnitClass, plac->GetFamily(), v_allOutdoors.get());
    v_maxLength = CalcMaxLength(v_allOutdoors.get());
    v_maxBranchToIndoors = CalcMaxBranchToIndoors(v_allOutdoors.get());
    // Fills the series, ratios and evaporating temperatures for the family just chosen. The
    // reselection inside returns at once, as the dialog is not yet marked as initialized.
    Cmb_FamilyClick();
    // 3.
    Txt_CoolOutdoorTemp->SetValueNoCallback(v_project->GetOutdoorDesignTempCooling(plac));
    Txt_HeatOutdoorTemp->SetValueNoCallback(v_project->GetOutdoorDesignTempHeating(plac));
    Txt_PipingLength->SetValueNoCallback(plac->GetPipingLength());
    Txt_DistBranchToIndoors->SetValueNoCallback(plac->GetDistBranchToIndoors());
    Txt_DistToFuncUnit->SetValueNoCallback(plac->GetDistToFuncUnit());
    // 4. to 6.
    LoadPipingAndDevices();
  }
  // 7.
  FinishLoading();
}

// --- The automatic reselection ---

std::function<void()> TDlgDuvOutPlacement::ApplyDesignEntries(Cls_DuvOutPlacement* pPlac) {
  if (GroupShown(Grb_Cooling)) {
    pPlac->SetCoolOutdoorTemp(Txt_CoolOutdoorTemp->GetValue());
    // Without a chosen temperature the placement keeps the one it has.
    if (Cmb_EvaporatingTemp->currentIndex() >= 0)
      pPlac->SetEvaporatingTemp(Cmb_EvaporatingTemp->currentData().toDouble());
  }
  if (GroupShown(Grb_Heating)) pPlac->SetHeatOutdoorTemp(Txt_HeatOutdoorTemp->GetValue());
  pPlac->SetDistToFuncUnit(Txt_DistToFuncUnit->GetValue());
  return {};  // everything went into the placement
}

void TDlgDuvOutPlacement::ShowDesignFigures(Cls_DuvOutPlacement* pPlac, Cls_OutdoorUnit* pModel,
                                            bool bCooling, bool bHeating) {
  // Hiding the field is also what makes CopyDesignEntries and CheckPipingEntries pass over the
  // distance.
  Txt_DistToFuncUnit->setVisible(pModel && pModel->GetFUEquivalentLength() > 0);
  Grb_Cooling->setVisible(bCooling);
  if (bCooling)
    Lbl_AvaCool->setText(Cls_DuvProject::CapacityStr(
        pPlac->CalculateCapacity(pModel, Txt_CoolOutdoorTemp->GetValue(), true, true), true));
  Grb_Heating->setVisible(bHeating);
  if (bHeating)
    Lbl_AvaHeat->setText(Cls_DuvProject::CapacityStr(
        pPlac->CalculateCapacity(pModel, Txt_HeatOutdoorTemp->GetValue(), false, true), true));
}

// --- Devices ---

void TDlgDuvOutPlacement::Btn_SelOptionsClick() {
  if (Placement()) Placement()->EditUsedOptions(this, false);
}

// --- Accepting ---

void TDlgDuvOutPlacement::CopyDesignEntries(Cls_DuvOutPlacement* pCopy) const {
  // Values of a hidden box stay as the copy received them, so a family without heating does not
  // overwrite the stored heating temperature.
  if (GroupShown(Grb_Cooling)) {
    pCopy->SetCoolOutdoorTemp(Txt_CoolOutdoorTemp->GetValue());
    if (Cmb_EvaporatingTemp->currentIndex() >= 0)
      pCopy->SetEvaporatingTemp(Cmb_EvaporatingTemp->currentData().toDouble());
  }
  if (GroupShown(Grb_Heating)) pCopy->SetHeatOutdoorTemp(Txt_HeatOutdoorTemp->GetValue());
  if (!Txt_DistToFuncUnit->isHidden()) pCopy->SetDistToFuncUnit(Txt_DistToFuncUnit->GetValue());
}

// Stops at the first entry that fails. An outdoor temperature of 35, for instance, passes for
// cooling but is refused for heating, where the range ends at 30.
bool TDlgDuvOutPlacement::CheckDesignEntries() {
  if (GroupShown(Grb_Cooling)) {
    if (!CheckRange(Txt_CoolOutdoorTemp, -25, 60)) return false;
    if (Cmb_EvaporatingTemp->currentIndex() < 0)
      return Required(Cmb_EvaporatingTemp, QStringLiteral("Evaporating temperature"));
  }
  return !GroupShown(Grb_Heating) || CheckRange(Txt_HeatOutdoorTemp, -25, 30);
}

bool TDlgDuvOutPlacement::CheckPipingEntries() {
  if (!TDlgDuvOutPlacementBase::CheckPipingEntries()) return false;
  if (Txt_DistToFuncUnit->isHidden()) return true;
  auto* model = dynamic_cast<Cls_OutdoorUnit*>(Placement()->GetCachedModel());
  // Without a model the upper limit is 0, so no distance but 0 is accepted.
  return CheckRange(Txt_DistToFuncUnit, 0, model ? model->GetFUMaxDistance() : 0);
}

// The preferences are stored and read back only once the copy has been committed; a failed commit
// leaves them alone and keeps the result false.
bool TDlgDuvOutPlacement::Commit(Cls_DuvOutPlacement* pCopy) {
  if (!CommitWorkingCopy(pCopy)) return false;
  Placement()->StoreDevicePreferences();
  v_project->RetrievePreferences();
  return true;
}
