#pragma once
// A pair of percentages, one for cooling and one for heating, on two sliders sharing a range.
// A negative percentage is a tolerance (the required capacity may be undershot by that much),
// a positive one a safety factor (added to the required capacity). The host sets the group's
// caption and the range.

#include <QWidget>

class QGroupBox;
class QLabel;
class QSlider;

class TFrmDeviations : public QWidget {
  Q_OBJECT

public:
  // The range the sliders are designed with, used when a host's range is empty.
  static constexpr int DesignedMin = -10;
  static constexpr int DesignedMax = 0;

  explicit TFrmDeviations(QWidget* pParent = nullptr);

  // Sets both sliders to the range (the designed range when nMin is not below nMax) and to
  // their values, and describes what the positions mean.
  void SetupFrame(int nMin, int nMax, int nCooling, int nHeating);
  // True when the two positions have the same sign or one is 0. When that holds, or without
  // validation, both are written to the out values; with validation and differing signs
  // nothing is written and the error is shown. Answers the sign test either way.
  bool ReadControls(int& nCooling, int& nHeating, bool bValidate);

  void Ctl_DevChange(QSlider* pSender);

  QGroupBox* Grb_Deviations = nullptr;
  QLabel *Lbl_CDevC = nullptr, *Lbl_DevC = nullptr;
  QSlider* Ctl_DevC = nullptr;
  QLabel *Lbl_CDevH = nullptr, *Lbl_DevH = nullptr;
  QSlider* Ctl_DevH = nullptr;
  QLabel *Lbl_DevCMin = nullptr, *Lbl_DevCMax = nullptr;
  QLabel *Lbl_DevHMin = nullptr, *Lbl_DevHMax = nullptr;
  QLabel *Lbl_Description = nullptr, *Lbl_DescriptionL = nullptr, *Lbl_DescriptionR = nullptr;

private:
  void PlaceDescription();
};
