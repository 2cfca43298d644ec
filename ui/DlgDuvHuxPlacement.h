#pragma once
// "Edit Hux Device Selection": a heat-reclaim ventilation unit's name and model, one unit, new
// units one after another ("&Add" and "&Close"), or several units at once, where a model that
// differs between them is marked and kept unless the user chooses another.

#include <memory>

#include "ui/PlacementDialog.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class ObjectList;
class TFraBottomPanelExt;
class Cls_DuvProject;
class Cls_DuvHuxPlacement;

class TDlgDuvHuxPlacement : public TPlacementDialog<Cls_DuvHuxPlacement> {
  Q_OBJECT

public:
  // One placement, or (pPlacement nullptr) new ones made by the project.
  TDlgDuvHuxPlacement(QWidget* pOwner, Cls_DuvProject* pProject, Cls_DuvHuxPlacement* pPlacement);
  // Several placements (not owned), on the list's first.
  TDlgDuvHuxPlacement(QWidget* pOwner, ObjectList* pPlacements, Cls_DuvProject* pProject);

  // Several placements (not owned) edited together; true when the dialog closed with OK.
  static bool EditMultiple(QWidget* pOwner, ObjectList* pPlacements, Cls_DuvProject* pProject);
  // The dialog of a request of the project model's dialog seam; answers its return code.
  static int ExecuteRequest(const SPlacementDialogRequest& req);

  void Cmb_ModelClick(bool bByUser);
  void Btn_SelOptionsClick();

  QLabel* Lbl_Model = nullptr;
  QComboBox* Cmb_Model = nullptr;
  QPushButton* Btn_SelOptions = nullptr;

protected:
  void InitDialog() override;
  // The name is tried on the placement itself; a model must be chosen.
  bool ValidateInput() override;
  void ApplyToPlacement(Cls_DuvHuxPlacement* pPlac) override;

private:
  void BuildForm();
  void FillModels(bool bInitial);

  std::unique_ptr<ObjectList> v_allHuxs;  // owns the list, not the units
};
