#pragma once
// The outdoor system dialog "Edit Outdoor Unit Selection" of an air-cooled project: the
// system's name, series, family and connection ratio, the tree of its connected devices, its
// design conditions and piping data.
//
// Every change of an entry runs the model selection again on the system itself and shows the
// chosen model, its connection index and the available capacities; the entered values are
// put back afterwards (the chosen model stays), so that only OK keeps them. Devices connected,
// disconnected, added or deleted through the tree change the project at once and stay so
// after Cancel.
//
// The class operations are shared with the water-cooled twin; each works on the controls it
// is given.

#include <functional>
#include <memory>
#include <vector>

#include "base/widgets/PersObjDialog.h"
#include "project/ProjectDialogs.h"

class QBoxLayout;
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
class QTreeWidgetItem;
class CTBaseFactory;
enum U_RepUnit : int;
class CTDimValue;
class QColor;
class CTQtProjectTree;
class IProjectImageList;
class ObjectList;
class TFraBottomPanelExt;
class Cls_DuvProject;
class Cls_DuvOutPlacement;
class Cls_DuvDevicePlacement;

class TDlgDuvOutPlacement : public TPersObjDialog {
  Q_OBJECT

public:
  TDlgDuvOutPlacement(QWidget* pOwner, Cls_DuvProject* pProject, bool bReadOnly,
                      Cls_DuvOutPlacement* pPlacement);
  ~TDlgDuvOutPlacement() override;

  // The dialog of a request of the project model's dialog seam, shown through the dialog
  // runner; answers its return code.
  static int ExecuteRequest(const SPlacementDialogRequest& req);

  // --- Class operations shared with the water-cooled dialog ---
  // Every indoor placement of the project (indoor-list order) that hangs below nothing.
  static void FillAvailableIU(QTreeWidget* pLvw, Cls_DuvProject* pProject);
  // The largest maximum equivalent length, resp. first branch to indoor units, of the
  // models; never below 10 m.
  static double CalcMaxLength(const ObjectList* pModels);
  static double CalcMaxBranchToIndoors(const ObjectList* pModels);
  // The stored height difference and the proposed and largest differences of the models with
  // the outdoor unit above and below.
  static void CalcHDiffValues(const Cls_DuvOutPlacement* pPlac, const ObjectList* pModels,
                              double& nInitial, double& nMinAbove, double& nMinBelow,
                              double& nMaxAbove, double& nMaxBelow);
  // The family codes 1, 0, 2, 3 that a model of exactly class nClsID has (item data: the
  // code); the current family selected, else the first item.
  static void FillFamilies(QComboBox* pCmbFamily, int nClsID, int nCurrentFamily,
                           const ObjectList* pModels);
  // The distinct series of the models of class nClsID with the selected family, in model
  // order; the selected series (else szCurrent) kept, else the first.
  static void FillSeries(QComboBox* pCmbSeries, const QComboBox* pCmbFamily, int nClsID,
                         const QString& szCurrent, const ObjectList* pModels);
  // The header connection counts and the ratio list of the chosen series and family.
  static void DoCmb_SeriesClick(QComboBox* pCmbSeries, QComboBox* pCmbFamily,
                                QComboBox* pCmbNbConnections, QComboBox* pCmbCombPerc,
                                const Cls_DuvOutPlacement* pPlac, const ObjectList* pModels);
  // The typed ratio rounded, and kept within the first and the last item.
  static void DoCmb_CombPercExit(QComboBox* pCmbCombPerc);
  // Unchecking the manual lengths of a system stored with them asks first; No checks it again.
  static void DoChb_ManualLengthsClick(QCheckBox* pChb, const Cls_DuvOutPlacement* pPlac);

  // Dragging between the system tree and the available list. The positions are in the
  // target's viewport; the source is the widget the drag started from.
  static bool DoLbx_AvailIUDragOver(QObject* pSource, QTreeWidget* pTvwSystem);
  static void DoLbx_AvailIUDragDrop(QTreeWidget* pTvwSystem, CTQtProjectTree* pView,
                                    QTreeWidget* pLvwAvail);
  static bool DoTvw_SystemDragOver(QObject* pSource, QTreeWidget* pTvwSystem,
                                   QTreeWidget* pLvwAvail, const QPoint& pos);
  // The last placement connected from the list; nullptr otherwise.
  static Cls_DuvDevicePlacement* DoTvw_SystemDragDrop(QObject* pSource, QTreeWidget* pTvwSystem,
                                                      CTQtProjectTree* pView,
                                                      QTreeWidget* pLvwAvail, const QPoint& pos);
  // The error or warning of the selected device in the memo, else the memo hidden.
  static void DoTvw_SystemClick(QTreeWidget* pTvwSystem, QPlainTextEdit* pTxtError);
  static void DoTvw_SystemMouseDown(QTreeWidget* pTvwSystem, Qt::MouseButton button,
                                    Qt::KeyboardModifiers shift, const QPoint& pos);

