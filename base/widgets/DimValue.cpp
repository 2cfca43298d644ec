#include "base/widgets/DimValue.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

CTDimValue::CTDimValue(QWidget* parent) : QWidget(parent) {
  // v_noUpdate stays set while the parts are made: nothing is reformatted yet.
  vTitle = new QLabel(QStringLiteral("A title"), this);
  vUnit = new QLabel(QStringLiteral("Unit"), this);
  vUnit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  vEditField = new QLineEdit(this);
  vEditField->installEventFilter(this);
  setFocusProxy(vEditField);
  connect(vEditField, &QLineEdit::textChanged, this, &CTDimValue::EditTextChanged);
  Arrange();
  v_noUpdate = false;
}

CTDimValue::~CTDimValue() {
  // The edit box outlives this part of the object while the children are destroyed.
  vEditField->removeEventFilter(this);
  disconnect(vEditField, nullptr, this, nullptr);
  if (v_bound) TU_Form::UnregisterDimChange(this, &CTDimValue::DimChanged, FUnitID);
}

QString CTDimValue::GetCaptionTitle() const { return vTitle->text(); }

void CTDimValue::SetCaptionTitle(const QString& caption) {
  vTitle->setText(caption);
  Arrange();
}

void CTDimValue::SetWidthTitle(int width) {
  v_widthTitle = std::max(0, width);
  Arrange();
}

void CTDimValue::SetWidthUnit(int width) {
  v_widthUnit = std::max(0, width);
  Arrange();
}

void CTDimValue::SetWidthEdit(int width) {
  v_widthEdit = std::max(0, width);
  Arrange();
}

void CTDimValue::SetWidthSpacing(int width) {
  FWidthSpacing = std::max(0, width);
  Arrange();
}

void CTDimValue::SetUnitID(U_RepUnit unit) {
  if (v_bound) TU_Form::UnregisterDimChange(this, &CTDimValue::DimChanged, FUnitID);
  FUnitID = unit;
  TU_Form::RegisterDimChange(this, &CTDimValue::DimChanged, FUnitID);
  v_bound = true;
  SetDimID(TU_Form::GetNewIndex(FUnitID));
}

void CTDimValue::SetDimID(int index) {
  FDimID = index;
  vUnit->setText(TU_Form::GetSpecificString(FUnitID, FDimID));
  if (!v_noUpdate) SetValue(FValue);
}

double CTDimValue::GetValue() {
  FValue = TU_Form::ConvertValue(TU_Form::GetNumber(vEditField->text()), FUnitID, FDimID, 0, true);
  return FValue;
}

void CTDimValue::SetValue(double value) { ApplyValue(value, true); }

void CTDimValue::SetValueNoCallback(double nVal) { ApplyValue(nVal, false); }

void CTDimValue::ApplyValue(double value, bool fireChange) {
  FValue = value;
  if (fireChange && !v_suppressChange) emit OnChange();
  FValueDisplayed = TU_Form::ConvertValue(FValue, FUnitID, 0, FDimID, true);
  WriteEdit(TU_Form::PutFmtNumber(FValueDisplayed, 0, TU_Form::GetDigits(FUnitID, FDimID)));
}

bool CTDimValue::GetModified() const { return vEditField->isModified(); }

void CTDimValue::SetModified(bool modified) { vEditField->setModified(modified); }

// The control's own writes neither run the typing clean-up nor clear the user's change mark.
void CTDimValue::WriteEdit(const QString& text) {
  const bool modified = vEditField->isModified();
  const bool wasNoUpdate = v_noUpdate;
  v_noUpdate = true;
  vEditField->setText(text);
  vEditField->setModified(modified);
  v_noUpdate = wasNoUpdate;
}

void CTDimValue::EditTextChanged() {
  if (v_noUpdate || !vEditField->hasFocus()) return;
  const QString text = vEditField->text();
  const QString cleaned = TU_Form::CheckNumber(text);
  if (cleaned == text) return;
  const int caret = vEditField->cursorPosition();
  WriteEdit(cleaned);
  vEditField->setCursorPosition(std::min<int>(caret, cleaned.size()));
}

void CTDimValue::EditExit() {
  FValueDisplayed = TU_Form::GetNumber(vEditField->text());
  FValue = TU_Form::ConvertValue(FValueDisplayed, FUnitID, FDimID, 0, true);
  if (!v_suppressChange) emit OnChange();
  WriteEdit(TU_Form::PutFmtNumber(FValueDisplayed, 0, TU_Form::GetDigits(FUnitID, FDimID)));
}

// A switch of the bound quantity's unit: show the stored value in the new unit, quietly.
void CTDimValue::DimChanged(void* TheObject, int, const QString&, int NewIndex, const QString&) {
  auto* self = static_cast<CTDimValue*>(TheObject);
  const bool was = self->v_suppressChange;
  self->v_suppressChange = true;
  self->SetDimID(NewIndex);
  self->v_suppressChange = was;
}

bool CTDimValue::eventFilter(QObject* watched, QEvent* event) {
  if (watched == vEditField) {
    if (event->type() == QEvent::FocusOut && !v_noUpdate) {
      // Leaving the box means focus moving on to another control of the program; a popup
      // menu, a window losing activation or a window being torn down (focus cleared, its
      // handlers possibly gone) is no exit.
      const auto* fe = static_cast<QFocusEvent*>(event);
      if (fe->reason() != Qt::PopupFocusReason && QApplication::focusWidget() &&
          QApplication::focusWidget() != vEditField)
        EditExit();
    } else if (event->type() == QEvent::Enter)
      emit OnMouseEnter();
  }
  return QWidget::eventFilter(watched, event);
}

void CTDimValue::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) Arrange();
}

// Title, unit label and edit box side by side with the spacing between them, each centred
// in the row of the tallest part; the control is as wide as the edit box's right edge.
void CTDimValue::Arrange() {
  const int hTitle = vTitle->sizeHint().height();
  const int hUnit = vUnit->sizeHint().height();
  const int hEdit = vEditField->sizeHint().height();
  const int row = std::max({hTitle, hUnit, hEdit});
  const int unitLeft = v_widthTitle + FWidthSpacing;
  const int editLeft = unitLeft + v_widthUnit + FWidthSpacing;
  vTitle->setGeometry(0, (row - hTitle) / 2, v_widthTitle, hTitle);
  vUnit->setGeometry(unitLeft, (row - hUnit) / 2, v_widthUnit, hUnit);
  vEditField->setGeometry(editLeft, (row - hEdit) / 2, v_widthEdit, hEdit);
  v_size = QSize(editLeft + v_widthEdit, row);
  setMinimumSize(v_size);
  resize(v_size);
  updateGeometry();
}

QSize CTDimValue::sizeHint() const { return v_size; }
