#include "ui/DlgDuvOutPlacementWaterCooled.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

#include "base/BaseMsg.h"
#include "base/Units.h"
#include "base/widgets/BottomPanel.h"
#include "base/widgets/DimValue.h"
#include "catalog/Glycol.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/WaterCooled.h"
#include "db/BaseFactory.h"
#include "db/DbMessages.h"
#include "db/ObjectList.h"
#include "project/BSBPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/ProjectMessages.h"
#include "project/WaterCooledProject.h"
#include "ui/DialogRunner.h"
#include "ui/DlgDuvOutPlacement.h"
#include "ui/Explain.h"
#include "ui/QtProjectTree.h"

namespace {

using Shared = TDlgDuvOutPlacement;

constexpr int MsgTooManyOnHeader = 10392;    // "Cannot connect more than $1 devices to this header"
constexpr int MsgDevicesNotChanged = 10543;  // "The devices of $1 could not be changed: $2"

constexpr int kWaterCooledUnitClass = 194;
constexpr int kGlycolClass = 337;
constexpr int kEvapTempTopic = 6;
constexpr int kGeothermal = 1;
constexpr double kMinGlycolPerc = 1, kMaxGlycolPerc = 40;
constexpr int kTitleWidth = 150;  // the value titles' column as designed

QString Num(double n) { return QString::number(n, 'g', 15); }

// The number a text holds; 0 for none.
double TextNumber(const QString& szText) {
  bool ok = false;
  const double n = TBaseMsg::CheckNumber(szText.trimmed()).toDouble(&ok);
  return ok ? n : 0;
}

bool IsHeader(const CTDbObject* p) { return p && p->IsOfClass(ClassIndex::DuvBrakelPlacement); }
bool IsBSBox(const CTDbObject* p) { return dynamic_cast<const Cls_DuvBSBPlacement*>(p) != nullptr; }
int HeaderConnections(const CTDbObject* p) {
  return p->GetIntegerValue(DuvBrakelPlacementFld::NbConnections);
}
bool AncestorIs(const Cls_DuvDevicePlacement* p, bool (*pTest)(const CTDbObject*)) {
  for (const Cls_DuvDevicePlacement* a = p ? p->GetImmediateParent() : nullptr; a;
       a = a->GetImmediateParent())
    if (pTest(a)) return true;
  return false;
}

QString Reason(const std::exception* ex) { return ex ? QString::fromUtf8(ex->what()) : QString(); }

}  // namespace

// --- Construction ---

TDlgDuvOutPlacementWaterCooled::TDlgDuvOutPlacementWaterCooled(
    QWidget* pOwner, Cls_DuvProjectWaterCooled* pProject, bool bReadOnly,
    Cls_DuvOutPlacementWaterCooled* pPlacement)
    : TPersObjDialog(pOwner, pPlacement, bReadOnly), v_project(pProject) {
  BuildForm();
}

TDlgDuvOutPlacementWaterCooled::~TDlgDuvOutPlacementWaterCooled() {
  Cls_DuvProject::FreeEvaporatingTemps(v_evapTemps);
}

int TDlgDuvOutPlacementWaterCooled::ExecuteRequest(const SPlacementDialogRequest& req) {
  constexpr int kCancelled = 2;
  auto* plac = dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(req.placement);
  auto* project =
      dynamic_cast<Cls_DuvProjectWaterCooled*>(req.project ? req.project : CurrentProject);
  if (!plac || !project) return kCancelled;
  TDlgDuvOutPlacementWaterCooled dlg(qobject_cast<QWidget*>(req.owner), project, req.readOnly,
                                     plac);
  return RunDialog(dlg);
}

Cls_DuvOutPlacementWaterCooled* TDlgDuvOutPlacementWaterCooled::Placement() const {
  return static_cast<Cls_DuvOutPlacementWaterCooled*>(v_obj);
}

bool TDlgDuvOutPlacementWaterCooled::Geothermal() const {
  return Placement() && Placement()->GetSubClass() == kGeothermal;
}

