/*
 * Edits one indoor unit, a run of new ones or several together: room, family, model, design
 * temperatures, required capacities and switches. Loading puts the first placement's values in the
 * controls, marks those that differ between units, then fills families and models; each model
 * change ends in Chb_ManualClick, which decides what is shown. On accepting, BeforeApply settles
 * the room and works out how capacities are shared, which ApplyToPlacement then uses. A mark is
 * the control's text colour itself, and a value still marked, a box half checked or a control
 * hidden is left unwritten. The static members take their controls as arguments, so other
 * placement dialogs can use them.
 */
#include "ui/DlgDuvIndPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "base/BaseMsg.h"
#include "base/TAir.h"
#include "base/Units.h"
#include "base/widgets/BottomPanel.h"
#include "base/widgets/DimValue.h"
#include "catalog/DdbVersionInfo.h"
#include "catalog/IndoorUnit.h"
#include "db/DbMessages.h"
#include "db/ObjectList.h"
#include "project/IndPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/Room.h"
#include "ui/DialogRunner.h"
#include "ui/Explain.h"
#include "ui/MainWindow.h"

namespace {

constexpr int MsgFirstValue = 10491;       // " (first value '$1')"
constexpr int MsgDifferentValues = 10496;  // "different values"
constexpr int MsgChecked = 10489;          // "Checked"
constexpr int MsgUnchecked = 10498;        // "Unchecked"
// Asked when the room text was changed while other units share the room: No renames the room for
// all of them, and any other answer gives this unit a new room.
constexpr int MsgNewRoomOrRename = 10484;
constexpr int MsgBadDbtWbt = 10398;        // "$1 / $2 is not a valid DBT / WBT combination"
constexpr int MsgNeedRequirement = 10427;  // "At least one required capacity must be filled in"

constexpr int kIndFamilyClass = 108;
constexpr int kIndoorUnitClass = 109;
constexpr int kIndOptionClass = 110;
constexpr int kTechCoolingTopic = 1;

// The property that keeps a control's own hint while a mark appends to it.
constexpr const char* kOwnHint = "tamberOwnHint";

QLabel* Label(const char* szName, const QString& szText) {
  return TPlacementDialogBase::NamedLabel(szName, szText);
}

QCheckBox* CheckBox(const char* szName, const QString& szText, const QString& szHint) {
  auto* c = new QCheckBox(szText);
  c->setObjectName(QString::fromLatin1(szName));
  c->setToolTip(szHint);
  return c;
}

// The widget that carries a control's hint (a value control's edit box, where the focus goes).
QWidget* HintTarget(QWidget* pCtl) {
  if (auto* v = qobject_cast<CTDimValue*>(pCtl)) return v->EditField();
  return pCtl;
}

// Labels draw with WindowText, edit boxes and lists with Text, and buttons with ButtonText, so all
// three are set. IsMarked looks at WindowText alone, so that role must stay among them.
void SetFontColor(QWidget* pCtl, const QColor& color) {
  QPalette pal = pCtl->palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    pal.setColor(role, color);
  pCtl->setPalette(pal);
}

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The text of a temperature in a message: the value in the current unit with its unit.
QString TemperatureText(CTDimValue* pCtl) {
  return TU_Form::PutFmtDimensionedValue(pCtl->GetValue(), U_Temperature, 1, true).trimmed() +
         TU_Form::GetCurrentString(U_Temperature);
}

QString Trimmed(const QLineEdit* pEdit) { return pEdit->text().trimmed(); }

// Null stands for "no model here": index -1, or an entry without an object such as the
// differing-values one.
Cls_IndoorUnit* ModelOf(const QComboBox* pCmb, int nIx) {
  return nIx < 0 ? nullptr : dynamic_cast<Cls_IndoorUnit*>(TPersObjDialog::ObjectOf(pCmb, nIx));
}

// A requirement of a room scaled by a share, written when it changes.
void ScaleCooling(Cls_DuvRoom* pRoom, double nFactor) {
  // Total and sensible are scaled by the same factor, which keeps their ratio. The caller has to
  // call Update on the room afterwards.
  pRoom->SetRoomCoolCapReqTotal(pRoom->GetRoomCoolCapReqTotal() * nFactor);
  pRoom->SetRoomCoolCapReqSensible(pRoom->GetRoomCoolCapReqSensible() * nFactor);
}
void ScaleHeating(Cls_DuvRoom* pRoom, double nFactor) {
  pRoom->SetRoomHeatCapReq(pRoom->GetRoomHeatCapReq() * nFactor);
}

// Takes the unit out of the room's list only. The unit still refers to the old room until JoinRoom
// sets the new one, so the two calls belong together.
void LeaveRoom(Cls_DuvIndPlacement* pPlac, Cls_DuvRoom* pRoom) {
  ObjectList* list = pRoom->GetIndoorDevices();
  const int ix = list->IndexOf(pPlac);
  if (ix >= 0) list->Delete(ix);
}

// Does not take the unit out of an earlier room; LeaveRoom must have done that. The Contains test
// keeps the unit from being listed twice, which would distort the room's device count.
void JoinRoom(Cls_DuvIndPlacement* pPlac, Cls_DuvRoom* pRoom) {
  if (!pRoom->GetIndoorDevices()->Contains(pPlac)) pRoom->GetIndoorDevices()->Add(pPlac);
  pPlac->SetRoom(pRoom);
  pPlac->SetDuvRoom(pRoom);
}

}  // namespace

// --- Construction ---

TDlgDuvIndPlacement::TDlgDuvIndPlacement(QWidget* pOwner, CTIndPlacementMaker maker,
                                         Cls_DuvProject* pProject, Cls_DuvIndPlacement* pPlacement)
    : TPlacementDialog(pOwner, pProject, pPlacement, std::move(maker)) {
  BuildForm();
}

TDlgDuvIndPlacement::TDlgDuvIndPlacement(QWidget* pOwner, Cls_DuvProject* pProject,
                                         ObjectList* pPlacements)
    : TPlacementDialog(pOwner, pPlacements, pProject) {
  BuildForm();
}

std::unique_ptr<TDlgDuvIndPlacement> TDlgDuvIndPlacement::CreateForMultiple(
    QWidget* pOwner, Cls_DuvProject* pProject, ObjectList* pPlacements) {
  // The caller owns the dialog and must keep the placements and the project alive while it exists.
  return std::unique_ptr<TDlgDuvIndPlacement>(
      new TDlgDuvIndPlacement(pOwner, pProject, pPlacements));
}

// Defined here, where ObjectList is a complete type, as the owning pointer v_allIndoors needs to
// delete its list.
TDlgDuvIndPlacement::~TDlgDuvIndPlacement() = default;

bool TDlgDuvIndPlacement::EditMultiple(QWidget* pOwner, ObjectList* pPlacements,
                                       Cls_DuvProject* pProject) {
  if (!CanEditMultiple(pPlacements, pProject)) return false;
  TDlgDuvIndPlacement dlg(pOwner, pProject, pPlacements);
  return RunMultiple(dlg);
}

int TDlgDuvIndPlacement::ExecuteRequest(const SPlacementDialogRequest& req) {
  Cls_DuvIndPlacement* plac = nullptr;
  Cls_DuvProject* project = nullptr;
  // New units need the maker of their kind.
  if (!RequestFits(req, plac, project) || (!plac && !req.maker)) return kCancelled;
  TDlgDuvIndPlacement dlg(qobject_cast<QWidget*>(req.owner), req.maker, project, plac);
  return RunRequested(dlg);
}

// An index outside the list gives null instead of an error.
Cls_DuvIndPlacement* TDlgDuvIndPlacement::Edited(int nIx) const {
  return v_placements.value(nIx, nullptr);
}

