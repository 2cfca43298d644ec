/*
 * Builds the texts that the database exceptions carry. The three classes share only
 * std::runtime_error as a base, so a handler for one does not catch the others. Each fills what()
 * with UTF-8 when it is constructed, while a numbered error looks its readable text up later, when
 * Text() is called.
 */
#include "db/DbException.h"

#include "db/DbMessages.h"

// what() holds only the number, such as "message 12"; the parameters reach the reader through
// Text() or Params().
CTNumberedError::CTNumberedError(int nMsgNr, const QStringList& params)
    : std::runtime_error(QStringLiteral("message %1").arg(nMsgNr).toStdString()),
      m_msgNr(nMsgNr),
      m_params(params) {}

QString CTNumberedError::Text() const { return CTDbMessages::Text(m_msgNr, m_params); }

// Takes the message as given and adds no prefix; RaiseExc passes one that MessageFor has already
// completed.
CTDbException::CTDbException(int nCode, const QString& szMessage)
    : std::runtime_error(szMessage.toStdString()), m_code(nCode), m_message(szMessage) {}

// szExtra is ignored by codes whose text has no place for it. For example, excIDUsed with "7"
// gives "CTDbException: ID 7 is already used".
QString CTDbException::MessageFor(int nCode, const QString& szExtra) {
  QString text;
  switch (nCode) {
    case excRecNotFound:
      text = QStringLiteral("Record not found");
      break;
    case excRecNotInDB:
      text = QStringLiteral("Record not stored in database");
      break;
    case excRecAlreadyInDB:
      text = QStringLiteral("The record is already inserted into the database");
      break;
    case excRelRequired:
      text = QStringLiteral("Related record required in table ") + szExtra;
      break;
    case excOneToOne:
      text = QStringLiteral("1-to-1 relation with table ") + szExtra;
      break;
    case excDbStructure:
      text = QStringLiteral("Error in database structure ");
      break;
    case excTypeError:
      text = QStringLiteral("Invalid type conversion");
      break;
    case excCapable:
      text = QStringLiteral("Database has the capability '") + szExtra + QLatin1Char('\'');
      break;
    case excNotCapable:
      text =
          QStringLiteral("Database does not have the capability '") + szExtra + QLatin1Char('\'');
      break;
    case excIsAbstract:
      text =
          QStringLiteral("Cannot make instance of abstract table '") + szExtra + QLatin1Char('\'');
      break;
    case excNoEngines:
      text = QStringLiteral("There are no registed CTDbEngine classes");
      break;
    case excReadOnly:
      text = QStringLiteral("Database table '") + szExtra + QStringLiteral("' is read-only");
      break;
    case excIDUsed:
      text = QStringLiteral("ID ") + szExtra + QStringLiteral(" is already used");
      break;
    case excIDOutOfRange:
      text = QStringLiteral("ID ") + szExtra + QStringLiteral(" is out of range");
      break;
    // A code outside the enumeration still gets a text, so raising it keeps the number visible.
    default:
      text = QStringLiteral("Unknown exception code ") + QString::number(nCode);
      break;
  }
  return QStringLiteral("CTDbException: ") + text;
}

void CTDbException::RaiseExc(int nCode, const QString& szExtra) {
  throw CTDbException(nCode, MessageFor(nCode, szExtra));
}

LTBseFactExc::LTBseFactExc(const QString& szMessage)
    : std::runtime_error(szMessage.toStdString()), m_message(szMessage) {}