void TDlgDuvOutPlacementWaterCooled::BuildForm() {
  setObjectName(QStringLiteral("DlgDuvOutPlacementWaterCooled"));
  setWindowTitle(QStringLiteral("Edit Outdoor Unit Selection"));
  const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
  setMinimumSize(int(954 * dpi / 120), int(740 * dpi / 120));
  auto* main = new QVBoxLayout(this);
  auto* tabs = new QTabWidget;
  tabs->setObjectName(QStringLiteral("Pgc_Main"));
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("Tsh_System"));
  tabs->addTab(page, QStringLiteral("System"));
  main->addWidget(tabs, 1);
  auto* cols = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  cols->addLayout(left, 1);
  cols->addLayout(right, 1);

  Shared::BuildModelGroup(left, Txt_Name, Cmb_Series, Cmb_Family, Lbl_Model, Cmb_CombPerc,
                          Lbl_CombPercActual, Lbl_CapIndexActual, Lbl_CapIndexMax, Lbl_PS,
                          Btn_SelOptions);

  // The system tree and the available units, with the drags of the air-cooled dialog.
  Tvw_System =
      Shared::NewDropTree([this](QObject* s, const QPoint& p) { return Tvw_SystemDragOver(s, p); },
                          [this](QObject* s, const QPoint& p) { Tvw_SystemDragDrop(s, p); });
  Lbx_AvailIU =
      Shared::NewDropTree([this](QObject* s, const QPoint&) { return Lbx_AvailIUDragOver(s); },
                          [this](QObject* s, const QPoint&) { Lbx_AvailIUDragDrop(s); });
  Shared::BuildDeviceGroup(left, Tvw_System, Lbx_AvailIU, Btn_AddHeader, Cmb_NbConnections,
                           Lbl_NbConnections, Btn_AddBS, Cmb_NbConnectionsBS, Lbl_NbConnectionsBS,
                           Btn_Del, Txt_Explain);
  v_treeView = std::make_unique<CTQtProjectTree>(Tvw_System);

  // The cooling water circuit: inlet temperatures, flow and glycol.
  Grb_Design = new QGroupBox(QStringLiteral("Cooling water circuit"));
  Grb_Design->setObjectName(QStringLiteral("Grb_Design"));
  auto* dl = new QGridLayout(Grb_Design);
  Txt_CoolInletWaterTemp =
      Shared::Value("Txt_CoolInletWaterTemp", QStringLiteral("Inlet"), U_Temperature,
                    QStringLiteral("Water inlet temperature in cooling"), kTitleWidth);
  Txt_HeatInletWaterTemp =
      Shared::Value("Txt_HeatInletWaterTemp", QStringLiteral("Inlet"), U_Temperature,
                    QStringLiteral("Water inlet temperature in heating"), kTitleWidth);
  Lbl_CoolOTempTitle = Shared::Label("Lbl_CoolOTempTitle", QStringLiteral("Outlet"));
  Lbl_CoolOTemp = Shared::Label("Lbl_CoolOTemp", QString());
  Lbl_HeatOTempTitle = Shared::Label("Lbl_HeatOTempTitle", QStringLiteral("Outlet"));
  Lbl_HeatOTemp = Shared::Label("Lbl_HeatOTemp", QString());
  Txt_Wfr = Shared::Value("Txt_Wfr", QStringLiteral("Water flow per module"), U_Appl2,
                          QStringLiteral("Water flow per outdoor unit module"), kTitleWidth);
  Lbl_ChGlycol = Shared::Label("Lbl_ChGlycol", QStringLiteral("Glycol"));
  Cmb_ChGlycol = Shared::Combo("Cmb_ChGlycol", QStringLiteral("Used glycol"));
  Txt_GlycolPercentage = new QLineEdit;
  Txt_GlycolPercentage->setObjectName(QStringLiteral("Txt_GlycolPercentage"));
  Txt_GlycolPercentage->setToolTip(QStringLiteral("Glycol percentage"));
  Txt_GlycolPercentage->setMaximumWidth(64);
  Lbl_GlycolPercentageUnit = Shared::Label("Lbl_GlycolPercentageUnit", QStringLiteral("%"));
  Lbl_None = Shared::Label("Lbl_None", QStringLiteral("None"));
  Lbl_None->hide();
  dl->addWidget(Shared::Label("Lbl_DesignCooling", QStringLiteral("Cooling")), 0, 0);
  dl->addWidget(Txt_CoolInletWaterTemp, 0, 1);
  dl->addWidget(Lbl_CoolOTempTitle, 0, 2);
  dl->addWidget(Lbl_CoolOTemp, 0, 3);
  dl->addWidget(Shared::Label("Lbl_DesignHeating", QStringLiteral("Heating")), 1, 0);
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
  Lbl_EvaporatingTemp =
      Shared::Label("Lbl_EvaporatingTemp", QStringLiteral("Evaporating temperature"));
  Cmb_EvaporatingTemp =
      Shared::Combo("Cmb_EvaporatingTemp", QStringLiteral("Evaporating temperature"));
  Lbl_EvaporatingTempUnit = Shared::Label("Lbl_EvaporatingTempUnit", QString());
  Btn_ExplainET = new QToolButton;
  Btn_ExplainET->setObjectName(QStringLiteral("Btn_ExplainET"));
  Btn_ExplainET->setAutoRaise(true);
  Btn_ExplainET->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
  Btn_ExplainET->setToolTip(QStringLiteral("Evaporating Temperature"));
  Lbl_AvaCool = Shared::Label("Lbl_AvaCool", QString());
  Lbl_CoolPI = Shared::Label("Lbl_CoolPI", QString());
  cl->addWidget(Lbl_EvaporatingTemp, 0, 0);
  auto* etRow = new QHBoxLayout;
  etRow->addWidget(Cmb_EvaporatingTemp, 1);
  etRow->addWidget(Lbl_EvaporatingTempUnit);
  etRow->addWidget(Btn_ExplainET);
  cl->addLayout(etRow, 0, 1);
  cl->addWidget(Shared::Label("Lbl_AvaCoolTitle", QStringLiteral("Available capacity")), 1, 0);
  cl->addWidget(Lbl_AvaCool, 1, 1);
  cl->addWidget(Shared::Label("Lbl_CoolPITitle", QStringLiteral("Power input")), 2, 0);
  cl->addWidget(Lbl_CoolPI, 2, 1);
  Grb_Heating = new QGroupBox(QStringLiteral("Heating"));
  Grb_Heating->setObjectName(QStringLiteral("Grb_Heating"));
  auto* hl = new QGridLayout(Grb_Heating);
  Lbl_AvaHeat = Shared::Label("Lbl_AvaHeat", QString());
  Lbl_HeatPI = Shared::Label("Lbl_HeatPI", QString());
  hl->addWidget(Shared::Label("Lbl_AvaHeatTitle", QStringLiteral("Available capacity")), 0, 0);
  hl->addWidget(Lbl_AvaHeat, 0, 1);
  hl->addWidget(Shared::Label("Lbl_HeatPITitle", QStringLiteral("Power input")), 1, 0);
  hl->addWidget(Lbl_HeatPI, 1, 1);
  right->addWidget(Grb_Cooling);
  right->addWidget(Grb_Heating);

  Shared::BuildPipingGroup(right, kTitleWidth, Rbn_LayoutOutdoorHigher, Rbn_LayoutSameLevel,
                           Rbn_LayoutOutdoorLower, Txt_PipingHeightDiff, Txt_PipingLength,
                           Txt_DistBranchToIndoors, nullptr, Lbl_PipLen1, Lbl_PipLen2, Img_PipLen,
                           Chb_ManualLengths);
  right->addStretch(1);

  Txt_Error = new QPlainTextEdit;
  Txt_Error->setObjectName(QStringLiteral("Txt_Error"));
  Txt_Error->setReadOnly(true);
  Txt_Error->hide();
  main->addWidget(Txt_Error);

  v_bottom = new TFraBottomPanelExt(this, nullptr);
  v_bottom->setObjectName(QStringLiteral("Sbx_Bottom"));
  main->addWidget(v_bottom);
  connect(v_bottom->Btn_OK(), &QPushButton::clicked, this, &TBasicDialog::Btn_OKClick);
  connect(v_bottom->Btn_Cancel(), &QPushButton::clicked, this, &TBasicDialog::Btn_CancelClick);

  // Events.
  for (CTDimValue* v : {Txt_CoolInletWaterTemp, Txt_HeatInletWaterTemp, Txt_Wfr,
                        Txt_PipingHeightDiff, Txt_PipingLength, Txt_DistBranchToIndoors}) {
    connect(v, &CTDimValue::OnChange, this, &TDlgDuvOutPlacementWaterCooled::AutoReselect);
    connect(v->EditField(), &QLineEdit::textEdited, this,
            &TDlgDuvOutPlacementWaterCooled::AutoReselect);
  }
  connect(Cmb_EvaporatingTemp, &QComboBox::activated, this, [this](int) { AutoReselect(); });
  connect(Cmb_CombPerc, &QComboBox::activated, this, [this](int) { AutoReselect(); });
  connect(Cmb_CombPerc->lineEdit(), &QLineEdit::textEdited, this, [this] {
    TBasicDialog::DoNrFieldChange(Cmb_CombPerc->lineEdit());
    AutoReselect();
  });
  connect(Cmb_CombPerc->lineEdit(), &QLineEdit::editingFinished, this,
          &TDlgDuvOutPlacementWaterCooled::Cmb_CombPercExit);
  connect(Cmb_ChGlycol, &QComboBox::activated, this, [this](int) { Cmb_ChGlycolClick(); });
  connect(Txt_GlycolPercentage, &QLineEdit::textEdited, this, [this] {
    TBasicDialog::DoNrFieldChange(Txt_GlycolPercentage);
    AutoReselect();
  });
  connect(Txt_GlycolPercentage, &QLineEdit::editingFinished, this,
          [this] { Txt_GlycolPercentageExit(Txt_GlycolPercentage); });
  connect(Cmb_Series, &QComboBox::activated, this, [this](int) { Cmb_SeriesClick(); });
  connect(Cmb_Family, &QComboBox::activated, this, [this](int) { Cmb_FamilyClick(); });
  connect(Chb_ManualLengths, &QCheckBox::clicked, this,
          &TDlgDuvOutPlacementWaterCooled::Chb_ManualLengthsClick);
  for (QRadioButton* rb : {Rbn_LayoutOutdoorHigher, Rbn_LayoutSameLevel, Rbn_LayoutOutdoorLower})
    connect(rb, &QRadioButton::clicked, this, [this, rb] { LayoutClick(rb); });
  connect(Btn_AddBS, &QPushButton::clicked, this, &TDlgDuvOutPlacementWaterCooled::Btn_AddBSClick);
  connect(Btn_AddHeader, &QPushButton::clicked, this,
          &TDlgDuvOutPlacementWaterCooled::Btn_AddHeaderClick);
  connect(Btn_Del, &QPushButton::clicked, this, &TDlgDuvOutPlacementWaterCooled::Btn_DelClick);
  connect(Btn_SelOptions, &QPushButton::clicked, this,
          &TDlgDuvOutPlacementWaterCooled::Btn_SelOptionsClick);
  connect(Btn_ExplainET, &QToolButton::clicked, this,
          &TDlgDuvOutPlacementWaterCooled::Btn_NoteClick);
  connect(Tvw_System, &QTreeWidget::itemClicked, this, [this] { Tvw_SystemClick(); });
  connect(Tvw_System, &QTreeWidget::currentItemChanged, this, [this] {
    if (v_initialized) AfterInitDialog();
  });
  Tvw_System->viewport()->installEventFilter(this);
  connect(Tvw_System, &QTreeWidget::itemCollapsed, this,
          [](QTreeWidgetItem* item) { item->setExpanded(true); });
  WatchControls();
}