void TDlgDuvIndPlacement::BuildForm() {
  // The explanation of the multiple edit (shown only there) above the page.
  QWidget* page = BuildFrame("DlgDuvIndPlacement", QStringLiteral("Edit Indoor Unit Selection"),
                             "Tsh_IndoorUnit", QStringLiteral("Indoor Unit"));
  auto* pl = new QVBoxLayout(page);

  // Name and room.
  QGridLayout* top = NameRow(Lbl_Name, Txt_Name, QStringLiteral("Name of the indoor unit"));
  Lbl_Room = Label("Lbl_Room", QStringLiteral("Room"));
  Cmb_Room = RoomList(QStringLiteral("Room containing the indoor unit"));
  Lbl_Room->setBuddy(Cmb_Room);
  top->addWidget(Lbl_Room, 1, 0);
  top->addWidget(Cmb_Room, 1, 1);
  pl->addLayout(top);

  // The model.
  QGridLayout* ml = ModelBox(Grp_Model, Lbl_SeriesTitle, Lbl_Series, Lbl_IUFam, Cmb_IUFam,
                             QStringLiteral("Indoor unit family"), Lbl_CModel, Cmb_Model,
                             QStringLiteral("Indoor unit model"));
  Chb_Manual = CheckBox("Chb_Manual", QStringLiteral("Manual selection"),
                        QStringLiteral("Manual selection or calculated by program"));
  // The selected model of an automatic selection, where the series starts.
  Lbl_Model = Label("Lbl_Model", QString());
  Btn_SelOptions = OptionsButton();
  ml->addWidget(Chb_Manual, 2, 1);
  ml->addWidget(Lbl_CModel, 3, 0);
  ml->addWidget(Cmb_Model, 3, 1);
  // Shares its cell with Cmb_Model. Chb_ManualClick shows exactly one of the two, so a change to
  // their visibility must keep them opposite.
  ml->addWidget(Lbl_Model, 3, 1);
  ml->addWidget(Btn_SelOptions, 4, 1, Qt::AlignLeft);
  pl->addWidget(Grp_Model);

  // The design criteria: rows stacked without gaps for the hidden ones.
  Grp_Design = new QGroupBox(QStringLiteral("Design criteria"));
  Grp_Design->setObjectName(QStringLiteral("Grp_Design"));
  auto* dl = new QVBoxLayout(Grp_Design);
  dl->setSpacing(4);
  DesignTemperatures(Lbl_Cooling, Txt_CoolIndoorTemp, Txt_CoolIndoorRH, Txt_CoolIndoorTempWBT,
                     Lbl_Heating, Txt_HeatIndoorTemp);
  Txt_CoolCapReqTotal =
      DesignValue("Txt_CoolCapReqTotal", QStringLiteral("Required total capacity"), U_Power,
                  QStringLiteral("Required total cooling capacity"));
  Txt_CoolCapReqSensible =
      DesignValue("Txt_CoolCapReqSensible", QStringLiteral("Required sensible capacity"), U_Power,
                  QStringLiteral("Required sensible cooling capacity"));
  Chb_TechCooling = CheckBox("Chb_TechCooling", QStringLiteral("Technical cooling"),
                             QStringLiteral("The indoor unit provides technical cooling"));
  Btn_TechCooling = new QToolButton;
  Btn_TechCooling->setObjectName(QStringLiteral("Btn_TechCooling"));
  Btn_TechCooling->setAutoRaise(true);
  Btn_TechCooling->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
  Btn_TechCooling->setToolTip(QStringLiteral("Explain technical cooling"));
  auto* techRow = new QHBoxLayout;
  techRow->addWidget(Chb_TechCooling);
  techRow->addWidget(Btn_TechCooling);
  techRow->addStretch(1);
  Txt_HeatCapReq = DesignValue("Txt_HeatCapReq", QStringLiteral("Required capacity"), U_Power,
                               QStringLiteral("Required heating capacity"));
  Chb_UseDeviations =
      CheckBox("Chb_UseDeviations", QStringLiteral("Use tolerance percentages"),
               QStringLiteral("Use the tolerance percentages set in the preferences"));
  dl->addWidget(Lbl_Cooling);
  dl->addWidget(Txt_CoolIndoorTemp);
  dl->addWidget(Txt_CoolIndoorRH);
  dl->addWidget(Txt_CoolIndoorTempWBT);  // at the height of the RH control
  dl->addWidget(Txt_CoolCapReqTotal);
  dl->addWidget(Txt_CoolCapReqSensible);
  dl->addLayout(techRow);
  dl->addWidget(Lbl_Heating);
  dl->addWidget(Txt_HeatIndoorTemp);
  dl->addWidget(Txt_HeatCapReq);
  dl->addWidget(Chb_UseDeviations);
  pl->addWidget(Grp_Design);

  Grp_Communication = GroupAddressBox(Chb_HasGroupAddress);
  pl->addWidget(Grp_Communication);
  pl->addStretch(1);

  // OK and Cancel run this dialog's own handlers (OK adds in the new mode).
  FinishFrame(QStringLiteral("Add an indoor unit"));

  // The activated and clicked signals come from the user's action, not from setCurrentIndex or
  // setChecked, so loading values does not run these handlers.
  connect(Cmb_IUFam, &QComboBox::activated, this, [this](int) { Cmb_IUFamClick(); });
  connect(Cmb_Model, &QComboBox::activated, this, [this](int) { Cmb_ModelClick(true); });
  connect(Chb_Manual, &QCheckBox::clicked, this, [this] { Chb_ManualClick(); });
  connect(Chb_UseDeviations, &QCheckBox::clicked, this,
          [this] { Chb_UseDeviationsClick(Chb_UseDeviations); });
  connect(Chb_TechCooling, &QCheckBox::clicked, this,
          [this] { Chb_UseDeviationsClick(Chb_TechCooling); });
  connect(Btn_SelOptions, &QPushButton::clicked, this, &TDlgDuvIndPlacement::Btn_SelOptionsClick);
  connect(Btn_TechCooling, &QToolButton::clicked, this, &TDlgDuvIndPlacement::Btn_TechCoolingClick);
  for (CTDimValue* v :
       {Txt_CoolIndoorTemp, Txt_CoolIndoorRH, Txt_CoolIndoorTempWBT, Txt_CoolCapReqTotal,
        Txt_CoolCapReqSensible, Txt_HeatIndoorTemp, Txt_HeatCapReq}) {
    // The edit box's textEdited is watched as well as OnChange, so typing alone already reaches
    // DimValueChange and can lift the mark.
    connect(v, &CTDimValue::OnChange, this, [this, v] { DimValueChange(v); });
    connect(v->EditField(), &QLineEdit::textEdited, this, [this, v] { DimValueChange(v); });
  }
  // Runs last because it records each control's hint as it stands; a control made or given its
  // hint later would be missed.
  WatchControls();
}

void TDlgDuvIndPlacement::WatchControls() {
  WatchHints(v_bottom,
             {Txt_Name, Cmb_Room, Cmb_IUFam, Chb_Manual, Cmb_Model, Btn_SelOptions,
              Txt_CoolIndoorTemp->EditField(), Txt_CoolIndoorRH->EditField(),
              Txt_CoolIndoorTempWBT->EditField(), Txt_CoolCapReqTotal->EditField(),
              Txt_CoolCapReqSensible->EditField(), Chb_TechCooling, Btn_TechCooling,
              Txt_HeatIndoorTemp->EditField(), Txt_HeatCapReq->EditField(), Chb_UseDeviations,
              Chb_HasGroupAddress, v_bottom->Btn_OK(), v_bottom->Btn_Cancel()});
}

void TDlgDuvIndPlacement::WatchHints(TFraBottomPanelExt* pBottom,
                                     std::initializer_list<QWidget*> controls) {
  for (QWidget* w : controls) {
    // Must happen before any mark is set: TControlValStrToHint appends to this stored text, so
    // marking a control again replaces the first value in the hint instead of adding another. A
    // null panel is allowed and skips only the watching.
    w->setProperty(kOwnHint, w->toolTip());
    if (pBottom) pBottom->WatchControl(w);
  }
}

// --- Pieces of the forms ---

