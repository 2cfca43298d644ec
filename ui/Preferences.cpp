/*
 * Builds the preferences dialog, fills it from the program-wide preference values and writes them
 * back when the user accepts. The constructor creates the tabs and then places four hosted frames
 * in them, each loading, checking and applying its own part through one interface. Loading copies
 * values into the controls; until OK, edits to the form's own fields stay in the controls.
 * Accepting checks first and writes afterwards: units, then values, then the settings store, and
 * last the open project if there is one. The two path labels also carry data, since their tool
 * tips hold the full folder that is saved.
 */
#include "ui/Preferences.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <initializer_list>

#include "base/BaseMsg.h"
#include "base/Units.h"
#include "base/widgets/BottomPanel.h"
#include "base/widgets/DimValue.h"
#include "base/widgets/UnitsForm.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "ui/DialogRunner.h"
#include "ui/DlgPrintParams.h"
#include "ui/Explain.h"
#include "ui/FraDiagramOptions.h"
#include "ui/FrmDeviations.h"
#include "ui/FrmOUNA.h"
#include "ui/PreferencesPrices.h"

namespace {

// "The preferences could not be saved in '$1': they apply until the program ends"
constexpr int MsgPreferencesNotSaved = 10544;

// The explanation pages of the help buttons.
constexpr int TopicDischarge = 0;
constexpr int TopicTechCooling = 1;
constexpr int TopicDiversified = 5;

// The range of the discharge temperature calculation's temperatures, in °C.
constexpr double SuctionMin = 16, SuctionMax = 24;
// These limits are used together with U_Temperature in CanAccept, so an outside temperature of -30
// lies below the range and one of 7 lies within it.
constexpr double OutsideMin = -25, OutsideMax = 30;

// The replaceable maker lives in a function-local static, so it is constructed on first use and
// can be set before any dialog exists. It starts empty, which PlaceFrames reads as "use the own
// frames".
TFrm_Preferences::CTFrameMaker& FrameMaker() {
  static TFrm_Preferences::CTFrameMaker s_maker;
  return s_maker;
}

TFrm_Preferences::CTFolderChooser& FolderChooser() {
  static TFrm_Preferences::CTFolderChooser s_chooser;
  return s_chooser;
}

// An installed chooser replaces the system's folder dialog completely. Either way an empty string
// is taken by BrowsePath as "nothing chosen".
QString ChooseFolder(QWidget* pOwner, const QString& szTitle, const QString& szStart) {
  if (FolderChooser()) return FolderChooser()(pOwner, szTitle, szStart);
  return QFileDialog::getExistingDirectory(pOwner, szTitle, szStart);
}

// Returns the widget with its concrete type, so that a control can be created, named and assigned
// to its member in one expression.
template <typename W>
W* Named(W* w, const char* szName) {
  w->setObjectName(QString::fromLatin1(szName));
  return w;
}

// The box is made without a parent; it gets one when the layout it is added to belongs to a
// widget. A box that is never added to a layout would have no owner.
QGroupBox* Group(const char* szName, const QString& szTitle) {
  return Named(new QGroupBox(szTitle), szName);
}

QCheckBox* Check(const char* szName, const QString& szText) {
  return Named(new QCheckBox(szText), szName);
}

// The hint of a Browse button is more than a tool tip: ShowPath shows it as the text of an unset
// path and BrowsePath uses it as the title of the folder dialog. Changing such a hint changes all
// three.
QPushButton* Button(const char* szName, const QString& szText, const QString& szHint = {}) {
  auto* b = Named(new QPushButton(szText), szName);
  if (!szHint.isEmpty()) b->setToolTip(szHint);
  return b;
}

QPushButton* HelpButton(const char* szName) {
  auto* b = Button(szName, QStringLiteral("?"));
  b->setFixedWidth(26);
  return b;
}

QLineEdit* PrefixEdit(const char* szName, const QString& szHint) {
  auto* e = Named(new QLineEdit, szName);
  e->setToolTip(szHint);
  return e;
}

// A check box and its explanation button in one row.
QHBoxLayout* WithHelp(QWidget* pBox, QPushButton* pHelp) {
  auto* row = new QHBoxLayout;
  row->addWidget(pBox);
  row->addWidget(pHelp);
  row->addStretch(1);
  return row;
}

// The indoor unit capacity tolerance: cooling and heating from -10 to 0 percent.
class CTIUDeviationsFrame : public IPreferencesFrame {
public:
  CTIUDeviationsFrame() : v_frame(new TFrmDeviations) {
    v_frame->setObjectName(QStringLiteral("Ctl_IUDeviations"));
    v_frame->Grb_Deviations->setTitle(QStringLiteral("Indoor unit capacity tolerance"));
  }
  // The frame's widget becomes a child of the tab page, so Qt may delete it first. The QPointer
  // turns null in that case and the delete does nothing; a raw pointer here could be deleted
  // twice.
  ~CTIUDeviationsFrame() override { delete v_frame; }
  QWidget* Widget() override { return v_frame; }
  void Load() override {
    const SPreferenceValues& p = CTPreferences::Values();
    // The stored tolerances are offered within -10 to 0, so these values are reductions or zero,
    // never a surplus.
    v_frame->SetupFrame(-10, 0, p.deviationIUCool, p.deviationIUHeat);
  }
  // The numbers read are parked in v_cooling and v_heating and reach the preferences only in
  // Apply. If another frame refuses after this one passed, the stored tolerances are still the old
  // ones. Apply therefore relies on a successful Validate before it; without one it would write
  // the initial zeros.
  bool Validate() override { return v_frame->ReadControls(v_cooling, v_heating, true); }
  void Apply() override {
    CTPreferences::Values().deviationIUCool = v_cooling;
    CTPreferences::Values().deviationIUHeat = v_heating;
  }

private:
  QPointer<TFrmDeviations> v_frame;
  int v_cooling = 0, v_heating = 0;
};

// The enumerator's number is the index into both v_frames and v_places, so a new enumerator needs
// room in both arrays, a place set in BuildForm and an entry in the loop of PlaceFrames.
constexpr int FrameIx(TFrm_Preferences::EFrame where) { return static_cast<int>(where); }

}  // namespace