bool TDlgDuvOutPlacementWaterCooled::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (pWatched == Tvw_System->viewport() && pEvent->type() == QEvent::MouseButtonPress) {
    auto* e = static_cast<QMouseEvent*>(pEvent);
    Shared::DoTvw_SystemMouseDown(Tvw_System, e->button(), e->modifiers(), e->position().toPoint());
    if (e->button() != Qt::LeftButton) Tvw_SystemClick();
  } else if (pEvent->type() == QEvent::FocusIn && pWatched != Tvw_System->viewport()) {
    Txt_Error->hide();
  }
  return TPersObjDialog::eventFilter(pWatched, pEvent);
}

void TDlgDuvOutPlacementWaterCooled::WatchControls() {
  for (QWidget* w : std::initializer_list<QWidget*>{Txt_Name,
                                                    Cmb_Series,
                                                    Cmb_Family,
                                                    Cmb_CombPerc,
                                                    Btn_SelOptions,
                                                    Tvw_System,
                                                    Lbx_AvailIU,
                                                    Btn_AddHeader,
                                                    Cmb_NbConnections,
                                                    Btn_AddBS,
                                                    Cmb_NbConnectionsBS,
                                                    Btn_Del,
                                                    Txt_CoolInletWaterTemp->EditField(),
                                                    Txt_HeatInletWaterTemp->EditField(),
                                                    Txt_Wfr->EditField(),
                                                    Cmb_ChGlycol,
                                                    Txt_GlycolPercentage,
                                                    Cmb_EvaporatingTemp,
                                                    Rbn_LayoutOutdoorHigher,
                                                    Rbn_LayoutSameLevel,
                                                    Rbn_LayoutOutdoorLower,
                                                    Txt_PipingHeightDiff->EditField(),
                                                    Txt_PipingLength->EditField(),
                                                    Txt_DistBranchToIndoors->EditField(),
                                                    Chb_ManualLengths,
                                                    v_bottom->Btn_OK(),
                                                    v_bottom->Btn_Cancel()})
    v_bottom->WatchControl(w);
}

// --- Loading ---