QGridLayout* TDlgDuvIndPlacement::ModelBox(QGroupBox*& rGroup, QLabel*& rSeriesTitle,
                                           QLabel*& rSeries, QLabel*& rFamLabel,
                                           QComboBox*& rFamilies, const QString& szFamHint,
                                           QLabel*& rModelLabel, QComboBox*& rModels,
                                           const QString& szModelHint) {
  // Creates the controls, hands them back through the references and fills rows 0 and 1 of the
  // returned grid. The model label and list are made but not placed, because their row depends on
  // the form: 3 in this dialog, 2 in the hydrobox one.
  rGroup = new QGroupBox(QStringLiteral("Model"));
  rGroup->setObjectName(QStringLiteral("Grp_Model"));
  auto* ml = new QGridLayout(rGroup);
  rSeriesTitle = Label("Lbl_SeriesTitle", QStringLiteral("Series"));
  rSeries = Label("Lbl_Series", QString());
  rFamLabel = Label("Lbl_IUFam", QStringLiteral("Family"));
  rFamilies = NamedList("Cmb_IUFam", szFamHint);
  rFamilies->setMinimumWidth(260);
  rFamLabel->setBuddy(rFamilies);
  rModelLabel = Label("Lbl_CModel", QStringLiteral("FCU"));
  rModels = NamedList("Cmb_Model", szModelHint);
  rModelLabel->setBuddy(rModels);
  ml->addWidget(rSeriesTitle, 0, 0);
  ml->addWidget(rSeries, 0, 1);
  ml->addWidget(rFamLabel, 1, 0);
  ml->addWidget(rFamilies, 1, 1);
  ml->setColumnMinimumWidth(0, 100);
  ml->setColumnStretch(1, 1);
  return ml;
}

CTDimValue* TDlgDuvIndPlacement::DesignValue(const char* szName, const QString& szTitle,
                                             U_RepUnit unit, const QString& szHint) {
  auto* v = new CTDimValue;
  v->setObjectName(QString::fromLatin1(szName));
  v->SetWidthTitle(180);
  v->SetWidthUnit(40);
  v->SetWidthEdit(72);
  v->SetCaptionTitle(szTitle);
  v->SetUnitID(unit);
  // A value without a unit, such as the relative humidity, has its percent sign in the title, so
  // the unit label stays empty.
  if (unit == U_None) v->UnitLabel()->clear();
  v->setToolTip(szHint);
  // Set on the edit box too, because that is the widget HintTarget picks when a mark adds the
  // first value.
  v->EditField()->setToolTip(szHint);
  return v;
}

void TDlgDuvIndPlacement::DesignTemperatures(QLabel*& rCooling, CTDimValue*& rCoolDbt,
                                             CTDimValue*& rCoolRh, CTDimValue*& rCoolWbt,
                                             QLabel*& rHeating, CTDimValue*& rHeatDbt) {
  // Only creates the controls; placing them is left to the caller. The heading font is derived
  // once from the cooling label and used for both headings.
  rCooling = Label("Lbl_Cooling", QStringLiteral("Cooling"));
  QFont bold = rCooling->font();
  bold.setBold(true);
  rCooling->setFont(bold);
  rCoolDbt = DesignValue("Txt_CoolIndoorTemp", QStringLiteral("DBT"), U_Temperature,
                         QStringLiteral("Design indoor dry bulb temperature in cooling mode"));
  rCoolRh = DesignValue("Txt_CoolIndoorRH", QStringLiteral("RH %"), U_None,
                        QStringLiteral("Design indoor relative humidity in cooling mode"));
  rCoolWbt = DesignValue("Txt_CoolIndoorTempWBT", QStringLiteral("WBT"), U_Temperature,
                         QStringLiteral("Design indoor wet bulb temperature in cooling mode"));
  rHeating = Label("Lbl_Heating", QStringLiteral("Heating"));
  rHeating->setFont(bold);
  rHeatDbt = DesignValue("Txt_HeatIndoorTemp", QStringLiteral("DBT"), U_Temperature,
                         QStringLiteral("Design indoor temperature in heating mode"));
}

TDlgDuvIndPlacement::SDesignTemps TDlgDuvIndPlacement::DesignTemps() const {
  // Filled by position, so this order must follow the fields of SDesignTemps; swapping two value
  // controls would compile and silently mix up the temperatures.
  return {Lbl_Cooling,      Lbl_Heating,           Txt_CoolIndoorTemp,
          Txt_CoolIndoorRH, Txt_CoolIndoorTempWBT, Txt_HeatIndoorTemp};
}

void TDlgDuvIndPlacement::ShowDesignTemperatures(const SDesignTemps& t,
                                                 const Cls_DuvIndPlacement* pFirst,
                                                 const TAir& air) {
  const double dbt = pFirst->GetIUCoolIndoorTemp();
  const double rh = pFirst->GetIUCoolIndoorRH();
  t.coolDbt->SetValueNoCallback(dbt);
  t.coolRh->SetValueNoCallback(rh);
  // The wet bulb temperature is not read from the placement but worked out from its dry bulb
  // temperature and humidity, and ApplyDesignTemperatures converts it back.
  t.coolWbt->SetValueNoCallback(air.ConvertDBRH2WB(dbt, rh));
  t.heatDbt->SetValueNoCallback(pFirst->GetIUHeatIndoorTemp());
  // Exactly one of humidity and wet bulb is shown. Checking and applying later go by that
  // visibility and do not read the preference again.
  const bool wbtMode = CTPreferences::Values().indCondType == 1;
  t.coolRh->setVisible(!wbtMode);
  t.coolWbt->setVisible(wbtMode);
}

void TDlgDuvIndPlacement::MarkDifferingTemperatures(const SDesignTemps& t,
                                                    const QList<Cls_DuvIndPlacement*>& placements) {
  const bool coolTemp = Differs(placements, [](auto* p) { return p->GetIUCoolIndoorTemp(); });
  const bool coolRH = Differs(placements, [](auto* p) { return p->GetIUCoolIndoorRH(); });
  const bool heatTemp = Differs(placements, [](auto* p) { return p->GetIUHeatIndoorTemp(); });
  if (coolTemp) CTDimValueValToHint(t.coolDbt);
  if (coolRH) CTDimValueValToHint(t.coolRh);
  // The wet bulb value depends on both dry bulb and humidity, so a difference in either makes it
  // differ. The controls must already show the first unit's values, as the hint is taken from
  // their text.
  if (coolTemp || coolRH) CTDimValueValToHint(t.coolWbt);
  if (heatTemp) CTDimValueValToHint(t.heatDbt);
}

bool TDlgDuvIndPlacement::CheckDesignRanges(QWidget* pDialog, const SDesignTemps& t,
                                            const TAir& air,
                                            std::initializer_list<SRangeCheck> checks) {
  // Asks whether the control would be visible inside the dialog, which also gives the right answer
  // while the dialog itself is not on screen.
  auto shown = [pDialog](const QWidget* w) { return w->isVisibleTo(pDialog); };
  for (const SRangeCheck& c : checks) {
    // Hidden controls are passed over, except the heating temperature, which is checked in every
    // case.
    if (c.ctl != t.heatDbt && !shown(c.ctl)) continue;
    if (!CTPreferences::CheckFRange(c.ctl->GetCaptionTitle(), c.ctl->GetValue(), c.min, c.max,
                                    c.unit)) {
      SafeFocusControl(c.ctl->EditField());
      return false;
    }
    // Each value can lie in its range while the pair is impossible, such as DBT 16 with WBT 24,
    // where the wet bulb is above the dry bulb. A computed humidity of 0 is taken as the sign of
    // such a pair.
    if (c.ctl == t.coolWbt && shown(t.coolDbt) &&
        air.ConvertDBWB2RH(t.coolDbt->GetValue(), t.coolWbt->GetValue()) == 0) {
      SafeFocusControl(t.coolWbt->EditField());
      TBaseMsg::DisplayError(pDialog, MsgBadDbtWbt,
                             QStringList{TemperatureText(t.coolDbt), TemperatureText(t.coolWbt)});
      return false;
    }
  }
  return true;
}