// Hands back the maker that was in force, so the caller can restore it later. Only dialogs
// constructed after the call are affected, since the maker is asked during construction.
TFrm_Preferences::CTFrameMaker TFrm_Preferences::SetFrameMaker(CTFrameMaker maker) {
  CTFrameMaker previous = std::move(FrameMaker());
  FrameMaker() = std::move(maker);
  return previous;
}

// Works like SetFrameMaker, but takes effect at the next Browse click even in a dialog that is
// already open, because the chooser is looked up on each call.
TFrm_Preferences::CTFolderChooser TFrm_Preferences::SetFolderChooser(CTFolderChooser chooser) {
  CTFolderChooser previous = std::move(FolderChooser());
  FolderChooser() = std::move(chooser);
  return previous;
}

// The order matters: PlaceFrames puts widgets into the places that BuildForm records in v_places.
// The project may be null; the preferences are then still edited and saved, and the last step of
// CanAccept is skipped.
TFrm_Preferences::TFrm_Preferences(QWidget* pOwner, Cls_DuvProject* pProject)
    : TBasicDialog(pOwner), v_project(pProject) {
  BuildForm();
  PlaceFrames();
}

TFrm_Preferences::~TFrm_Preferences() {
  // The frames' widgets go before the tabs that hold them.
  for (auto& f : v_frames) f.reset();
}

// The dialog keeps ownership of the frame. The answer is null where no frame was placed, so
// callers test it before use.
IPreferencesFrame* TFrm_Preferences::Frame(EFrame where) const {
  return v_frames[FrameIx(where)].get();
}

QWidget* TFrm_Preferences::FramePlace(EFrame where) const { return v_places[FrameIx(where)]; }

