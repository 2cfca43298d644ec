#include "ui/DlgVentilationDevice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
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

constexpr int MsgBadDbtWbt = 10398;  // "$1 / $2 is not a valid DBT / WBT combination"
constexpr int kIndOptionClass = 110;

QLabel* Label(const char* szName, const QString& szText) {
  auto* l = new QLabel(szText);
  l->setObjectName(QString::fromLatin1(szName));
  return l;
}

CTDimValue* Value(const char* szName, const QString& szTitle, U_RepUnit unit,
                  const QString& szHint) {
  auto* v = new CTDimValue;
  v->setObjectName(QString::fromLatin1(szName));
  v->SetWidthTitle(180);
  v->SetWidthUnit(40);
  v->SetWidthEdit(72);
  v->SetCaptionTitle(szTitle);
  v->SetUnitID(unit);
  if (unit == U_None) v->UnitLabel()->clear();
  v->setToolTip(szHint);
  v->EditField()->setToolTip(szHint);
  return v;
}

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

TDlgVentilationDevice::~TDlgVentilationDevice() = default;

bool TDlgVentilationDevice::EditMultiple(QWidget* pOwner, ObjectList* pPlacements,
                                         Cls_DuvProject* pProject) {
  if (!CanEditMultiple(pPlacements, pProject)) return false;
  TDlgVentilationDevice dlg(pOwner, pPlacements, pProject);
  return RunMultiple(dlg);
}

int TDlgVentilationDevice::ExecuteRequest(const SPlacementDialogRequest& req) {
  Cls_DuvIndPlacement* plac = nullptr;
  Cls_DuvProject* project = nullptr;
  // New devices need the maker of their kind.
  if (!RequestFits(req, plac, project) || (!plac && !req.maker)) return kCancelled;
  TDlgVentilationDevice dlg(qobject_cast<QWidget*>(req.owner), req.maker, project, plac);
  return RunRequested(dlg);
}

bool TDlgVentilationDevice::IsTovo() const {
  return Placement() && Placement()->IsOfClass(Cls_DuvTovoPlacement::kClassIndex);
}

