#include "ui/DlgDuvHydroboxPlacement.h"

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
#include <cmath>

#include "base/BaseMsg.h"
#include "base/widgets/BottomPanel.h"
#include "catalog/CapacityTable.h"
#include "catalog/IndoorUnit.h"
#include "db/DbMessages.h"
#include "db/ObjectList.h"
#include "project/IndPlacement.h"
#include "project/Project.h"
#include "ui/DialogRunner.h"
#include "ui/DlgDuvIndPlacement.h"

namespace {

using Ind = TDlgDuvIndPlacement;

constexpr int kIndOptionClass = 110;
constexpr int kHeatingHeader = 1;
// The role of a temperature item's whole-number value.
constexpr int kLwtRole = Qt::UserRole + 17;

QLabel* Label(const char* szName, const QString& szText) {
  auto* l = new QLabel(szText);
  l->setObjectName(QString::fromLatin1(szName));
  return l;
}

QComboBox* Combo(const char* szName, const QString& szHint) {
  auto* c = new QComboBox;
  c->setObjectName(QString::fromLatin1(szName));
  c->setToolTip(szHint);
  return c;
}

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

Cls_IndoorUnit* ModelOf(const QComboBox* pCmb, int nIx) {
  return nIx < 0 ? nullptr : dynamic_cast<Cls_IndoorUnit*>(TPersObjDialog::ObjectOf(pCmb, nIx));
}

// The given maker, else the project's creator of hydroboxes.
CTIndPlacementMaker MakerOrProjects(CTIndPlacementMaker maker, Cls_DuvProject* pProject) {
  if (maker || !pProject) return maker;
  return [pProject]() -> Cls_DuvIndPlacement* { return pProject->CreateHydroboxPlacement(); };
}

}  // namespace

// --- Construction ---

TDlgDuvHydroboxPlacement::TDlgDuvHydroboxPlacement(QWidget* pOwner, Cls_DuvProject* pProject,
                                                   Cls_DuvIndPlacement* pPlacement,
                                                   CTIndPlacementMaker maker)
    : TPlacementDialog(pOwner, pProject, pPlacement, MakerOrProjects(std::move(maker), pProject)) {
  BuildForm();
}

TDlgDuvHydroboxPlacement::TDlgDuvHydroboxPlacement(QWidget* pOwner, ObjectList* pPlacements,
                                                   Cls_DuvProject* pProject)
    : TPlacementDialog(pOwner, pPlacements, pProject) {
  BuildForm();
}

bool TDlgDuvHydroboxPlacement::EditMultiple(QWidget* pOwner, ObjectList* pPlacements,
                                            Cls_DuvProject* pProject) {
  if (!CanEditMultiple(pPlacements, pProject)) return false;
  TDlgDuvHydroboxPlacement dlg(pOwner, pPlacements, pProject);
  return RunMultiple(dlg);
}

int TDlgDuvHydroboxPlacement::ExecuteRequest(const SPlacementDialogRequest& req) {
  Cls_DuvIndPlacement* plac = nullptr;
  Cls_DuvProject* project = nullptr;
  if (!RequestFits(req, plac, project)) return kCancelled;
  TDlgDuvHydroboxPlacement dlg(qobject_cast<QWidget*>(req.owner), project, plac, req.maker);
  return RunRequested(dlg);
}

int TDlgDuvHydroboxPlacement::WholeDegrees(double nTemp) {
  // The default rounding mode takes a half to the even neighbour.
  return static_cast<int>(std::nearbyint(nTemp));
}

int TDlgDuvHydroboxPlacement::LwtOf(int nIx) const {
  return nIx < 0 || nIx >= Cmb_LWT->count() ? 0 : Cmb_LWT->itemData(nIx, kLwtRole).toInt();
}

