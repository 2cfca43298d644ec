#pragma once
// The indoor-unit placement dialog "Edit Indoor Unit Selection": one indoor unit, new units one
// after another, or several units of one kind at once.
//
// The values shown are those of the unit's room (design conditions, requirements, tolerance
// switch) and of the placement itself (name, family, model, technical cooling, group address).
// In the multiple edit a value that differs between the placements is shown in maroon, with
// the first placement's value in its hint; a list offers the differing-values entry and a check
// box is grayed. Only what the user changes is written to every placement.
//
// New mode: OK reads "&Add" and adds the unit to the project and to the main window's indoor
// list, then the next unit is prepared (named, not yet in the project) with the other values
// kept; Cancel reads "&Close", and the unit prepared last is removed from the database.

#include <QComboBox>
#include <QList>

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include <memory>

#include "ui/PlacementDialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class CTDbObject;
class CTDimValue;
class ObjectList;
class TAir;
class TFraBottomPanelExt;
class Cls_DuvProject;
class Cls_DuvIndPlacement;
class Cls_DuvRoom;
class Cls_DuvDevicePlacement;

class TDlgDuvIndPlacement : public TPlacementDialog<Cls_DuvIndPlacement> {
  Q_OBJECT

public:
  // One placement, or (pPlacement nullptr) new ones made by the maker; the dialog is always
  // editable.
  TDlgDuvIndPlacement(QWidget* pOwner, CTIndPlacementMaker maker, Cls_DuvProject* pProject,
                      Cls_DuvIndPlacement* pPlacement);
  // Several placements of one kind (not owned), on the list's first.
  static std::unique_ptr<TDlgDuvIndPlacement> CreateForMultiple(QWidget* pOwner,
                                                                Cls_DuvProject* pProject,
                                                                ObjectList* pPlacements);
  ~TDlgDuvIndPlacement() override;

  // Several placements of one kind edited together; true when the dialog closed with OK.
  static bool EditMultiple(QWidget* pOwner, ObjectList* pPlacements, Cls_DuvProject* pProject);
  // The dialog of a request of the project model's dialog seam, shown through the dialog
  // runner; answers its return code.
  static int ExecuteRequest(const SPlacementDialogRequest& req);

  // --- Operations the sister dialogs share ---
  // "--- " + message 10496 + " ---".
  static QString TextDifferentValues();
  // The model list of a multiple edit: when a placement after the first refers to another
  // model than (nClsID, nObjID), the box is marked and shows the differing-values entry.
  template <class Placements>
  static void MarkDifferingModel(QLabel* pLabel, QComboBox* pCmb, const Placements& placements,
                                 int nClsID, int nObjID) {
    if (placements.size() < 2) return;
    const bool differs =
        std::any_of(std::next(placements.begin()), placements.end(), [&](const auto* p) {
          int cls = 0, obj = 0;
          p->GetModelRef(cls, obj);
          return cls != nClsID || obj != nObjID;
        });
    if (!differs) return;
    TControlValStrToHint(pLabel, pCmb, pCmb->currentText());
    pCmb->addItem(TextDifferentValues());
    pCmb->setCurrentIndex(pCmb->count() - 1);
  }
  // The font colour of a differing value.
  static QColor DifferentValueColor();
  // Marks a control (and its label, when given) as holding differing values: its hint gets
  // message 10491 with szText, its font colour becomes maroon.
  static void TControlValStrToHint(QLabel* pLabel, QWidget* pControl, const QString& szText);
  // The same for a value control, with its value as a plain number.
  static void CTDimValueValToHint(CTDimValue* pCtl);
  // The same for a check box ("Checked" / "Unchecked"), which is then grayed.
  static void TCheckBoxValToHint(QCheckBox* pChb);
  // Whether a control is marked (its font colour differs from that of its dialog), and
  // clearing the mark (the dialog's colour again).
  static bool IsMarked(const QWidget* pCtl);
  static void ClearMark(QWidget* pCtl);
  // The rooms of the project's indoor placements, each once, in list order; a room without a
  // name only when it is the placement's own. The placement's room is selected.
  static void FillRooms(QComboBox* pCmb, Cls_DuvIndPlacement* pPlac, Cls_DuvProject* pProject);
  // The project's allowed indoor models, sorted by capacity index (the list owned, not the
  // models).
  static std::unique_ptr<ObjectList> SortedAllowedModels(Cls_DuvProject* pProject);
  // The families of the first placement's series that some model of pAllIndoors has, each
  // once, the first placement's selected (else the first). Several placements of differing
  // families get the differing-values entry selected and the family marked.
  static void FillFamilyList(QComboBox* pCmb, QLabel* pLabel,
                             const QList<Cls_DuvIndPlacement*>& placements,
                             const ObjectList& allIndoors, Cls_DuvProject* pProject);
  // Removes the differing-values entry unless it is the selected item.
  static void DropDifferentValuesEntry(QComboBox* pCmb);
  // The model of the placement's family with its selected capacity index, else the family's
  // smallest; nothing when the family has no model.
  static void SelectSameSizeModel(Cls_DuvIndPlacement* pPlac, const ObjectList& allIndoors);
  // A list that must have a choice: without one it gets the focus, the user is told that the
  // labelled value is required, and the answer is false.
  static bool HasChoice(QWidget* pOwner, const QLabel* pLabel, QComboBox* pCmb);
  // The option button: the placements of a multiple edit (pPlacements, their models
  // pAllModels) choose options of class nOptionClass together, a single one edits its own.
  static void ChooseOptions(QObject* pOwner, Cls_DuvProject* pProject, int nOptionClass,
                            bool bMulti, ObjectList* pPlacements, ObjectList* pAllModels,
                            Cls_DuvDevicePlacement* pSingle);