void TDlgDuvOutPlacementWaterCooled::InitDialog() {
  Cls_DuvOutPlacementWaterCooled* plac = Placement();
  // 1.
  Txt_Explain->setPlainText(
      QStringLiteral("Drag and drop indoor units from the \"Available indoor units\" list onto the "
                     "outdoor unit, a BS-box or a header to connect the units. Do the opposite to "
                     "disconnect the units.\nClick the command buttons to insert headers, with a "
                     "given number of connections, and BS-boxes."));
  Txt_Explain->setMaximumHeight(5 * Txt_Explain->fontMetrics().lineSpacing() + 12);
  if (plac && v_project) {
    // 2.
    v_allOutdoors = v_project->GetAllowedCachedOUModels(plac->GetSubClass());
    Shared::CalcHDiffValues(plac, v_allOutdoors.get(), v_initialHDiff, v_minHDiffOUAbove,
                            v_minHDiffOUBelow, v_maxHDiffOUAbove, v_maxHDiffOUBelow);
    // 3. A pair no model sets keeps its start values, so that nothing passes its check.
    if (v_allOutdoors && !v_allOutdoors->IsEmpty()) {
      v_minInletTCool = v_minInletTHeat = v_minWFR = INT_MAX;
      v_maxInletTCool = v_maxInletTHeat = v_maxWFR = INT_MIN;
      for (CTObject* o : *v_allOutdoors) {
        auto* m = dynamic_cast<Cls_OutdoorUnitWaterCooled*>(o);
        if (!m) continue;
        double lo = 0, hi = 0;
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
        v_minWFR = std::min(v_minWFR, m->GetMinWfr());
        v_maxWFR = std::max(v_maxWFR, m->GetMaxWfr());
      }
    }
    // 4.
    v_glycols = Cls_DuvProject::GetCachedRecords(plac->GetFactory(), kGlycolClass, false);
    Txt_Name->setText(plac->GetName());
    Shared::FillFamilies(Cmb_Family, kWaterCooledUnitClass, plac->GetFamily(), v_allOutdoors.get());
    // 5.
    if (Geothermal()) {
      for (QWidget* w : std::initializer_list<QWidget*>{
               Lbl_ChGlycol, Cmb_ChGlycol, Txt_GlycolPercentage, Lbl_GlycolPercentageUnit})
        w->hide();
    } else {
      try {
        FillComboBox(Cmb_ChGlycol, v_glycols.get(), false, v_project->UsedGlycol(), false);
      } catch (const std::exception&) {
        // The glycols listed until then stay.
      }
      const QSignalBlocker block(Cmb_ChGlycol);
      Cmb_ChGlycol->insertItem(0,
                               QStringLiteral("--- ") + Lbl_None->text() + QStringLiteral(" ---"));
      if (!v_project->UsedGlycol() || Cmb_ChGlycol->currentIndex() < 0)
        Cmb_ChGlycol->setCurrentIndex(0);
    }
    Txt_GlycolPercentage->setText(Num(v_project->GetGlycolPercentage()));
    // 6.
    v_maxLength = Shared::CalcMaxLength(v_allOutdoors.get());
    v_maxBranchToIndoors = Shared::CalcMaxBranchToIndoors(v_allOutdoors.get());
    Cmb_FamilyClick();
    // 7.
    Txt_CoolInletWaterTemp->SetValueNoCallback(v_project->GetCoolInletWaterTemp());
    Txt_HeatInletWaterTemp->SetValueNoCallback(v_project->GetHeatInletWaterTemp());
    Txt_Wfr->SetValueNoCallback(plac->GetWfr() / 60);
    Txt_PipingLength->SetValueNoCallback(plac->GetPipingLength());
    Txt_DistBranchToIndoors->SetValueNoCallback(plac->GetDistBranchToIndoors());
    // 8.
    QRadioButton* pos = v_initialHDiff == 0  ? Rbn_LayoutSameLevel
                        : v_initialHDiff > 0 ? Rbn_LayoutOutdoorHigher
                                             : Rbn_LayoutOutdoorLower;
    pos->setChecked(true);
    Txt_PipingHeightDiff->SetValueNoCallback(std::fabs(v_initialHDiff));
    Txt_PipingHeightDiff->setVisible(pos != Rbn_LayoutSameLevel);
    Chb_ManualLengths->setChecked(plac->GetManualLengths());
    v_treeView->SetImages(Shared::GetTreeImages());
    Cls_DuvProject::ShowSystemInTree(v_treeView.get(), plac, false);
    Shared::FillAvailableIU(Lbx_AvailIU, v_project);
    Shared::DoFillBSConnections(Cmb_NbConnectionsBS, v_allOutdoors.get(), v_project->GetFactory());
  }
  TPersObjDialog::InitDialog();
  v_initialized = true;
  AutoReselect();
}

void TDlgDuvOutPlacementWaterCooled::showEvent(QShowEvent* pEvent) {
  TPersObjDialog::showEvent(pEvent);
  try {
    ShowSelectionData();
  } catch (...) {
    ClearSelectionLabels();
  }
}

void TDlgDuvOutPlacementWaterCooled::ClearSelectionLabels() {
  for (QLabel* l : {Lbl_Model, Lbl_CombPercActual, Lbl_CapIndexMax, Lbl_PS, Lbl_AvaCool,
                    Lbl_AvaHeat, Lbl_CoolPI, Lbl_HeatPI, Lbl_CoolOTemp, Lbl_HeatOTemp})
    l->clear();
}

// --- Family, series, ratio, glycol ---

void TDlgDuvOutPlacementWaterCooled::Cmb_FamilyClick() {
  Shared::FillSeries(Cmb_Series, Cmb_Family, kWaterCooledUnitClass,
                     Placement() ? Placement()->GetSeries() : QString(), v_allOutdoors.get());
  Cmb_SeriesClick();
}

