/*
 * Runs the dialog of a water-cooled outdoor system, adding inlet temperatures, water flow and
 * glycol to what the base class shows. InitDialog loads the models' limits and the stored values,
 * and each later change of an entry leads to a reselection. For that, ApplyDesignEntries writes
 * the entries into the placement and the project and answers a function that puts the project
 * back, while ShowDesignFigures displays the results. The flow belongs to the placement, but the
 * inlet temperatures and the glycol belong to the project, so trial values must not stay there. On
 * OK the entries are checked, copied into a working copy and committed together with the project's
 * values.
 */
#include "ui/DlgDuvOutPlacementWaterCooled.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <exception>

#include "base/BaseMsg.h"
#include "base/Units.h"
#include "base/widgets/DimValue.h"
#include "catalog/Glycol.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/WaterCooled.h"
#include "db/ObjectList.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/WaterCooledProject.h"
#include "ui/DialogRunner.h"

namespace {

// The same class number must serve ModelClass and FillFamilies, since the families are filled only
// from models of exactly this class.
constexpr int kWaterCooledUnitClass = 194;
constexpr int kGlycolClass = 337;
constexpr int kGeothermal = 1;
// Used twice: leaving the percentage field clamps to these limits, and OK checks against them, so
// a clamped entry passes the check.
constexpr double kMinGlycolPerc = 1, kMaxGlycolPerc = 40;
constexpr int kTitleWidth = 150;  // the value titles' column as designed

// Up to 15 significant digits without trailing zeros: 30.0 becomes "30" and 12.50 becomes "12.5".
// Txt_GlycolPercentageExit compares the typed text with this form.
QString Num(double n) { return QString::number(n, 'g', 15); }

// The number a text holds; 0 for none.
double TextNumber(const QString& szText) {
  // Empty or unreadable text gives 0, which lies below the lowest glycol percentage, so it is
  // raised to 1 on leaving the field and refused by the check on OK.
  bool ok = false;
  const double n = TBaseMsg::CheckNumber(szText.trimmed()).toDouble(&ok);
  return ok ? n : 0;
}

}  // namespace

// --- Construction ---

TDlgDuvOutPlacementWaterCooled::TDlgDuvOutPlacementWaterCooled(
    QWidget* pOwner, Cls_DuvProjectWaterCooled* pProject, bool bReadOnly,
    Cls_DuvOutPlacementWaterCooled* pPlacement)
    : TDlgDuvOutPlacementBase(pOwner, pProject, bReadOnly, pPlacement) {
  // All controls exist once the constructor ends; InitDialog fills them later and relies on that.
  BuildForm();
}

TDlgDuvOutPlacementWaterCooled::~TDlgDuvOutPlacementWaterCooled() = default;

// Answers 2 without showing anything when the placement is missing or not a water-cooled one, or
// when no water-cooled project is found; otherwise the result of the dialog run.
int TDlgDuvOutPlacementWaterCooled::ExecuteRequest(const SPlacementDialogRequest& req) {
  constexpr int kCancelled = 2;
  auto* plac = dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(req.placement);
  // The current project steps in only when the request names none. A named project of another kind
  // is not replaced by it; the request ends as cancelled.
  auto* project =
      dynamic_cast<Cls_DuvProjectWaterCooled*>(req.project ? req.project : CurrentProject);
  if (!plac || !project) return kCancelled;
  TDlgDuvOutPlacementWaterCooled dlg(qobject_cast<QWidget*>(req.owner), project, req.readOnly,
                                     plac);
  return RunDialog(dlg);
}

// The static cast relies on the constructor, which accepts only a water-cooled placement. A null
// object stays null, so callers that may run without one test the result.
Cls_DuvOutPlacementWaterCooled* TDlgDuvOutPlacementWaterCooled::Placement() const {
  return static_cast<Cls_DuvOutPlacementWaterCooled*>(v_obj);
}

Cls_DuvProjectWaterCooled* TDlgDuvOutPlacementWaterCooled::Project() const {
  return static_cast<Cls_DuvProjectWaterCooled*>(v_project);
}

