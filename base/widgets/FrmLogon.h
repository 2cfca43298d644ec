#pragma once

#include "base/widgets/MessageCatalogue.h"

class QLabel;
class QLineEdit;
class TFraBottomPanelExt;

// The catalogue of the database layer's messages 5000..5033. The same form is the logon dialog
// (name and password) for storage engines that need a logon.
class TFrm_Logon : public TMessageCatalogueForm {
  Q_OBJECT

public:
  static constexpr int msgFirst = MessageCatalogues::kLogonFirst;
  static constexpr int msgLast = MessageCatalogues::kLogonLast;

  explicit TFrm_Logon(QWidget* pOwner = nullptr);
  ~TFrm_Logon() override;

  static TFrm_Logon* Instance() { return s_instance; }
  static void LogonMessageText(int nMsgNr, QString& szText);
  static QString ResourceName() { return MessageCatalogues::kLogon; }
  static int FirstNumber() { return msgFirst; }

  // Shows the dialog modally; true when it was closed with OK.
  bool LogOn();
  // The texts typed, after an OK; empty otherwise.
  QString GetName() const;
  QString GetPassword() const;

  QLineEdit* Ed_Name() const { return v_name; }
  QLineEdit* Ed_Password() const { return v_password; }
  TFraBottomPanelExt* Sbx_Bottom() const { return v_bottom; }

protected:
  void Loaded() override;
  bool CanAccept() override;
  void showEvent(QShowEvent* pEvent) override;

private:
  QLabel* v_lblName = nullptr;
  QLineEdit* v_name = nullptr;
  QLabel* v_lblPassword = nullptr;
  QLineEdit* v_password = nullptr;
  TFraBottomPanelExt* v_bottom = nullptr;
  bool v_loggedOn = false;

  static QPointer<TFrm_Logon> s_instance;
};