void TDlgVentilationDevice::BuildForm() {
  setObjectName(QStringLiteral("DlgVentilationDevice"));
  setWindowTitle(QStringLiteral("Edit Ventilation Device"));
  auto* main = new QVBoxLayout(this);
  main->setSizeConstraint(QLayout::SetFixedSize);

  Pnl_Explain = Ind::ExplainPanel();
  Lbl_Explain = Pnl_Explain->findChild<QLabel*>(QStringLiteral("Lbx_Explain"));
  main->addWidget(Pnl_Explain);

  auto* tabs = new QTabWidget;
  tabs->setObjectName(QStringLiteral("Pgc_Main"));
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("Tsh_VentilationDevice"));
  tabs->addTab(page, QStringLiteral("Ventilation Device"));
  main->addWidget(tabs);
  auto* pl = new QVBoxLayout(page);

  auto* top = new QGridLayout;
  Lbl_Name = Label("Lbl_Name", QStringLiteral("Name"));
  Txt_Name = new QLineEdit;
  Txt_Name->setObjectName(QStringLiteral("Txt_Name"));
  Txt_Name->setToolTip(QStringLiteral("Name of the ventilation device"));
  Lbl_Name->setBuddy(Txt_Name);
  top->addWidget(Lbl_Name, 0, 0);
  top->addWidget(Txt_Name, 0, 1);
  top->setColumnMinimumWidth(0, 110);
  top->setColumnStretch(1, 1);
  pl->addLayout(top);

  Grp_Model = new QGroupBox(QStringLiteral("Model"));
  Grp_Model->setObjectName(QStringLiteral("Grp_Model"));
  auto* ml = new QGridLayout(Grp_Model);
  Lbl_SeriesTitle = Label("Lbl_SeriesTitle", QStringLiteral("Series"));
  Lbl_Series = Label("Lbl_Series", QString());
  Lbl_IUFam = Label("Lbl_IUFam", QStringLiteral("Family"));
  Cmb_IUFam = new QComboBox;
  Cmb_IUFam->setObjectName(QStringLiteral("Cmb_IUFam"));
  Cmb_IUFam->setToolTip(QStringLiteral("Device family"));
  Cmb_IUFam->setMinimumWidth(260);
  Lbl_IUFam->setBuddy(Cmb_IUFam);
  Lbl_CModel = Label("Lbl_CModel", QStringLiteral("FCU"));
  Cmb_Model = new QComboBox;
  Cmb_Model->setObjectName(QStringLiteral("Cmb_Model"));
  Cmb_Model->setToolTip(QStringLiteral("Device model"));
  Lbl_CModel->setBuddy(Cmb_Model);
  // The model of a device connected to a system, beside the options button.
  Lbl_Model = Label("Lbl_Model", QString());
  Btn_SelOptions = new QPushButton(QStringLiteral("Select Options..."));
  Btn_SelOptions->setObjectName(QStringLiteral("Btn_SelOptions"));
  Btn_SelOptions->setToolTip(QStringLiteral("Select options for the device"));
  ml->addWidget(Lbl_SeriesTitle, 0, 0);
  ml->addWidget(Lbl_Series, 0, 1);
  ml->addWidget(Lbl_IUFam, 1, 0);
  ml->addWidget(Cmb_IUFam, 1, 1);
  ml->addWidget(Lbl_CModel, 2, 0);
  ml->addWidget(Cmb_Model, 2, 1);
  auto* optRow = new QHBoxLayout;
  optRow->addWidget(Btn_SelOptions);
  optRow->addWidget(Lbl_Model);
  optRow->addStretch(1);
  ml->addLayout(optRow, 3, 1);
  ml->setColumnMinimumWidth(0, 100);
  ml->setColumnStretch(1, 1);
  pl->addWidget(Grp_Model);

  Grp_Design = new QGroupBox(QStringLiteral("Design criteria"));
  Grp_Design->setObjectName(QStringLiteral("Grp_Design"));
  auto* dl = new QVBoxLayout(Grp_Design);
  dl->setSpacing(4);
  Lbl_Cooling = Label("Lbl_Cooling", QStringLiteral("Cooling"));
  QFont bold = Lbl_Cooling->font();
  bold.setBold(true);
  Lbl_Cooling->setFont(bold);
  Txt_CoolIndoorTemp = Value("Txt_CoolIndoorTemp", QStringLiteral("DBT"), U_Temperature,
                             QStringLiteral("Design indoor dry bulb temperature in cooling mode"));
  Txt_CoolIndoorRH = Value("Txt_CoolIndoorRH", QStringLiteral("RH %"), U_None,
                           QStringLiteral("Design indoor relative humidity in cooling mode"));
  Txt_CoolIndoorTempWBT =
      Value("Txt_CoolIndoorTempWBT", QStringLiteral("WBT"), U_Temperature,
            QStringLiteral("Design indoor wet bulb temperature in cooling mode"));
  Txt_CoolCapReqTotal = Value("Txt_CoolCapReqTotal", QStringLiteral("Required capacity"), U_Power,
                              QStringLiteral("Cooling capacity required from outdoor"));
  Lbl_Heating = Label("Lbl_Heating", QStringLiteral("Heating"));
  Lbl_Heating->setFont(bold);
  Txt_HeatIndoorTemp = Value("Txt_HeatIndoorTemp", QStringLiteral("DBT"), U_Temperature,
                             QStringLiteral("Design indoor temperature in heating mode"));
  Txt_HeatCapReq = Value("Txt_HeatCapReq", QStringLiteral("Required capacity"), U_Power,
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

  Grp_Communication = new QGroupBox(QStringLiteral("F1/F2 communication"));
  Grp_Communication->setObjectName(QStringLiteral("Grp_Communication"));
  auto* cl = new QVBoxLayout(Grp_Communication);
  Chb_HasGroupAddress = new QCheckBox(QStringLiteral("Has group address"));
  Chb_HasGroupAddress->setObjectName(QStringLiteral("Chb_HasGroupAddress"));
  Chb_HasGroupAddress->setToolTip(QStringLiteral("The indoor has a group address or not"));
  cl->addWidget(Chb_HasGroupAddress);
  pl->addWidget(Grp_Communication);
  pl->addStretch(1);

  Lbl_Add = Label("Lbl_Add", QStringLiteral("&Add"));
  Lbl_AddHint = Label("Lbl_AddHint", QStringLiteral("Add a ventilation device"));
  for (QLabel* l : {Lbl_Add, Lbl_AddHint}) {
    l->setParent(this);
    l->hide();
  }

  v_bottom = new TFraBottomPanelExt(this, nullptr);
  v_bottom->setObjectName(QStringLiteral("Sbx_Bottom"));
  main->addWidget(v_bottom);
  connect(v_bottom->Btn_OK(), &QPushButton::clicked, this, &TDlgVentilationDevice::Btn_OKClick);
  connect(v_bottom->Btn_Cancel(), &QPushButton::clicked, this, &TBasicDialog::Btn_CancelClick);
  connect(Cmb_IUFam, &QComboBox::activated, this, [this](int) { Cmb_IUFamClick(); });
  connect(Cmb_Model, &QComboBox::activated, this, [this](int) { Cmb_ModelClick(true); });
  connect(Btn_SelOptions, &QPushButton::clicked, this, &TDlgVentilationDevice::Btn_SelOptionsClick);
  for (CTDimValue* v :
       {Txt_CoolIndoorTemp, Txt_CoolIndoorRH, Txt_CoolIndoorTempWBT, Txt_HeatIndoorTemp}) {
    connect(v, &CTDimValue::OnChange, this, [this, v] { DimValueChange(v); });
    connect(v->EditField(), &QLineEdit::textEdited, this, [this, v] { DimValueChange(v); });
  }
  connect(Chb_HasGroupAddress, &QCheckBox::clicked, this, [this] {
    // A grayed box left as it is means unchanged; once set it is two-state again.
    if (Chb_HasGroupAddress->checkState() != Qt::PartiallyChecked)
      Chb_HasGroupAddress->setTristate(false);
  });
  for (QWidget* w : std::initializer_list<QWidget*>{
           Txt_Name, Cmb_IUFam, Cmb_Model, Btn_SelOptions, Txt_CoolIndoorTemp->EditField(),
           Txt_CoolIndoorRH->EditField(), Txt_CoolIndoorTempWBT->EditField(),
           Txt_HeatIndoorTemp->EditField(), Chb_HasGroupAddress, v_bottom->Btn_OK(),
           v_bottom->Btn_Cancel()})
    v_bottom->WatchControl(w);
}