void TDlgDuvIndPlacement::ApplyDesignTemperatures(QWidget* pDialog, const SDesignTemps& t,
                                                  const TAir& air, Cls_DuvIndPlacement* pPlac) {
  // The dry bulb temperature goes first because the wet bulb branch below reads it back from the
  // placement.
  if (!IsMarked(t.coolDbt)) pPlac->SetIUCoolIndoorTemp(t.coolDbt->GetValue());
  if (t.coolRh->isVisibleTo(pDialog)) {
    if (!IsMarked(t.coolRh)) pPlac->SetIUCoolIndoorRH(t.coolRh->GetValue());
  } else if (!IsMarked(t.coolWbt)) {
    // The placement stores humidity, so the wet bulb value is converted with this unit's own dry
    // bulb temperature. With several units whose dry bulb values stay different, one entered wet
    // bulb value therefore gives each unit its own humidity.
    pPlac->SetIUCoolIndoorRH(
        air.ConvertDBWB2RH(pPlac->GetIUCoolIndoorTemp(), t.coolWbt->GetValue()));
  }
  if (!IsMarked(t.heatDbt)) pPlac->SetIUHeatIndoorTemp(t.heatDbt->GetValue());
}

// --- Shared operations ---

QString TDlgDuvIndPlacement::TextDifferentValues() {
  // DropDifferentValuesEntry recognises the entry by this exact text, so both must keep using this
  // function.
  return QStringLiteral("--- ") + TBaseMsg::GetUnicodeString(MsgDifferentValues) +
         QStringLiteral(" ---");
}

// Has to differ from the window's normal text colour, since IsMarked compares the two.
QColor TDlgDuvIndPlacement::DifferentValueColor() { return QColor(128, 0, 0); }

void TDlgDuvIndPlacement::TControlValStrToHint(QLabel* pLabel, QWidget* pControl,
                                               const QString& szText) {
  if (!pControl) return;
  QWidget* target = HintTarget(pControl);
  const QVariant own = target->property(kOwnHint);
  // Starts from the control's own hint if WatchHints stored one, else from the hint it shows now.
  const QString hint = own.isValid() ? own.toString() : target->toolTip();
  target->setToolTip(hint + TBaseMsg::GetUnicodeString(MsgFirstValue, QStringList{szText}));
  // The colour goes on the control as a whole even when the hint went to its edit box, because
  // IsMarked and ClearMark are given the control.
  SetFontColor(pControl, DifferentValueColor());
  if (pLabel) SetFontColor(pLabel, DifferentValueColor());
}

void TDlgDuvIndPlacement::CTDimValueValToHint(CTDimValue* pCtl) {
  if (pCtl) TControlValStrToHint(nullptr, pCtl, pCtl->EditField()->text());
}

void TDlgDuvIndPlacement::TCheckBoxValToHint(QCheckBox* pChb) {
  if (!pChb) return;
  // The hint has to be built before the state changes: isChecked is also true for a half-checked
  // box, so afterwards "Unchecked" could not be reported.
  TControlValStrToHint(nullptr, pChb,
                       TBaseMsg::GetUnicodeString(pChb->isChecked() ? MsgChecked : MsgUnchecked));
  // As a three-state box it can be clicked back to half checked, which again means that each unit
  // keeps its own setting.
  pChb->setTristate(true);
  pChb->setCheckState(Qt::PartiallyChecked);
}

bool TDlgDuvIndPlacement::IsMarked(const QWidget* pCtl) {
  // There is no separate flag: a control counts as marked while its text colour differs from its
  // window's. Giving a control another text colour for any other reason would stop its value from
  // being written. A control that is its own window is not marked.
  return pCtl && pCtl->window() != pCtl &&
         pCtl->palette().color(QPalette::WindowText) !=
             pCtl->window()->palette().color(QPalette::WindowText);
}

void TDlgDuvIndPlacement::ClearMark(QWidget* pCtl) {
  // An empty palette makes the control take its colours from its parent again. The hint keeps the
  // first value.
  if (pCtl && IsMarked(pCtl)) pCtl->setPalette(QPalette());
}

void TDlgDuvIndPlacement::FillRooms(QComboBox* pCmb, Cls_DuvIndPlacement* pPlac,
                                    Cls_DuvProject* pProject) {
  if (!pCmb) return;
  const QSignalBlocker quiet(pCmb);
  pCmb->clear();
  Cls_DuvRoom* own = pPlac ? pPlac->GetRoom() : nullptr;
  int selected = -1;
  if (pProject) {
    // Several units can stand in one room; the set lets each room into the list once.
    std::set<const Cls_DuvRoom*> listed;
    // Rooms are found through the units placed in them, so a room that no listed indoor unit
    // refers to is not offered.
    for (CTObject* o : *pProject->GetCachedDevicePlacementList()) {
      auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(o);
      Cls_DuvRoom* room = iu ? iu->GetRoom() : nullptr;
      if (!room || !listed.insert(room).second) continue;
      // Rooms without a name are left out because the user could not tell them apart, but the
      // unit's own room stays so that it can be selected.
      if (room->GetName().isEmpty() && room != own) continue;
      pCmb->addItem(room->GetName());
      SetItemObject(pCmb, pCmb->count() - 1, room);
      if (room == own) selected = pCmb->count() - 1;
    }
  }
  pCmb->setCurrentIndex(selected);
  // The edit text is read as a typed room name on accepting, so it must be empty when the unit has
  // no room.
  if (selected < 0 && pCmb->isEditable()) pCmb->setEditText(QString());
}

// --- Loading ---

void TDlgDuvIndPlacement::InitDialog() {
  Cls_DuvIndPlacement* first = Placement();
  // Without a placement or project there is nothing to load, and only the base class's part runs.
  if (!first || !v_project) {
    TPersObjDialog::InitDialog();
    return;
  }
  const SPreferenceValues& prefs = CTPreferences::Values();
  // While this is set, DimValueChange ignores changes, so loading cannot lift marks.
  v_filling = true;
  // 1.
  v_air = v_project->CreateAirObject();
  // 2.
  Grp_Communication->setVisible(!v_project->GetAllIndoorsHaveGroupAddress());
  // 3. and 4.
  ShowMode({Lbl_Name, Txt_Name, Lbl_Room, Cmb_Room});
  // WatchControls stored the button's hint before ShowMode ran, so the stored text is taken again
  // here.
  if (v_isNew) v_bottom->Btn_OK()->setProperty(kOwnHint, v_bottom->Btn_OK()->toolTip());
  // 5.
  v_allIndoors = SortedAllowedModels(v_project);
  Txt_Name->setText(first->GetName());
  Lbl_Series->setText(first->GetSeries());
  // 6.
  LoadValues();
  // 8.
  if (v_multi) MarkDifferences();
  // 9.
  FillFamilies();
  // Needs the family list's current entry. It ends in Chb_ManualClick, which uses the loaded
  // capacities and v_haveRoomsMulEdit, so LoadValues and MarkDifferences must have run before.
  FillModels(true);
  if (!v_multi) FillRooms(Cmb_Room, first, v_project);
  // 10.
  const bool tech = prefs.canUseTechCool && Cls_DdbVersionInfo::GetRegion() != 1;
  // While these are hidden, ApplyToPlacement leaves the unit's technical cooling setting
  // untouched.
  Chb_TechCooling->setVisible(tech);
  Btn_TechCooling->setVisible(tech);
  v_filling = false;
  TPersObjDialog::InitDialog();
}