void TFrm_Preferences::BuildForm() {
  setObjectName(QStringLiteral("Frm_Preferences"));
  setWindowTitle(QStringLiteral("Preferences"));
  resize(660, 500);
  auto* main = new QVBoxLayout(this);
  Pgc_Main = Named(new QTabWidget, "Pgc_Main");
  main->addWidget(Pgc_Main, 1);
  // Creates a page, stores it in the member passed by reference and answers its layout. Tabs
  // appear in the order of these calls. The code that later hides or selects a tab finds it by its
  // page widget rather than by position, so pages can be reordered without touching it.
  auto page = [this](QWidget*& pPage, const char* szName, const QString& szCaption) {
    pPage = Named(new QWidget, szName);
    Pgc_Main->addTab(pPage, szCaption);
    return new QVBoxLayout(pPage);
  };

  // Units: the quantities the user picks a unit for, and how indoor humidity is entered.
  QVBoxLayout* ul = page(Tsh_Units, "Tsh_Units", QStringLiteral("Units"));
  auto* grid = new QGridLayout;
  Grb_Temperature = Group("Grb_Temperature", QString());
  Grb_Power = Group("Grb_Power", QString());
  Grb_AirFlow = Group("Grb_AirFlow", QString());
  Grb_ShortLength = Group("Grb_ShortLength", QString());
  Grb_Length = Group("Grb_Length", QString());
  Grb_Weight = Group("Grb_Weight", QString());
  Grb_Piping = Group("Grb_Piping", QString());
  Grb_IndoorCond = Group("Grb_IndoorCond", QStringLiteral("Indoor conditions"));
  Rbg_IndoorCond = new QButtonGroup(Grb_IndoorCond);
  auto* cl = new QVBoxLayout(Grb_IndoorCond);
  int id = 0;
  // The position in this list is the button's id and also the stored indCondType: "DBT / RH" is 0
  // and "DBT / WBT" is 1. Reordering the items would change the meaning of preferences already
  // saved.
  for (const QString& item : {QStringLiteral("DBT / RH"), QStringLiteral("DBT / WBT")}) {
    auto* rb = new QRadioButton(item, Grb_IndoorCond);
    rb->setObjectName(QStringLiteral("Rbt_IndoorCond%1").arg(id));
    Rbg_IndoorCond->addButton(rb, id++);
    cl->addWidget(rb);
  }
  const QGroupBox* order[] = {Grb_Temperature, Grb_Power,  Grb_AirFlow, Grb_ShortLength,
                              Grb_Length,      Grb_Weight, Grb_Piping,  Grb_IndoorCond};
  // Eight boxes fill two rows of four: index 5, Grb_Weight, goes to row 5 / 4 = 1 and column 5 % 4
  // = 1. The bound is written out, so it has to follow the length of the array.
  for (int i = 0; i < 8; ++i)
    grid->addWidget(const_cast<QGroupBox*>(order[i]), i / 4, i % 4, Qt::AlignTop);
  ul->addLayout(grid);
  ul->addStretch(1);

  // Diagrams: the diagram options frame.
  QVBoxLayout* dl = page(Tsh_Diagrams, "Tsh_Diagrams", QStringLiteral("Diagrams"));
  v_places[FrameIx(EFrame::Diagrams)] = Tsh_Diagrams;
  (void)dl;

  // Data input: name prefixes and the required capacities of hand-picked indoor units.
  QVBoxLayout* il = page(Tsh_DataInput, "Tsh_DataInput", QStringLiteral("Data Input"));
  auto* pfx = Group("Grb_Prefixes", QStringLiteral("Name prefixes used when adding devices"));
  auto* pl = new QGridLayout(pfx);
  Txt_PfxIU = PrefixEdit("Txt_PfxIU", QStringLiteral("Name prefix of new indoor units"));
  Txt_PfxOU = PrefixEdit("Txt_PfxOU", QStringLiteral("Name prefix of new outdoor units"));
  Txt_PfxBS = PrefixEdit("Txt_PfxBS", QStringLiteral("Name prefix of new BS-boxes"));
  Txt_PfxCtrlGroup =
      PrefixEdit("Txt_PfxCtrlGroup", QStringLiteral("Name prefix of new controller groups"));
  int row = 0;
  for (auto [edit, caption] :
       {std::pair{Txt_PfxIU, "Indoor units"}, std::pair{Txt_PfxOU, "Outdoor units"},
        std::pair{Txt_PfxBS, "BS-boxes"}, std::pair{Txt_PfxCtrlGroup, "Controller groups"}}) {
    auto* l = new QLabel(QString::fromLatin1(caption));
    l->setBuddy(edit);
    pl->addWidget(l, row, 0);
    // The row number is raised only here, after the caption has used it, so caption and field
    // share a row: "Indoor units" in row 0, "Controller groups" in row 3.
    pl->addWidget(edit, row++, 1);
  }
  pl->setColumnMinimumWidth(0, 130);
  pl->setColumnStretch(1, 1);
  il->addWidget(pfx);
  Chb_CapForMan = Check(
      "Chb_CapForMan",
      QStringLiteral("Allow entering required capacities for manually selected indoor units"));
  il->addWidget(Chb_CapForMan);
  il->addStretch(1);

  // Advanced: the indoor capacity tolerance, technical cooling, F1/F2 communication.
  QVBoxLayout* al = page(Tsh_Advanced, "Tsh_Advanced", QStringLiteral("Advanced"));
  Pnl_IUDeviations = Named(new QWidget, "Pnl_IUDeviations");
  (new QVBoxLayout(Pnl_IUDeviations))->setContentsMargins(0, 0, 0, 0);
  // The place is a panel of its own rather than the whole page. A hosted widget is appended to its
  // place's layout, so using the page would put the tolerance below the groups and the closing
  // stretch instead of at the top.
  v_places[FrameIx(EFrame::IUDeviations)] = Pnl_IUDeviations;
  al->addWidget(Pnl_IUDeviations);
  Grb_TechCooling = Group("Grb_TechCooling", QStringLiteral("Technical cooling"));
  Chb_CanUseTechCooling = Check("Chb_CanUseTechCooling",
                                QStringLiteral("Indoor units can be used for technical cooling"));
  Btn_HelpOnTechCooling = HelpButton("Btn_HelpOnTechCooling");
  (new QVBoxLayout(Grb_TechCooling))
      ->addLayout(WithHelp(Chb_CanUseTechCooling, Btn_HelpOnTechCooling));
  al->addWidget(Grb_TechCooling);
  Grb_F1F2 = Group("Grb_F1F2", QStringLiteral("F1/F2 communication"));
  Chb_AllIndoorsHaveGroupAddress = Check("Chb_AllIndoorsHaveGroupAddress",
                                         QStringLiteral("All indoor units have a group address"));
  Chb_AllIndoorsHaveGroupAddress->setToolTip(
      QStringLiteral("Uncheck to indicate manually which indoor units have a group address"));
  (new QVBoxLayout(Grb_F1F2))->addWidget(Chb_AllIndoorsHaveGroupAddress);
  al->addWidget(Grb_F1F2);
  al->addStretch(1);

  // Outdoor models: the allowed-models frame.
  page(Tsh_OutdoorModels, "Tsh_OutdoorModels", QStringLiteral("Outdoor Models"));
  v_places[FrameIx(EFrame::AllowedModels)] = Tsh_OutdoorModels;

  // Prices: the price file and the prices of its categories (one frame for both groups).
  QVBoxLayout* prl = page(Tsh_Prices, "Tsh_Prices", QStringLiteral("Prices"));
  Grb_PriceFile = Group("Grb_PriceFile", QStringLiteral("Price file"));
  new QVBoxLayout(Grb_PriceFile);
  // The hosted price frame goes inside this group only. Grb_PricesIn stays outside it and is
  // hidden separately in InitDialog when there is no price frame.
  v_places[FrameIx(EFrame::Prices)] = Grb_PriceFile;
  prl->addWidget(Grb_PriceFile);
  Grb_PricesIn = Group("Grb_PricesIn", QStringLiteral("Prices in"));
  auto* pil = new QHBoxLayout;
  pil->addWidget(new QLabel(QStringLiteral("Category")));
  Cmb_MatCat = Named(new QComboBox, "Cmb_MatCat");
  Cmb_MatCat->setToolTip(QStringLiteral("Category"));
  pil->addWidget(Cmb_MatCat, 1);
  (new QVBoxLayout(Grb_PricesIn))->addLayout(pil);  // the price grid goes below
  prl->addWidget(Grb_PricesIn, 1);
  prl->addStretch(0);

  // Reports: the report options, the discharge temperature parameters and the folders.
  QVBoxLayout* rl = page(Tsh_Reports, "Tsh_Reports", QStringLiteral("Reports"));
  Grb_Options = Group("Grb_Options", QStringLiteral("Options"));
  auto* ol = new QVBoxLayout(Grb_Options);
  Chb_ShowReqCap = Check("Chb_ShowReqCap", QStringLiteral("Show required capacities"));
  Chb_ShowCopEer = Check("Chb_ShowCopEer", QStringLiteral("Show COP and EER"));
  Chb_ShowDischarge = Check("Chb_ShowDischarge", QStringLiteral("Show discharge temperature"));
  Btn_HelpOnDischarge = HelpButton("Btn_HelpOnDischarge");
  Chb_ShowDiversified = Check("Chb_ShowDiversified", QStringLiteral("Show diversified results"));
  Btn_HelpOnDiversified = HelpButton("Btn_HelpOnDiversified");
  ol->addWidget(Chb_ShowReqCap);
  ol->addWidget(Chb_ShowCopEer);
  ol->addLayout(WithHelp(Chb_ShowDischarge, Btn_HelpOnDischarge));
  // This panel sits directly below its check box and is shown or hidden by Chb_ShowDischargeClick.
  // Its visibility follows the same condition that CanAccept uses to decide whether the two
  // temperatures are checked and stored.
  Pnl_RptDT =
      Group("Pnl_RptDT", QStringLiteral("Parameters for discharge temperature calculation"));
  auto* dtl = new QVBoxLayout(Pnl_RptDT);
  Txt_RptDTSuction = Named(new CTDimValue, "Txt_RptDTSuction");
  Txt_RptDTSuction->SetCaptionTitle(QStringLiteral("Suction temperature"));
  Txt_RptDTOutside = Named(new CTDimValue, "Txt_RptDTOutside");
  Txt_RptDTOutside->SetCaptionTitle(QStringLiteral("Outside temperature"));
  for (CTDimValue* v : {Txt_RptDTSuction, Txt_RptDTOutside}) {
    v->SetWidthTitle(150);
    v->SetUnitID(U_Temperature);
    dtl->addWidget(v);
  }
  ol->addWidget(Pnl_RptDT);
  ol->addLayout(WithHelp(Chb_ShowDiversified, Btn_HelpOnDiversified));
  Btn_RptDistrib = Button("Btn_RptDistrib", QStringLiteral("Report headers and footers"));
  auto* rdl = new QHBoxLayout;
  rdl->addWidget(Btn_RptDistrib);
  rdl->addStretch(1);
  ol->addLayout(rdl);
  rl->addWidget(Grb_Options);

  Grb_Paths = Group("Grb_Paths", QStringLiteral("Paths"));
  auto* gl = new QGridLayout(Grb_Paths);
  Lbl_ProjectPath = Named(new QLabel, "Lbl_ProjectPath");
  Lbl_ReportPath = Named(new QLabel, "Lbl_ReportPath");
  Btn_BrowseProjectPath = Button("Btn_BrowseProjectPath", QStringLiteral("Browse..."),
                                 QStringLiteral("Choose a directory for saving projects"));
  Btn_BrowseReportPath = Button("Btn_BrowseReportPath", QStringLiteral("Browse..."),
                                QStringLiteral("Choose a directory for saving reports"));
  Btn_ClearProjectPath = Button("Btn_ClearProjectPath", QStringLiteral("Clear"));
  Btn_ClearReportPath = Button("Btn_ClearReportPath", QStringLiteral("Clear"));
  gl->addWidget(new QLabel(QStringLiteral("Project files")), 0, 0);
  gl->addWidget(Lbl_ProjectPath, 0, 1);
  gl->addWidget(Btn_BrowseProjectPath, 0, 2);
  gl->addWidget(Btn_ClearProjectPath, 0, 3);
  gl->addWidget(new QLabel(QStringLiteral("Report files")), 1, 0);
  gl->addWidget(Lbl_ReportPath, 1, 1);
  gl->addWidget(Btn_BrowseReportPath, 1, 2);
  gl->addWidget(Btn_ClearReportPath, 1, 3);
  gl->setColumnStretch(1, 1);
  rl->addWidget(Grb_Paths);
  rl->addStretch(1);

  v_bottom = Named(new TFraBottomPanelExt(this, this), "Sbx_Bottom");
  main->addWidget(v_bottom);
  // The element type is spelled out because the list mixes several widget classes, from which no
  // common pointer type would be deduced. The temperature controls are listed by their inner edit
  // field, the same widget CanAccept focuses after a refusal.
  for (QWidget* w : std::initializer_list<QWidget*>{Txt_PfxIU,
                                                    Txt_PfxOU,
                                                    Txt_PfxBS,
                                                    Txt_PfxCtrlGroup,
                                                    Chb_CapForMan,
                                                    Chb_CanUseTechCooling,
                                                    Btn_HelpOnTechCooling,
                                                    Chb_AllIndoorsHaveGroupAddress,
                                                    Cmb_MatCat,
                                                    Chb_ShowReqCap,
                                                    Chb_ShowCopEer,
                                                    Chb_ShowDischarge,
                                                    Btn_HelpOnDischarge,
                                                    Txt_RptDTSuction->EditField(),
                                                    Txt_RptDTOutside->EditField(),
                                                    Chb_ShowDiversified,
                                                    Btn_HelpOnDiversified,
                                                    Btn_RptDistrib,
                                                    Btn_BrowseProjectPath,
                                                    Btn_ClearProjectPath,
                                                    Btn_BrowseReportPath,
                                                    Btn_ClearReportPath,
                                                    v_bottom->Btn_OK(),
                                                    v_bottom->Btn_Cancel()})
    v_bottom->WatchControl(w);

  // The clicked signal comes from the user's action and not from setChecked, so loading the value
  // doesn't run this handler. AfterInitDialog calls it explicitly for that reason.
  connect(Chb_ShowDischarge, &QCheckBox::clicked, this, &TFrm_Preferences::Chb_ShowDischargeClick);
  connect(Btn_BrowseProjectPath, &QPushButton::clicked, this,
          &TFrm_Preferences::Btn_BrowseProjectPathClick);
  connect(Btn_BrowseReportPath, &QPushButton::clicked, this,
          &TFrm_Preferences::Btn_BrowseReportPathClick);
  connect(Btn_ClearProjectPath, &QPushButton::clicked, this,
          &TFrm_Preferences::Btn_ClearProjectPathClick);
  connect(Btn_ClearReportPath, &QPushButton::clicked, this,
          &TFrm_Preferences::Btn_ClearReportPathClick);
  connect(Btn_RptDistrib, &QPushButton::clicked, this, &TFrm_Preferences::Btn_RptDistribClick);
  // One handler serves the three help buttons. Each lambda copies its own button pointer, which
  // Btn_HelpOnTopicClick compares to find the topic; a new help button needs an entry here and a
  // branch there.
  for (QPushButton* b : {Btn_HelpOnTechCooling, Btn_HelpOnDischarge, Btn_HelpOnDiversified})
    connect(b, &QPushButton::clicked, this, [this, b] { Btn_HelpOnTopicClick(b); });
}