void TDlgDuvOutPlacementWaterCooled::Cmb_SeriesClick() {
  Shared::DoCmb_SeriesClick(Cmb_Series, Cmb_Family, Cmb_NbConnections, Cmb_CombPerc, Placement(),
                            v_allOutdoors.get());
  Shared::DoFillEvapTemps(Placement(), v_evapTemps, v_allOutdoors.get(), Cmb_Series, Cmb_Family,
                          Cmb_EvaporatingTemp, Lbl_EvaporatingTempUnit, Btn_ExplainET,
                          Lbl_AvaCool->palette().color(QPalette::WindowText));
  AutoReselect();
  AfterInitDialog();
}

void TDlgDuvOutPlacementWaterCooled::Cmb_CombPercExit() {
  Shared::DoCmb_CombPercExit(Cmb_CombPerc);
  AutoReselect();
}

void TDlgDuvOutPlacementWaterCooled::Cmb_ChGlycolClick() {
  AfterInitDialog();
  AutoReselect();
}

void TDlgDuvOutPlacementWaterCooled::Txt_GlycolPercentageExit(QObject* pSender) {
  const double n =
      std::clamp(TextNumber(Txt_GlycolPercentage->text()), kMinGlycolPerc, kMaxGlycolPerc);
  if (Txt_GlycolPercentage->text().trimmed() != Num(n)) Txt_GlycolPercentage->setText(Num(n));
  if (pSender) AutoReselect();
}

void TDlgDuvOutPlacementWaterCooled::Chb_ManualLengthsClick() {
  Shared::DoChb_ManualLengthsClick(Chb_ManualLengths, Placement());
  AutoReselect();
  AfterInitDialog();
}

void TDlgDuvOutPlacementWaterCooled::LayoutClick(QObject* pSender) {
  if (IsReadOnly() || v_inLayoutClick) return;
  v_inLayoutClick = true;
  const QSignalBlocker block(Txt_PipingHeightDiff);
  Txt_PipingHeightDiff->setVisible(pSender != Rbn_LayoutSameLevel);
  if (pSender == Rbn_LayoutOutdoorLower && v_initialHDiff >= 0)
    Txt_PipingHeightDiff->SetValueNoCallback(v_minHDiffOUBelow);
  else if (pSender == Rbn_LayoutOutdoorHigher && v_initialHDiff <= 0)
    Txt_PipingHeightDiff->SetValueNoCallback(v_minHDiffOUAbove);
  v_inLayoutClick = false;
  AutoReselect();
}

// --- The automatic reselection ---

int TDlgDuvOutPlacementWaterCooled::SelectedFamily() const {
  const int ix = Cmb_Family->currentIndex();
  return ix >= 0 ? Cmb_Family->itemData(ix).toInt() : (Placement() ? Placement()->GetFamily() : -1);
}

double TDlgDuvOutPlacementWaterCooled::EnteredHeightDiff() const {
  if (Rbn_LayoutSameLevel->isChecked()) return 0;
  const double n = Txt_PipingHeightDiff->GetValue();
  return Rbn_LayoutOutdoorLower->isChecked() ? -n : n;
}

CTDbObject* TDlgDuvOutPlacementWaterCooled::SelectedGlycol() const {
  const int ix = Cmb_ChGlycol->currentIndex();
  return ix > 0 ? ObjectOf(Cmb_ChGlycol, ix) : nullptr;
}

double TDlgDuvOutPlacementWaterCooled::EnteredGlycolPercentage() const {
  return TextNumber(Txt_GlycolPercentage->text());
}

std::unique_ptr<CTDbObject> TDlgDuvOutPlacementWaterCooled::ApplyEntries(SProjectWater& pWater) {
  Cls_DuvOutPlacementWaterCooled* plac = Placement();
  // 1.
  std::unique_ptr<CTDbObject> backup;
  if (CTBaseFactory* f = plac->GetFactory()) backup = f->CreateObject(plac->TableIndex(), 0);
  if (!backup) backup = std::make_unique<CTDbObject>(plac->GetTableInfo(), 0);
  backup->CopyData(plac, true, 1);
  // 2.
  if (Cmb_Series->currentIndex() >= 0) plac->SetSeries(Cmb_Series->currentText());
  if (Cmb_Family->currentIndex() >= 0)
    plac->SetFamily(Cmb_Family->itemData(Cmb_Family->currentIndex()).toInt());
  if (!Cmb_CombPerc->currentText().trimmed().isEmpty())
    plac->SetSelCombination(double(std::lround(TextNumber(Cmb_CombPerc->currentText()))));
  plac->SetWfr(Txt_Wfr->GetValue() * 60);
  plac->SetPipingLength(Txt_PipingLength->GetValue());
  plac->SetDistBranchToIndoors(Txt_DistBranchToIndoors->GetValue());
  plac->SetPipingHeightDiff(EnteredHeightDiff());
  plac->SetManualLengths(Chb_ManualLengths->isChecked());
  // 3.
  pWater.coolInlet = v_project->GetCoolInletWaterTemp();
  pWater.heatInlet = v_project->GetHeatInletWaterTemp();
  pWater.glycolPerc = v_project->GetGlycolPercentage();
  pWater.glycol = v_project->UsedGlycol();
  pWater.glycolChanged = false;
  // 4.
  if (GroupShown(Grb_Cooling)) {
    v_project->SetCoolInletWaterTemp(Txt_CoolInletWaterTemp->GetValue());
    if (Cmb_EvaporatingTemp->currentIndex() >= 0)
      plac->SetEvaporatingTemp(Cmb_EvaporatingTemp->currentData().toDouble());
  }
  if (GroupShown(Grb_Heating)) v_project->SetHeatInletWaterTemp(Txt_HeatInletWaterTemp->GetValue());
  if (!Geothermal()) {
    v_project->SetGlycolPercentage(EnteredGlycolPercentage());
    // Only a different glycol is set, so that a reference the catalogue does not know stays
    // as it was stored.
    CTDbObject* glycol = SelectedGlycol();
    if (glycol != pWater.glycol) {
      pWater.glycolChanged = true;
      v_project->SetGlycol(glycol);
    }
  }
  return backup;
}

