#pragma once

#include <QApplication>

// The application object of Tamber. An exception that escapes an event handler is shown to
// the user as an error box (the exception's text) and the program goes on with the next
// event; it never ends the program.
class TApplication : public QApplication {
  Q_OBJECT

public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* pReceiver, QEvent* pEvent) override;

  // Shows the text of a caught exception (message -100 in an error box).
  static void HandleException(const QString& szText);
};
