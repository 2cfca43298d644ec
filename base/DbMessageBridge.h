#pragma once

#include "db/DbMessages.h"

class QWidget;

// Shows the object database's messages as the numbered-message boxes of TBaseMsg: errors,
// warnings and hints with an OK button, questions with Yes and No (Yes answers true). The
// boxes belong to the window that is active when the message comes.
class CTDbMessageBridge : public IDbMessageSink {
public:
  void Error(int nMsg, const QStringList& params) override;
  void Warning(int nMsg, const QStringList& params) override;
  void Hint(int nMsg, const QStringList& params) override;
  bool Question(int nMsg, const QStringList& params) override;
  QString Text(int nMsg, const QStringList& params) override;

  // Installs the program's bridge as the database's message sink (start-up).
  static void Install();

  // The window the boxes belong to: the one the owner source names (the windows of the
  // foundation install the active window as it); without a source, none.
  using TOwnerSource = QWidget* (*)();
  static void SetOwnerSource(TOwnerSource pSource);

private:
  static QWidget* Owner();
};