int TDlgDuvOutPlacementWaterCooled::ModelClass() const { return kWaterCooledUnitClass; }

// False also when there is no placement. A geothermal system has no glycol entries: they are
// hidden, never written to the project and not checked.
bool TDlgDuvOutPlacementWaterCooled::Geothermal() const {
  return Placement() && Placement()->GetSubClass() == kGeothermal;
}

// The order matters: BuildSystemPage answers the right column, the design and capacity groups go
// into it, and FinishForm puts the piping group below them and connects the shared controls.
void TDlgDuvOutPlacementWaterCooled::BuildForm() {
  QVBoxLayout* right = BuildSystemPage("DlgDuvOutPlacementWaterCooled");

  // The cooling water circuit: inlet temperatures, flow and glycol.
  Grb_Design = new QGroupBox(QStringLiteral("Cooling water circuit"));
  Grb_Design->setObjectName(QStringLiteral("Grb_Design"));
  auto* dl = new QGridLayout(Grb_Design);
  Txt_CoolInletWaterTemp = Value("Txt_CoolInletWaterTemp", QStringLiteral("Inlet"), U_Temperature,
                                 QStringLiteral("Water inlet temperature in cooling"), kTitleWidth);
  Txt_HeatInletWaterTemp = Value("Txt_HeatInletWaterTemp", QStringLiteral("Inlet"), U_Temperature,
                                 QStringLiteral("Water inlet temperature in heating"), kTitleWidth);
  Lbl_CoolOTempTitle = Label("Lbl_CoolOTempTitle", QStringLiteral("Outlet"));
  Lbl_CoolOTemp = Label("Lbl_CoolOTemp", QString());
  Lbl_HeatOTempTitle = Label("Lbl_HeatOTempTitle", QStringLiteral("Outlet"));
  Lbl_HeatOTemp = Label("Lbl_HeatOTemp", QString());
  Txt_Wfr = Value("Txt_Wfr", QStringLiteral("Water flow per module"), U_Appl2,
                  QStringLiteral("Water flow per outdoor unit module"), kTitleWidth);
  Lbl_ChGlycol = Label("Lbl_ChGlycol", QStringLiteral("Glycol"));
  Cmb_ChGlycol = Combo("Cmb_ChGlycol", QStringLiteral("Used glycol"));
  Txt_GlycolPercentage = new QLineEdit;
  Txt_GlycolPercentage->setObjectName(QStringLiteral("Txt_GlycolPercentage"));
  Txt_GlycolPercentage->setToolTip(QStringLiteral("Glycol percentage"));
  Txt_GlycolPercentage->setMaximumWidth(64);
  Lbl_GlycolPercentageUnit = Label("Lbl_GlycolPercentageUnit", QStringLiteral("%"));
  Lbl_None = Label("Lbl_None", QStringLiteral("None"));
  // Stays hidden for good; InitDialog takes its text as the caption of the none item in the glycol
  // list.
  Lbl_None->hide();
  dl->addWidget(Label("Lbl_DesignCooling", QStringLiteral("Cooling")), 0, 0);
  dl->addWidget(Txt_CoolInletWaterTemp, 0, 1);
  dl->addWidget(Lbl_CoolOTempTitle, 0, 2);
  dl->addWidget(Lbl_CoolOTemp, 0, 3);
  dl->addWidget(Label("Lbl_DesignHeating", QStringLiteral("Heating")), 1, 0);
  dl->addWidget(Txt_HeatInletWaterTemp, 1, 1);
  dl->addWidget(Lbl_HeatOTempTitle, 1, 2);
  dl->addWidget(Lbl_HeatOTemp, 1, 3);
  dl->addWidget(Txt_Wfr, 2, 0, 1, 2);
  dl->addWidget(Lbl_ChGlycol, 3, 0);
  auto* glyRow = new QHBoxLayout;
  glyRow->addWidget(Cmb_ChGlycol, 1);
  glyRow->addWidget(Txt_GlycolPercentage);
  glyRow->addWidget(Lbl_GlycolPercentageUnit);
  dl->addLayout(glyRow, 3, 1, 1, 3);
  dl->addWidget(Lbl_None, 4, 0);
  dl->setColumnStretch(3, 1);
  right->addWidget(Grb_Design);

  // The capacity groups: available capacity and power input; evaporating temperature.
  Grb_Cooling = new QGroupBox(QStringLiteral("Cooling"));
  Grb_Cooling->setObjectName(QStringLiteral("Grb_Cooling"));
  auto* cl = new QGridLayout(Grb_Cooling);
  // Must come before the grid is filled, because it creates the title label and the combo that are
  // used below and in the list for FinishForm.
  QBoxLayout* etRow = BuildEvapTempRow();
  Lbl_AvaCool = Label("Lbl_AvaCool", QString());
  Lbl_CoolPI = Label("Lbl_CoolPI", QString());
  cl->addWidget(Lbl_EvaporatingTemp, 0, 0);
  cl->addLayout(etRow, 0, 1);
  cl->addWidget(Label("Lbl_AvaCoolTitle", QStringLiteral("Available capacity")), 1, 0);
  cl->addWidget(Lbl_AvaCool, 1, 1);
  cl->addWidget(Label("Lbl_CoolPITitle", QStringLiteral("Power input")), 2, 0);
  cl->addWidget(Lbl_CoolPI, 2, 1);
  Grb_Heating = new QGroupBox(QStringLiteral("Heating"));
  Grb_Heating->setObjectName(QStringLiteral("Grb_Heating"));
  auto* hl = new QGridLayout(Grb_Heating);
  Lbl_AvaHeat = Label("Lbl_AvaHeat", QString());
  Lbl_HeatPI = Label("Lbl_HeatPI", QString());
  hl->addWidget(Label("Lbl_AvaHeatTitle", QStringLiteral("Available capacity")), 0, 0);
  hl->addWidget(Lbl_AvaHeat, 0, 1);
  hl->addWidget(Label("Lbl_HeatPITitle", QStringLiteral("Power input")), 1, 0);
  hl->addWidget(Lbl_HeatPI, 1, 1);
  right->addWidget(Grb_Cooling);
  right->addWidget(Grb_Heating);

  // Events of the water side.
  for (CTDimValue* v : {Txt_CoolInletWaterTemp, Txt_HeatInletWaterTemp, Txt_Wfr})
    ReselectOnChange(v);
  // The activated signal comes only from a choice by the user, so filling the list and setting its
  // index while loading start no reselection.
  connect(Cmb_ChGlycol, &QComboBox::activated, this, [this](int) { Cmb_ChGlycolClick(); });
  // Each keystroke reselects with the number as typed so far: entering 35 runs once with 3 and
  // once with 35. Clamping waits until the field is left, since it would otherwise disturb a
  // half-typed number. textEdited does not fire for setText, so the corrected text causes no
  // second run.
  connect(Txt_GlycolPercentage, &QLineEdit::textEdited, this, [this] {
    TBasicDialog::DoNrFieldChange(Txt_GlycolPercentage);
    AutoReselect();
  });
  // Passing the field as sender makes the exit handler reselect after it has corrected the text.
  connect(Txt_GlycolPercentage, &QLineEdit::editingFinished, this,
          [this] { Txt_GlycolPercentageExit(Txt_GlycolPercentage); });
  FinishForm(right, kTitleWidth, nullptr,
             QList<QWidget*>{Txt_CoolInletWaterTemp->EditField(),
                             Txt_HeatInletWaterTemp->EditField(), Txt_Wfr->EditField(),
                             Cmb_ChGlycol, Txt_GlycolPercentage, Cmb_EvaporatingTemp});
}

