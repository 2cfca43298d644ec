// The "Units in Effect" form as the source of the units' names, and the radio groups.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLocale>
#include <QRadioButton>

#include <vector>

#include "base/Units.h"
#include "base/widgets/BasicDialog.h"
#include "base/widgets/UnitsForm.h"
#include "tests/support/GTestQt.h"

namespace {

// Checks that the unit table takes its names from the units form, and that a radio group shows and
// changes the unit in effect. The table is shared static state, so it is rebuilt before and after
// each test. A loaded hook can change the form's texts before they are read; a group is filled by
// AssignControl and its choice applied by DoDimensionChange, which also informs registered
// handlers.
class UnitsFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    QLocale::setDefault(QLocale::c());
    TU_Form::CleanupUnits();
    TU_Form::InitializeUnits();
  }
  void TearDown() override {
    // The hook must go before the rebuild below, or the translated names would stay in the table
    // for later tests.
    TBasicDialog::SetLoadedHook({});
    TU_Form::CleanupUnits();
    TU_Form::InitializeUnits();
  }
};

TEST_F(UnitsFormTest, TableReadsNamesFromTheTranslatedForm) {
  TBasicDialog::SetLoadedHook([](QWidget* form) {
    auto* group = form->findChild<QGroupBox*>("TempUnits");
    ASSERT_NE(group, nullptr);
    group->setTitle("Temperatur");
    group->findChildren<QRadioButton*>().at(1)->setText("Grad F");
  });
  // The table built in SetUp has the untranslated names; only a rebuild loads the form again and
  // runs the hook.
  TU_Form::CleanupUnits();
  TU_Form::InitializeUnits();
  EXPECT_EQ(TU_Form::UnitString(U_Temperature), "Temperatur");
  EXPECT_EQ(TU_Form::GetSpecificString(U_Temperature, 0), "°C");
  EXPECT_EQ(TU_Form::GetSpecificString(U_Temperature, 1), "Grad F");
  EXPECT_EQ(TU_Form::UnitString(U_Appl1), "Appl1");
}

TEST_F(UnitsFormTest, RadioGroupShowsAndSetsTheUnitInEffect) {
  QGroupBox group;
  TU_Form::SetNewIndex(U_Airflow, 1, false);
  TU_UnitsForm::AssignControl(U_Airflow, &group);
  TU_UnitsForm::AssignControl(U_Airflow, &group);  // a second fill replaces the items
  EXPECT_EQ(group.title(), "Airflow");
  const auto buttons = group.findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 3);
  EXPECT_EQ(buttons[2]->text(), "m³/s");
  EXPECT_EQ(TU_UnitsForm::RadioGroupItemIndex(&group), 1);

  std::vector<QString> names;
  TU_Form::RegisterDimChange(
      &names,
      [](void* o, int, const QString&, int, const QString& name) {
        static_cast<std::vector<QString>*>(o)->push_back(name);
      },
      U_Airflow);
  buttons[2]->click();
  EXPECT_EQ(TU_Form::GetNewIndex(U_Airflow), 1);  // only DoDimensionChange applies it
  TU_UnitsForm::DoDimensionChange(U_Airflow, &group);
  EXPECT_EQ(TU_Form::GetNewIndex(U_Airflow), 2);
  // One entry means one call, with the new unit's name: the click alone informed nobody.
  EXPECT_EQ(names, std::vector<QString>{"m³/s"});

  TU_UnitsForm::SetRadioGroupItemIndex(&group, -1);
  EXPECT_EQ(TU_UnitsForm::RadioGroupItemIndex(&group), -1);
  TU_UnitsForm::DoDimensionChange(U_Airflow, &group);  // nothing selected: nothing changes
  EXPECT_EQ(TU_Form::GetNewIndex(U_Airflow), 2);
  // The registration holds the address of a local vector, so it must end before the vector does.
  TU_Form::UnregisterDimChange(&names, nullptr, U_Airflow);
}

}  // namespace