// Makes the built-in frame for a place; the caller takes ownership. The switch has no default,
// which lets a compiler warn about an enumerator left out, and the null after it covers a value
// outside the enumeration.
std::unique_ptr<IPreferencesFrame> TFrm_Preferences::OwnFrame(EFrame where) {
  switch (where) {
    case EFrame::Diagrams:
      return MakeDiagramOptionsFrame(*this);
    case EFrame::IUDeviations:
      return std::make_unique<CTIUDeviationsFrame>();
    case EFrame::AllowedModels:
      return MakeAllowedModelsFrame(*this, v_project);
    case EFrame::Prices:
      return std::make_unique<CTPreferencesPricesFrame>(*this);
  }
  return nullptr;
}

void TFrm_Preferences::PlaceFrames() {
  for (EFrame where :
       {EFrame::Diagrams, EFrame::IUDeviations, EFrame::AllowedModels, EFrame::Prices}) {
    // An installed maker is asked for each place separately. Answering null for one of them leaves
    // that place to the built-in frame, so a maker can replace a single frame and ignore the rest.
    std::unique_ptr<IPreferencesFrame> frame = FrameMaker() ? FrameMaker()(*this, where) : nullptr;
    if (!frame) frame = OwnFrame(where);
    if (!frame) continue;
    if (QWidget* w = frame->Widget()) {
      QWidget* place = v_places[FrameIx(where)];
      // Places made as bare widgets get a layout here, while those laid out in BuildForm keep
      // theirs and the frame is appended to it. Creating a second layout for a widget that has one
      // would not work in Qt.
      if (!place->layout()) new QVBoxLayout(place);
      place->layout()->addWidget(w);
    }
    // A frame without a widget is kept as well, so it still takes part in loading, checking and
    // applying. The move comes last because the frame is used above.
    v_frames[FrameIx(where)] = std::move(frame);
  }
}