// --- Loading ---

void TDlgDuvOutPlacementWaterCooled::InitDialog() {
  Cls_DuvOutPlacementWaterCooled* plac = Placement();
  Cls_DuvProjectWaterCooled* project = Project();
  // 1.
  ShowExplanation();
  if (plac && project) {
    // 2.
    LoadModels();
    // 3. A pair no model sets keeps its start values, so that nothing passes its check.
    if (v_allOutdoors && !v_allOutdoors->IsEmpty()) {
      // The limits become the union over the models: inlet ranges of 10 to 40 and 15 to 45 give 10
      // to 45. The inverted start values let the first model set both ends. Without models the
      // limits are left as they were.
      v_minInletTCool = v_minInletTHeat = v_minWFR = INT_MAX;
      v_maxInletTCool = v_maxInletTHeat = v_maxWFR = INT_MIN;
      for (CTObject* o : *v_allOutdoors) {
        auto* m = dynamic_cast<Cls_OutdoorUnitWaterCooled*>(o);
        if (!m) continue;
        double lo = 0, hi = 0;
        // Family 3 adds nothing to the cooling limits and family 2 nothing to the heating limits;
        // the other families count for both. The first argument of GetInletLimits chooses cooling
        // (true) or heating (false).
        if (m->GetFamily() != 3) {
          m->GetInletLimits(true, lo, hi);
          v_minInletTCool = std::min(v_minInletTCool, lo);
          v_maxInletTCool = std::max(v_maxInletTCool, hi);
        }
        if (m->GetFamily() != 2) {
          m->GetInletLimits(false, lo, hi);
          v_minInletTHeat = std::min(v_minInletTHeat, lo);
          v_maxInletTHeat = std::max(v_maxInletTHeat, hi);
        }
        // The flow limits take in every water-cooled model whatever its family, in the stored
        // unit; the check on OK divides them by 60 to match the field.
        v_minWFR = std::min(v_minWFR, m->GetMinWfr());
        v_maxWFR = std::max(v_maxWFR, m->GetMaxWfr());
      }
    }
    // 4.
    v_glycols = Cls_DuvProject::GetCachedRecords(plac->GetFactory(), kGlycolClass, false);
    // The family list must be filled before Cmb_FamilyClick runs below, as the series depend on
    // the selected family.
    Txt_Name->setText(plac->GetName());
    FillFamilies(Cmb_Family, kWaterCooledUnitClass, plac->GetFamily(), v_allOutdoors.get());
    // 5.
    if (Geothermal()) {
      // AfterInitDialog leaves these controls alone for a geothermal system, so hiding them once
      // is enough.
      for (QWidget* w : std::initializer_list<QWidget*>{
               Lbl_ChGlycol, Cmb_ChGlycol, Txt_GlycolPercentage, Lbl_GlycolPercentageUnit})
        w->hide();
    } else {
      try {
        FillComboBox(Cmb_ChGlycol, v_glycols.get(), false, project->UsedGlycol(), false);
      } catch (const std::exception&) {
        // The glycols listed until then stay.
      }
      // Index 0 must be the none item, because SelectedGlycol reads it as no glycol. Inserting it
      // moves a selected glycol from index 1 to 2 without changing the selection; the blocker
      // keeps these steps silent.
      const QSignalBlocker block(Cmb_ChGlycol);
      Cmb_ChGlycol->insertItem(0,
                               QStringLiteral("--- ") + Lbl_None->text() + QStringLiteral(" ---"));
      // Also covers a stored glycol that the list does not contain: nothing is selected then, and
      // none is shown instead.
      if (!project->UsedGlycol() || Cmb_ChGlycol->currentIndex() < 0)
        Cmb_ChGlycol->setCurrentIndex(0);
    }
    // Shown as stored, without clamping; a value outside the limits is corrected only when the
    // field is edited or left, or refused on OK.
    Txt_GlycolPercentage->setText(Num(project->GetGlycolPercentage()));
    // 6.
    v_maxLength = CalcMaxLength(v_allOutdoors.get());
    v_maxBranchToIndoors = CalcMaxBranchToIndoors(v_allOutdoors.get());
    Cmb_FamilyClick();
    // 7.
    Txt_CoolInletWaterTemp->SetValueNoCallback(project->GetCoolInletWaterTemp());
    Txt_HeatInletWaterTemp->SetValueNoCallback(project->GetHeatInletWaterTemp());
    // The placement keeps 60 times the figure on screen: a stored 120 is shown as 2, and
    // ApplyDesignEntries and CopyDesignEntries multiply it back to 120.
    Txt_Wfr->SetValueNoCallback(plac->GetWfr() / 60);
    Txt_PipingLength->SetValueNoCallback(plac->GetPipingLength());
    Txt_DistBranchToIndoors->SetValueNoCallback(plac->GetDistBranchToIndoors());
    // 8.
    LoadPipingAndDevices();
  }
  FinishLoading();
}

