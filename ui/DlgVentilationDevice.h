#pragma once
// The dialog "Edit Ventilation Device" of the other devices that sit in the indoor list like
// indoor units: Rux ventilation units, Qel fresh-air units and Tovo air-handling-unit
// connection boxes. It is the indoor-unit dialog reduced to name, family, model, design
// temperatures and group address: no room, no requirement, no tolerance switch, no technical
// cooling, and the model always chosen from the list. A Tovo has neither design temperatures
// nor group address.
//
// Three modes as in the indoor-unit dialog: one device, new devices one after another (OK
// reads "&Add", Cancel "&Close"), several devices of one kind with differing values marked.

#include <memory>

#include "ui/DlgDuvIndPlacement.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CTDimValue;
class ObjectList;
class TAir;
class TFraBottomPanelExt;
class Cls_DuvProject;
class Cls_DuvIndPlacement;

class TDlgVentilationDevice : public TPlacementDialog<Cls_DuvIndPlacement> {
  Q_OBJECT

public:
  // One device, or (pPlacement nullptr) new ones made by the maker.
  TDlgVentilationDevice(QWidget* pOwner, CTIndPlacementMaker maker, Cls_DuvProject* pProject,
                        Cls_DuvIndPlacement* pPlacement);
  // Several devices of one kind (not owned), on the list's first.
  TDlgVentilationDevice(QWidget* pOwner, ObjectList* pPlacements, Cls_DuvProject* pProject);
  ~TDlgVentilationDevice() override;

  // Several devices edited together; true when the dialog closed with OK.
  static bool EditMultiple(QWidget* pOwner, ObjectList* pPlacements, Cls_DuvProject* pProject);
  // The dialog of a request of the project model's dialog seam, shown through the dialog
  // runner; answers its return code.
  static int ExecuteRequest(const SPlacementDialogRequest& req);

  bool IsTovo() const;

  // --- Handlers ---
  void Cmb_IUFamClick();
  void Cmb_ModelClick(bool bByUser);
  void DimValueChange(CTDimValue* pSender);
  void Btn_SelOptionsClick();

  // --- Controls ---
  QGroupBox* Grp_Model = nullptr;
  QLabel *Lbl_SeriesTitle = nullptr, *Lbl_Series = nullptr, *Lbl_IUFam = nullptr,
         *Lbl_CModel = nullptr, *Lbl_Model = nullptr;
  QComboBox *Cmb_IUFam = nullptr, *Cmb_Model = nullptr;
  QPushButton* Btn_SelOptions = nullptr;
  QGroupBox* Grp_Design = nullptr;
  QLabel *Lbl_Cooling = nullptr, *Lbl_Heating = nullptr;
  CTDimValue *Txt_CoolIndoorTemp = nullptr, *Txt_CoolIndoorRH = nullptr,
             *Txt_CoolIndoorTempWBT = nullptr, *Txt_CoolCapReqTotal = nullptr,
             *Txt_HeatIndoorTemp = nullptr, *Txt_HeatCapReq = nullptr;
  QGroupBox* Grp_Communication = nullptr;
  QCheckBox* Chb_HasGroupAddress = nullptr;

protected:
  void InitDialog() override;
  void AfterInitDialog() override;
  bool ValidateInput() override;
  void ApplyToPlacement(Cls_DuvIndPlacement* pPlac) override;

private:
  void BuildForm();
  void FillModels(bool bInitial);
  TDlgDuvIndPlacement::SDesignTemps DesignTemps() const;

  std::unique_ptr<ObjectList> v_allIndoors;
  bool v_filling = false;
  std::unique_ptr<TAir> v_air;
};
