#pragma once
// The Preferences dialog: the user's defaults on seven tabs "Units", "Diagrams", "Data Input",
// "Advanced", "Outdoor Models", "Prices" and "Reports". The dialog edits the process-wide
// preference values (project/Preferences.h) and, on OK, writes them and hands the tolerances
// and flags to the open project. Cancel changes no preference and leaves the project alone.
//
// The frames the dialog hosts (diagram colours and line styles, the capacity tolerance, the
// allowed outdoor models, the price file and its prices) plug in through
// IPreferencesFrame: the dialog loads them with the rest, asks them to validate in the accept
// order and, once every check passed and the units took effect, lets them apply their values.

#include <QString>

#include <functional>
#include <memory>

#include "base/widgets/BasicDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class CTDimValue;
class TFraBottomPanelExt;
class Cls_DuvProject;

// A frame hosted by the Preferences dialog.
class IPreferencesFrame {
public:
  virtual ~IPreferencesFrame() = default;
  // The frame's widget, placed in its tab; the dialog destroys the frame before its tabs.
  virtual QWidget* Widget() = 0;
  // Fills the controls from the preference values (when the dialog loads).
  virtual void Load() = 0;
  // Checks the entered values, and does what must happen before any preference changes;
  // false refuses OK (the frame has said why) and leaves every preference as it was.
  virtual bool Validate() = 0;
  // Takes the values into the preferences (after every check passed and the units changed).
  virtual void Apply() = 0;
};

class TFrm_Preferences : public TBasicDialog {
  Q_OBJECT

public:
  // Where a frame goes.
  enum class EFrame { Diagrams, IUDeviations, AllowedModels, Prices };
  // Makes the frame of a place for a dialog (nullptr: the place stays empty).
  using CTFrameMaker =
      std::function<std::unique_ptr<IPreferencesFrame>(TFrm_Preferences& dlg, EFrame where)>;
  // Registers the maker of the frames, answering the previous one. Where it makes none (or
  // none is registered) the dialog's own frame goes: the diagram options, the indoor capacity
  // tolerance, the allowed outdoor models.
  static CTFrameMaker SetFrameMaker(CTFrameMaker maker);

  // The folder chooser of "Browse...": answers the chosen folder, or empty when cancelled.
  using CTFolderChooser =
      std::function<QString(QWidget* pOwner, const QString& szTitle, const QString& szStartFolder)>;
  // Registers a chooser (empty: the Qt folder dialog), answering the previous one.
  static CTFolderChooser SetFolderChooser(CTFolderChooser chooser);

  // pProject: the open project that takes the tolerances and flags on OK (may be null).
  TFrm_Preferences(QWidget* pOwner, Cls_DuvProject* pProject);
  ~TFrm_Preferences() override;

  TFraBottomPanelExt* BottomPanel() const { return v_bottom; }
  IPreferencesFrame* Frame(EFrame where) const;
  // The tab page of a frame place (its layout holds the frame's widget).
  QWidget* FramePlace(EFrame where) const;

  // --- Handlers ---
  void Chb_ShowDischargeClick();
  void Btn_BrowseProjectPathClick();
  void Btn_BrowseReportPathClick();
  void Btn_ClearProjectPathClick();
  void Btn_ClearReportPathClick();
  void Btn_HelpOnTopicClick(QPushButton* pSender);
  // Opens the print parameters (the distributor's lines and logo of the report pages).
  void Btn_RptDistribClick();

  // --- Controls ---
  QTabWidget* Pgc_Main = nullptr;
  QWidget *Tsh_Units = nullptr, *Tsh_Diagrams = nullptr, *Tsh_DataInput = nullptr;
  QWidget *Tsh_Advanced = nullptr, *Tsh_OutdoorModels = nullptr, *Tsh_Prices = nullptr;
  QWidget* Tsh_Reports = nullptr;
  // Units
  QGroupBox *Grb_Temperature = nullptr, *Grb_Power = nullptr, *Grb_AirFlow = nullptr;
  QGroupBox *Grb_ShortLength = nullptr, *Grb_Length = nullptr, *Grb_Weight = nullptr;
  QGroupBox* Grb_Piping = nullptr;
  QGroupBox* Grb_IndoorCond = nullptr;
  QButtonGroup* Rbg_IndoorCond = nullptr;
  // Data input
  QLineEdit *Txt_PfxIU = nullptr, *Txt_PfxOU = nullptr, *Txt_PfxBS = nullptr;
  QLineEdit* Txt_PfxCtrlGroup = nullptr;
  QCheckBox* Chb_CapForMan = nullptr;
  // Advanced
  QWidget* Pnl_IUDeviations = nullptr;  // holds the indoor capacity tolerance frame
  QGroupBox* Grb_TechCooling = nullptr;
  QCheckBox* Chb_CanUseTechCooling = nullptr;
  QPushButton* Btn_HelpOnTechCooling = nullptr;
  QGroupBox* Grb_F1F2 = nullptr;
  QCheckBox* Chb_AllIndoorsHaveGroupAddress = nullptr;
  // Prices
  QGroupBox* Grb_PriceFile = nullptr;
  QGroupBox* Grb_PricesIn = nullptr;
  QComboBox* Cmb_MatCat = nullptr;
  // Reports
  QGroupBox* Grb_Options = nullptr;
  QCheckBox *Chb_ShowReqCap = nullptr, *Chb_ShowCopEer = nullptr;
  QCheckBox *Chb_ShowDischarge = nullptr, *Chb_ShowDiversified = nullptr;
  QPushButton *Btn_HelpOnDischarge = nullptr, *Btn_HelpOnDiversified = nullptr;
  QGroupBox* Pnl_RptDT = nullptr;
  CTDimValue *Txt_RptDTSuction = nullptr, *Txt_RptDTOutside = nullptr;
  QPushButton* Btn_RptDistrib = nullptr;
  QGroupBox* Grb_Paths = nullptr;
  QLabel *Lbl_ProjectPath = nullptr, *Lbl_ReportPath = nullptr;
  QPushButton *Btn_BrowseProjectPath = nullptr, *Btn_ClearProjectPath = nullptr;
  QPushButton *Btn_BrowseReportPath = nullptr, *Btn_ClearReportPath = nullptr;

protected:
  void InitDialog() override;
  void AfterInitDialog() override;
  bool CanAccept() override;

private:
  void BuildForm();
  void SetupUnitRadioGroup(int nUnit, QGroupBox* pGroup);
  // Shows a folder in its label: shortened in the caption, the full folder in the hint; a
  // missing or empty folder shows the browse button's hint and empties the label's hint.
  void ShowPath(QLabel* pLabel, QPushButton* pBrowse, const QString& szPath);
  void BrowsePath(QLabel* pLabel, QPushButton* pBrowse);
  void PlaceFrames();
  // The frames the dialog brings itself where the registered maker gives none.
  std::unique_ptr<IPreferencesFrame> OwnFrame(EFrame where);

  Cls_DuvProject* v_project = nullptr;
  TFraBottomPanelExt* v_bottom = nullptr;
  std::unique_ptr<IPreferencesFrame> v_frames[4];
  QWidget* v_places[4] = {};
};
