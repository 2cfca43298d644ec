#pragma once
// The outdoor system dialog "Edit Outdoor Unit Selection" of a water-cooled project. It works
// as the air-cooled dialog does (the system tree, series, family, ratio, piping, the automatic
// reselection that keeps nothing until OK) and shares its class operations; the design
// conditions are those of the cooling water circuit: the water inlet temperatures, glycol and
// glycol percentage of the project, and the system's water flow per module. A geothermal
// system (sub-class 1) has no glycol.
//
// Every reselection also writes the entered water side into the project and sets the
// project's values back afterwards, whatever happens in between.

#include <functional>
#include <memory>
#include <vector>

#include "base/widgets/PersObjDialog.h"
#include "project/ProjectDialogs.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class CTDimValue;
class CTQtProjectTree;
class ObjectList;
class TFraBottomPanelExt;
class Cls_DuvProjectWaterCooled;
class Cls_DuvOutPlacementWaterCooled;
class Cls_DuvDevicePlacement;

class TDlgDuvOutPlacementWaterCooled : public TPersObjDialog {
  Q_OBJECT

public:
  TDlgDuvOutPlacementWaterCooled(QWidget* pOwner, Cls_DuvProjectWaterCooled* pProject,
                                 bool bReadOnly, Cls_DuvOutPlacementWaterCooled* pPlacement);
  ~TDlgDuvOutPlacementWaterCooled() override;

  static int ExecuteRequest(const SPlacementDialogRequest& req);

  Cls_DuvOutPlacementWaterCooled* Placement() const;
  TFraBottomPanelExt* BottomPanel() const { return v_bottom; }
  const ObjectList* AllowedModels() const { return v_allOutdoors.get(); }
  // The inlet temperature and water flow (l/min) ranges over the allowed models.
  double MinInletTCool() const { return v_minInletTCool; }
  double MaxInletTCool() const { return v_maxInletTCool; }
  double MinInletTHeat() const { return v_minInletTHeat; }
  double MaxInletTHeat() const { return v_maxInletTHeat; }
  double MinWFR() const { return v_minWFR; }
  double MaxWFR() const { return v_maxWFR; }

  // --- Handlers ---
  void AutoReselect();
  void ShowSelectionData();
  void Cmb_SeriesClick();
  void Cmb_FamilyClick();
  void Cmb_CombPercExit();
  void Cmb_ChGlycolClick();
  void Txt_GlycolPercentageExit(QObject* pSender);
  void Chb_ManualLengthsClick();
  void LayoutClick(QObject* pSender);
  void Btn_AddBSClick();
  void Btn_AddHeaderClick();
  void Btn_DelClick();
  void Btn_SelOptionsClick();
  void Btn_NoteClick();
  bool Lbx_AvailIUDragOver(QObject* pSource);
  void Lbx_AvailIUDragDrop(QObject* pSource);
  bool Tvw_SystemDragOver(QObject* pSource, const QPoint& pos);
  void Tvw_SystemDragDrop(QObject* pSource, const QPoint& pos);
  void Tvw_SystemClick();

