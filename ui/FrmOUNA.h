#pragma once
// The allowed outdoor models frame of the Preferences dialog's "Outdoor Models" tab: the
// outdoor models of the project's outdoor group in two lists, "Allowed" and "Not allowed",
// with buttons to move them between the lists. Saving turns the "Not allowed" list into the
// project's not-allowed records, which the model selection then skips.

#include <QWidget>

#include <memory>

class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class Cls_DuvProject;
class Cls_OutdoorDevice;
class IPreferencesFrame;
class TFrm_Preferences;

class TFrmOUNA : public QWidget {
  Q_OBJECT

public:
  explicit TFrmOUNA(QWidget* pParent = nullptr);

  // Shows the models of pProject's group (none without a project).
  void SetupFrame(Cls_DuvProject* pProject);
  void DisplayData();
  // Writes the lists into the project's not-allowed records; bChanged tells whether a record
  // was added or removed. False, with message 10366 and nothing written, when no model would
  // stay allowed.
  bool SaveData(bool& bChanged);
  void UpdateButtons();

  // The catalogue model an item carries.
  static Cls_OutdoorDevice* ItemModel(const QListWidgetItem* pItem);

  // --- Handlers ---
  void Btn_OneLeftClick();
  void Btn_AllLeftClick();
  void Btn_AllRightClick();
  void Btn_OneRightClick();

  QGroupBox* Grb_Models = nullptr;
  QLabel *Lbl_Allowed = nullptr, *Lbl_NotAllowed = nullptr;
  QListWidget *Lbx_Allowed = nullptr, *Lbx_NotAllowed = nullptr;
  QToolButton *Btn_OneLeft = nullptr, *Btn_AllLeft = nullptr;
  QToolButton *Btn_AllRight = nullptr, *Btn_OneRight = nullptr;

private:
  Cls_DuvProject* v_project = nullptr;
};

// The frame as the Preferences dialog hosts it: filled from pProject when the dialog loads,
// saved into it when the dialog's checks reach it (a refusal keeps the dialog open).
std::unique_ptr<IPreferencesFrame> MakeAllowedModelsFrame(TFrm_Preferences& dlg,
                                                          Cls_DuvProject* pProject);
