#pragma once
// The price file in use: its name, its state or expiry date, "Browse..." to choose another
// and "Clear" to use none. A choice acts at once: the chosen file is stored in the settings
// and loaded, and the owner is told through the change callback.

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

#include "online/PriceFile.h"

class QLabel;
class QPushButton;

class TFrmPriceFileAdmin : public QWidget {
  Q_OBJECT

public:
  using CTChangeCallback = std::function<void()>;

  // The colours of the values and of the states (and of an expiry date close at hand).
  static QColor ValueColor() { return QColor(Qt::blue); }
  static QColor StateColor() { return QColor(Qt::red); }

  explicit TFrmPriceFileAdmin(QWidget* pParent = nullptr);

  // szRegistryKey and bAllUsers name the settings of the file's name; an expiry date within
  // nWarningDays shows in the state colour; pCallback is told after every choice.
  void Initialize(const QString& szRegistryKey, bool bAllUsers, int nWarningDays,
                  CTChangeCallback pCallback);
  // Shows the chosen file and its state (loading it when it is not the loaded one, unloading it
  // when it has expired).
  void UpdateDisplay();
  // The state shown last.
  EPriceFileState State() const { return v_state; }

  // --- Handlers ---
  void Btn_BrowseClick();
  void Btn_ClearClick();

  // --- Controls ---
  QLabel *Lbl_FileNameCaption = nullptr, *Lbl_FileName = nullptr;
  QLabel *Lbl_ExpiryCaption = nullptr, *Lbl_ExpiryDate = nullptr;
  QLabel *Lbl_NotValid = nullptr, *Lbl_NotFound = nullptr, *Lbl_Expired = nullptr;
  QPushButton *Btn_Browse = nullptr, *Btn_Clear = nullptr;

private:
  // Stores a file name (empty: none), loads it and tells the owner.
  void ChooseFile(const QString& szFileName);

  QString v_registryKey;
  bool v_allUsers = false;
  int v_warningDays = 0;
  CTChangeCallback v_callback;
  EPriceFileState v_state = EPriceFileState::None;
};