  // --- Controls ---
  QLineEdit* Txt_Name = nullptr;
  QComboBox *Cmb_Series = nullptr, *Cmb_Family = nullptr, *Cmb_CombPerc = nullptr;
  QLabel *Lbl_Model = nullptr, *Lbl_CombPercActual = nullptr, *Lbl_CapIndexActual = nullptr,
         *Lbl_CapIndexMax = nullptr, *Lbl_PS = nullptr;
  QPushButton* Btn_SelOptions = nullptr;
  QTreeWidget* Tvw_System = nullptr;
  QTreeWidget* Lbx_AvailIU = nullptr;
  QPushButton *Btn_AddHeader = nullptr, *Btn_AddBS = nullptr, *Btn_Del = nullptr;
  QComboBox *Cmb_NbConnections = nullptr, *Cmb_NbConnectionsBS = nullptr;
  QLabel *Lbl_NbConnections = nullptr, *Lbl_NbConnectionsBS = nullptr;
  QGroupBox* Grb_Design = nullptr;
  QGroupBox *Grb_Cooling = nullptr, *Grb_Heating = nullptr;
  CTDimValue *Txt_CoolInletWaterTemp = nullptr, *Txt_HeatInletWaterTemp = nullptr,
             *Txt_Wfr = nullptr;
  QLabel *Lbl_CoolOTempTitle = nullptr, *Lbl_CoolOTemp = nullptr, *Lbl_HeatOTempTitle = nullptr,
         *Lbl_HeatOTemp = nullptr;
  QLabel* Lbl_ChGlycol = nullptr;
  QComboBox* Cmb_ChGlycol = nullptr;
  QLineEdit* Txt_GlycolPercentage = nullptr;
  QLabel* Lbl_GlycolPercentageUnit = nullptr;
  QLabel* Lbl_None = nullptr;  // hidden: the middle word of the none item
  QLabel *Lbl_EvaporatingTemp = nullptr, *Lbl_EvaporatingTempUnit = nullptr;
  QComboBox* Cmb_EvaporatingTemp = nullptr;
  QToolButton* Btn_ExplainET = nullptr;
  QLabel *Lbl_AvaCool = nullptr, *Lbl_AvaHeat = nullptr, *Lbl_CoolPI = nullptr,
         *Lbl_HeatPI = nullptr;
  QRadioButton *Rbn_LayoutOutdoorHigher = nullptr, *Rbn_LayoutSameLevel = nullptr,
               *Rbn_LayoutOutdoorLower = nullptr;
  CTDimValue *Txt_PipingHeightDiff = nullptr, *Txt_PipingLength = nullptr,
             *Txt_DistBranchToIndoors = nullptr;
  QLabel *Lbl_PipLen1 = nullptr, *Lbl_PipLen2 = nullptr, *Img_PipLen = nullptr;
  QCheckBox* Chb_ManualLengths = nullptr;
  QPlainTextEdit *Txt_Explain = nullptr, *Txt_Error = nullptr;

  void AfterInitDialog() override;

protected:
  void InitDialog() override;
  bool CanAccept() override;
  void showEvent(QShowEvent* pEvent) override;
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

  // The model selection of one reselection; a seam for tests of a failing selection.
  virtual void RunModelSelection();

private:
  // The project's water side as it was before a reselection wrote the entries into it.
  struct SProjectWater {
    double coolInlet = 0, heatInlet = 0, glycolPerc = 0;
    CTDbObject* glycol = nullptr;  // the catalogue glycol; not owned
    bool glycolChanged = false;    // the reselection set another glycol
  };

  void BuildForm();
  void WatchControls();
  // The backup of the placement, the entries written into the placement and the project; the
  // project's former water side goes to pWater.
  std::unique_ptr<CTDbObject> ApplyEntries(SProjectWater& pWater);
  // The placement's and the project's values put back.
  void RestoreEntries(const CTDbObject* pBackup, const SProjectWater& pWater);
  void ChangeDevices(const std::function<void()>& pChange);
  void ClearSelectionLabels();
  bool GroupShown(const QWidget* pGroup) const { return !pGroup->isHidden(); }
  bool Geothermal() const;
  double EnteredHeightDiff() const;
  int SelectedFamily() const;
  // The glycol of the selected item; nullptr for the none item and without a selection.
  CTDbObject* SelectedGlycol() const;
  double EnteredGlycolPercentage() const;
  Cls_DuvDevicePlacement* SelectedDevice() const;
  bool CheckRange(CTDimValue* pCtl, double nMin, double nMax);

  Cls_DuvProjectWaterCooled* v_project = nullptr;
  std::unique_ptr<ObjectList> v_allOutdoors;  // owns the list, not the models
  std::unique_ptr<ObjectList> v_glycols;      // owns the list, not the glycols
  bool v_initialized = false;
  double v_maxLength = 0, v_maxBranchToIndoors = 0;
  double v_minInletTCool = 0, v_maxInletTCool = 0;
  double v_minInletTHeat = 0, v_maxInletTHeat = 0;
  double v_minWFR = 0, v_maxWFR = 0;
  double v_initialHDiff = 0;
  double v_minHDiffOUAbove = 0, v_minHDiffOUBelow = 0;
  double v_maxHDiffOUAbove = 0, v_maxHDiffOUBelow = 0;
  std::vector<double> v_evapTemps;
  bool v_failureShown = false;
  bool v_inLayoutClick = false;
  TFraBottomPanelExt* v_bottom = nullptr;
  std::unique_ptr<CTQtProjectTree> v_treeView;
};