// --- Loading ---

void TFrm_Preferences::SetupUnitRadioGroup(int nUnit, QGroupBox* pGroup) {
  const auto unit = static_cast<U_RepUnit>(nUnit);
  // The group is tied to its unit before the current choice is selected in it, so the index
  // applies to the group as assigned. CanAccept later reads the same pairs of unit and group; both
  // lists must match.
  TU_UnitsForm::AssignControl(unit, pGroup);
  TU_UnitsForm::SetRadioGroupItemIndex(pGroup, TU_Form::GetNewIndex(unit));
}

void TFrm_Preferences::InitDialog() {
  const SPreferenceValues& p = CTPreferences::Values();
  const int region = CTPreferences::DataRegion();
  // Units.
  SetupUnitRadioGroup(U_Temperature, Grb_Temperature);
  SetupUnitRadioGroup(U_Power, Grb_Power);
  SetupUnitRadioGroup(U_Airflow, Grb_AirFlow);
  SetupUnitRadioGroup(U_ShortLength, Grb_ShortLength);
  SetupUnitRadioGroup(U_Length, Grb_Length);
  SetupUnitRadioGroup(U_Mass, Grb_Weight);
  SetupUnitRadioGroup(U_Appl1, Grb_Piping);
  // These titles are set after the unit setup, so they hold even if the assignment gave the box
  // another title.
  Grb_Power->setTitle(QStringLiteral("Capacity"));
  Grb_ShortLength->setTitle(QStringLiteral("Dimensions"));
  Grb_Weight->setTitle(QStringLiteral("Weight"));
  Grb_Piping->setTitle(QStringLiteral("Piping"));
  // The group knows ids 0 and 1. For any other stored value button() answers null and the current
  // selection is left alone, which the test guards.
  if (QAbstractButton* b = Rbg_IndoorCond->button(p.indCondType)) b->setChecked(true);
  // Data input.
  Txt_PfxIU->setText(p.dftPfxIU);
  Txt_PfxOU->setText(p.dftPfxOU);
  Txt_PfxBS->setText(p.dftPfxBS);
  Txt_PfxCtrlGroup->setText(p.dftPfxCtrlGroup);
  Chb_CapForMan->setToolTip(Chb_CapForMan->text());
  Chb_CapForMan->setChecked(p.capForMan);
  // Advanced.
  Chb_AllIndoorsHaveGroupAddress->setChecked(p.allIUAddressed);
  // Region 1 hides technical cooling. The box below is still loaded, but CanAccept skips a hidden
  // group, so the stored flag survives an OK unchanged.
  Grb_TechCooling->setHidden(region == 1);
  Chb_CanUseTechCooling->setChecked(p.canUseTechCool);
  // Reports.
  Chb_ShowDiversified->setChecked(p.rptDiversified);
  Chb_ShowReqCap->setChecked(p.rptReqCap);
  Chb_ShowCopEer->setChecked(p.rptCopEer);
  // In region 2 the box is hidden but holds the loaded value. CanAccept writes it back without
  // testing visibility, so the setting passes through unchanged.
  Chb_ShowCopEer->setHidden(region == 2);
  Chb_ShowDischarge->setChecked(p.rptDischarge);
  Txt_RptDTSuction->SetValue(p.rptDTSuction);
  Txt_RptDTOutside->SetValue(p.rptDTOutside);
  // The paths go through ShowPath rather than setText because the label's tool tip must receive
  // the full path for saving.
  ShowPath(Lbl_ProjectPath, Btn_BrowseProjectPath, p.projectPath);
  ShowPath(Lbl_ReportPath, Btn_BrowseReportPath, p.reportPath);
  // Prices: only where the catalogue's market has price files; the categories come with the
  // price frame.
  Pgc_Main->setTabVisible(Pgc_Main->indexOf(Tsh_Prices), region == 0);
  Grb_PricesIn->setToolTip(Grb_PricesIn->title());
  // Without a price frame nothing would fill the categories or the grid, so the group is hidden
  // even where the tab itself is shown.
  Grb_PricesIn->setHidden(!Frame(EFrame::Prices));
  // The hosted frames.
  for (auto& f : v_frames)
    if (f) f->Load();
  TBasicDialog::InitDialog();
}