void TDlgDuvOutPlacementWaterCooled::ClearSelectionLabels() {
  // The base empties the shared labels. The power inputs and outlet temperatures exist only here,
  // and would keep the figures of the last successful selection after a failed one.
  TDlgDuvOutPlacementBase::ClearSelectionLabels();
  for (QLabel* l : {Lbl_CoolPI, Lbl_HeatPI, Lbl_CoolOTemp, Lbl_HeatOTemp}) l->clear();
}

// --- Glycol, layout ---

void TDlgDuvOutPlacementWaterCooled::Cmb_ChGlycolClick() {
  // The percentage field is shown or hidden for the new choice first, then the system is
  // reselected with it.
  AfterInitDialog();
  AutoReselect();
}

void TDlgDuvOutPlacementWaterCooled::Txt_GlycolPercentageExit(QObject* pSender) {
  // Examples: an empty field counts as 0 and becomes 1, 55 becomes 40, and 12.5 stays.
  const double n =
      std::clamp(TextNumber(Txt_GlycolPercentage->text()), kMinGlycolPerc, kMaxGlycolPerc);
  // Compares text, not numbers, so "40.0" is rewritten as "40" too, while text already in that
  // form is left untouched.
  if (Txt_GlycolPercentage->text().trimmed() != Num(n)) Txt_GlycolPercentage->setText(Num(n));
  // A null sender corrects the text without a reselection.
  if (pSender) AutoReselect();
}

