#pragma once
// The outdoor system dialog "Edit Outdoor Unit Selection" of an air-cooled project: the
// system's name, series, family and connection ratio, the tree of its connected devices, its
// design conditions and piping data.
//
// Every change of an entry runs the model selection again on the system itself and shows the
// chosen model, its connection index and the available capacities; the entered values are
// put back afterwards (the chosen model stays), so that only OK keeps them. Devices connected,
// disconnected, added or deleted through the tree change the project at once and stay so
// after Cancel.
//
// The design conditions are those of outdoor air: the outdoor temperatures of cooling and
// heating, and the distance to a function unit where the model has one.

#include "project/ProjectDialogs.h"
#include "ui/DlgDuvOutPlacementBase.h"

class TDlgDuvOutPlacement : public TDlgDuvOutPlacementBase {
  Q_OBJECT

public:
  TDlgDuvOutPlacement(QWidget* pOwner, Cls_DuvProject* pProject, bool bReadOnly,
                      Cls_DuvOutPlacement* pPlacement);
  ~TDlgDuvOutPlacement() override;

  // The dialog of a request of the project model's dialog seam, shown through the dialog
  // runner; answers its return code.
  static int ExecuteRequest(const SPlacementDialogRequest& req);

  // The option choice, editable also in a read-only dialog.
  void Btn_SelOptionsClick() override;

  // --- Controls of the design conditions ---
  CTDimValue *Txt_CoolOutdoorTemp = nullptr, *Txt_HeatOutdoorTemp = nullptr;
  CTDimValue* Txt_DistToFuncUnit = nullptr;

protected:
  void InitDialog() override;
  int ModelClass() const override;
  std::function<void()> ApplyDesignEntries(Cls_DuvOutPlacement* pPlac) override;
  void ShowDesignFigures(Cls_DuvOutPlacement* pPlac, Cls_OutdoorUnit* pModel, bool bCooling,
                         bool bHeating) override;
  bool SelectsNewHeader() const override { return true; }
  void CopyDesignEntries(Cls_DuvOutPlacement* pCopy) const override;
  bool CheckDesignEntries() override;
  bool CheckPipingEntries() override;
  bool Commit(Cls_DuvOutPlacement* pCopy) override;

private:
  void BuildForm();
};