void TFrm_Preferences::AfterInitDialog() {
  Chb_ShowDischarge->show();
  Btn_HelpOnDischarge->show();
  // Brings the parameter panel in line with the loaded check box before the user has clicked
  // anything.
  Chb_ShowDischargeClick();
  TBasicDialog::AfterInitDialog();
}

void TFrm_Preferences::Chb_ShowDischargeClick() {
  // isHidden tells whether the box itself was hidden explicitly. isVisible would also be false
  // while another tab is in front, and the panel would then be hidden although the option is on.
  Pnl_RptDT->setVisible(!Chb_ShowDischarge->isHidden() && Chb_ShowDischarge->isChecked());
}

// Shows a path and stores it at once: the label's text may be shortened, while the tool tip keeps
// the whole path for BrowsePath and CanAccept. An empty path, or one that is no existing
// directory, counts as unset and leaves the tool tip empty.
void TFrm_Preferences::ShowPath(QLabel* pLabel, QPushButton* pBrowse, const QString& szPath) {
  if (!szPath.isEmpty() && QFileInfo(szPath).isDir()) {
    // The room for the text is the distance from the label to its button, less the group's left
    // margin: with the button at 400, the label at 110 and a margin of 9, that is 281 pixels.
    int width = pBrowse->geometry().left() - pLabel->geometry().left() -
                Grb_Paths->contentsMargins().left();
    // Before the layout has placed the controls both positions can be 0, which gives a negative
    // result such as 0 - 0 - 9 = -9. The label's own width is used then.
    if (width <= 0) width = pLabel->width();
    pLabel->setText(pLabel->fontMetrics().elidedText(szPath, Qt::ElideMiddle, width));
    pLabel->setToolTip(szPath);
  } else {
    pLabel->setText(pBrowse->toolTip());
    pLabel->setToolTip(QString());
  }
}