  // The settling of a single placement's room from the room combo, for the dialogs without
  // requirements: another existing room selected moves the placement there; otherwise the text
  // renames its room (asking with 10484 when the room holds more devices), or, kept, a new room
  // of that name receives the placement.
  static void SettleRoom(QWidget* pOwner, QComboBox* pCmb, Cls_DuvIndPlacement* pPlac,
                         Cls_DuvProject* pProject);
  // The explanation panel of a multiple edit (hidden).
  static QFrame* ExplainPanel();
  // The controls whose hints the bottom panel shows; their own hints are kept for the marks.
  static void WatchHints(TFraBottomPanelExt* pBottom, std::initializer_list<QWidget*> controls);

  TFraBottomPanelExt* BottomPanel() const { return v_bottom; }

  // --- Handlers ---
  void Cmb_IUFamClick();
  void Cmb_ModelClick(bool bByUser);
  void Chb_ManualClick();
  void Chb_UseDeviationsClick(QCheckBox* pSender);
  void DimValueChange(CTDimValue* pSender);
  void Btn_SelOptionsClick();
  void Btn_TechCoolingClick();

  // --- Controls ---
  QLabel *Lbl_Add = nullptr, *Lbl_AddHint = nullptr;  // hidden: the new mode's OK
  QFrame* Pnl_Explain = nullptr;
  QLabel* Lbl_Explain = nullptr;
  QLabel *Lbl_Name = nullptr, *Lbl_Room = nullptr;
  QComboBox* Cmb_Room = nullptr;
  QGroupBox* Grp_Model = nullptr;
  QLabel *Lbl_SeriesTitle = nullptr, *Lbl_Series = nullptr, *Lbl_IUFam = nullptr,
         *Lbl_CModel = nullptr, *Lbl_Model = nullptr;
  QComboBox* Cmb_IUFam = nullptr;
  QCheckBox* Chb_Manual = nullptr;
  QComboBox* Cmb_Model = nullptr;
  QPushButton* Btn_SelOptions = nullptr;
  QGroupBox* Grp_Design = nullptr;
  QLabel *Lbl_Cooling = nullptr, *Lbl_Heating = nullptr;
  CTDimValue *Txt_CoolIndoorTemp = nullptr, *Txt_CoolIndoorRH = nullptr,
             *Txt_CoolIndoorTempWBT = nullptr, *Txt_CoolCapReqTotal = nullptr,
             *Txt_CoolCapReqSensible = nullptr, *Txt_HeatIndoorTemp = nullptr,
             *Txt_HeatCapReq = nullptr;
  QCheckBox* Chb_TechCooling = nullptr;
  QToolButton* Btn_TechCooling = nullptr;
  QCheckBox* Chb_UseDeviations = nullptr;
  QGroupBox* Grp_Communication = nullptr;
  QCheckBox* Chb_HasGroupAddress = nullptr;

protected:
  void InitDialog() override;
  void AfterInitDialog() override;
  bool CanAccept() override;
  // The rooms of the project for the next unit.
  void NextPlacementShown(Cls_DuvIndPlacement* pNext) override;

private:
  TDlgDuvIndPlacement(QWidget* pOwner, Cls_DuvProject* pProject, ObjectList* pPlacements);
  void BuildForm();
  void WatchControls();
  Cls_DuvIndPlacement* Edited(int nIx) const;
  void LoadValues();
  void MarkDifferences();
  void FillFamilies();
  void FillModels(bool bInitial);
  void LayoutDesignRows();
  bool ValidateInput();
  // The room of the single placement: moved, renamed or new; the divisors and sharing flags
  // of the requirements applied afterwards.
  void SettleRoom(int& nCool, int& nHeat, bool& bShareCool, bool& bShareHeat);
  void ApplyToPlacement(Cls_DuvIndPlacement* pPlac, int nCool, int nHeat, bool bShareCool,
                        bool bShareHeat);
  int SelectedRoomIndex() const;
  void ShowRequirements(double nTotal, double nSensible, double nHeat);

  std::unique_ptr<ObjectList> v_allIndoors;  // owns the list, not the models
  bool v_manualSelect0 = false;
  double v_coolIndoorTemp0 = 0, v_coolIndoorRH0 = 0, v_heatIndoorTemp0 = 0;
  double v_coolCapReqSensible0 = 0, v_coolCapReqTotal0 = 0, v_heatCapReq0 = 0;
  bool v_techCooling0 = false, v_useDeviations0 = false, v_hasGroupAddress0 = false;
  bool v_haveRoomsMulEdit = false;
  bool v_filling = false;
  std::unique_ptr<TAir> v_air;
  TFraBottomPanelExt* v_bottom = nullptr;
};