void TDlgDuvIndPlacement::LoadValues() {
  Cls_DuvIndPlacement* first = Placement();
  // The members ending in 0 keep the values as loaded. For new units Chb_ManualClick puts the
  // three required capacities back from them when manual selection is turned off.
  v_manualSelect0 = first->GetIUManualSelect();
  v_coolCapReqSensible0 = first->GetIUCoolCapReqSensible();
  v_coolCapReqTotal0 = first->GetIUCoolCapReqTotal();
  v_heatCapReq0 = first->GetIUHeatCapReq();
  v_useDeviations0 = first->GetIUUseDeviations();
  v_techCooling0 = first->GetTechCooling();
  v_hasGroupAddress0 = first->GetHasGroupAddress();
  Chb_Manual->setChecked(v_manualSelect0);
  // 7. With RH or WBT as the preferences ask.
  ShowDesignTemperatures(DesignTemps(), first, *v_air);
  ShowRequirements(v_coolCapReqTotal0, v_coolCapReqSensible0, v_heatCapReq0);
  Chb_UseDeviations->setChecked(v_useDeviations0);
  Chb_TechCooling->setChecked(v_techCooling0);
  Chb_HasGroupAddress->setChecked(v_hasGroupAddress0);
}

void TDlgDuvIndPlacement::ShowRequirements(double nTotal, double nSensible, double nHeat) {
  Txt_CoolCapReqTotal->SetValueNoCallback(nTotal);
  Txt_CoolCapReqSensible->SetValueNoCallback(nSensible);
  Txt_HeatCapReq->SetValueNoCallback(nHeat);
}

void TDlgDuvIndPlacement::MarkDifferences() {
  const QList<Cls_DuvIndPlacement*>& all = v_placements;
  // A half-checked manual box has its own meaning later: the model list is hidden and each unit
  // follows its own setting.
  if (Differs(all, [](auto* p) { return p->GetIUManualSelect(); })) TCheckBoxValToHint(Chb_Manual);
  if (Differs(all, [](auto* p) { return p->GetIUUseDeviations(); }))
    TCheckBoxValToHint(Chb_UseDeviations);
  MarkDifferingTemperatures(DesignTemps(), all);
  if (Differs(all, [](auto* p) { return p->GetIUCoolCapReqSensible(); }))
    CTDimValueValToHint(Txt_CoolCapReqSensible);
  if (Differs(all, [](auto* p) { return p->GetIUCoolCapReqTotal(); }))
    CTDimValueValToHint(Txt_CoolCapReqTotal);
  if (Differs(all, [](auto* p) { return p->GetIUHeatCapReq(); }))
    CTDimValueValToHint(Txt_HeatCapReq);
  if (Differs(all, [](auto* p) { return p->GetTechCooling(); }))
    TCheckBoxValToHint(Chb_TechCooling);
  if (Differs(all, [](auto* p) { return p->GetHasGroupAddress(); }))
    TCheckBoxValToHint(Chb_HasGroupAddress);
  // One unit in a named room is enough. Chb_ManualClick then hides the required capacities for the
  // whole group, so they are neither checked nor written.
  v_haveRoomsMulEdit = std::any_of(v_placements.begin(), v_placements.end(), [](auto* p) {
    return p->GetRoom() && !p->GetRoom()->GetName().isEmpty();
  });
}

void TDlgDuvIndPlacement::FillFamilies() {
  FillFamilyList(Cmb_IUFam, Lbl_IUFam, v_placements, *v_allIndoors, v_project);
}

std::unique_ptr<ObjectList> TDlgDuvIndPlacement::SortedAllowedModels(Cls_DuvProject* pProject) {
  std::unique_ptr<ObjectList> list = pProject->GetAllowedCachedIUModels();
  std::vector<CTObject*> models(list->begin(), list->end());
  // Ascending size is relied on by SelectSameSizeModel, which takes the first model of a family as
  // its smallest. The sort is stable, so models of equal size keep the order they came in.
  std::stable_sort(models.begin(), models.end(), [](CTObject* a, CTObject* b) {
    return static_cast<Cls_IndoorUnit*>(a)->GetCapIndex() <
           static_cast<Cls_IndoorUnit*>(b)->GetCapIndex();
  });
  for (int i = 0; i < int(models.size()); ++i) list->SetItems(i, models[i]);
  return list;
}

void TDlgDuvIndPlacement::FillFamilyList(QComboBox* pCmb, QLabel* pLabel,
                                         const QList<Cls_DuvIndPlacement*>& placements,
                                         const ObjectList& allIndoors, Cls_DuvProject* pProject) {
  if (!pCmb || placements.isEmpty() || !pProject) return;
  Cls_DuvIndPlacement* first = placements.first();
  const QSignalBlocker quiet(pCmb);
  pCmb->clear();
  const QString series = first->GetSeries();
  // This list ends with the method, but the entries keep pointers to its families, so the family
  // records must live longer than the list.
  const std::unique_ptr<ObjectList> families =
      Cls_DuvProject::GetCachedRecords(pProject->GetFactory(), kIndFamilyClass, false);
  QStringList listed;
  // Inserts after all captions that are equal or smaller, ignoring case, so the list stays sorted
  // without a later sort that would move the selection. The position is returned for callers that
  // want to select the new entry.
  auto addSorted = [pCmb](const QString& szCaption, CTDbObject* pObj) {
    int at = 0;
    while (at < pCmb->count() && pCmb->itemText(at).compare(szCaption, Qt::CaseInsensitive) <= 0)
      ++at;
    pCmb->insertItem(at, szCaption);
    if (pObj) SetItemObject(pCmb, at, pObj);
    return at;
  };
  for (CTObject* o : *families) {
    auto* fam = dynamic_cast<Cls_IndFamily*>(o);
    if (!fam) continue;
    const QString shortName = fam->GetShort();
    // Several records can carry the same short name; once one is listed the others are skipped.
    if (listed.contains(shortName, Qt::CaseInsensitive)) continue;
    // A family is offered only if at least one allowed model belongs to both it and the first
    // unit's series; otherwise choosing it would leave the model list empty.
    const bool used = std::any_of(allIndoors.begin(), allIndoors.end(), [&](CTObject* m) {
      auto* iu = static_cast<Cls_IndoorUnit*>(m);
      return SameText(iu->GetSeries(), series) && SameText(iu->GetFamily(), shortName);
    });
    if (!used) continue;
    listed.append(shortName);
    addSorted(fam->GetDescriptiveName(), fam);
  }
  // If the unit's own family is not offered, the first entry is selected, and accepting then
  // writes that family. An empty list gives -1.
  int sel = pCmb->count() > 0 ? 0 : -1;
  for (int i = 0; i < pCmb->count(); ++i)
    if (auto* fam = dynamic_cast<Cls_IndFamily*>(ObjectOf(pCmb, i));
        fam && SameText(fam->GetShort(), first->GetFamily())) {
      sel = i;
      break;
    }
  pCmb->setCurrentIndex(sel);
  if (placements.size() > 1) {
    const bool differs = std::any_of(placements.begin() + 1, placements.end(), [&](auto* p) {
      return !SameText(p->GetFamily(), first->GetFamily());
    });
    if (differs) {
      // The entry is added without an object. FillModelList then finds no family and lists no
      // models, and ApplyFamilyAndModel leaves each unit's family as it is.
      pCmb->setCurrentIndex(addSorted(TextDifferentValues(), nullptr));
      TControlValStrToHint(pLabel, pCmb, first->GetFamily());
    }
  }
}

void TDlgDuvIndPlacement::DropDifferentValuesEntry(QComboBox* pCmb) {
  const int ix = pCmb->currentIndex();
  // Goes backwards because removing an entry moves those after it. The text is compared as well as
  // the missing object, since in a list like the hydrobox temperatures no entry has an object. The
  // current entry is kept.
  for (int i = pCmb->count() - 1; i >= 0; --i)
    if (i != ix && !ObjectOf(pCmb, i) && pCmb->itemText(i) == TextDifferentValues()) {
      const QSignalBlocker quiet(pCmb);
      pCmb->removeItem(i);
    }
}

void TDlgDuvIndPlacement::ShowDifferentValues(QLabel* pLabel, QComboBox* pCmb,
                                              const QString& szFirst) {
  // The hint names the first unit's value, which is otherwise no longer visible once the entry
  // below is selected.
  TControlValStrToHint(pLabel, pCmb, szFirst);
  const QSignalBlocker quiet(pCmb);
  pCmb->addItem(TextDifferentValues());
  pCmb->setCurrentIndex(pCmb->count() - 1);
}