void TDlgDuvOutPlacementWaterCooled::LayoutClick(QObject* pSender) {
  // A read-only dialog ignores the layout buttons, so the base handler cannot change the height
  // difference.
  if (IsReadOnly()) return;
  TDlgDuvOutPlacementBase::LayoutClick(pSender);
}

// --- The automatic reselection ---

CTDbObject* TDlgDuvOutPlacementWaterCooled::SelectedGlycol() const {
  // Both the none item (0) and no selection (-1) answer nullptr.
  const int ix = Cmb_ChGlycol->currentIndex();
  return ix > 0 ? ObjectOf(Cmb_ChGlycol, ix) : nullptr;
}

double TDlgDuvOutPlacementWaterCooled::EnteredGlycolPercentage() const {
  return TextNumber(Txt_GlycolPercentage->text());
}

// The answered function undoes only what was written to the project. The flow and evaporating
// temperature in the placement are put back by the base from its own backup, so both halves are
// needed after a reselection.
std::function<void()> TDlgDuvOutPlacementWaterCooled::ApplyDesignEntries(
    Cls_DuvOutPlacement* pPlac) {
  if (auto* plac = dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(pPlac))
    plac->SetWfr(Txt_Wfr->GetValue() * 60);
  Cls_DuvProjectWaterCooled* project = Project();
  // The project's water side as it was; it goes back after the reselection, whatever happens.
  const double coolInlet = project->GetCoolInletWaterTemp();
  const double heatInlet = project->GetHeatInletWaterTemp();
  const double glycolPerc = project->GetGlycolPercentage();
  CTDbObject* const formerGlycol = project->UsedGlycol();  // the catalogue glycol; not owned
  bool glycolChanged = false;
  // The entries of a hidden group are not written, so the stored value stays in force for an
  // operation the family lacks.
  if (GroupShown(Grb_Cooling)) {
    project->SetCoolInletWaterTemp(Txt_CoolInletWaterTemp->GetValue());
    // With nothing selected in the list the placement keeps its own evaporating temperature.
    if (Cmb_EvaporatingTemp->currentIndex() >= 0)
      pPlac->SetEvaporatingTemp(Cmb_EvaporatingTemp->currentData().toDouble());
  }
  if (GroupShown(Grb_Heating)) project->SetHeatInletWaterTemp(Txt_HeatInletWaterTemp->GetValue());
  const bool geothermal = Geothermal();
  if (!geothermal) {
    project->SetGlycolPercentage(EnteredGlycolPercentage());
    // Only a different glycol is set, so that a reference the catalogue does not know stays
    // as it was stored.
    CTDbObject* glycol = SelectedGlycol();
    if (glycol != formerGlycol) {
      glycolChanged = true;
      project->SetGlycol(glycol);
    }
  }
  // Everything is captured by value, so the function stays usable after this method has returned,
  // as long as the project lives. Both inlet temperatures are put back even if only one was
  // written, which changes nothing for the other. The glycol part is skipped for a geothermal
  // system, where it was never touched.
  return [=] {
    project->SetCoolInletWaterTemp(coolInlet);
    project->SetHeatInletWaterTemp(heatInlet);
    if (geothermal) return;
    project->SetGlycolPercentage(glycolPerc);
    if (glycolChanged) project->SetGlycol(formerGlycol);
  };
}