// --- Loading ---

void TDlgVentilationDevice::InitDialog() {
  Cls_DuvIndPlacement* first = Placement();
  if (!first || !v_project) {
    TPersObjDialog::InitDialog();
    return;
  }
  v_filling = true;
  const bool tovo = IsTovo();
  // 1.
  Grp_Communication->setVisible(!v_project->GetAllIndoorsHaveGroupAddress() && !tovo);
  // 2.
  v_air = v_project->CreateAirObject();
  if (v_isNew) {
    v_bottom->Btn_OK()->setText(Lbl_Add->text());
    v_bottom->Btn_OK()->setToolTip(Lbl_AddHint->text());
    v_bottom->Btn_Cancel()->setText(v_bottom->CloseCaption());
  }
  if (v_multi) {
    Lbl_Name->hide();
    Txt_Name->hide();
    Pnl_Explain->show();
  }
  // 3.
  v_allIndoors = Ind::SortedAllowedModels(v_project);
  Txt_Name->setText(first->GetName());
  Lbl_Series->setText(first->GetSeries());
  // 4.
  Grp_Design->setVisible(!tovo);
  v_coolIndoorTemp0 = first->GetIUCoolIndoorTemp();
  v_coolIndoorRH0 = first->GetIUCoolIndoorRH();
  v_heatIndoorTemp0 = first->GetIUHeatIndoorTemp();
  if (!tovo) {
    Txt_CoolIndoorTemp->SetValueNoCallback(v_coolIndoorTemp0);
    Txt_CoolIndoorRH->SetValueNoCallback(v_coolIndoorRH0);
    Txt_CoolIndoorTempWBT->SetValueNoCallback(
        v_air->ConvertDBRH2WB(v_coolIndoorTemp0, v_coolIndoorRH0));
    Txt_HeatIndoorTemp->SetValueNoCallback(v_heatIndoorTemp0);
    const bool wbtMode = CTPreferences::Values().indCondType == 1;
    Txt_CoolIndoorRH->setVisible(!wbtMode);
    Txt_CoolIndoorTempWBT->setVisible(wbtMode);
  }
  // 5.
  Chb_HasGroupAddress->setChecked(first->GetHasGroupAddress());
  // 6.
  if (v_multi) {
    bool coolTemp = false, coolRH = false, heatTemp = false, address = false;
    for (int i = 1; i < v_placements.size(); ++i) {
      const Cls_DuvIndPlacement* p = v_placements[i];
      coolTemp |= p->GetIUCoolIndoorTemp() != v_coolIndoorTemp0;
      coolRH |= p->GetIUCoolIndoorRH() != v_coolIndoorRH0;
      heatTemp |= p->GetIUHeatIndoorTemp() != v_heatIndoorTemp0;
      address |= p->GetHasGroupAddress() != first->GetHasGroupAddress();
    }
    if (!tovo) {
      if (coolTemp) Ind::CTDimValueValToHint(Txt_CoolIndoorTemp);
      if (coolRH) Ind::CTDimValueValToHint(Txt_CoolIndoorRH);
      if (coolTemp || coolRH) Ind::CTDimValueValToHint(Txt_CoolIndoorTempWBT);
      if (heatTemp) Ind::CTDimValueValToHint(Txt_HeatIndoorTemp);
    }
    if (address) Ind::TCheckBoxValToHint(Chb_HasGroupAddress);
  }
  // 7.
  Ind::FillFamilyList(Cmb_IUFam, Lbl_IUFam, v_placements, *v_allIndoors, v_project);
  FillModels(true);
  v_filling = false;
  TPersObjDialog::InitDialog();
}

