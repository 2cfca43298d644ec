#pragma once
// "Edit Other Device Selection": which kind of other device "Add other devices" adds. Only the
// kinds the project offers are shown, stacked without gaps; one click on a kind chooses it.

#include <QList>

#include "base/widgets/BasicDialog.h"

class QGroupBox;
class QRadioButton;
class TFraBottomPanelExt;

class TFrmChooseHuxSeries : public TBasicDialog {
  Q_OBJECT

public:
  // The kinds by bit of the set, in the order of the buttons.
  enum THuxKindBit : int {
    kbHux = 0,
    kbRux = 1,
    kbQel = 2,
    kbTovo = 3,
    kbVelant = 4,
    kbHydrobox = 5,
    kbCount = 6,
  };
  // The class id of the placements of a kind's bit.
  static int ClassIdOfKind(int nBit);

  TFrmChooseHuxSeries(QWidget* pOwner, int nAvailableTypes);

  // True with the class id of the chosen kind; false when nothing is available or the user
  // cancels. One available kind is chosen without asking.
  static bool ChooseHuxType(QWidget* pOwner, int nAvailableTypes, int& nClassId);

  // The class id of the first checked button (0 without one).
  int ChosenClassId() const;

  void Rbn_SeriesClick();

  QGroupBox* Grp_Series = nullptr;
  QRadioButton *Rbn_Hux = nullptr, *Rbn_Rux = nullptr, *Rbn_Qel = nullptr, *Rbn_Tovo = nullptr,
               *Rbn_Velant = nullptr, *Rbn_Hydrobox = nullptr;
  QList<QRadioButton*> Buttons() const { return v_buttons; }
  TFraBottomPanelExt* BottomPanel() const { return v_bottom; }

protected:
  void InitDialog() override;
  void AfterInitDialog() override;

private:
  int v_availableTypes = 0;
  QList<QRadioButton*> v_buttons;
  TFraBottomPanelExt* v_bottom = nullptr;
};
