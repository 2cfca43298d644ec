#pragma once
// "Edit Velant Air Curtain Selection": an air curtain is found by narrowing the catalogue step
// by step (family, door width, door height range, colour, own controller); the models that fit
// all five are offered. The choices are kept in the placement so that they show again. One
// curtain, new ones one after another ("&Add" and "&Close"), or several at once.

#include <QList>

#include <memory>

#include "base/widgets/PersObjDialog.h"
#include "project/ProjectDialogs.h"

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

class TDlgDuvVelantPlacement : public TPersObjDialog {
  Q_OBJECT

public:
  // One placement, or (pPlacement nullptr) new ones made by the project.
  TDlgDuvVelantPlacement(QWidget* pOwner, Cls_DuvProject* pProject,
                         Cls_DuvVelantPlacement* pPlacement);
  ~TDlgDuvVelantPlacement() override;

  static bool EditMultiple(QWidget* pOwner, ObjectList* pPlacements, Cls_DuvProject* pProject);
  static std::unique_ptr<TDlgDuvVelantPlacement> CreateForMultiple(QWidget* pOwner,
                                                                   ObjectList* pPlacements,
                                                                   Cls_DuvProject* pProject);
  static int ExecuteRequest(const SPlacementDialogRequest& req);

  Cls_DuvVelantPlacement* Placement() const;
  bool IsNew() const { return v_isNew; }
  TFraBottomPanelExt* BottomPanel() const { return v_bottom; }

  void Cmb_IUFamClick();
  void Cmb_SelDoorWidthClick();
  void Cmb_SelDoorHeightClick();
  void Cmb_SelColorClick();
  void Chb_SelHasControllerClick();
  void Cmb_ModelClick(bool bByUser);
  void Btn_OKClick();
  void Btn_AddClick();
  void Btn_SelOptionsClick();

  QLabel *Lbl_Add = nullptr, *Lbl_AddHint = nullptr;
  QFrame* Pnl_Explain = nullptr;
  QLabel *Lbl_Name = nullptr, *Lbl_Room = nullptr, *Lbl_Series = nullptr, *Lbl_IUFam = nullptr,
         *Lbl_SelDoorWidth = nullptr, *Lbl_SelDoorHeight = nullptr, *Lbl_SelColor = nullptr,
         *Lbl_CModel = nullptr;
  QLineEdit* Txt_Name = nullptr;
  QComboBox *Cmb_Room = nullptr, *Cmb_IUFam = nullptr, *Cmb_SelDoorWidth = nullptr,
            *Cmb_SelDoorHeight = nullptr, *Cmb_SelColor = nullptr, *Cmb_Model = nullptr;
  QCheckBox* Chb_SelHasController = nullptr;
  QPushButton* Btn_SelOptions = nullptr;
  QGroupBox* Grp_Communication = nullptr;
  QCheckBox* Chb_HasGroupAddress = nullptr;

protected:
  void InitDialog() override;
  bool CanAccept() override;

private:
  TDlgDuvVelantPlacement(QWidget* pOwner, ObjectList* pPlacements, Cls_DuvProject* pProject);
  void BuildForm();
  // The steps of the cascade; each runs the next.
  void FillDoorWidths(bool bInitial);
  void FillDoorHeights(bool bInitial);
  void FillColors(bool bInitial);
  void FillController(bool bInitial);
  void FillModels(bool bInitial);
  // The models of the placement's series in the selected family.
  QList<Cls_IndoorUnit*> Candidates() const;
  bool ValidateInput();
  void ApplyToPlacement(Cls_DuvVelantPlacement* pPlac);

  QList<Cls_DuvVelantPlacement*> v_placements;
  ObjectList* v_objects = nullptr;
  std::unique_ptr<ObjectList> v_allIndoors;
  Cls_DuvProject* v_project = nullptr;
  bool v_isNew = false;
  bool v_multi = false;
  TFraBottomPanelExt* v_bottom = nullptr;
};
