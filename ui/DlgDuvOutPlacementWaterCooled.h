#pragma once
// The outdoor system dialog "Edit Outdoor Unit Selection" of a water-cooled project. It works
// as the air-cooled dialog does (the system tree, series, family, ratio, piping, the automatic
// reselection that keeps nothing until OK) and shares its class operations; the design
// conditions are those of the cooling water circuit: the water inlet temperatures, glycol and
// glycol percentage of the project, and the system's water flow per module. A geothermal
// system (sub-class 1) has no glycol.
//
// Every reselection also writes the entered water side into the project and sets the
// project's values back afterwards, whatever happens in between.

#include <memory>

#include "project/ProjectDialogs.h"
#include "ui/DlgDuvOutPlacementBase.h"

class Cls_DuvProjectWaterCooled;
class Cls_DuvOutPlacementWaterCooled;

class TDlgDuvOutPlacementWaterCooled : public TDlgDuvOutPlacementBase {
  Q_OBJECT

public:
  TDlgDuvOutPlacementWaterCooled(QWidget* pOwner, Cls_DuvProjectWaterCooled* pProject,
                                 bool bReadOnly, Cls_DuvOutPlacementWaterCooled* pPlacement);
  ~TDlgDuvOutPlacementWaterCooled() override;

  static int ExecuteRequest(const SPlacementDialogRequest& req);

  Cls_DuvOutPlacementWaterCooled* Placement() const;
  // The inlet temperature and water flow (l/min) ranges over the allowed models.
  double MinInletTCool() const { return v_minInletTCool; }
  double MaxInletTCool() const { return v_maxInletTCool; }
  double MinInletTHeat() const { return v_minInletTHeat; }
  double MaxInletTHeat() const { return v_maxInletTHeat; }
  double MinWFR() const { return v_minWFR; }
  double MaxWFR() const { return v_maxWFR; }

  // --- Handlers ---
  void Cmb_ChGlycolClick();
  void Txt_GlycolPercentageExit(QObject* pSender);
  // A read-only dialog keeps the position as it was.
  void LayoutClick(QObject* pSender) override;
  // The option choice, read-only in a read-only dialog.
  void Btn_SelOptionsClick() override;

  // --- Controls of the cooling water circuit ---
  QGroupBox* Grb_Design = nullptr;
  CTDimValue *Txt_CoolInletWaterTemp = nullptr, *Txt_HeatInletWaterTemp = nullptr,
             *Txt_Wfr = nullptr;
  QLabel *Lbl_CoolOTempTitle = nullptr, *Lbl_CoolOTemp = nullptr, *Lbl_HeatOTempTitle = nullptr,
         *Lbl_HeatOTemp = nullptr;
  QLabel* Lbl_ChGlycol = nullptr;
  QComboBox* Cmb_ChGlycol = nullptr;
  QLineEdit* Txt_GlycolPercentage = nullptr;
  QLabel* Lbl_GlycolPercentageUnit = nullptr;
  QLabel* Lbl_None = nullptr;  // hidden: the middle word of the none item
  QLabel *Lbl_CoolPI = nullptr, *Lbl_HeatPI = nullptr;

  void AfterInitDialog() override;

protected:
  void InitDialog() override;
  int ModelClass() const override;
  std::function<void()> ApplyDesignEntries(Cls_DuvOutPlacement* pPlac) override;
  void ShowDesignFigures(Cls_DuvOutPlacement* pPlac, Cls_OutdoorUnit* pModel, bool bCooling,
                         bool bHeating) override;
  void ClearSelectionLabels() override;
  bool SelectsNewHeader() const override { return false; }
  void CopyDesignEntries(Cls_DuvOutPlacement* pCopy) const override;
  bool CheckDesignEntries() override;
  bool Commit(Cls_DuvOutPlacement* pCopy) override;

private:
  void BuildForm();
  Cls_DuvProjectWaterCooled* Project() const;
  bool Geothermal() const;
  // The glycol of the selected item; nullptr for the none item and without a selection.
  CTDbObject* SelectedGlycol() const;
  double EnteredGlycolPercentage() const;

  std::unique_ptr<ObjectList> v_glycols;  // owns the list, not the glycols
  double v_minInletTCool = 0, v_maxInletTCool = 0;
  double v_minInletTHeat = 0, v_maxInletTHeat = 0;
  double v_minWFR = 0, v_maxWFR = 0;
};