  // A tree that leaves the acceptance of a drag and the drop to its dialog (the source is the
  // widget the drag started from, the position in the viewport); owned by its parent.
  static QTreeWidget* NewDropTree(std::function<bool(QObject*, const QPoint&)> pAccepts,
                                  std::function<void(QObject*, const QPoint&)> pDropped);
  // The evaporating temperatures the series and family offer (nTemps keeps their values), with
  // the unit label and the explanation button.
  static void DoFillEvapTemps(Cls_DuvOutPlacement* pPlac, std::vector<double>& nTemps,
                              const ObjectList* pModels, QComboBox* pCmbSeries,
                              QComboBox* pCmbFamily, QComboBox* pCmbTemps, QLabel* pLblUnit,
                              QWidget* pBtnExplain, const QColor& clrNormal);
  // "1" and the unit counts of the multi-unit BS boxes that one of the models may use; "1"
  // selected.
  static void DoFillBSConnections(QComboBox* pCmb, const ObjectList* pModels,
                                  CTBaseFactory* pFactory);

  // --- Form pieces shared with the water-cooled dialog ---
  // A named label, dimensioned value (the title column at least nTitleWidth wide), combo box
  // (an editable one takes typed text without completion) and push button.
  static QLabel* Label(const char* szName, const QString& szText);
  static CTDimValue* Value(const char* szName, const QString& szTitle, U_RepUnit unit,
                           const QString& szHint, int nTitleWidth = 170);
  static QComboBox* Combo(const char* szName, const QString& szHint, bool bEditable = false);
  static QPushButton* Button(const char* szName, const QString& szText, const QString& szHint);
  // The model group: name, series, family, model, connection ratio and index, PS and the
  // options button; added to pLayout.
  static void BuildModelGroup(QBoxLayout* pLayout, QLineEdit*& Txt_Name, QComboBox*& Cmb_Series,
                              QComboBox*& Cmb_Family, QLabel*& Lbl_Model, QComboBox*& Cmb_CombPerc,
                              QLabel*& Lbl_CombPercActual, QLabel*& Lbl_CapIndexActual,
                              QLabel*& Lbl_CapIndexMax, QLabel*& Lbl_PS,
                              QPushButton*& Btn_SelOptions);
  // The system tree and the available list (both made by NewDropTree) set up and laid out
  // with the header, BS-box and delete buttons, then the explanation memo; added to pLayout.
  static void BuildDeviceGroup(QBoxLayout* pLayout, QTreeWidget* Tvw_System,
                               QTreeWidget* Lbx_AvailIU, QPushButton*& Btn_AddHeader,
                               QComboBox*& Cmb_NbConnections, QLabel*& Lbl_NbConnections,
                               QPushButton*& Btn_AddBS, QComboBox*& Cmb_NbConnectionsBS,
                               QLabel*& Lbl_NbConnectionsBS, QPushButton*& Btn_Del,
                               QPlainTextEdit*& Txt_Explain);
  // The piping group: the layout buttons, the height difference and the lengths, the manual
  // lengths check; the function unit distance only where pTxtDistToFuncUnit is given.
  static void BuildPipingGroup(
      QBoxLayout* pLayout, int nTitleWidth, QRadioButton*& Rbn_LayoutOutdoorHigher,
      QRadioButton*& Rbn_LayoutSameLevel, QRadioButton*& Rbn_LayoutOutdoorLower,
      CTDimValue*& Txt_PipingHeightDiff, CTDimValue*& Txt_PipingLength,
      CTDimValue*& Txt_DistBranchToIndoors, CTDimValue** pTxtDistToFuncUnit, QLabel*& Lbl_PipLen1,
      QLabel*& Lbl_PipLen2, QLabel*& Img_PipLen, QCheckBox*& Chb_ManualLengths);