void TDlgDuvHydroboxPlacement::BuildForm() {
  setObjectName(QStringLiteral("DlgDuvHydroboxPlacement"));
  setWindowTitle(QStringLiteral("Edit Indoor Unit Selection"));
  auto* main = new QVBoxLayout(this);
  main->setSizeConstraint(QLayout::SetFixedSize);

  Pnl_Explain = Ind::ExplainPanel();
  Lbl_Explain = Pnl_Explain->findChild<QLabel*>(QStringLiteral("Lbx_Explain"));
  main->addWidget(Pnl_Explain);

  auto* tabs = new QTabWidget;
  tabs->setObjectName(QStringLiteral("Pgc_Main"));
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("Tsh_IndoorUnit"));
  tabs->addTab(page, QStringLiteral("Indoor Unit"));
  main->addWidget(tabs);
  auto* pl = new QVBoxLayout(page);

  auto* top = new QGridLayout;
  Lbl_Name = Label("Lbl_Name", QStringLiteral("Name"));
  Txt_Name = new QLineEdit;
  Txt_Name->setObjectName(QStringLiteral("Txt_Name"));
  Txt_Name->setToolTip(QStringLiteral("Name of the indoor unit"));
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
  Cmb_IUFam = Combo("Cmb_IUFam", QStringLiteral("Indoor unit family"));
  Cmb_IUFam->setMinimumWidth(260);
  Lbl_IUFam->setBuddy(Cmb_IUFam);
  Lbl_CModel = Label("Lbl_CModel", QStringLiteral("FCU"));
  Cmb_Model = Combo("Cmb_Model", QStringLiteral("Indoor unit model"));
  Lbl_CModel->setBuddy(Cmb_Model);
  Lbl_LWT = Label("Lbl_LWT", QStringLiteral("LWT"));
  Cmb_LWT = Combo("Cmb_LWT", QStringLiteral("Leaving water temperature"));
  Lbl_LWT->setBuddy(Cmb_LWT);
  Btn_SelOptions = new QPushButton(QStringLiteral("Select Options..."));
  Btn_SelOptions->setObjectName(QStringLiteral("Btn_SelOptions"));
  Btn_SelOptions->setToolTip(QStringLiteral("Select options for the device"));
  ml->addWidget(Lbl_SeriesTitle, 0, 0);
  ml->addWidget(Lbl_Series, 0, 1);
  ml->addWidget(Lbl_IUFam, 1, 0);
  ml->addWidget(Cmb_IUFam, 1, 1);
  ml->addWidget(Lbl_CModel, 2, 0);
  ml->addWidget(Cmb_Model, 2, 1);
  ml->addWidget(Lbl_LWT, 3, 0);
  ml->addWidget(Cmb_LWT, 3, 1);
  ml->addWidget(Btn_SelOptions, 4, 1, Qt::AlignLeft);
  ml->setColumnMinimumWidth(0, 100);
  ml->setColumnStretch(1, 1);
  pl->addWidget(Grp_Model);
  pl->addStretch(1);

  Lbl_Add = Label("Lbl_Add", QStringLiteral("&Add"));
  Lbl_AddHint = Label("Lbl_AddHint", QStringLiteral("Add an indoor unit"));
  for (QLabel* l : {Lbl_Add, Lbl_AddHint}) {
    l->setParent(this);
    l->hide();
  }

  v_bottom = new TFraBottomPanelExt(this, nullptr);
  v_bottom->setObjectName(QStringLiteral("Sbx_Bottom"));
  main->addWidget(v_bottom);
  connect(v_bottom->Btn_OK(), &QPushButton::clicked, this, &TDlgDuvHydroboxPlacement::Btn_OKClick);
  connect(v_bottom->Btn_Cancel(), &QPushButton::clicked, this, &TBasicDialog::Btn_CancelClick);
  connect(Cmb_IUFam, &QComboBox::activated, this, [this](int) { Cmb_IUFamClick(); });
  connect(Cmb_Model, &QComboBox::activated, this, [this](int) { Cmb_ModelClick(true); });
  connect(Cmb_LWT, &QComboBox::activated, this, [this](int) { Cmb_LWTClick(); });
  connect(Btn_SelOptions, &QPushButton::clicked, this,
          &TDlgDuvHydroboxPlacement::Btn_SelOptionsClick);
  for (QWidget* w :
       std::initializer_list<QWidget*>{Txt_Name, Cmb_IUFam, Cmb_Model, Cmb_LWT, Btn_SelOptions,
                                       v_bottom->Btn_OK(), v_bottom->Btn_Cancel()})
    v_bottom->WatchControl(w);
}

// --- Loading ---

void TDlgDuvHydroboxPlacement::InitDialog() {
  Cls_DuvIndPlacement* first = Placement();
  if (!first || !v_project) {
    TPersObjDialog::InitDialog();
    return;
  }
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
  v_allIndoors = Ind::SortedAllowedModels(v_project);
  Txt_Name->setText(first->GetName());
  Lbl_Series->setText(first->GetSeries());
  Ind::FillFamilyList(Cmb_IUFam, Lbl_IUFam, v_placements, *v_allIndoors, v_project);
  FillModels(true);
  TPersObjDialog::InitDialog();
}

void TDlgDuvHydroboxPlacement::Cmb_IUFamClick() {
  Ind::DropDifferentValuesEntry(Cmb_IUFam);
  Ind::ClearMark(Lbl_IUFam);
  Ind::ClearMark(Cmb_IUFam);
  FillModels(false);
}

void TDlgDuvHydroboxPlacement::FillModels(bool bInitial) {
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
      if (!SameText(iu->GetSeries(), first->GetSeries()) || !SameText(iu->GetFamily(), family))
        continue;
      Cmb_Model->addItem(iu->GetName());
      SetItemObject(Cmb_Model, Cmb_Model->count() - 1, iu);
    }
  }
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
  if (sel < 0 && !v_multi && Cmb_Model->count() > 0) sel = 0;
  Cmb_Model->setCurrentIndex(sel);
  if (v_multi && (bInitial || capIx == 0)) {
    Ind::MarkDifferingModel(Lbl_CModel, Cmb_Model, v_placements, refCls, refObj);
  }
  // A family change keeps the chosen temperature where the new model offers it, as a model
  // choice does; only loading starts from the stored one.
  FillLWT(bInitial);
}

