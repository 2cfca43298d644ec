#pragma once
// What the outdoor system dialogs of air-cooled and water-cooled projects share: the page with
// the model group, the tree of connected devices beside the available indoor units, the piping
// group, the error memo and the bottom panel; the automatic reselection that keeps nothing
// until OK; the device buttons, the drags between the tree and the list; the checks of the
// name, series, family, ratio and piping entries.
//
// Each dialog adds its design conditions (outdoor air, or the cooling water circuit) through
// the hooks below: what it writes for a reselection and puts back afterwards, the figures of
// the capacity groups, its own checks and how OK commits.
//
// The class operations work on the controls they are given, so that other windows with a
// system tree (the piping frame) use them too.

#include <functional>
#include <memory>
#include <vector>

#include "base/widgets/PersObjDialog.h"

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
class QVBoxLayout;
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
class Cls_OutdoorUnit;

class TDlgDuvOutPlacementBase : public TPersObjDialog {
  Q_OBJECT

public:
  ~TDlgDuvOutPlacementBase() override;

  // --- Class operations ---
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

  // --- Form pieces ---
  // A named label, dimensioned value (the title column at least nTitleWidth wide), combo box
  // (an editable one takes typed text without completion) and push button.
  static QLabel* Label(const char* szName, const QString& szText);
  static CTDimValue* Value(const char* szName, const QString& szTitle, U_RepUnit unit,
                           const QString& szHint, int nTitleWidth = 170);
  static QComboBox* Combo(const char* szName, const QString& szHint, bool bEditable = false);
  static QPushButton* Button(const char* szName, const QString& szText, const QString& szHint);
  // The device buttons of a system tree: add a header of the chosen number of connections (its
  // list and its label named szHeaderCount and szHeaderLabel), add a BS box of the chosen number
  // of connections, delete.
  struct SDeviceButtons {
    QPushButton *addHeader, *addBS, *del;
    QComboBox *headerCount, *bsCount;
    QLabel *headerLabel, *bsLabel;
  };
  static SDeviceButtons DeviceButtons(const char* szHeaderCount, const char* szHeaderLabel);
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
  virtual void LayoutClick(QObject* pSender);
  void Btn_AddBSClick();
  void Btn_AddHeaderClick();
  void Btn_DelClick();
  virtual void Btn_SelOptionsClick() = 0;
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
  QLabel *Lbl_EvaporatingTemp = nullptr, *Lbl_EvaporatingTempUnit = nullptr;
  QComboBox* Cmb_EvaporatingTemp = nullptr;
  QToolButton* Btn_ExplainET = nullptr;
  QLabel *Lbl_AvaCool = nullptr, *Lbl_AvaHeat = nullptr;
  QRadioButton *Rbn_LayoutOutdoorHigher = nullptr, *Rbn_LayoutSameLevel = nullptr,
               *Rbn_LayoutOutdoorLower = nullptr;
  CTDimValue *Txt_PipingHeightDiff = nullptr, *Txt_PipingLength = nullptr,
             *Txt_DistBranchToIndoors = nullptr;
  QLabel *Lbl_PipLen1 = nullptr, *Lbl_PipLen2 = nullptr, *Img_PipLen = nullptr;
  QCheckBox* Chb_ManualLengths = nullptr;
  QPlainTextEdit *Txt_Explain = nullptr, *Txt_Error = nullptr;

  // Control visibility and enabling, after every structural change.
  void AfterInitDialog() override;

protected:
  TDlgDuvOutPlacementBase(QWidget* pOwner, Cls_DuvProject* pProject, bool bReadOnly,
                          Cls_DuvOutPlacement* pPlacement);

  // --- Building the form, in this order ---
  // The dialog's name, caption and size, the page with the model group and the device group;
  // answers the right column, where the dialog adds its design groups.
  QVBoxLayout* BuildSystemPage(const char* szName);
  // The piping group below the design groups (with the function unit distance where
  // pTxtDistToFuncUnit is given), the error memo, the bottom panel and the events of the
  // shared controls; pDesignControls are watched for their hints too.
  void FinishForm(QVBoxLayout* pRight, int nTitleWidth, CTDimValue** pTxtDistToFuncUnit,
                  const QList<QWidget*>& pDesignControls);
  // An entry of the design conditions that runs the reselection on every change.
  void ReselectOnChange(CTDimValue* pValue);
  // The evaporating temperature of a cooling group: its title, the combo with its unit and
  // the explanation button; answers the row of the combo.
  QBoxLayout* BuildEvapTempRow();

