#pragma once
// The BS-box dialog "Edit BS-Box Selection": the name of one BS box placed in a system and,
// for a box that has no fixed number of connections yet, that number. It shows the series,
// the model the system's selection chose with its maximum connection index, the connection
// index of the units below the box, and opens the box's option choice.

#include <memory>

#include "base/widgets/PersObjDialog.h"
#include "project/ProjectDialogs.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ObjectList;
class TFraBottomPanelExt;
class Cls_DuvBSBPlacement;
class Cls_DuvProject;

class TDlgDuvBSBPlacement : public TPersObjDialog {
  Q_OBJECT

public:
  TDlgDuvBSBPlacement(QWidget* pOwner, Cls_DuvProject* pProject, bool bReadOnly,
                      Cls_DuvBSBPlacement* pPlacement);
  ~TDlgDuvBSBPlacement() override;

  // The dialog of a request of the project model's dialog seam, shown through the dialog
  // runner; answers its return code.
  static int ExecuteRequest(const SPlacementDialogRequest& req);

  Cls_DuvBSBPlacement* Placement() const;
  TFraBottomPanelExt* BottomPanel() const { return v_bottom; }
  // The allowed catalogue outdoor models of the box's system (the list is the dialog's).
  const ObjectList* AllowedOutdoors() const { return v_allOutdoors.get(); }

  // --- Handlers ---
  void Btn_SelOptionsClick();

  // --- Controls ---
  QLabel* Lbl_Name = nullptr;
  QLineEdit* Txt_Name = nullptr;
  QGroupBox* Grp_Model = nullptr;
  QLabel *Lbl_CSeries = nullptr, *Lbl_Series = nullptr;
  QLabel *Lbl_CModel = nullptr, *Lbl_Model = nullptr;
  QLabel *Lbl_CNbConnections = nullptr, *Lbl_NbConnections = nullptr;
  QComboBox* Cmb_NbConnections = nullptr;
  QPushButton* Btn_SelOptions = nullptr;
  QGroupBox* Grp_CapIndex = nullptr;
  QLabel *Lbl_CMax = nullptr, *Lbl_Max = nullptr;
  QLabel *Lbl_CActual = nullptr, *Lbl_Actual = nullptr;

protected:
  void InitDialog() override;
  void AfterInitDialog() override;
  bool CanAccept() override;

private:
  void BuildForm();
  // "1" and the unit counts of the multi-unit boxes that an allowed outdoor model may use.
  void FillConnectionCounts();
  void ShowModelInfo();
  bool CountIsChosen() const;

  std::unique_ptr<ObjectList> v_allOutdoors;  // owns the list, not the models
  Cls_DuvProject* v_project = nullptr;
  TFraBottomPanelExt* v_bottom = nullptr;
};