void TDlgDuvOutPlacementWaterCooled::RestoreEntries(const CTDbObject* pBackup,
                                                    const SProjectWater& pWater) {
  if (pBackup && Placement()) Placement()->CopyData(pBackup, false, 1);
  if (!pBackup || !v_project) return;
  v_project->SetCoolInletWaterTemp(pWater.coolInlet);
  v_project->SetHeatInletWaterTemp(pWater.heatInlet);
  if (Geothermal()) return;
  v_project->SetGlycolPercentage(pWater.glycolPerc);
  if (pWater.glycolChanged) v_project->SetGlycol(pWater.glycol);
}

void TDlgDuvOutPlacementWaterCooled::RunModelSelection() {
  Placement()->CalculateOutdoorDevice(v_allOutdoors.get(), nullptr, false);
}

void TDlgDuvOutPlacementWaterCooled::AutoReselect() {
  if (!v_initialized || !Placement() || !v_project) return;
  std::unique_ptr<CTDbObject> backup;
  SProjectWater water;
  // The entered values of the system and the project go back in every case; the chosen model
  // stays.
  struct LTRestore {
    TDlgDuvOutPlacementWaterCooled* dlg;
    std::unique_ptr<CTDbObject>& backup;
    SProjectWater& water;
    ~LTRestore() { dlg->RestoreEntries(backup.get(), water); }
  } restore{this, backup, water};
  Shared::DoReselect(
      this, Placement(), v_failureShown,
      [&] {
        backup = ApplyEntries(water);
        RunModelSelection();
        ShowSelectionData();
      },
      [this] { ClearSelectionLabels(); });
}

void TDlgDuvOutPlacementWaterCooled::ShowSelectionData() {
  if (!v_initialized || !Placement()) return;
  Cls_DuvOutPlacementWaterCooled* plac = Placement();
  Cls_DuvProject::ShowSystemInTree(v_treeView.get(), plac, true);
  const double total = plac->GetTotalCapIxToDisplay();
  Lbl_CapIndexActual->setText(Num(total));
  auto* model = dynamic_cast<Cls_OutdoorUnit*>(plac->GetCachedModel());
  if (!model) {
    for (QLabel* l : {Lbl_Model, Lbl_CombPercActual, Lbl_CapIndexMax, Lbl_PS}) l->clear();
  } else {
    Lbl_Model->setText(model->GetName());
    const double idx100 = model->GetCombCapIndex(100);
    Lbl_CombPercActual->setText(
        idx100 != 0 ? QString::number(std::nearbyint(total * 100 / idx100)) + QLatin1Char('%')
                    : QString());
    const double usedMax = plac->GetUsedMaxCombination();
    QString max = Num(idx100 * usedMax / 100);
    const double selected = TextNumber(Cmb_CombPerc->currentText());
    if (selected < usedMax)
      max += QStringLiteral(" (") + Num(idx100 * selected / 100) + QLatin1Char(')');
    Lbl_CapIndexMax->setText(max);
    Lbl_PS->setText(model->PowerSupplyDescription());
  }
  Btn_SelOptions->setEnabled(!Lbl_Model->text().isEmpty());
  // The family and evaporating temperature on screen count for the figures.
  const int storedFamily = plac->GetFamily();
  const double storedTE = plac->GetEvaporatingTemp();
  struct LTPutBack {
    Cls_DuvOutPlacementWaterCooled* plac;
    int family;
    double te;
    ~LTPutBack() {
      plac->SetFamily(family);
      plac->SetEvaporatingTemp(te);
    }
  } putBack{plac, storedFamily, storedTE};
  const int family = SelectedFamily();
  plac->SetFamily(family);
  // The heating group follows the cooling group in the layout and takes its place when the
  // cooling group is hidden.
  const bool cooling = family != 3, heating = family != 2;
  for (QWidget* w : std::initializer_list<QWidget*>{Grb_Cooling, Txt_CoolInletWaterTemp,
                                                    Lbl_CoolOTempTitle, Lbl_CoolOTemp})
    w->setVisible(cooling);
  for (QWidget* w : std::initializer_list<QWidget*>{Grb_Heating, Txt_HeatInletWaterTemp,
                                                    Lbl_HeatOTempTitle, Lbl_HeatOTemp})
    w->setVisible(heating);
  if (cooling) {
    if (Cmb_EvaporatingTemp->currentIndex() >= 0)
      plac->SetEvaporatingTemp(Cmb_EvaporatingTemp->currentData().toDouble());
    const double inlet = Txt_CoolInletWaterTemp->GetValue();
    Lbl_AvaCool->setText(
        Cls_DuvProject::CapacityStr(plac->CalculateCapacity(model, inlet, true, true), true, true));
    Lbl_CoolPI->setText(
        Cls_DuvProject::CapacityStrInKW(plac->CalculatePI(model, inlet, true), true, false));
    Lbl_CoolOTemp->setText(
        Cls_DuvProject::TemperatureStr(plac->CalculateOutletT(model, true), true));
  }
  if (heating) {
    const double inlet = Txt_HeatInletWaterTemp->GetValue();
    Lbl_AvaHeat->setText(Cls_DuvProject::CapacityStr(
        plac->CalculateCapacity(model, inlet, false, true), true, true));
    Lbl_HeatPI->setText(
        Cls_DuvProject::CapacityStrInKW(plac->CalculatePI(model, inlet, false), true, false));
    Lbl_HeatOTemp->setText(
        Cls_DuvProject::TemperatureStr(plac->CalculateOutletT(model, false), true));
  }
}

// --- Devices ---

Cls_DuvDevicePlacement* TDlgDuvOutPlacementWaterCooled::SelectedDevice() const {
  return dynamic_cast<Cls_DuvDevicePlacement*>(ObjectOf(Tvw_System->currentItem()));
}

void TDlgDuvOutPlacementWaterCooled::ChangeDevices(const std::function<void()>& pChange) {
  std::unique_ptr<CTDbObject> backup;
  SProjectWater water;
  QString failure;
  bool failed = false;
  try {
    backup = ApplyEntries(water);
    pChange();
  } catch (const std::exception& ex) {
    failed = true;
    failure = Reason(&ex);
  } catch (...) {
    failed = true;
  }
  RestoreEntries(backup.get(), water);
  if (failed)
    TBaseMsg::DisplayError(this, MsgDevicesNotChanged,
                           QStringList{Placement()->GetQualifiedName(), failure});
  AfterInitDialog();
}