void TDlgVentilationDevice::Cmb_IUFamClick() {
  Ind::DropDifferentValuesEntry(Cmb_IUFam);
  Ind::ClearMark(Lbl_IUFam);
  Ind::ClearMark(Cmb_IUFam);
  FillModels(false);
}

void TDlgVentilationDevice::FillModels(bool bInitial) {
  Cls_DuvIndPlacement* first = Placement();
  double capIx = 0;
  if (Cls_IndoorUnit* cur = ModelOf(Cmb_Model, Cmb_Model->currentIndex()))
    capIx = cur->GetCapIndex();
  const QSignalBlocker quiet(Cmb_Model);
  Cmb_Model->clear();
  const int famIx = Cmb_IUFam->currentIndex();
  if (auto* fam = famIx < 0 ? nullptr : dynamic_cast<Cls_IndFamily*>(ObjectOf(Cmb_IUFam, famIx))) {
    const QString family = fam->GetShort();
    for (CTObject* o : *v_allIndoors) {
      auto* iu = static_cast<Cls_IndoorUnit*>(o);
      if (iu->GetSeries() != first->GetSeries() || iu->GetFamily() != family) continue;
      Cmb_Model->addItem(iu->GetName());
      SetItemObject(Cmb_Model, Cmb_Model->count() - 1, iu);
    }
  }
  // Only the stored model counts (no default from the preferences).
  int refCls = 0, refObj = 0;
  first->GetModelRef(refCls, refObj);
  int sel = -1;
  if (capIx != 0) {
    for (int i = 0; i < Cmb_Model->count() && sel < 0; ++i)
      if (ModelOf(Cmb_Model, i)->GetCapIndex() == capIx) sel = i;
  } else {
    for (int i = 0; i < Cmb_Model->count() && sel < 0; ++i) {
      const Cls_IndoorUnit* iu = ModelOf(Cmb_Model, i);
      if (iu->GetID() == refObj && iu->TableIndex() == refCls) sel = i;
    }
  }
  // A single device always has a model while its family has one.
  if (sel < 0 && !v_multi && Cmb_Model->count() > 0) sel = 0;
  Cmb_Model->setCurrentIndex(sel);
  if (v_multi && (bInitial || capIx == 0)) {
    Ind::MarkDifferingModel(Lbl_CModel, Cmb_Model, v_placements, refCls, refObj);
  }
  Cmb_ModelClick(false);
}

void TDlgVentilationDevice::Cmb_ModelClick(bool bByUser) {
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
  Btn_SelOptions->setEnabled(v_multi || ModelOf(Cmb_Model, Cmb_Model->currentIndex()));
  if (layout()) layout()->activate();
}

void TDlgVentilationDevice::DimValueChange(CTDimValue* pSender) {
  if (!v_filling && pSender && pSender->GetModified()) Ind::ClearMark(pSender);
}

// --- Validation ---

