#pragma once
// The exceptions of the object database.

#include <QString>
#include <QStringList>
#include <stdexcept>

enum CTDbExceptionCode : int {
  excRecNotFound = 0,
  excRecNotInDB = 1,
  excRecAlreadyInDB = 2,
  excRelRequired = 3,
  excOneToOne = 4,
  excDbStructure = 5,
  excTypeError = 6,
  excCapable = 7,
  excNotCapable = 8,
  excIsAbstract = 9,
  excNoEngines = 10,
  excReadOnly = 11,
  excIDUsed = 12,
  // An object ID outside 1..2147483647: asked for (a negative ID), or the next one of a table
  // whose largest ID ever given is already the largest there is.
  excIDOutOfRange = 13,
};

class CTDbException : public std::runtime_error {
public:
  CTDbException(int nCode, const QString& szMessage);
  int Code() const { return m_code; }
  QString Message() const { return m_message; }

  // "CTDbException: " followed by the text of the code (with szExtra where the code takes one).
  static QString MessageFor(int nCode, const QString& szExtra);
  [[noreturn]] static void RaiseExc(int nCode, const QString& szExtra = QString());

private:
  int m_code;
  QString m_message;
};

// A failure as the user is told it: a numbered message with its parameters.
class CTNumberedError : public std::runtime_error {
public:
  CTNumberedError(int nMsgNr, const QStringList& params);
  int MsgNr() const { return m_msgNr; }
  const QStringList& Params() const { return m_params; }
  // The message's text with its parameters, from the installed message sink.
  QString Text() const;

private:
  int m_msgNr;
  QStringList m_params;
};

// State errors of the factory: "Database already connected", "Database not connected".
class LTBseFactExc : public std::runtime_error {
public:
  explicit LTBseFactExc(const QString& szMessage);
  QString Message() const { return m_message; }

private:
  QString m_message;
};