void TDlgDuvOutPlacementWaterCooled::Btn_AddBSClick() {
  Cls_DuvDevicePlacement* parent = SelectedDevice();
  if (!parent) parent = Placement();
  if (IsHeader(parent) && parent->GetConnectedDevices()->Count() >= HeaderConnections(parent)) {
    TBaseMsg::DisplayError(this, MsgTooManyOnHeader,
                           QStringList{QString::number(HeaderConnections(parent))});
    return;
  }
  ChangeDevices([&] {
    Cls_DuvBSBPlacement* box = v_project->CreateBSBPlacement(
        Placement(), parent, std::max(1, Cmb_NbConnectionsBS->currentText().toInt()));
    if (box) v_project->AddToCache(box);
    AutoReselect();
    Cls_DuvProject::SelectItemInTree(v_treeView.get(), parent);
    Shared::FillAvailableIU(Lbx_AvailIU, v_project);
  });
}

void TDlgDuvOutPlacementWaterCooled::Btn_AddHeaderClick() {
  Cls_DuvDevicePlacement* parent = SelectedDevice();
  if (!parent) parent = Placement();
  ChangeDevices([&] {
    Cls_DuvDevicePlacement* header = v_project->CreateHeaderPlacement(
        Placement(), parent, Cmb_NbConnections->currentText().toInt());
    if (header) v_project->AddToCache(header);
    AutoReselect();
    // The node under which the header went stays selected, ready for the next one.
    Cls_DuvProject::SelectItemInTree(v_treeView.get(), parent);
    Shared::FillAvailableIU(Lbx_AvailIU, v_project);
  });
}

void TDlgDuvOutPlacementWaterCooled::Btn_DelClick() {
  ChangeDevices([&] {
    if (v_project->DeleteSelectedDevice(v_treeView.get())) {
      AutoReselect();
      Shared::FillAvailableIU(Lbx_AvailIU, v_project);
    }
  });
}

void TDlgDuvOutPlacementWaterCooled::Btn_SelOptionsClick() {
  if (Placement()) Placement()->EditUsedOptions(this, IsReadOnly());
}

void TDlgDuvOutPlacementWaterCooled::Btn_NoteClick() {
  TFrm_Explain::Explain(this, kEvapTempTopic);
}

bool TDlgDuvOutPlacementWaterCooled::Lbx_AvailIUDragOver(QObject* pSource) {
  return Shared::DoLbx_AvailIUDragOver(pSource, Tvw_System);
}

void TDlgDuvOutPlacementWaterCooled::Lbx_AvailIUDragDrop(QObject* pSource) {
  if (!Shared::DoLbx_AvailIUDragOver(pSource, Tvw_System)) return;
  Shared::DoLbx_AvailIUDragDrop(Tvw_System, v_treeView.get(), Lbx_AvailIU);
  AutoReselect();
  AfterInitDialog();
}

bool TDlgDuvOutPlacementWaterCooled::Tvw_SystemDragOver(QObject* pSource, const QPoint& pos) {
  return Shared::DoTvw_SystemDragOver(pSource, Tvw_System, Lbx_AvailIU, pos);
}

void TDlgDuvOutPlacementWaterCooled::Tvw_SystemDragDrop(QObject* pSource, const QPoint& pos) {
  Cls_DuvDevicePlacement* last =
      Shared::DoTvw_SystemDragDrop(pSource, Tvw_System, v_treeView.get(), Lbx_AvailIU, pos);
  AutoReselect();
  if (last) Cls_DuvProject::SelectItemInTree(v_treeView.get(), last);
  AfterInitDialog();
}

void TDlgDuvOutPlacementWaterCooled::Tvw_SystemClick() {
  Shared::DoTvw_SystemClick(Tvw_System, Txt_Error);
  AfterInitDialog();
}

// --- Visibility and enabling ---

void TDlgDuvOutPlacementWaterCooled::AfterInitDialog() {
  const bool manual = Chb_ManualLengths->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{Txt_PipingLength, Txt_DistBranchToIndoors,
                                                    Lbl_PipLen1, Lbl_PipLen2, Img_PipLen})
    w->setVisible(!manual);
  Btn_SelOptions->setEnabled(!Lbl_Model->text().isEmpty());
  const bool headers = Cmb_NbConnections->count() > 0;
  for (QWidget* w :
       std::initializer_list<QWidget*>{Btn_AddHeader, Cmb_NbConnections, Lbl_NbConnections})
    w->setVisible(headers);
  const bool bs = SelectedFamily() == 0 && Cmb_Family->currentIndex() >= 0;
  Btn_AddBS->setVisible(bs);
  Cmb_NbConnectionsBS->setVisible(bs && Cmb_NbConnectionsBS->count() > 1);
  Lbl_NbConnectionsBS->setVisible(bs && Cmb_NbConnectionsBS->count() > 1);
  Cls_DuvDevicePlacement* sel = SelectedDevice();
  if (!sel) sel = Placement();
  const bool isSystem = dynamic_cast<Cls_DuvOutPlacement*>(sel) != nullptr;
  auto* box = dynamic_cast<Cls_DuvBSBPlacement*>(sel);
  const bool header = IsHeader(sel);
  Btn_AddHeader->setEnabled(isSystem || (box && (box->IsModule() || box->GetNbConnections() <= 1) &&
                                         !AncestorIs(box, &IsHeader)));
  Btn_AddBS->setEnabled(isSystem || (header && !AncestorIs(sel, &IsBSBox)));
  Btn_Del->setEnabled((box && !box->IsModule()) || header);
  if (!Geothermal()) {
    const bool glycol = SelectedGlycol() != nullptr;
    Txt_GlycolPercentage->setVisible(glycol);
    Lbl_GlycolPercentageUnit->setVisible(glycol);
  }
}

