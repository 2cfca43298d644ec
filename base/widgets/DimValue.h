#pragma once

// Input control for a physical value: a title label, a unit label and an edit box in a row,
// bound to one quantity. Value is always in the quantity's storage unit; the edit box shows
// it in the unit shown (the unit in effect of the quantity), with that unit's decimals, and
// follows every switch of the quantity's unit.

#include <QString>
#include <QWidget>

#include "base/Units.h"

class QLabel;
class QLineEdit;

class CTDimValue : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString CaptionTitle READ GetCaptionTitle WRITE SetCaptionTitle)
  Q_PROPERTY(int WidthTitle READ GetWidthTitle WRITE SetWidthTitle)
  Q_PROPERTY(int WidthUnit READ GetWidthUnit WRITE SetWidthUnit)
  Q_PROPERTY(int WidthEdit READ GetWidthEdit WRITE SetWidthEdit)
  Q_PROPERTY(int WidthSpacing READ GetWidthSpacing WRITE SetWidthSpacing)
  Q_PROPERTY(double Value READ GetValue WRITE SetValue)
  Q_PROPERTY(double ValueDisplayed READ GetValueDisplayed)
  Q_PROPERTY(bool Modified READ GetModified WRITE SetModified)

public:
  explicit CTDimValue(QWidget* parent = nullptr);
  ~CTDimValue() override;

  QString GetCaptionTitle() const;
  void SetCaptionTitle(const QString& caption);
  int GetWidthTitle() const { return v_widthTitle; }
  void SetWidthTitle(int width);
  int GetWidthUnit() const { return v_widthUnit; }
  void SetWidthUnit(int width);
  int GetWidthEdit() const { return v_widthEdit; }
  void SetWidthEdit(int width);
  int GetWidthSpacing() const { return FWidthSpacing; }
  void SetWidthSpacing(int width);

  U_RepUnit GetUnitID() const { return FUnitID; }
  void SetUnitID(U_RepUnit unit);  // binds to the quantity and shows its unit in effect
  int GetDimID() const { return FDimID; }
  void SetDimID(int index);  // the unit shown

  // The typed text read in the unit shown and converted to the storage unit.
  double GetValue();
  // Stores a value in the storage unit and shows it; OnChange fires before the edit box
  // is written. SetValueNoCallback does the same without OnChange.
  void SetValue(double value);
  void SetValueNoCallback(double nVal);
  double GetValueDisplayed() const { return FValueDisplayed; }

  // Changed by the user (the edit box's modified flag; the control's own rewrites keep it).
  bool GetModified() const;
  void SetModified(bool modified);

  QLineEdit* EditField() const { return vEditField; }
  QLabel* TitleLabel() const { return vTitle; }
  QLabel* UnitLabel() const { return vUnit; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

signals:
  void OnChange();
  void OnMouseEnter();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  static void DimChanged(void* TheObject, int CurrIndex, const QString& CurrUnitStr, int NewIndex,
                         const QString& NewUnitStr);
  void ApplyValue(double value, bool fireChange);
  void WriteEdit(const QString& text);
  void EditTextChanged();
  void EditExit();
  void Arrange();

  bool v_noUpdate = true;
  QLabel* vTitle = nullptr;
  QLabel* vUnit = nullptr;
  QLineEdit* vEditField = nullptr;
  int FWidthSpacing = 4;
  double FValue = 0;
  double FValueDisplayed = 0;
  U_RepUnit FUnitID = U_None;
  int FDimID = 0;
  bool v_bound = false;  // subscribed to FUnitID
  bool v_suppressChange = false;
  int v_widthTitle = 90;
  int v_widthUnit = 50;
  int v_widthEdit = 72;
  QSize v_size;
};