  // --- Loading ---
  // The explanation of the device tree in its memo.
  void ShowExplanation();
  // The allowed models of the system's sub-class and the height difference limits.
  void LoadModels();
  // The position, height difference and manual lengths as stored; the tree, the available
  // list and the BS-box connection counts.
  void LoadPipingAndDevices();
  // The base loading, then the first reselection.
  void FinishLoading();

  // --- What each dialog adds ---
  // The catalogue class of the system's outdoor models.
  virtual int ModelClass() const = 0;
  // Writes the design entries into the placement (and where they live elsewhere, there);
  // answers what puts back the values changed outside the placement (empty: none).
  virtual std::function<void()> ApplyDesignEntries(Cls_DuvOutPlacement* pPlac) = 0;
  // The figures of the capacity groups for the model (nullptr: none) while the placement has
  // the family and evaporating temperature on screen; the groups follow the family.
  virtual void ShowDesignFigures(Cls_DuvOutPlacement* pPlac, Cls_OutdoorUnit* pModel, bool bCooling,
                                 bool bHeating) = 0;
  // The labels a failing reselection empties.
  virtual void ClearSelectionLabels();
  // Whether a new header is selected after it was added (else the node it went under).
  virtual bool SelectsNewHeader() const = 0;
  // The design entries into the working copy of OK.
  virtual void CopyDesignEntries(Cls_DuvOutPlacement* pCopy) const = 0;
  // The checks of the design entries, after name, series, family and ratio.
  virtual bool CheckDesignEntries() = 0;
  // The height difference and the lengths within their limits.
  virtual bool CheckPipingEntries();
  // Everything checked: the copy goes into the placement and what else the dialog keeps.
  virtual bool Commit(Cls_DuvOutPlacement* pCopy) = 0;

  // The model selection of one reselection (the system's CalculateOutdoorDevice on the
  // allowed models); a seam for tests of a failing selection.
  virtual void RunModelSelection();

  void InitDialog() override = 0;
  bool CanAccept() override;
  void showEvent(QShowEvent* pEvent) override;
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

  bool GroupShown(const QWidget* pGroup) const;
  double EnteredHeightDiff() const;
  int SelectedFamily() const;
  Cls_DuvDevicePlacement* SelectedDevice() const;
  bool CheckRange(CTDimValue* pCtl, double nMin, double nMax);
  // Focuses the control and tells that a value is required for the caption; answers false.
  bool Required(QWidget* pCtl, const QString& szCaption);

  Cls_DuvProject* v_project = nullptr;
  std::unique_ptr<ObjectList> v_allOutdoors;  // owns the list, not the models
  bool v_initialized = false;
  double v_maxLength = 0;
  double v_maxBranchToIndoors = 0;
  double v_initialHDiff = 0;
  double v_minHDiffOUAbove = 0, v_minHDiffOUBelow = 0;
  double v_maxHDiffOUAbove = 0, v_maxHDiffOUBelow = 0;
  std::vector<double> v_evapTemps;

private:
  // What one reselection or device change wrote: the placement's values before, and what
  // puts back the values changed elsewhere.
  struct SEntries {
    std::unique_ptr<CTDbObject> backup;
    std::function<void()> restoreOther;
  };
  // The backup of the placement (all values with references), then the entries written.
  SEntries ApplyEntries();
  // The backup's values put back, references excluded, and the values changed elsewhere.
  void RestoreEntries(SEntries& pEntries);
  // Runs a device change (header, BS box, delete) between ApplyEntries and the restore; a
  // failure is shown as a message.
  void ChangeDevices(const std::function<void()>& pChange);
  void WatchControls(const QList<QWidget*>& pDesignControls);

  QVBoxLayout* v_main = nullptr;
  bool v_failureShown = false;  // the failure of a reselection was shown and persists
  bool v_inLayoutClick = false;
  TFraBottomPanelExt* v_bottom = nullptr;
  std::unique_ptr<CTQtProjectTree> v_treeView;
};