void TDlgDuvIndPlacement::UserChose(QLabel* pLabel, QComboBox* pCmb) {
  // Once a real value is chosen, the differing-values entry goes away and cannot be picked again.
  // If the user picked that entry itself, it stays because it is the current one.
  DropDifferentValuesEntry(pCmb);
  ClearMark(pLabel);
  ClearMark(pCmb);
}

void TDlgDuvIndPlacement::Cmb_IUFamClick() {
  UserChose(Lbl_IUFam, Cmb_IUFam);
  // Passing false makes the model list keep the size selected until now and not start again from
  // the stored model.
  FillModels(false);
}

void TDlgDuvIndPlacement::FillModels(bool bInitial) {
  Cls_DuvIndPlacement* first = Placement();
  // A single unit selected by hand without a model starts from the one chosen last.
  int refCls = 0, refObj = 0;
  first->GetModelRef(refCls, refObj);
  if (!v_multi && refObj == 0 && first->GetIUManualSelect()) {
    // Class and number are set together because FillModelList finds a model only when both match.
    refCls = kIndoorUnitClass;
    refObj = CTPreferences::Values().iuModel;
  }
  // Only a single unit selected by hand falls back to the first model. An automatic selection may
  // stay without one, as ValidateInput does not ask for it there.
  FillModelList(Cmb_Model, Lbl_CModel, Cmb_IUFam, *v_allIndoors, v_placements, bInitial, refCls,
                refObj, Chb_Manual->checkState() == Qt::Checked && !v_multi, Qt::CaseSensitive);
  // Brings the model label and the visible rows in line with the new list. Passing false keeps the
  // marks that were just set.
  Cmb_ModelClick(false);
}

void TDlgDuvIndPlacement::FillModelList(QComboBox* pModels, QLabel* pLabel,
                                        const QComboBox* pFamilies, const ObjectList& allIndoors,
                                        const QList<Cls_DuvIndPlacement*>& placements,
                                        bool bInitial, int nRefCls, int nRefObj,
                                        bool bFirstByDefault, Qt::CaseSensitivity cs) {
  Cls_DuvIndPlacement* first = placements.value(0, nullptr);
  if (!pModels || !pFamilies || !first) return;
  const bool multi = placements.size() > 1;
  // 1. The size selected until now.
  double capIx = 0;
  // Read before the list is cleared. On loading the list is still empty, so the size stays 0 and
  // the stored reference decides instead.
  if (Cls_IndoorUnit* cur = ModelOf(pModels, pModels->currentIndex())) capIx = cur->GetCapIndex();
  // 2.
  const QSignalBlocker quiet(pModels);
  pModels->clear();
  const int famIx = pFamilies->currentIndex();
  // The differing-values entry has no family object, so the model list stays empty in that case.
  if (auto* fam = famIx < 0 ? nullptr : dynamic_cast<Cls_IndFamily*>(ObjectOf(pFamilies, famIx))) {
    const QString family = fam->GetShort();
    for (CTObject* o : allIndoors) {
      auto* iu = static_cast<Cls_IndoorUnit*>(o);
      // The caller chooses how strictly texts match: this dialog compares series and family with
      // case, the hydrobox dialog without.
      if (iu->GetSeries().compare(first->GetSeries(), cs) != 0 ||
          iu->GetFamily().compare(family, cs) != 0)
        continue;
      pModels->addItem(iu->GetName());
      SetItemObject(pModels, pModels->count() - 1, iu);
    }
  }
  int sel = -1;
  if (capIx != 0) {
    // 3. A family change keeps the size.
    for (int i = 0; i < pModels->count() && sel < 0; ++i)
      if (ModelOf(pModels, i)->GetCapIndex() == capIx) sel = i;
  } else {
    // 4.
    for (int i = 0; i < pModels->count() && sel < 0; ++i) {
      // A reference is a table and a number in it, so both are compared. ModelOf cannot give null
      // here because each entry was added with its model.
      const Cls_IndoorUnit* iu = ModelOf(pModels, i);
      if (iu->GetID() == nRefObj && iu->TableIndex() == nRefCls) sel = i;
    }
  }
  // 5.
  if (sel < 0 && bFirstByDefault && pModels->count() > 0) sel = 0;
  pModels->setCurrentIndex(sel);
  // 6.
  if (multi && (bInitial || capIx == 0)) {
    // The comparison starts from the first unit's stored reference. After a family change that
    // carried a size over, this step is skipped, so the selection for that size stays.
    int cls0 = 0, obj0 = 0;
    first->GetModelRef(cls0, obj0);
    MarkDifferingModel(pLabel, pModels, placements, cls0, obj0);
  }
}

void TDlgDuvIndPlacement::Cmb_ModelClick(bool bByUser) {
  Lbl_Model->clear();
  // Without an immediate parent the label stays empty, and in automatic selection Chb_ManualClick
  // then disables the options button.
  if (Placement()->GetImmediateParent())
    if (Cls_IndoorUnit* iu = ModelOf(Cmb_Model, Cmb_Model->currentIndex()))
      Lbl_Model->setText(iu->GetName());
  if (bByUser) {
    ClearMark(Lbl_CModel);
    ClearMark(Cmb_Model);
  }
  // Runs for a user's choice and for a refilled list alike, so what it calls must stand being
  // repeated.
  AfterInitDialog();
}

void TDlgDuvIndPlacement::AfterInitDialog() { Chb_ManualClick(); }

void TDlgDuvIndPlacement::Chb_ManualClick() {
  if (!Placement() || !v_project) return;
  const Qt::CheckState manual = Chb_Manual->checkState();
  // Checked or unchecked is a decision for all units, so the mark goes; half checked still means
  // each unit's own setting.
  if (manual != Qt::PartiallyChecked) ClearMark(Chb_Manual);
  Cmb_Model->setVisible(manual == Qt::Checked);
  Lbl_Model->setVisible(manual != Qt::Checked);
  // Tolerances matter only for automatic selection, and only when at least one of the project's
  // two deviations is negative.
  Chb_UseDeviations->setVisible(manual == Qt::Unchecked && (v_project->GetDeviationCT() < 0 ||
                                                            v_project->GetDeviationH() < 0));
  // Required capacities are hidden for manual or mixed selection unless the preferences ask for
  // them, and in every case when a group has a unit in a named room. Validation and writing go by
  // this visibility.
  const bool hideReq =
      (manual != Qt::Unchecked && !CTPreferences::Values().capForMan) || v_haveRoomsMulEdit;
  for (CTDimValue* v : {Txt_CoolCapReqTotal, Txt_CoolCapReqSensible, Txt_HeatCapReq})
    v->setVisible(!hideReq);
  // Options belong to a model, so a single unit needs one: from the list when chosen by hand, from
  // the label otherwise. For several units the button stays enabled.
  if (manual == Qt::Checked)
    Btn_SelOptions->setEnabled(v_multi || ModelOf(Cmb_Model, Cmb_Model->currentIndex()));
  else
    Btn_SelOptions->setEnabled(v_multi || !Lbl_Model->text().isEmpty());
  // For new units manual selection starts from zero requirements, and any other state brings back
  // the loaded ones. This happens on each run, a model change included, so it replaces what the
  // fields held.
  if (v_isNew) {
    if (manual == Qt::Checked)
      ShowRequirements(0, 0, 0);
    else
      ShowRequirements(v_coolCapReqTotal0, v_coolCapReqSensible0, v_heatCapReq0);
  }
  LayoutDesignRows();
}

void TDlgDuvIndPlacement::LayoutDesignRows() {
  // The layouts leave no gap for a hidden row; the fixed-size dialog follows the rows.
  if (layout()) layout()->activate();
}

void TDlgDuvIndPlacement::Chb_UseDeviationsClick(QCheckBox* pSender) {
  if (pSender && pSender->checkState() != Qt::PartiallyChecked) ClearMark(pSender);
}

