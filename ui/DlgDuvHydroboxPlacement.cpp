/*
 * Builds and runs the dialog that sets family, model and leaving water temperature of one
 * hydrobox, of new ones or of several. The three lists form a chain: the family decides which
 * models are listed and the model decides which temperatures are, so a change in one list refills
 * those after it. List filling, difference marks and writing of family and model come from static
 * members of TDlgDuvIndPlacement; only the temperature list is handled here. Its entries carry a
 * whole number beside the text, and matching and writing back use that number, with 0 meaning that
 * no temperature is chosen.
 */
#include "ui/DlgDuvHydroboxPlacement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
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

// Gives null for index -1 and for an entry without a model object, such as the differing-values
// one, so callers need just one null test.
Cls_IndoorUnit* ModelOf(const QComboBox* pCmb, int nIx) {
  return nIx < 0 ? nullptr : dynamic_cast<Cls_IndoorUnit*>(TPersObjDialog::ObjectOf(pCmb, nIx));
}

// The given maker, else the project's creator of hydroboxes.
CTIndPlacementMaker MakerOrProjects(CTIndPlacementMaker maker, Cls_DuvProject* pProject) {
  // Without a project the empty maker is passed on as it is. The lambda below keeps the raw
  // project pointer, so the project must outlive the dialog.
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
  // An owner that is not a widget casts to null, and the dialog then opens without a parent.
  TDlgDuvHydroboxPlacement dlg(qobject_cast<QWidget*>(req.owner), project, plac, req.maker);
  return RunRequested(dlg);
}

// For example, 44.5 gives 44 while 45.5 gives 46.
int TDlgDuvHydroboxPlacement::WholeDegrees(double nTemp) {
  // The default rounding mode takes a half to the even neighbour.
  return static_cast<int>(std::nearbyint(nTemp));
}

// An index out of range and an entry without the role's value both give 0, which ApplyToPlacement
// reads as "leave the temperature alone".
int TDlgDuvHydroboxPlacement::LwtOf(int nIx) const {
  return nIx < 0 || nIx >= Cmb_LWT->count() ? 0 : Cmb_LWT->itemData(nIx, kLwtRole).toInt();
}

void TDlgDuvHydroboxPlacement::BuildForm() {
  QWidget* page =
      BuildFrame("DlgDuvHydroboxPlacement", QStringLiteral("Edit Indoor Unit Selection"),
                 "Tsh_IndoorUnit", QStringLiteral("Indoor Unit"));
  auto* pl = new QVBoxLayout(page);
  pl->addLayout(NameRow(Lbl_Name, Txt_Name, QStringLiteral("Name of the indoor unit")));

  QGridLayout* ml = Ind::ModelBox(Grp_Model, Lbl_SeriesTitle, Lbl_Series, Lbl_IUFam, Cmb_IUFam,
                                  QStringLiteral("Indoor unit family"), Lbl_CModel, Cmb_Model,
                                  QStringLiteral("Indoor unit model"));
  Lbl_LWT = NamedLabel("Lbl_LWT", QStringLiteral("LWT"));
  Cmb_LWT = NamedList("Cmb_LWT", QStringLiteral("Leaving water temperature"));
  Lbl_LWT->setBuddy(Cmb_LWT);
  Btn_SelOptions = OptionsButton();
  // ModelBox has filled rows 0 and 1 and left the model row to the caller; with no
  // manual-selection box here it follows directly.
  ml->addWidget(Lbl_CModel, 2, 0);
  ml->addWidget(Cmb_Model, 2, 1);
  ml->addWidget(Lbl_LWT, 3, 0);
  ml->addWidget(Cmb_LWT, 3, 1);
  ml->addWidget(Btn_SelOptions, 4, 1, Qt::AlignLeft);
  pl->addWidget(Grp_Model);
  pl->addStretch(1);

  FinishFrame(QStringLiteral("Add an indoor unit"));
  // The activated signal comes from a user's choice, not from setCurrentIndex, so filling the
  // lists does not run these handlers.
  connect(Cmb_IUFam, &QComboBox::activated, this, [this](int) { Cmb_IUFamClick(); });
  connect(Cmb_Model, &QComboBox::activated, this, [this](int) { Cmb_ModelClick(true); });
  connect(Cmb_LWT, &QComboBox::activated, this, [this](int) { Cmb_LWTClick(); });
  connect(Btn_SelOptions, &QPushButton::clicked, this,
          &TDlgDuvHydroboxPlacement::Btn_SelOptionsClick);
  Ind::WatchHints(v_bottom, {Txt_Name, Cmb_IUFam, Cmb_Model, Cmb_LWT, Btn_SelOptions,
                             v_bottom->Btn_OK(), v_bottom->Btn_Cancel()});
}

// --- Loading ---

void TDlgDuvHydroboxPlacement::InitDialog() {
  Cls_DuvIndPlacement* first = Placement();
  if (!first || !v_project) {
    TPersObjDialog::InitDialog();
    return;
  }
  ShowMode({Lbl_Name, Txt_Name});
  // Must come before the family and model lists are filled, as both are drawn from it.
  v_allIndoors = Ind::SortedAllowedModels(v_project);
  Txt_Name->setText(first->GetName());
  Lbl_Series->setText(first->GetSeries());
  Ind::FillFamilyList(Cmb_IUFam, Lbl_IUFam, v_placements, *v_allIndoors, v_project);
  FillModels(true);
  TPersObjDialog::InitDialog();
}

