#pragma once
// "Edit Velant Air Curtain Selection": an air curtain is found by narrowing the catalogue step
// by step (family, door width, door height range, colour, own controller); the models that fit
// all five are offered. The choices are kept in the placement so that they show again. One
// curtain, new ones one after another ("&Add" and "&Close"), or several at once.

#include <memory>

#include "ui/PlacementDialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ObjectList;
class TFraBottomPanelExt;
class Cls_DuvProject;
class Cls_DuvIndPlacement;
class Cls_DuvVelantPlacement;
class Cls_IndoorUnit;

class TDlgDuvVelantPlacement : public TPlacementDialog<Cls_DuvVelantPlacement> {
  Q_OBJECT

public:
  // One placement, or (pPlacement nullptr) new ones made by the project.
  TDlgDuvVelantPlacement(QWidget* pOwner, Cls_DuvProject* pProject,
                         Cls_DuvVelantPlacement* pPlacement);
  // Several placements (not owned), on the list's first.
  TDlgDuvVelantPlacement(QWidget* pOwner, ObjectList* pPlacements, Cls_DuvProject* pProject);

  // Several placements edited together; true when the dialog closed with OK.
  static bool EditMultiple(QWidget* pOwner, ObjectList* pPlacements, Cls_DuvProject* pProject);
  static int ExecuteRequest(const SPlacementDialogRequest& req);

  void Cmb_IUFamClick();
  void Cmb_SelDoorWidthClick();
  void Cmb_SelDoorHeightClick();
  void Cmb_SelColorClick();
  void Chb_SelHasControllerClick();
  void Cmb_ModelClick(bool bByUser);
  void Btn_SelOptionsClick();

  QLabel *Lbl_Room = nullptr, *Lbl_Series = nullptr, *Lbl_IUFam = nullptr,
         *Lbl_SelDoorWidth = nullptr, *Lbl_SelDoorHeight = nullptr, *Lbl_SelColor = nullptr,
         *Lbl_CModel = nullptr;
  QComboBox *Cmb_Room = nullptr, *Cmb_IUFam = nullptr, *Cmb_SelDoorWidth = nullptr,
            *Cmb_SelDoorHeight = nullptr, *Cmb_SelColor = nullptr, *Cmb_Model = nullptr;
  QCheckBox* Chb_SelHasController = nullptr;
  QPushButton* Btn_SelOptions = nullptr;
  QGroupBox* Grp_Communication = nullptr;
  QCheckBox* Chb_HasGroupAddress = nullptr;

protected:
  void InitDialog() override;
  bool ValidateInput() override;
  // A single curtain's room: moved, renamed or new.
  void BeforeApply() override;
  void ApplyToPlacement(Cls_DuvVelantPlacement* pPlac) override;
  // The rooms of the project for the next curtain.
  void NextPlacementShown(Cls_DuvVelantPlacement* pNext) override;

private:
  void BuildForm();
  // The steps of the cascade; each runs the next.
  void FillDoorWidths(bool bInitial);
  void FillDoorHeights(bool bInitial);
  void FillColors(bool bInitial);
  void FillController(bool bInitial);
  void FillModels(bool bInitial);
  // The models of the placement's series in the selected family.
  QList<Cls_IndoorUnit*> Candidates() const;

  std::unique_ptr<ObjectList> v_allIndoors;
};
