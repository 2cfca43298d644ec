#pragma once
// The hydrobox dialog "Edit Indoor Unit Selection": a water module connected to an outdoor
// system like an indoor unit. The user chooses family, model and leaving water temperature;
// the temperature, a whole number of degrees Celsius offered by the model's heating header,
// is the placement's own heating temperature. No room, no manual selection, no design
// criteria, no group address.
//
// Three modes as in the indoor-unit dialog: one hydrobox, new ones one after another (OK reads
// "&Add", Cancel "&Close"), several hydroboxes with differing values marked.

#include <memory>

#include "ui/PlacementDialog.h"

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

class TDlgDuvHydroboxPlacement : public TPlacementDialog<Cls_DuvIndPlacement> {
  Q_OBJECT

public:
  // One hydrobox, or (pPlacement nullptr) new ones made by the maker (without one, by the
  // project's creator of hydroboxes).
  TDlgDuvHydroboxPlacement(QWidget* pOwner, Cls_DuvProject* pProject,
                           Cls_DuvIndPlacement* pPlacement, CTIndPlacementMaker maker = {});
  // Several hydroboxes (not owned), on the list's first.
  TDlgDuvHydroboxPlacement(QWidget* pOwner, ObjectList* pPlacements, Cls_DuvProject* pProject);

  // Several hydroboxes edited together; true when the dialog closed with OK.
  static bool EditMultiple(QWidget* pOwner, ObjectList* pPlacements, Cls_DuvProject* pProject);
  // The dialog of a request of the project model's dialog seam, shown through the dialog
  // runner; answers its return code.
  static int ExecuteRequest(const SPlacementDialogRequest& req);
  // A temperature as the list holds it: whole degrees, halves to the even number.
  static int WholeDegrees(double nTemp);

  // The whole-number temperature of a list item (0 for the differing-values entry).
  int LwtOf(int nIx) const;

  // --- Handlers ---
  void Cmb_IUFamClick();
  void Cmb_ModelClick(bool bByUser);
  void Cmb_LWTClick();
  void Btn_SelOptionsClick();

  // --- Controls ---
  QGroupBox* Grp_Model = nullptr;
  QLabel *Lbl_SeriesTitle = nullptr, *Lbl_Series = nullptr, *Lbl_IUFam = nullptr,
         *Lbl_CModel = nullptr, *Lbl_LWT = nullptr;
  QComboBox *Cmb_IUFam = nullptr, *Cmb_Model = nullptr, *Cmb_LWT = nullptr;
  QPushButton* Btn_SelOptions = nullptr;

protected:
  void InitDialog() override;
  bool ValidateInput() override;
  void ApplyToPlacement(Cls_DuvIndPlacement* pPlac) override;

private:
  void BuildForm();
  void FillModels(bool bInitial);
  void FillLWT(bool bInitial);

  std::unique_ptr<ObjectList> v_allIndoors;
};
