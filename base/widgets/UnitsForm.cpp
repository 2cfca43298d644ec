/*
 * Builds a hidden form of radio groups from the unit table's quantities, and fills and reads such
 * groups in other dialogs. When the table asks for names, a temporary form is made, passed through
 * the loaded hook and copied back into the table by position. The static group functions hold no
 * state: each finds the button group as a direct child of the box, and the button id is the unit's
 * index.
 */
#include "base/widgets/UnitsForm.h"

#include "base/widgets/BasicDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The button group that numbers the radio buttons of a group box.
QButtonGroup* buttonGroupOf(const QGroupBox* group) {
  return group ? group->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

TU_UnitsForm::TU_UnitsForm(QWidget* parent) : QWidget(parent), v_groups(U_RepUnitCount, nullptr) {
  setObjectName(QStringLiteral("U_Form"));
  setWindowTitle(QStringLiteral("Units in Effect"));
  auto* layout = new QVBoxLayout(this);
  for (const TU_Form::TFormQuantity& q : TU_Form::FormQuantities()) {
    auto* group = new QGroupBox(q.caption, this);
    group->setObjectName(q.group);
    auto* groupLayout = new QVBoxLayout(group);
    auto* buttons = new QButtonGroup(group);
    int id = 0;
    for (const QString& name : q.unitNames) {
      auto* rb = new QRadioButton(name, group);
      buttons->addButton(rb, id++);
      groupLayout->addWidget(rb);
    }
    layout->addWidget(group);
    // Stored by quantity, so quantities that FormQuantities leaves out keep nullptr.
    v_groups[q.unit] = group;
  }
}

QGroupBox* TU_UnitsForm::RadioGroup(U_RepUnit TheUnit) const {
  const int q = static_cast<int>(TheUnit);
  return q >= 0 && q < int(v_groups.size()) ? v_groups[q] : nullptr;
}

void TU_UnitsForm::InstallNameSource() {
  TU_Form::SetNameSource([](std::vector<CTUnitData>& table) {
    // The names come from the form as the dialogs' loaded hook (the form translation) leaves
    // it, when widgets can be made.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    // Lives only for this call; the hook must run before the captions are read, or they would be
    // the untranslated ones.
    TU_UnitsForm form;
    TBasicDialog::CallLoadedHook(&form);
    for (int q = 0; q < int(table.size()); ++q) {
      const QGroupBox* group = form.RadioGroup(static_cast<U_RepUnit>(q));
      if (!group) continue;
      CTUnitData& data = table[q];
      data.v_Caption = group->title();
      const QButtonGroup* buttons = buttonGroupOf(group);
      // Id i pairs with dimension i; a dimension without a button keeps its caption.
      for (int i = 0; buttons && i < int(data.v_Dimensions.size()); ++i)
        if (const QAbstractButton* b = buttons->button(i))
          data.v_Dimensions[i].v_Caption = b->text();
    }
  });
}

// ---------------------------------------------------------------------------------------
// Radio groups

void TU_UnitsForm::AssignControl(U_RepUnit TheUnit, QGroupBox* TheGroup) {
  const int q = static_cast<int>(TheUnit);
  if (!TheGroup || q < 0 || q >= U_RepUnitCount) return;
  TheGroup->setTitle(TU_Form::UnitString(TheUnit));
  QButtonGroup* buttons = buttonGroupOf(TheGroup);
  if (!buttons) buttons = new QButtonGroup(TheGroup);
  // Old buttons go first, so a repeated call leaves no duplicate ids. With three units the new ids
  // are 0, 1 and 2.
  for (QAbstractButton* b : buttons->buttons()) {
    buttons->removeButton(b);
    delete b;
  }
  QLayout* layout = TheGroup->layout();
  if (!layout) layout = new QVBoxLayout(TheGroup);
  const int count = TU_Form::DimensionCount(TheUnit);
  for (int i = 0; i < count; ++i) {
    auto* rb = new QRadioButton(TU_Form::GetSpecificString(TheUnit, i), TheGroup);
    buttons->addButton(rb, i);
    layout->addWidget(rb);
  }
  SetRadioGroupItemIndex(TheGroup, TU_Form::GetNewIndex(TheUnit));
}

void TU_UnitsForm::DoDimensionChange(U_RepUnit TheUnit, QGroupBox* TheGroup) {
  // With no button checked, -1 is passed on.
  TU_Form::SetNewIndex(TheUnit, RadioGroupItemIndex(TheGroup), true);
}

int TU_UnitsForm::RadioGroupItemIndex(const QGroupBox* TheGroup) {
  const QButtonGroup* buttons = buttonGroupOf(TheGroup);
  return buttons ? buttons->checkedId() : -1;
}

void TU_UnitsForm::SetRadioGroupItemIndex(QGroupBox* TheGroup, int TheIndex) {
  QButtonGroup* buttons = buttonGroupOf(TheGroup);
  if (!buttons) return;
  // An index without a button, such as -1, clears the selection instead.
  if (QAbstractButton* b = buttons->button(TheIndex)) {
    b->setChecked(true);
  } else if (QAbstractButton* checked = buttons->checkedButton()) {
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for that
    // one step.
    buttons->setExclusive(false);
    checked->setChecked(false);
    buttons->setExclusive(true);
  }
}