void TDlgDuvHydroboxPlacement::Cmb_ModelClick(bool bByUser) {
  if (bByUser) {
    Ind::ClearMark(Lbl_CModel);
    Ind::ClearMark(Cmb_Model);
  }
  FillLWT(!bByUser);
}

void TDlgDuvHydroboxPlacement::FillLWT(bool bInitial) {
  // 1.
  int remembered = 0;
  bool differs = false;
  if (bInitial) {
    remembered = WholeDegrees(Placement()->GetHeatIndoorTemp());
    differs = std::any_of(v_placements.begin() + 1, v_placements.end(), [&](auto* p) {
      return WholeDegrees(p->GetHeatIndoorTemp()) != remembered;
    });
  } else {
    remembered = LwtOf(Cmb_LWT->currentIndex());
  }
  // 2.
  const QSignalBlocker quiet(Cmb_LWT);
  Cmb_LWT->clear();
  if (Cls_IndoorUnit* model = ModelOf(Cmb_Model, Cmb_Model->currentIndex())) {
    int count = 0;
    TTabTable temps{};
    model->GetTempData(kHeatingHeader, count, temps);
    for (int i = 0; i < std::min(count, int(temps.size())); ++i) {
      Cmb_LWT->addItem(Cls_DuvProject::TemperatureStr(temps[std::size_t(i)], true));
      Cmb_LWT->setItemData(Cmb_LWT->count() - 1, WholeDegrees(temps[std::size_t(i)]), kLwtRole);
    }
  }
  // 3.
  if (bInitial && differs) {
    Ind::TControlValStrToHint(Lbl_LWT, Cmb_LWT, Cls_DuvProject::TemperatureStr(remembered, true));
    Cmb_LWT->addItem(Ind::TextDifferentValues());
    Cmb_LWT->setCurrentIndex(Cmb_LWT->count() - 1);
    return;
  }
  int sel = Cmb_LWT->count() > 0 ? 0 : -1;
  for (int i = 0; i < Cmb_LWT->count(); ++i)
    if (LwtOf(i) == remembered) {
      sel = i;
      break;
    }
  Cmb_LWT->setCurrentIndex(sel);
}

void TDlgDuvHydroboxPlacement::Cmb_LWTClick() {
  Ind::DropDifferentValuesEntry(Cmb_LWT);
  Ind::ClearMark(Lbl_LWT);
  Ind::ClearMark(Cmb_LWT);
}

// --- Validation ---

bool TDlgDuvHydroboxPlacement::ValidateInput() {
  if (!v_multi) {
    if (std::unique_ptr<CTDbObject> copy = CreateWorkingCopy()) {
      copy->SetName(Txt_Name->text().trimmed());
      if (!copy->ChkName(this)) {
        SafeFocusControl(Txt_Name);
        return false;
      }
    }
  }
  // The differing-values entries count as a choice.
  const std::pair<QComboBox*, QLabel*> required[] = {
      {Cmb_IUFam, Lbl_IUFam}, {Cmb_Model, Lbl_CModel}, {Cmb_LWT, Lbl_LWT}};
  for (const auto& [cmb, label] : required)
    if (!Ind::HasChoice(this, label, cmb)) return false;
  return true;
}

// --- Accepting ---

bool TDlgDuvHydroboxPlacement::CanAccept() {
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

void TDlgDuvHydroboxPlacement::ApplyToPlacement(Cls_DuvIndPlacement* pPlac) {
  if (!v_multi) pPlac->SetName(Txt_Name->text().trimmed());
  const int famIx = Cmb_IUFam->currentIndex();
  if (auto* fam = famIx < 0 ? nullptr : dynamic_cast<Cls_IndFamily*>(ObjectOf(Cmb_IUFam, famIx)))
    pPlac->SetFamily(fam->GetShort());
  const int modelIx = Cmb_Model->currentIndex();
  if (modelIx >= 0) {
    if (Cls_IndoorUnit* model = ModelOf(Cmb_Model, modelIx))
      pPlac->SetDeviceModel(model);
    else
      Ind::SelectSameSizeModel(pPlac, *v_allIndoors);
  }
  if (const int lwt = LwtOf(Cmb_LWT->currentIndex()); lwt != 0) pPlac->SetHeatIndoorTemp(lwt);
  pPlac->Update();
}

// --- Buttons ---

void TDlgDuvHydroboxPlacement::Btn_SelOptionsClick() {
  if (!CanAccept()) return;
  Ind::ChooseOptions(this, v_project, kIndOptionClass, v_multi, v_placementList, v_allIndoors.get(),
                     Placement());
}
