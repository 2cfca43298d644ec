#pragma once
// The "Units in Effect" form and the radio groups that show the units of a quantity.

#include <QWidget>

#include <vector>

#include "base/Units.h"

class QGroupBox;

// The form is never shown: it carries the translatable names (one radio group per quantity,
// its title the quantity's name, its items the unit names). Installed as the units' source of
// names, building the table reads them back after the dialogs' loaded hook (the program's
// form translation) has run over a new form.
class TU_UnitsForm : public QWidget {
  Q_OBJECT

public:
  explicit TU_UnitsForm(QWidget* parent = nullptr);

  // The radio group of a quantity on this form (nullptr for the application quantities).
  QGroupBox* RadioGroup(U_RepUnit TheUnit) const;

  // Makes the translated form the source of the units' names (start-up, with a widget
  // application); the table is rebuilt by TU_Form::InitializeUnits.
  static void InstallNameSource();

  // Radio groups (a QGroupBox whose radio buttons are the items, numbered from 0).
  static void AssignControl(U_RepUnit TheUnit, QGroupBox* TheGroup);
  static void DoDimensionChange(U_RepUnit TheUnit, QGroupBox* TheGroup);
  static int RadioGroupItemIndex(const QGroupBox* TheGroup);  // -1 when none is selected
  static void SetRadioGroupItemIndex(QGroupBox* TheGroup, int TheIndex);

private:
  std::vector<QGroupBox*> v_groups;  // by quantity; nullptr where the form has none
};