void TFrm_Preferences::BrowsePath(QLabel* pLabel, QPushButton* pBrowse) {
  // The tool tip supplies the current folder as the starting point; for an unset path it is empty
  // and the chooser gets no start folder.
  const QString chosen = ChooseFolder(this, pBrowse->toolTip(), pLabel->toolTip());
  // Cancelling leaves label and stored path as they were. A chosen folder is normalised first, so
  // redundant separators and dots don't reach the settings, and it is saved only when the dialog
  // is accepted.
  if (!chosen.isEmpty()) ShowPath(pLabel, pBrowse, QDir::cleanPath(chosen));
}

void TFrm_Preferences::Btn_BrowseProjectPathClick() {
  BrowsePath(Lbl_ProjectPath, Btn_BrowseProjectPath);
}

void TFrm_Preferences::Btn_BrowseReportPathClick() {
  BrowsePath(Lbl_ReportPath, Btn_BrowseReportPath);
}

void TFrm_Preferences::Btn_ClearProjectPathClick() {
  // An empty path takes the unset branch of ShowPath, which empties the tool tip; OK then saves an
  // empty project path.
  ShowPath(Lbl_ProjectPath, Btn_BrowseProjectPath, QString());
}

void TFrm_Preferences::Btn_ClearReportPathClick() {
  ShowPath(Lbl_ReportPath, Btn_BrowseReportPath, QString());
}

void TFrm_Preferences::Btn_RptDistribClick() {
  TDlgPrintParams dlg(this);
  // The return code is ignored because nothing from this dialog is taken over into the form.
  RunDialog(dlg);
}

void TFrm_Preferences::Btn_HelpOnTopicClick(QPushButton* pSender) {
  if (pSender == Btn_HelpOnDiversified)
    TFrm_Explain::Explain(this, TopicDiversified);
  else if (pSender == Btn_HelpOnDischarge)
    TFrm_Explain::Explain(this, TopicDischarge);
  else if (pSender == Btn_HelpOnTechCooling)
    TFrm_Explain::Explain(this, TopicTechCooling);
}

// --- Accepting ---

