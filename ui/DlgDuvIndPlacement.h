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

#include "base/Units.h"
#include "ui/PlacementDialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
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
    if (differs) ShowDifferentValues(pLabel, pCmb, pCmb->currentText());
  }
  // A list of differing values: the label and list marked with the first placement's value
  // szFirst, the differing-values entry added last and selected.
  static void ShowDifferentValues(QLabel* pLabel, QComboBox* pCmb, const QString& szFirst);
  // The user chose in a list: its differing-values entry goes unless chosen, and the marks of
  // the list and its label are cleared.
  static void UserChose(QLabel* pLabel, QComboBox* pCmb);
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
  // The family selected in pFamilies written to a placement, and with bModel the model selected
  // in pModels; the differing-values entry there keeps the placement's size in its family.
  static void ApplyFamilyAndModel(const QComboBox* pFamilies, const QComboBox* pModels,
                                  const ObjectList& allIndoors, Cls_DuvIndPlacement* pPlac,
                                  bool bModel);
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
  // The controls whose hints the bottom panel shows; their own hints are kept for the marks.
  static void WatchHints(TFraBottomPanelExt* pBottom, std::initializer_list<QWidget*> controls);

  // --- Pieces of the forms of indoor-unit models ---
  // The box "Model": the series, the family list (pFamHint) and the model's caption "FCU" and
  // list (pModelHint); answers its grid, where the series and family take rows 0 and 1 and the
  // caller places the model row.
  static QGridLayout* ModelBox(QGroupBox*& rGroup, QLabel*& rSeriesTitle, QLabel*& rSeries,
                               QLabel*& rFamLabel, QComboBox*& rFamilies, const QString& szFamHint,
                               QLabel*& rModelLabel, QComboBox*& rModels,
                               const QString& szModelHint);
  // The models of the family selected in pFamilies and of the first placement's series, in the
  // order of allIndoors. Selected: the model of the capacity index selected before (a family
  // change keeps the size), else the reference (nRefCls, nRefObj), else the first when
  // bFirstByDefault. A multiple edit marks a differing model on loading or where no size was
  // kept. Families and series compare with cs.
  static void FillModelList(QComboBox* pModels, QLabel* pLabel, const QComboBox* pFamilies,
                            const ObjectList& allIndoors,
                            const QList<Cls_DuvIndPlacement*>& placements, bool bInitial,
                            int nRefCls, int nRefObj, bool bFirstByDefault, Qt::CaseSensitivity cs);
  // A value control of the design criteria.
  static CTDimValue* DesignValue(const char* szName, const QString& szTitle, U_RepUnit unit,
                                 const QString& szHint);
  // The design temperatures' controls and the captions "Cooling" and "Heating" (bold).
  static void DesignTemperatures(QLabel*& rCooling, CTDimValue*& rCoolDbt, CTDimValue*& rCoolRh,
                                 CTDimValue*& rCoolWbt, QLabel*& rHeating, CTDimValue*& rHeatDbt);
  // The design temperatures' controls of a form, for the operations below.
  struct SDesignTemps {
    QLabel *cooling = nullptr, *heating = nullptr;
    CTDimValue *coolDbt = nullptr, *coolRh = nullptr, *coolWbt = nullptr, *heatDbt = nullptr;
  };
  // The first placement's design temperatures shown (the WBT from DBT and RH), RH or WBT as
  // the preferences ask.
  static void ShowDesignTemperatures(const SDesignTemps& t, const Cls_DuvIndPlacement* pFirst,
                                     const TAir& air);
  // The temperatures in which a placement after the first differs, marked (the WBT with DBT
  // or RH).
  static void MarkDifferingTemperatures(const SDesignTemps& t,
                                        const QList<Cls_DuvIndPlacement*>& placements);
  // A shown value control's range (the heating DBT always), then the cooling DBT/WBT pair;
  // false with the user told and the control focused.
  struct SRangeCheck {
    CTDimValue* ctl;
    double min, max;
    U_RepUnit unit;
  };
  static bool CheckDesignRanges(QWidget* pDialog, const SDesignTemps& t, const TAir& air,
                                std::initializer_list<SRangeCheck> checks);
  // The unmarked design temperatures written to a placement (RH from the WBT where the WBT is
  // shown).
  static void ApplyDesignTemperatures(QWidget* pDialog, const SDesignTemps& t, const TAir& air,
                                      Cls_DuvIndPlacement* pPlac);

  // --- Handlers ---
  void Cmb_IUFamClick();
  void Cmb_ModelClick(bool bByUser);
  void Chb_ManualClick();
  void Chb_UseDeviationsClick(QCheckBox* pSender);
  void DimValueChange(CTDimValue* pSender);
  void Btn_SelOptionsClick();
  void Btn_TechCoolingClick();

  // --- Controls ---
  QLabel* Lbl_Room = nullptr;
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
  bool ValidateInput() override;
  // The room of the single placement: moved, renamed or new; the divisors and sharing flags
  // of the requirements follow from it.
  void BeforeApply() override;
  void ApplyToPlacement(Cls_DuvIndPlacement* pPlac) override;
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
  void SettleRoom(int& nCool, int& nHeat, bool& bShareCool, bool& bShareHeat);
  int SelectedRoomIndex() const;
  SDesignTemps DesignTemps() const;
  void ShowRequirements(double nTotal, double nSensible, double nHeat);

  std::unique_ptr<ObjectList> v_allIndoors;  // owns the list, not the models
  bool v_manualSelect0 = false;
  double v_coolCapReqSensible0 = 0, v_coolCapReqTotal0 = 0, v_heatCapReq0 = 0;
  bool v_techCooling0 = false, v_useDeviations0 = false, v_hasGroupAddress0 = false;
  bool v_haveRoomsMulEdit = false;
  bool v_filling = false;
  // The room's share of the requirements, settled before the values are written.
  int v_coolDivisor = 1, v_heatDivisor = 1;
  bool v_shareCool = false, v_shareHeat = false;
  std::unique_ptr<TAir> v_air;
};
