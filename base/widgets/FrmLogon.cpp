// The database layer's messages 5000..5033 and the logon dialog.
#include "base/widgets/FrmLogon.h"

#include "base/widgets/BottomPanel.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QPointer<TFrm_Logon> TFrm_Logon::s_instance;

TFrm_Logon::TFrm_Logon(QWidget* pOwner)
    : TMessageCatalogueForm(pOwner, QStringLiteral("Frm_Logon"), QStringLiteral("MessageStrings"),
                            ResourceName(), msgFirst) {
  // Only the first form made supplies the message texts; another one can still serve as a dialog.
  if (!s_instance) s_instance = this;
  setWindowTitle(QStringLiteral("Logon"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  auto* main = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  v_lblName = new QLabel(QStringLiteral("Name"), this);
  v_lblName->setObjectName(QStringLiteral("Lbl_Name"));
  v_name = new QLineEdit(this);
  v_name->setObjectName(QStringLiteral("Ed_Name"));
  v_lblPassword = new QLabel(QStringLiteral("Password"), this);
  v_lblPassword->setObjectName(QStringLiteral("Lbl_Password"));
  v_password = new QLineEdit(this);
  v_password->setObjectName(QStringLiteral("Ed_Password"));
  v_password->setEchoMode(QLineEdit::Password);
  fields->addRow(v_lblName, v_name);
  fields->addRow(v_lblPassword, v_password);
  main->addLayout(fields);
  v_bottom = new TFraBottomPanelExt(this, this);
  v_bottom->setObjectName(QStringLiteral("Sbx_Bottom"));
  main->addWidget(v_bottom);
}

TFrm_Logon::~TFrm_Logon() = default;

void TFrm_Logon::LogonMessageText(int nMsgNr, QString& szText) {
  szText = CatalogueText(s_instance, nMsgNr);
}

void TFrm_Logon::Loaded() {
  TMessageCatalogueForm::Loaded();
  // Both ends of this range are fixed constants, so it does not depend on how many texts the
  // catalogue holds.
  RegisterRange(&TFrm_Logon::LogonMessageText, msgFirst, msgLast);
}

// Marks the logon as accepted without looking at the fields, so an empty name or password passes
// too. Checking the credentials is left to the caller.
bool TFrm_Logon::CanAccept() {
  v_loggedOn = true;
  return true;
}

// Clears the results of an earlier logon first, so a cancelled second run cannot count as success.
// True needs both the return code 1 and the mark set by CanAccept.
bool TFrm_Logon::LogOn() {
  v_loggedOn = false;
  v_retCode = 2;
  return Execute() == 1 && v_loggedOn;
}

// Guarded by the flag, so text typed before a Cancel is not handed out.
QString TFrm_Logon::GetName() const { return v_loggedOn ? v_name->text() : QString(); }

QString TFrm_Logon::GetPassword() const { return v_loggedOn ? v_password->text() : QString(); }

void TFrm_Logon::showEvent(QShowEvent* pEvent) {
  TMessageCatalogueForm::showEvent(pEvent);
  DoUIAdjustments(this);
  // Set on every show, so a reused dialog starts in the name box again, wherever the focus was
  // last.
  v_name->setFocus(Qt::OtherFocusReason);
}
