#pragma once
// The program's own message form and the real boxes of the numbered-message service.

#include "base/BaseMsg.h"
#include "base/MessagePresenter.h"
#include "base/widgets/BasicDialog.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The message form (form resource "TBASEMSG"): a box with any set of buttons, or the value
// prompt. The presenter creates one for each box and releases it after the modal run. Its
// hidden list "MessageStrings" carries the service's own messages -12..-1, so that the
// translation of the form translates them.
class TBaseMsgForm : public TBasicDialog {
  Q_OBJECT

public:
  // A box, or the value prompt (nKind 0).
  static TBaseMsgForm* CreateMsg(QWidget* pOwner, int nButtons, int nKind, const QString& szCaption,
                                 const QString& szText);
  static TBaseMsgForm* CreateEdit(QWidget* pOwner, const TEditStringRequest& req);
  ~TBaseMsgForm() override;

  QLineEdit* Txt_Edit() const { return v_edit; }
  QPushButton* Button(int nButton) const;  // by its button-set bit
  QLabel* TextLabel() const { return v_textLabel; }
  const QStringList& Lines() const { return v_strings; }

  // The text of message -12..-1 in the hidden list as the loaded hook (the translation of the
  // form) leaves it; the built-in text without a hook or a widget application.
  static QString TranslatedBaseText(int nMsgNr);

protected:
  void InitDialog() override;
  bool CanAccept() override;

private:
  TBaseMsgForm(QWidget* pOwner, int nButtons, int nKind, bool bForEdit);
  void ButtonClicked(int nButton);
  void EditChanged();

  QStringList v_strings;
  QString v_caption;
  QString v_text;
  TEditStringRequest v_request;
  bool v_forEdit = false;
  int v_dlgType = 0;
  int v_dlgBtns = 0;
  int v_freeSpace = 0;

  QListWidget* v_messageStrings = nullptr;
  QLabel* v_icon = nullptr;
  QLabel* v_textLabel = nullptr;
  QLineEdit* v_edit = nullptr;
  QWidget* v_bottom = nullptr;
  std::vector<std::pair<int, QPushButton*>> v_buttons;
};

// The real boxes: a standard message box where the platform's box can carry the buttons
// (errors, warnings, hints, and questions made only of Yes, No, OK, Cancel and Retry), the
// program's own message form for any other button set and for the value prompt. A box
// belongs to the window of the widget it is given.
class CTQtMessagePresenter : public IMessagePresenter {
public:
  int ShowBox(QWidget* pOwner, int nKind, int nButtons, int nMsgNr, const QString& szCaption,
              const QString& szText) override;
  bool EditString(QWidget* pOwner, const TEditStringRequest& req, QString& szEdited) override;

  // True when the standard box is used for this kind and button set.
  static bool UsesStandardBox(int nKind, int nButtons);
};
