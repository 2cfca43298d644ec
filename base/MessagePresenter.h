#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What the value prompt asks for and which input it accepts.
struct TEditStringRequest {
  int captionMsgNr = 0;
  QString caption;  // resolved caption message
  int msgNr = 0;
  QString text;  // resolved prompt message
  QString defaultValue;
  bool allowEmpty = false;
  bool numericOnly = false;
  bool integerOnly = false;
  bool allowNegative = false;
  bool allowZero = false;
};

// The one place through which every message box and value prompt reaches the user. The
// program runs with the real boxes (CTQtMessagePresenter, base/widgets); tests install a
// scripted presenter so that no box ever waits for a user. pOwner is any widget of the window
// a box belongs to; the presenter finds the window.
class IMessagePresenter {
public:
  virtual ~IMessagePresenter() = default;

  // Shows a box of a kind (TBaseMsg::mtError ...) with a button set (TBaseMsg::mbYes ...
  // bits) and returns the result code (TBaseMsg::idOK ... idNo, or another value for a box
  // closed otherwise). pOwner is the window the box belongs to (null: the application).
  virtual int ShowBox(QWidget* pOwner, int nKind, int nButtons, int nMsgNr,
                      const QString& szCaption, const QString& szText) = 0;

  // Shows the value prompt; true with the edited text (untrimmed) when confirmed with OK.
  // Confirming runs TBaseMsg::EditAccepts, which reports what is wrong with the text.
  virtual bool EditString(QWidget* pOwner, const TEditStringRequest& req, QString& szEdited) = 0;
};

// Installs a presenter for the lifetime of the guard and puts the previous one back.
class CTMessagePresenterGuard {
public:
  explicit CTMessagePresenterGuard(IMessagePresenter* pPresenter);
  ~CTMessagePresenterGuard();
  CTMessagePresenterGuard(const CTMessagePresenterGuard&) = delete;
  CTMessagePresenterGuard& operator=(const CTMessagePresenterGuard&) = delete;

private:
  IMessagePresenter* v_previous;
};