void TDlgDuvOutPlacementWaterCooled::ShowDesignFigures(Cls_DuvOutPlacement* pPlac,
                                                       Cls_OutdoorUnit* pModel, bool bCooling,
                                                       bool bHeating) {
  // The inlet fields and outlet labels sit in the water circuit group, not in the capacity groups,
  // so they are switched separately. The visibility is set before the placement is tested;
  // GroupShown later decides by it which entries are written and checked.
  for (QWidget* w : std::initializer_list<QWidget*>{Grb_Cooling, Txt_CoolInletWaterTemp,
                                                    Lbl_CoolOTempTitle, Lbl_CoolOTemp})
    w->setVisible(bCooling);
  for (QWidget* w : std::initializer_list<QWidget*>{Grb_Heating, Txt_HeatInletWaterTemp,
                                                    Lbl_HeatOTempTitle, Lbl_HeatOTemp})
    w->setVisible(bHeating);
  auto* plac = dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(pPlac);
  if (!plac) return;
  if (bCooling) {
    // The inlet comes from the field, so the capacity and power input belong to what is on screen.
    // The boolean after it selects cooling here and heating in the block below.
    const double inlet = Txt_CoolInletWaterTemp->GetValue();
    Lbl_AvaCool->setText(Cls_DuvProject::CapacityStr(
        plac->CalculateCapacity(pModel, inlet, true, true), true, true));
    Lbl_CoolPI->setText(
        Cls_DuvProject::CapacityStrInKW(plac->CalculatePI(pModel, inlet, true), true, false));
    Lbl_CoolOTemp->setText(
        Cls_DuvProject::TemperatureStr(plac->CalculateOutletT(pModel, true), true));
  }
  if (bHeating) {
    const double inlet = Txt_HeatInletWaterTemp->GetValue();
    Lbl_AvaHeat->setText(Cls_DuvProject::CapacityStr(
        plac->CalculateCapacity(pModel, inlet, false, true), true, true));
    Lbl_HeatPI->setText(
        Cls_DuvProject::CapacityStrInKW(plac->CalculatePI(pModel, inlet, false), true, false));
    Lbl_HeatOTemp->setText(
        Cls_DuvProject::TemperatureStr(plac->CalculateOutletT(pModel, false), true));
  }
}

// --- Devices ---

void TDlgDuvOutPlacementWaterCooled::Btn_SelOptionsClick() {
  if (Placement()) Placement()->EditUsedOptions(this, IsReadOnly());
}

// --- Visibility and enabling ---