bool TDlgVentilationDevice::ValidateInput() {
  // 1.
  if (!v_multi) {
    if (std::unique_ptr<CTDbObject> copy = CreateWorkingCopy()) {
      copy->SetName(Txt_Name->text().trimmed());
      if (!copy->ChkName(this)) {
        SafeFocusControl(Txt_Name);
        return false;
      }
    }
  }
  // 2.
  if (!Ind::HasChoice(this, Lbl_IUFam, Cmb_IUFam)) return false;
  // 3.
  if (ObjectOf(Cmb_IUFam, Cmb_IUFam->currentIndex()) &&
      !Ind::HasChoice(this, Lbl_CModel, Cmb_Model))
    return false;
  // 4. The design temperatures; no requirement is asked for.
  auto shown = [this](const QWidget* w) { return w->isVisibleTo(this); };
  if (!shown(Grp_Design)) return true;
  struct SCheck {
    CTDimValue* ctl;
    double min, max;
    U_RepUnit unit;
  };
  const SCheck checks[] = {
      {Txt_CoolIndoorTemp, 16, 32, U_Temperature},
      {Txt_CoolIndoorRH, 10, 100, U_None},
      {Txt_CoolIndoorTempWBT, 14, 24, U_Temperature},
      {Txt_HeatIndoorTemp, 16, 24, U_Temperature},
  };
  for (const SCheck& c : checks) {
    if (c.ctl != Txt_HeatIndoorTemp && !shown(c.ctl)) continue;
    if (!CTPreferences::CheckFRange(c.ctl->GetCaptionTitle(), c.ctl->GetValue(), c.min, c.max,
                                    c.unit)) {
      SafeFocusControl(c.ctl->EditField());
      return false;
    }
    if (c.ctl == Txt_CoolIndoorTempWBT && shown(Txt_CoolIndoorTemp) &&
        v_air->ConvertDBWB2RH(Txt_CoolIndoorTemp->GetValue(), Txt_CoolIndoorTempWBT->GetValue()) ==
            0) {
      auto text = [](CTDimValue* v) {
        return TU_Form::PutFmtDimensionedValue(v->GetValue(), U_Temperature, 1, true).trimmed() +
               TU_Form::GetCurrentString(U_Temperature);
      };
      SafeFocusControl(Txt_CoolIndoorTempWBT->EditField());
      TBaseMsg::DisplayError(this, MsgBadDbtWbt,
                             QStringList{text(Txt_CoolIndoorTemp), text(Txt_CoolIndoorTempWBT)});
      return false;
    }
  }
  return true;
}

// --- Accepting ---

bool TDlgVentilationDevice::CanAccept() {
  if (IsReadOnly()) return true;
  if (!TPersObjDialog::CanAccept() || !Placement() || !v_project) return false;
  if (focusWidget()) focusNextChild();
  if (!ValidateInput()) return false;
  Cls_DuvIndPlacement* first = Placement();
  ApplyToPlacement(first);
  first->StoreDevicePreferences();
  v_project->RetrievePreferences();
  for (int i = 1; i < v_placements.size(); ++i) ApplyToPlacement(v_placements[i]);
  return true;
}

void TDlgVentilationDevice::ApplyToPlacement(Cls_DuvIndPlacement* pPlac) {
  auto shown = [this](const QWidget* w) { return w->isVisibleTo(this); };
  // 1.
  if (!v_multi) pPlac->SetName(Txt_Name->text().trimmed());
  // 2.
  const int famIx = Cmb_IUFam->currentIndex();
  if (auto* fam = famIx < 0 ? nullptr : dynamic_cast<Cls_IndFamily*>(ObjectOf(Cmb_IUFam, famIx)))
    pPlac->SetFamily(fam->GetShort());
  // 3.
  const int modelIx = Cmb_Model->currentIndex();
  if (modelIx >= 0) {
    if (Cls_IndoorUnit* model = ModelOf(Cmb_Model, modelIx))
      pPlac->SetDeviceModel(model);
    else
      Ind::SelectSameSizeModel(pPlac, *v_allIndoors);
  }
  // 4.
  if (shown(Grp_Design)) {
    if (!Ind::IsMarked(Txt_CoolIndoorTemp))
      pPlac->SetIUCoolIndoorTemp(Txt_CoolIndoorTemp->GetValue());
    if (shown(Txt_CoolIndoorRH)) {
      if (!Ind::IsMarked(Txt_CoolIndoorRH)) pPlac->SetIUCoolIndoorRH(Txt_CoolIndoorRH->GetValue());
    } else if (!Ind::IsMarked(Txt_CoolIndoorTempWBT)) {
      pPlac->SetIUCoolIndoorRH(
          v_air->ConvertDBWB2RH(pPlac->GetIUCoolIndoorTemp(), Txt_CoolIndoorTempWBT->GetValue()));
    }
    if (!Ind::IsMarked(Txt_HeatIndoorTemp))
      pPlac->SetIUHeatIndoorTemp(Txt_HeatIndoorTemp->GetValue());
  }
  // 5.
  if (shown(Grp_Communication) && Chb_HasGroupAddress->checkState() != Qt::PartiallyChecked)
    pPlac->SetHasGroupAddress(Chb_HasGroupAddress->checkState() == Qt::Checked);
  // 6.
  pPlac->Update();
}

// --- Buttons ---

void TDlgVentilationDevice::Btn_SelOptionsClick() {
  if (!CanAccept()) return;
  Ind::ChooseOptions(this, v_project, kIndOptionClass, v_multi, v_placementList, v_allIndoors.get(),
                     Placement());
}
