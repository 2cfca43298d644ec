#pragma once
// "Edit Hux Device Selection": a heat-reclaim ventilation unit's name and model, one unit, new
// units one after another ("&Add" and "&Close"), or several units at once, where a model that
// differs between them is marked and kept unless the user chooses another.

#include <QList>

#include <memory>

#include "base/widgets/PersObjDialog.h"
#include "project/ProjectDialogs.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class ObjectList;
class TFraBottomPanelExt;
class Cls_DuvProject;
class Cls_DuvHuxPlacement;

class TDlgDuvHuxPlacement : public TPersObjDialog {
  Q_OBJECT

public:
  // One placement, or (pPlacement nullptr) new ones made by the project.
  TDlgDuvHuxPlacement(QWidget* pOwner, Cls_DuvProject* pProject, Cls_DuvHuxPlacement* pPlacement);
  ~TDlgDuvHuxPlacement() override;

  // Several placements (not owned) edited together; true when the dialog closed with OK.
  static bool EditMultiple(QWidget* pOwner, ObjectList* pPlacements, Cls_DuvProject* pProject);
  static std::unique_ptr<TDlgDuvHuxPlacement> CreateForMultiple(QWidget* pOwner,
                                                                ObjectList* pPlacements,
                                                                Cls_DuvProject* pProject);
  // The dialog of a request of the project model's dialog seam; answers its return code.
  static int ExecuteRequest(const SPlacementDialogRequest& req);

  Cls_DuvHuxPlacement* Placement() const;
  bool IsNew() const { return v_isNew; }
  TFraBottomPanelExt* BottomPanel() const { return v_bottom; }

  void Cmb_ModelClick(bool bByUser);
  void Btn_OKClick();
  void Btn_AddClick();
  void Btn_SelOptionsClick();

  QLabel *Lbl_Add = nullptr, *Lbl_AddHint = nullptr;
  QFrame* Pnl_Explain = nullptr;
  QLabel *Lbl_Name = nullptr, *Lbl_Model = nullptr;
  QLineEdit* Txt_Name = nullptr;
  QComboBox* Cmb_Model = nullptr;
  QPushButton* Btn_SelOptions = nullptr;

protected:
  void InitDialog() override;
  bool CanAccept() override;

private:
  TDlgDuvHuxPlacement(QWidget* pOwner, ObjectList* pPlacements, Cls_DuvProject* pProject);
  void BuildForm();
  void FillModels(bool bInitial);
  void ApplyToPlacement(Cls_DuvHuxPlacement* pPlac);

  QList<Cls_DuvHuxPlacement*> v_placements;
  ObjectList* v_objects = nullptr;        // the list of a multiple edit (not owned)
  std::unique_ptr<ObjectList> v_allHuxs;  // owns the list, not the units
  Cls_DuvProject* v_project = nullptr;
  bool v_isNew = false;
  bool v_multi = false;
  TFraBottomPanelExt* v_bottom = nullptr;
};