void TDlgDuvHydroboxPlacement::Cmb_IUFamClick() {
  Ind::UserChose(Lbl_IUFam, Cmb_IUFam);
  FillModels(false);
}

void TDlgDuvHydroboxPlacement::FillModels(bool bInitial) {
  int refCls = 0, refObj = 0;
  Placement()->GetModelRef(refCls, refObj);
  // A single hydrobox falls back to the first model of the family, whereas several are left
  // without a choice when none matches.
  Ind::FillModelList(Cmb_Model, Lbl_CModel, Cmb_IUFam, *v_allIndoors, v_placements, bInitial,
                     refCls, refObj, !v_multi, Qt::CaseInsensitive);
  // A family change keeps the chosen temperature where the new model offers it, as a model
  // choice does; only loading starts from the stored one.
  FillLWT(bInitial);
}

void TDlgDuvHydroboxPlacement::Cmb_ModelClick(bool bByUser) {
  if (bByUser) {
    Ind::ClearMark(Lbl_CModel);
    Ind::ClearMark(Cmb_Model);
  }
  // A user's choice keeps the temperature now selected; otherwise the stored one is loaded.
  FillLWT(!bByUser);
}

void TDlgDuvHydroboxPlacement::FillLWT(bool bInitial) {
  // 1.
  int remembered = 0;
  bool differs = false;
  if (bInitial) {
    remembered = WholeDegrees(Placement()->GetHeatIndoorTemp());
    // Rounded values are compared, so 44.6 and 45.4 both count as 45 and are not marked as
    // different.
    differs = Differs(v_placements, [](auto* p) { return WholeDegrees(p->GetHeatIndoorTemp()); });
  } else {
    // Has to be read before the list is cleared below.
    remembered = LwtOf(Cmb_LWT->currentIndex());
  }
  // 2.
  const QSignalBlocker quiet(Cmb_LWT);
  Cmb_LWT->clear();
  if (Cls_IndoorUnit* model = ModelOf(Cmb_Model, Cmb_Model->currentIndex())) {
    int count = 0;
    TTabTable temps{};
    model->GetTempData(kHeatingHeader, count, temps);
    // The reported count is capped at the table's size, so a larger one cannot read past its end.
    for (int i = 0; i < std::min(count, int(temps.size())); ++i) {
      Cmb_LWT->addItem(Cls_DuvProject::TemperatureStr(temps[std::size_t(i)], true));
      Cmb_LWT->setItemData(Cmb_LWT->count() - 1, WholeDegrees(temps[std::size_t(i)]), kLwtRole);
    }
  }
  // 3.
  if (bInitial && differs) {
    // The entry added here has no number, so LwtOf gives 0 for it and each hydrobox keeps its own
    // temperature on accepting.
    Ind::ShowDifferentValues(Lbl_LWT, Cmb_LWT, Cls_DuvProject::TemperatureStr(remembered, true));
    return;
  }
  // With 45 remembered and 35, 40 and 45 offered, index 2 is selected; if 45 is not offered, the
  // first entry is taken. An empty list gives -1, which ValidateInput rejects.
  int sel = Cmb_LWT->count() > 0 ? 0 : -1;
  for (int i = 0; i < Cmb_LWT->count(); ++i)
    if (LwtOf(i) == remembered) {
      sel = i;
      break;
    }
  Cmb_LWT->setCurrentIndex(sel);
}

void TDlgDuvHydroboxPlacement::Cmb_LWTClick() { Ind::UserChose(Lbl_LWT, Cmb_LWT); }

// --- Validation ---

bool TDlgDuvHydroboxPlacement::ValidateInput() {
  if (!NameAccepted()) return false;
  // The differing-values entries count as a choice.
  const std::pair<QComboBox*, QLabel*> required[] = {
      {Cmb_IUFam, Lbl_IUFam}, {Cmb_Model, Lbl_CModel}, {Cmb_LWT, Lbl_LWT}};
  for (const auto& [cmb, label] : required)
    if (!Ind::HasChoice(this, label, cmb)) return false;
  return true;
}

// --- Accepting ---

void TDlgDuvHydroboxPlacement::ApplyToPlacement(Cls_DuvIndPlacement* pPlac) {
  if (!v_multi) pPlac->SetName(Txt_Name->text().trimmed());
  // The last argument is true because there is no automatic selection here: the model is written
  // whenever one is chosen.
  Ind::ApplyFamilyAndModel(Cmb_IUFam, Cmb_Model, *v_allIndoors, pPlac, true);
  if (const int lwt = LwtOf(Cmb_LWT->currentIndex()); lwt != 0) pPlac->SetHeatIndoorTemp(lwt);
  pPlac->Update();
}

// --- Buttons ---

void TDlgDuvHydroboxPlacement::Btn_SelOptionsClick() {
  if (!CanAccept()) return;
  // Several hydroboxes go through the list and the allowed models, a single one through its own
  // placement.
  Ind::ChooseOptions(this, v_project, kIndOptionClass, v_multi, v_placementList, v_allIndoors.get(),
                     Placement());
}