// --- Accepting ---

bool TDlgDuvOutPlacementWaterCooled::CheckRange(CTDimValue* pCtl, double nMin, double nMax) {
  if (CTPreferences::CheckFRange(pCtl->GetCaptionTitle(), pCtl->GetValue(), nMin, nMax,
                                 pCtl->GetUnitID()))
    return true;
  SafeFocusControl(pCtl->EditField());
  return false;
}

bool TDlgDuvOutPlacementWaterCooled::CanAccept() {
  if (IsReadOnly()) return true;
  // 1.
  if (!TPersObjDialog::CanAccept() || !Placement() || !v_project) return false;
  if (focusWidget()) focusNextChild();  // what is being typed counts
  Shared::DoCmb_CombPercExit(Cmb_CombPerc);
  // 2.
  std::unique_ptr<CTDbObject> work = CreateWorkingCopy();
  auto* copy = dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(work.get());
  if (!copy) return false;
  copy->SetName(Txt_Name->text().trimmed());
  if (Cmb_Series->currentIndex() >= 0) copy->SetSeries(Cmb_Series->currentText());
  if (Cmb_Family->currentIndex() >= 0)
    copy->SetFamily(Cmb_Family->itemData(Cmb_Family->currentIndex()).toInt());
  copy->SetSelCombination(double(std::lround(TextNumber(Cmb_CombPerc->currentText()))));
  copy->SetWfr(Txt_Wfr->GetValue() * 60);
  const bool cooling = GroupShown(Grb_Cooling), heating = GroupShown(Grb_Heating);
  if (cooling && Cmb_EvaporatingTemp->currentIndex() >= 0)
    copy->SetEvaporatingTemp(Cmb_EvaporatingTemp->currentData().toDouble());
  auto shown = [](const QWidget* w) { return !w->isHidden(); };
  if (shown(Txt_PipingLength)) copy->SetPipingLength(Txt_PipingLength->GetValue());
  if (shown(Txt_DistBranchToIndoors))
    copy->SetDistBranchToIndoors(Txt_DistBranchToIndoors->GetValue());
  copy->SetPipingHeightDiff(EnteredHeightDiff());
  copy->SetManualLengths(Chb_ManualLengths->isChecked());
  // 3.
  if (!copy->ChkName(this)) {
    SafeFocusControl(Txt_Name);
    return false;
  }
  auto required = [this](QWidget* pCtl, const QString& szCaption) {
    SafeFocusControl(pCtl);
    TBaseMsg::DisplayError(this, DbMsg::ValueRequired, QStringList{szCaption});
    return false;
  };
  if (Cmb_Series->currentIndex() < 0) return required(Cmb_Series, QStringLiteral("Series"));
  if (Cmb_Family->currentIndex() < 0) return required(Cmb_Family, QStringLiteral("Family"));
  if (Cmb_CombPerc->currentText().trimmed().isEmpty())
    return required(Cmb_CombPerc, QStringLiteral("Connection ratio"));
  // 4. The none item counts as a choice.
  const bool geothermal = Geothermal();
  if (!geothermal && Cmb_ChGlycol->currentIndex() < 0)
    return required(Cmb_ChGlycol, QStringLiteral("Glycol"));
  // 5.
  if (cooling) {
    if (!CheckRange(Txt_CoolInletWaterTemp, v_minInletTCool, v_maxInletTCool)) return false;
    if (Cmb_EvaporatingTemp->currentIndex() < 0)
      return required(Cmb_EvaporatingTemp, QStringLiteral("Evaporating temperature"));
  }
  // 6.
  if (heating && !CheckRange(Txt_HeatInletWaterTemp, v_minInletTHeat, v_maxInletTHeat))
    return false;
  // 7.
  if (!CheckRange(Txt_Wfr, v_minWFR / 60, v_maxWFR / 60)) return false;
  // 8.
  if (!geothermal && shown(Txt_GlycolPercentage) &&
      !CTPreferences::CheckFRange(QStringLiteral("%"), EnteredGlycolPercentage(), kMinGlycolPerc,
                                  kMaxGlycolPerc, U_None)) {
    SafeFocusControl(Txt_GlycolPercentage);
    return false;
  }
  // 9.
  if (shown(Txt_PipingHeightDiff)) {
    const double max = Rbn_LayoutOutdoorLower->isChecked() ? v_maxHDiffOUBelow : v_maxHDiffOUAbove;
    if (!CheckRange(Txt_PipingHeightDiff, 0, max)) return false;
  }
  if (shown(Txt_PipingLength) && !CheckRange(Txt_PipingLength, 0, v_maxLength)) return false;
  if (shown(Txt_DistBranchToIndoors)) {
    if (!CheckRange(Txt_DistBranchToIndoors, 0, v_maxBranchToIndoors)) return false;
    if (shown(Txt_PipingLength) &&
        Txt_DistBranchToIndoors->GetValue() > Txt_PipingLength->GetValue()) {
      SafeFocusControl(Txt_DistBranchToIndoors->EditField());
      TBaseMsg::DisplayError(
          this, DbMsg::RangeCheckError,
          QStringList{Txt_DistBranchToIndoors->GetCaptionTitle() + QStringLiteral(" > ") +
                      Txt_PipingLength->GetCaptionTitle()});
      return false;
    }
  }
  // 11.
  if (cooling) v_project->SetCoolInletWaterTemp(Txt_CoolInletWaterTemp->GetValue());
  if (heating) v_project->SetHeatInletWaterTemp(Txt_HeatInletWaterTemp->GetValue());
  if (!geothermal) {
    CTDbObject* glycol = SelectedGlycol();
    if (glycol != v_project->UsedGlycol() || !glycol) v_project->SetGlycol(glycol);
    v_project->SetGlycolPercentage(EnteredGlycolPercentage());
  }
  if (!CommitWorkingCopy(copy)) return false;
  UpdateIfStored(v_project);
  v_project->StorePreferences();
  Placement()->StoreDevicePreferences();
  v_project->RetrievePreferences();
  return true;
}