void TDlgDuvIndPlacement::DimValueChange(CTDimValue* pSender) {
  // Three conditions keep the mark: values still being loaded, no sender, or a field not modified.
  // Lifting it too early would write the first unit's value to all.
  if (!v_filling && pSender && pSender->GetModified()) ClearMark(pSender);
}

void TDlgDuvIndPlacement::Btn_TechCoolingClick() { TFrm_Explain::Explain(this, kTechCoolingTopic); }

// --- Validation ---

bool TDlgDuvIndPlacement::ValidateInput() {
  // 1.
  if (!NameAccepted()) return false;
  // 2.
  if (!HasChoice(this, Lbl_IUFam, Cmb_IUFam)) return false;
  // The index tells whether a real family is selected. With the differing-values entry the model
  // list is empty, so a model must not be demanded even in manual selection.
  const int famIx = Cmb_IUFam->currentIndex();
  // 3.
  if (Chb_Manual->checkState() == Qt::Checked && ObjectOf(Cmb_IUFam, famIx) &&
      !HasChoice(this, Lbl_CModel, Cmb_Model))
    return false;
  // 4.
  auto shown = [this](const QWidget* w) { return w->isVisibleTo(this); };
  // Marked values are checked as well; what is tested then is the first unit's value, which the
  // field still holds.
  if (shown(Grp_Design) && !CheckDesignRanges(this, DesignTemps(), *v_air,
                                              {{Txt_CoolIndoorTemp, 16, 32, U_Temperature},
                                               {Txt_CoolIndoorRH, 10, 100, U_None},
                                               {Txt_CoolIndoorTempWBT, 14, 24, U_Temperature},
                                               {Txt_CoolCapReqTotal, 0, 500, U_Power},
                                               {Txt_CoolCapReqSensible, 0, 500, U_Power},
                                               {Txt_HeatIndoorTemp, 16, 24, U_Temperature},
                                               {Txt_HeatCapReq, 0, 500, U_Power}}))
    return false;
  // 5. (Only where the requirements are shown: hidden ones cannot be filled in.)
  if (Chb_Manual->checkState() == Qt::Unchecked && shown(Txt_CoolCapReqTotal) &&
      !(Txt_CoolCapReqTotal->GetValue() > 0 || Txt_CoolCapReqSensible->GetValue() > 0 ||
        Txt_HeatCapReq->GetValue() > 0)) {
    // Any one of the three values above 0 would have been enough; the focus goes to the total
    // cooling capacity as the first of them.
    SafeFocusControl(Txt_CoolCapReqTotal->EditField());
    TBaseMsg::DisplayError(this, MsgNeedRequirement);
    return false;
  }
  return true;
}

// --- Accepting ---

int TDlgDuvIndPlacement::SelectedRoomIndex() const {
  // Typing in an editable list leaves the current index where it was. After "Office" is picked and
  // "Office 2" typed, the index still points to "Office", so the texts are compared and the answer
  // is -1.
  const int ix = Cmb_Room->currentIndex();
  return ix >= 0 && Cmb_Room->itemText(ix) == Cmb_Room->currentText() ? ix : -1;
}

// Ends in one of three ways: the unit moves to another listed room, its room is kept or renamed,
// or it gets a new room. The four results are set only where they apply, so the caller must give
// them neutral starting values.
void TDlgDuvIndPlacement::SettleRoom(int& nCool, int& nHeat, bool& bShareCool, bool& bShareHeat) {
  Cls_DuvIndPlacement* plac = Placement();
  Cls_DuvRoom* oldRoom = plac->GetRoom();
  const int ix = SelectedRoomIndex();
  auto* selRoom = ix < 0 ? nullptr : dynamic_cast<Cls_DuvRoom*>(ObjectOf(Cmb_Room, ix));
  if (selRoom && selRoom != oldRoom) {
    // 1. Into another existing room: the old room keeps the share of the units left in it.
    if (oldRoom) {
      LeaveRoom(plac, oldRoom);
      const int c = oldRoom->NumberOfCapacityProviders(true);
      // The unit has already left, so c counts those that stay. With 9 kW and three cooling units,
      // c is 2 and the room keeps 9 * 2/3 = 6 kW. With none left the requirement is not changed.
      if (c > 0) ScaleCooling(oldRoom, double(c) / (c + 1));
      const int h = oldRoom->NumberOfCapacityProviders(false);
      if (h > 0) ScaleHeating(oldRoom, double(h) / (h + 1));
      oldRoom->Update();
    }
    JoinRoom(plac, selRoom);
    // Counted after joining, so more than 1 means the room already had a provider. The entered
    // capacity is then added to the existing one instead of replacing it.
    bShareCool = selRoom->NumberOfCapacityProviders(true) > 1;
    bShareHeat = selRoom->NumberOfCapacityProviders(false) > 1;
    return;
  }
  // A unit without a room stays without one unless a listed room was selected; typed text alone
  // does not create a room here.
  if (!oldRoom) return;
  // 2. The typed text names the room, or a new one.
  const QString text = Cmb_Room->currentText().trimmed();
  bool renamed = false;
  // A unit alone in its room renames it without a question, since no other unit is affected. An
  // emptied text is accepted here and leaves the room without a name.
  if (oldRoom->GetIndoorDevices()->Count() <= 1) {
    oldRoom->SetName(text);
    renamed = true;
  } else if (!text.isEmpty() && text != oldRoom->GetName()) {
    if (TBaseMsg::DisplayQuestion(this, MsgNewRoomOrRename, TBaseMsg::mbYesNo) == TBaseMsg::idNo) {
      oldRoom->SetName(text);
      renamed = true;
    }
  }
  // A selected entry at this point is the unit's present room, so nothing has to move. Only typed
  // text goes on to a new room, and emptied text gets there without the question.
  if (renamed || ix >= 0) return;
  LeaveRoom(plac, oldRoom);
  const int c = oldRoom->NumberOfCapacityProviders(true);
  if (c >= 2) ScaleCooling(oldRoom, double(c - 1) / c);
  const int h = oldRoom->NumberOfCapacityProviders(false);
  if (h >= 2) ScaleHeating(oldRoom, double(h - 1) / h);
  oldRoom->Update();
  Cls_DuvRoom* room = v_project->CreateRoom();
  room->SetName(text);
  JoinRoom(plac, room);
  room->Update();
  // With no provider of a mode left the new room takes the entered value whole.
  nCool = std::max(1, c);
  nHeat = std::max(1, h);
}

// Follows the same paths as the other SettleRoom for dialogs without capacity sharing: the rooms'
// requirements are not scaled, and no divisor or share is reported back.
void TDlgDuvIndPlacement::SettleRoom(QWidget* pOwner, QComboBox* pCmb, Cls_DuvIndPlacement* pPlac,
                                     Cls_DuvProject* pProject) {
  if (!pCmb || !pPlac || !pProject) return;
  Cls_DuvRoom* oldRoom = pPlac->GetRoom();
  const int cur = pCmb->currentIndex();
  // The same test as in SelectedRoomIndex: text typed over a picked entry does not count as that
  // entry.
  const int ix = cur >= 0 && pCmb->itemText(cur) == pCmb->currentText() ? cur : -1;
  auto* selRoom = ix < 0 ? nullptr : dynamic_cast<Cls_DuvRoom*>(ObjectOf(pCmb, ix));
  if (selRoom && selRoom != oldRoom) {
    if (oldRoom) {
      // Leaving comes before joining because JoinRoom does not remove the unit from its former
      // room's list.
      LeaveRoom(pPlac, oldRoom);
      oldRoom->Update();
    }
    JoinRoom(pPlac, selRoom);
    return;
  }
  if (!oldRoom) return;
  const QString text = pCmb->currentText().trimmed();
  bool renamed = false;
  if (oldRoom->GetIndoorDevices()->Count() <= 1) {
    oldRoom->SetName(text);
    oldRoom->Update();
    renamed = true;
  } else if (!text.isEmpty() && text != oldRoom->GetName()) {
    if (TBaseMsg::DisplayQuestion(pOwner, MsgNewRoomOrRename, TBaseMsg::mbYesNo) ==
        TBaseMsg::idNo) {
      oldRoom->SetName(text);
      oldRoom->Update();
      renamed = true;
    }
  }
  if (renamed || ix >= 0) return;
  LeaveRoom(pPlac, oldRoom);
  oldRoom->Update();
  Cls_DuvRoom* room = pProject->CreateRoom();
  room->SetName(text);
  JoinRoom(pPlac, room);
  room->Update();
}

