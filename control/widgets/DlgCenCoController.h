#pragma once
// The two dialogs of centralized control: the name of a control group, and the options and
// control points of a controller model. Both edit a stored record and are shown once through
// RunDialog; InstallControlDialogs puts them behind the records' dialog seam.

#include <memory>

#include "base/widgets/PersObjDialog.h"
#include "control/ControlDialogSeam.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TFraBottomPanelExt;
class TFraChooseOptions;
class Cls_CenCoControllerGroup;
class Cls_CenCoControllerModel;
class Cls_SNVT;

// "Edit Control Group": the group's name, stored trimmed.
class TDlgCenCoControllerGroup : public TPersObjDialog {
  Q_OBJECT

public:
  TDlgCenCoControllerGroup(QWidget* pOwner, Cls_CenCoControllerGroup* pGroup, bool bReadOnly);

  QLineEdit* Txt_Name() const { return v_txtName; }
  TFraBottomPanelExt* Sbx_Bottom() const { return v_bottom; }
  TFraBottomPanelExt* BottomPanel() const { return v_bottom; }

protected:
  void InitDialog() override;
  bool CanAccept() override;

private:
  QLineEdit* v_txtName = nullptr;
  TFraBottomPanelExt* v_bottom = nullptr;
};

// A controller model's options ("Device Options") and the network variables it uses
// ("Control Points", shown only for a controller that offers any).
class TDlgCenCoControllerModel : public TPersObjDialog {
  Q_OBJECT

public:
  TDlgCenCoControllerModel(QWidget* pOwner, const SControllerModelDialogRequest& req);
  ~TDlgCenCoControllerModel() override;

  // The number of indoor units the chosen points allow: 64 without points, else 293 div the
  // number of points, at most 64.
  static int MaxIndoorsFor(int nCheckedPoints);

  QTabWidget* Pgc_Main() const { return v_tabs; }
  QWidget* Tsh_Options() const { return v_tshOptions; }
  QWidget* Tsh_ControlPoints() const { return v_tshPoints; }
  bool ControlPointsShown() const;
  TFraChooseOptions* Ctl_Options() const { return v_options; }
  QLabel* Lbl_Description() const { return v_lblDescription; }
  QLabel* Lbl_MaxIndoors() const { return v_lblMaxIndoors; }
  QTreeWidget* Lvw_CPControl() const { return v_lvwControl; }
  QTreeWidget* Lvw_CPMonitor() const { return v_lvwMonitor; }
  TFraBottomPanelExt* Sbx_Bottom() const { return v_bottom; }
  TFraBottomPanelExt* BottomPanel() const { return v_bottom; }

protected:
  void InitDialog() override;
  bool CanAccept() override;

private:
  void FillControlPoints();
  void ShowMaxIndoors();
  int CheckedCount() const;
  void WriteBack(QTreeWidget* pLvw);
  static Cls_SNVT* ItemPoint(const QTreeWidgetItem* pItem);

  Cls_CenCoControllerModel* v_model;
  SControllerModelDialogRequest v_req;
  std::unique_ptr<ObjectList> v_chosen;  // the model's control points, owned

  QLabel* v_lblDescription = nullptr;
  QTabWidget* v_tabs = nullptr;
  QWidget* v_tshOptions = nullptr;
  QWidget* v_tshPoints = nullptr;
  TFraChooseOptions* v_options = nullptr;
  QLabel* v_lblMaxCaption = nullptr;
  QLabel* v_lblMaxIndoors = nullptr;
  QWidget* v_pnlMiddle = nullptr;
  QGroupBox* v_grbControl = nullptr;
  QGroupBox* v_grbMonitor = nullptr;
  QTreeWidget* v_lvwControl = nullptr;
  QTreeWidget* v_lvwMonitor = nullptr;
  TFraBottomPanelExt* v_bottom = nullptr;
};

// Puts both dialogs behind the records' seam (shown through RunDialog).
void InstallControlDialogs();