  // One reselection through pRun; a failure (what pRun throws) clears the labels through pClear
  // and is told, naming pPlac, once until a reselection succeeds again (bFailureShown).
  static void DoReselect(QWidget* pDlg, const Cls_DuvDevicePlacement* pPlac, bool& bFailureShown,
                         const std::function<void()>& pRun, const std::function<void()>& pClear);

  // The class-wide image list of the system tree and the available list (nullptr: none).
  static void SetTreeImages(IProjectImageList* pImages);
  static IProjectImageList* GetTreeImages();

  Cls_DuvOutPlacement* Placement() const;
  TFraBottomPanelExt* BottomPanel() const { return v_bottom; }
  CTQtProjectTree* TreeView() const { return v_treeView.get(); }
  const ObjectList* AllowedModels() const { return v_allOutdoors.get(); }
  double MaxLength() const { return v_maxLength; }
  double MaxBranchToIndoors() const { return v_maxBranchToIndoors; }

  // --- Handlers ---
  void AutoReselect();
  void ShowSelectionData();
  void Cmb_SeriesClick();
  void Cmb_FamilyClick();
  void Cmb_CombPercExit();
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
  QGroupBox *Grb_Cooling = nullptr, *Grb_Heating = nullptr;
  CTDimValue *Txt_CoolOutdoorTemp = nullptr, *Txt_HeatOutdoorTemp = nullptr;
  QLabel *Lbl_EvaporatingTemp = nullptr, *Lbl_EvaporatingTempUnit = nullptr;
  QComboBox* Cmb_EvaporatingTemp = nullptr;
  QToolButton* Btn_ExplainET = nullptr;
  QLabel *Lbl_AvaCool = nullptr, *Lbl_AvaHeat = nullptr;
  QRadioButton *Rbn_LayoutOutdoorHigher = nullptr, *Rbn_LayoutSameLevel = nullptr,
               *Rbn_LayoutOutdoorLower = nullptr;
  CTDimValue *Txt_PipingHeightDiff = nullptr, *Txt_PipingLength = nullptr,
             *Txt_DistBranchToIndoors = nullptr, *Txt_DistToFuncUnit = nullptr;
  QLabel *Lbl_PipLen1 = nullptr, *Lbl_PipLen2 = nullptr, *Img_PipLen = nullptr;
  QCheckBox* Chb_ManualLengths = nullptr;
  QPlainTextEdit *Txt_Explain = nullptr, *Txt_Error = nullptr;

  // Control visibility and enabling, after every structural change.
  void AfterInitDialog() override;

protected:
  void InitDialog() override;
  bool CanAccept() override;
  void showEvent(QShowEvent* pEvent) override;
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

  // The model selection of one reselection (the system's CalculateOutdoorDevice on the
  // allowed models); a seam for tests of a failing selection.
  virtual void RunModelSelection();

private:
  void BuildForm();
  void WatchControls();
  // The backup of the placement (all values with references), then the entries written into
  // the placement.
  std::unique_ptr<CTDbObject> ApplyEntries();
  // The backup's values put back, references excluded.
  void RestoreEntries(const CTDbObject* pBackup);
  // Runs a device change (header, BS box, delete) between ApplyEntries and the restore; a
  // failure is shown as a message.
  void ChangeDevices(const std::function<void()>& pChange);
  void FillEvapTemps();
  // The model, ratio, index, supply and capacity labels emptied.
  void ClearSelectionLabels();
  void FillBSConnections();
  bool GroupShown(const QWidget* pGroup) const;
  double EnteredHeightDiff() const;
  int SelectedFamily() const;
  Cls_DuvDevicePlacement* SelectedDevice() const;
  bool CheckRange(CTDimValue* pCtl, double nMin, double nMax);

  Cls_DuvProject* v_project = nullptr;
  std::unique_ptr<ObjectList> v_allOutdoors;  // owns the list, not the models
  bool v_initialized = false;
  double v_maxLength = 0;
  double v_maxBranchToIndoors = 0;
  double v_initialHDiff = 0;
  double v_minHDiffOUAbove = 0, v_minHDiffOUBelow = 0;
  double v_maxHDiffOUAbove = 0, v_maxHDiffOUBelow = 0;
  std::vector<double> v_evapTemps;
  bool v_failureShown = false;  // the failure of a reselection was shown and persists
  bool v_inLayoutClick = false;
  TFraBottomPanelExt* v_bottom = nullptr;
  std::unique_ptr<CTQtProjectTree> v_treeView;
};