void TDlgDuvIndPlacement::BeforeApply() {
  // Reset on each accept: one dialog can add several units in turn, and a share found for one must
  // not reach the next. With several units the rooms are not touched, so these neutral values hold
  // for all of them.
  v_coolDivisor = v_heatDivisor = 1;
  v_shareCool = v_shareHeat = false;
  if (!v_multi) SettleRoom(v_coolDivisor, v_heatDivisor, v_shareCool, v_shareHeat);
}

// The manual setting is written before the model because the model step reads it back from the
// placement. With the box half checked, each unit of a group thus follows its own setting.
void TDlgDuvIndPlacement::ApplyToPlacement(Cls_DuvIndPlacement* pPlac) {
  auto shown = [this](const QWidget* w) { return w->isVisibleTo(this); };
  // 1.
  if (!v_multi) pPlac->SetName(Trimmed(Txt_Name));
  // 2.
  if (Chb_Manual->checkState() != Qt::PartiallyChecked)
    pPlac->SetIUManualSelect(Chb_Manual->checkState() == Qt::Checked);
  // 3.
  // 3. and 4. (the model only where it is chosen by hand)
  ApplyFamilyAndModel(Cmb_IUFam, Cmb_Model, *v_allIndoors, pPlac, pPlac->GetIUManualSelect());
  // 5.
  if (shown(Grp_Design)) {
    ApplyDesignTemperatures(this, DesignTemps(), *v_air, pPlac);
    // With 6 entered, joining a shared room where the current value is 4 gives 10; without
    // sharing, a divisor of 2 gives 3 and the neutral divisor 1 keeps 6. The lower limit of 1
    // rules out a division by zero.
    auto requirement = [&](CTDimValue* ctl, double nCurrent, bool bShare, int nDivisor) {
      return bShare ? ctl->GetValue() + nCurrent : ctl->GetValue() / std::max(1, nDivisor);
    };
    if (shown(Txt_CoolCapReqTotal) && !IsMarked(Txt_CoolCapReqTotal))
      pPlac->SetIUCoolCapReqTotal(requirement(Txt_CoolCapReqTotal, pPlac->GetIUCoolCapReqTotal(),
                                              v_shareCool, v_coolDivisor));
    if (shown(Txt_CoolCapReqSensible) && !IsMarked(Txt_CoolCapReqSensible))
      pPlac->SetIUCoolCapReqSensible(requirement(
          Txt_CoolCapReqSensible, pPlac->GetIUCoolCapReqSensible(), v_shareCool, v_coolDivisor));
    if (shown(Txt_HeatCapReq) && !IsMarked(Txt_HeatCapReq))
      pPlac->SetIUHeatCapReq(
          requirement(Txt_HeatCapReq, pPlac->GetIUHeatCapReq(), v_shareHeat, v_heatDivisor));
    if (shown(Chb_UseDeviations) && Chb_UseDeviations->checkState() != Qt::PartiallyChecked)
      pPlac->SetIUUseDeviations(Chb_UseDeviations->checkState() == Qt::Checked);
    if (shown(Chb_TechCooling) && Chb_TechCooling->checkState() != Qt::PartiallyChecked)
      pPlac->SetTechCooling(Chb_TechCooling->checkState() == Qt::Checked);
    if (shown(Grp_Communication) && shown(Chb_HasGroupAddress) &&
        Chb_HasGroupAddress->checkState() != Qt::PartiallyChecked)
      pPlac->SetHasGroupAddress(Chb_HasGroupAddress->checkState() == Qt::Checked);
  }
  // 6.
  pPlac->Update();
}

void TDlgDuvIndPlacement::ApplyFamilyAndModel(const QComboBox* pFamilies, const QComboBox* pModels,
                                              const ObjectList& allIndoors,
                                              Cls_DuvIndPlacement* pPlac, bool bModel) {
  const int famIx = pFamilies->currentIndex();
  // The family must be set before the model, since SelectSameSizeModel looks for models of the
  // placement's family. An entry without a family object leaves the unit's own family.
  if (auto* fam = famIx < 0 ? nullptr : dynamic_cast<Cls_IndFamily*>(ObjectOf(pFamilies, famIx)))
    pPlac->SetFamily(fam->GetShort());
  const int modelIx = pModels->currentIndex();
  // Nothing is written for automatic selection or when no entry is selected; the unit keeps its
  // model.
  if (!bModel || modelIx < 0) return;
  // A selected entry without a model is the differing-values one: each unit keeps its own size and
  // gets the matching model of its family.
  if (Cls_IndoorUnit* model = ModelOf(pModels, modelIx))
    pPlac->SetDeviceModel(model);
  else
    SelectSameSizeModel(pPlac, allIndoors);
}

// Looks first for the placement's selected size in its family. If a 50 is wanted and only 25 and
// 35 exist, the 25 is taken, not the nearer 35. If the family has no allowed model, the placement
// is left as it is.
void TDlgDuvIndPlacement::SelectSameSizeModel(Cls_DuvIndPlacement* pPlac,
                                              const ObjectList& allIndoors) {
  Cls_IndoorUnit* smallest = nullptr;
  for (CTObject* o : allIndoors) {
    auto* iu = static_cast<Cls_IndoorUnit*>(o);
    if (!SameText(iu->GetFamily(), pPlac->GetFamily())) continue;
    if (iu->GetCapIndex() == pPlac->GetSelectedCapIx()) {
      pPlac->SetDeviceModel(iu);
      return;
    }
    // The first match is the smallest only because the list is sorted by size; an unsorted list
    // would give an arbitrary model.
    if (!smallest) smallest = iu;
  }
  if (smallest) pPlac->SetDeviceModel(smallest);
}

// --- Buttons ---

void TDlgDuvIndPlacement::NextPlacementShown(Cls_DuvIndPlacement* pNext) {
  // The list is rebuilt for each new unit, because the unit before it may have brought in or
  // renamed a room, and the next one's own room has to be selected.
  FillRooms(Cmb_Room, pNext, v_project);
}

void TDlgDuvIndPlacement::Btn_SelOptionsClick() {
  if (!CanAccept()) return;
  ChooseOptions(this, v_project, kIndOptionClass, v_multi, v_placementList, v_allIndoors.get(),
                Placement());
}

void TDlgDuvIndPlacement::ChooseOptions(QObject* pOwner, Cls_DuvProject* pProject, int nOptionClass,
                                        bool bMulti, ObjectList* pPlacements,
                                        ObjectList* pAllModels, Cls_DuvDevicePlacement* pSingle) {
  // The two cases use different arguments: several units need the placement list and the allowed
  // models, a single one only pSingle.
  if (bMulti) {
    // The list of options is needed just for the call below and is released right after it.
    const std::unique_ptr<ObjectList> options =
        Cls_DuvProject::GetCachedRecords(pProject->GetFactory(), nOptionClass, false);
    Cls_DuvDevicePlacement::ChooseOptionsMultiple(pOwner, pPlacements, pAllModels, options.get(),
                                                  -1);
  } else {
    pSingle->EditUsedOptions(pOwner, false);
  }
}

bool TDlgDuvIndPlacement::HasChoice(QWidget* pOwner, const QLabel* pLabel, QComboBox* pCmb) {
  // Only the index counts, so the differing-values entry passes as a choice. The label's text
  // names the missing value in the message, so the label must belong to this list.
  if (pCmb->currentIndex() >= 0) return true;
  SafeFocusControl(pCmb);
  TBaseMsg::DisplayError(pOwner, DbMsg::ValueRequired, QStringList{pLabel->text()});
  return false;
}