void TDlgDuvOutPlacementWaterCooled::AfterInitDialog() {
  // The base goes first, then the percentage field follows the glycol choice. CheckDesignEntries
  // skips the percentage while its field is hidden, so this also decides whether it is checked.
  TDlgDuvOutPlacementBase::AfterInitDialog();
  if (!Geothermal()) {
    const bool glycol = SelectedGlycol() != nullptr;
    Txt_GlycolPercentage->setVisible(glycol);
    Lbl_GlycolPercentageUnit->setVisible(glycol);
  }
}

// --- Accepting ---

void TDlgDuvOutPlacementWaterCooled::CopyDesignEntries(Cls_DuvOutPlacement* pCopy) const {
  // Only values of the placement go into the copy. The inlet temperatures and the glycol belong to
  // the project and are written in Commit, after all checks have passed.
  if (auto* copy = dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(pCopy))
    copy->SetWfr(Txt_Wfr->GetValue() * 60);
  if (GroupShown(Grb_Cooling) && Cmb_EvaporatingTemp->currentIndex() >= 0)
    pCopy->SetEvaporatingTemp(Cmb_EvaporatingTemp->currentData().toDouble());
}

// Stops at the first entry that fails, so the user is told about one at a time. Entries of hidden
// groups are skipped, as the models on offer may set no limits for them.
bool TDlgDuvOutPlacementWaterCooled::CheckDesignEntries() {
  // 4. The none item counts as a choice.
  const bool geothermal = Geothermal();
  if (!geothermal && Cmb_ChGlycol->currentIndex() < 0)
    return Required(Cmb_ChGlycol, QStringLiteral("Glycol"));
  // 5.
  if (GroupShown(Grb_Cooling)) {
    // The limits are those of all allowed models together, not of the selected one.
    if (!CheckRange(Txt_CoolInletWaterTemp, v_minInletTCool, v_maxInletTCool)) return false;
    if (Cmb_EvaporatingTemp->currentIndex() < 0)
      return Required(Cmb_EvaporatingTemp, QStringLiteral("Evaporating temperature"));
  }
  // 6.
  if (GroupShown(Grb_Heating) &&
      !CheckRange(Txt_HeatInletWaterTemp, v_minInletTHeat, v_maxInletTHeat))
    return false;
  // 7.
  if (!CheckRange(Txt_Wfr, v_minWFR / 60, v_maxWFR / 60)) return false;
  // 8.
  if (!geothermal && !Txt_GlycolPercentage->isHidden() &&
      !CTPreferences::CheckFRange(QStringLiteral("%"), EnteredGlycolPercentage(), kMinGlycolPerc,
                                  kMaxGlycolPerc, U_None)) {
    // CheckFRange gets only a number and knows no control, so the focus is set here. A stored 0
    // that was never edited, for example, ends here once a glycol is chosen.
    SafeFocusControl(Txt_GlycolPercentage);
    return false;
  }
  return true;
}

bool TDlgDuvOutPlacementWaterCooled::Commit(Cls_DuvOutPlacement* pCopy) {
  Cls_DuvProjectWaterCooled* project = Project();
  // As in the reselection, a hidden group leaves the project's inlet temperature as it is, but
  // here nothing puts the written values back.
  if (GroupShown(Grb_Cooling)) project->SetCoolInletWaterTemp(Txt_CoolInletWaterTemp->GetValue());
  if (GroupShown(Grb_Heating)) project->SetHeatInletWaterTemp(Txt_HeatInletWaterTemp->GetValue());
  if (!Geothermal()) {
    CTDbObject* glycol = SelectedGlycol();
    // Choosing none is written even when UsedGlycol already answers nullptr. That clears a stored
    // reference the catalogue does not know, which a reselection deliberately leaves alone.
    if (glycol != project->UsedGlycol() || !glycol) project->SetGlycol(glycol);
    project->SetGlycolPercentage(EnteredGlycolPercentage());
  }
  if (!CommitWorkingCopy(pCopy)) return false;
  UpdateIfStored(project);
  project->StorePreferences();
  // The placement itself is used, not the copy: it has taken over the copy's values by now.
  Placement()->StoreDevicePreferences();
  // Comes last, so that the preferences are read back only after both stores.
  project->RetrievePreferences();
  return true;
}