bool TFrm_Preferences::CanAccept() {
  // 1.
  if (!TBasicDialog::CanAccept()) return false;
  // 2. The discharge temperature parameters, while they are shown.
  const bool discharge = !Chb_ShowDischarge->isHidden() && Chb_ShowDischarge->isChecked();
  // While the option is off or hidden, the temperatures are neither checked nor stored, so an
  // out-of-range entry in the hidden panel can't block OK.
  if (discharge) {
    // Suction is checked first, and the first refusal ends the loop, so the user gets one
    // complaint at a time. A suction temperature of 25 is outside 16 to 24 and stops here before
    // the outside temperature is looked at.
    for (auto [value, lo, hi] : {std::tuple{Txt_RptDTSuction, SuctionMin, SuctionMax},
                                 std::tuple{Txt_RptDTOutside, OutsideMin, OutsideMax}}) {
      if (!CTPreferences::CheckFRange(value->GetCaptionTitle(), value->GetValue(), lo, hi,
                                      U_Temperature)) {
        // The Reports tab is brought to the front before the focus is set, because a field on a
        // page that isn't showing can't take the keyboard.
        Pgc_Main->setCurrentWidget(Tsh_Reports);
        SafeFocusControl(value->EditField());
        return false;
      }
    }
  }
  // 3. The tolerance, then the allowed models, which save themselves in the project: last,
  // so that a refusal of another frame leaves the project alone.
  for (EFrame where :
       {EFrame::IUDeviations, EFrame::Diagrams, EFrame::Prices, EFrame::AllowedModels})
    if (IPreferencesFrame* f = Frame(where); f && !f->Validate()) return false;
  // 4. The units, in this order, each telling its subscribers.
  TU_UnitsForm::DoDimensionChange(U_Temperature, Grb_Temperature);
  TU_UnitsForm::DoDimensionChange(U_Power, Grb_Power);
  TU_UnitsForm::DoDimensionChange(U_Airflow, Grb_AirFlow);
  TU_UnitsForm::DoDimensionChange(U_ShortLength, Grb_ShortLength);
  TU_UnitsForm::DoDimensionChange(U_Length, Grb_Length);
  TU_UnitsForm::DoDimensionChange(U_Mass, Grb_Weight);
  TU_UnitsForm::DoDimensionChange(U_Appl1, Grb_Piping);
  // 5. The values.
  SPreferenceValues& p = CTPreferences::Values();
  // checkedId answers -1 when no button is selected; the stored type is then kept instead of being
  // overwritten with an invalid id.
  if (Rbg_IndoorCond->checkedId() >= 0) p.indCondType = Rbg_IndoorCond->checkedId();
  if (IPreferencesFrame* f = Frame(EFrame::Diagrams)) f->Apply();
  p.dftPfxIU = Txt_PfxIU->text();
  p.dftPfxOU = Txt_PfxOU->text();
  p.dftPfxBS = Txt_PfxBS->text();
  p.dftPfxCtrlGroup = Txt_PfxCtrlGroup->text();
  p.capForMan = Chb_CapForMan->isChecked();
  // Writes the pair that Validate read above, and has to come before the project takes the
  // tolerances from p in the last step.
  if (IPreferencesFrame* f = Frame(EFrame::IUDeviations)) f->Apply();
  p.allIUAddressed = Chb_AllIndoorsHaveGroupAddress->isChecked();
  // A group hidden for the region has no say, so the stored flag stays; the project still receives
  // that stored flag below.
  if (!Grb_TechCooling->isHidden()) p.canUseTechCool = Chb_CanUseTechCooling->isChecked();
  p.rptDiversified = Chb_ShowDiversified->isChecked();
  p.rptReqCap = Chb_ShowReqCap->isChecked();
  p.rptCopEer = Chb_ShowCopEer->isChecked();
  p.rptDischarge = discharge;
  // When the option is off, the last accepted temperatures stay stored and are offered again when
  // the user turns it back on.
  if (discharge) {
    p.rptDTSuction = Txt_RptDTSuction->GetValue();
    p.rptDTOutside = Txt_RptDTOutside->GetValue();
  }
  // The tool tip is read because the label's text may be elided or show the hint of an unset path.
  // A stored folder that no longer existed on loading therefore ends up saved as empty.
  p.projectPath = Lbl_ProjectPath->toolTip();
  p.reportPath = Lbl_ReportPath->toolTip();
  // These frames apply before the settings are written, so preference values they change are part
  // of the same save.
  for (EFrame where : {EFrame::AllowedModels, EFrame::Prices})
    if (IPreferencesFrame* f = Frame(where)) f->Apply();
  // 6. What could not be written is said; the values stay confirmed for this run.
  if (!CTPreferences::WriteRegistry())
    TBaseMsg::DisplayWarning(this, MsgPreferencesNotSaved,
                             QStringList{CTPreferences::SettingsFileName()});
  // 7. The open project takes the tolerances and flags.
  if (v_project) {
    // The values come from p rather than from the controls, so the project gets exactly what was
    // confirmed, including settings this form didn't change. Update follows once, after all six
    // have been set.
    v_project->SetDeviationCT(p.deviationIUCool);
    v_project->SetDeviationH(p.deviationIUHeat);
    v_project->SetOutDeviationC(p.outDeviationCool);
    v_project->SetOutDeviationH(p.outDeviationHeat);
    v_project->SetCanUseTechCooling(p.canUseTechCool);
    v_project->SetAllIndoorsHaveGroupAddress(p.allIUAddressed);
    v_project->Update();
  }
  return true;
}
