/*
 * Resolves a message number to display text by asking the message service first and falling back,
 * number by number, to a fixed switch when the answer is empty.
 */
#include "piping/PipingText.h"

#include "db/DbMessages.h"

namespace {

QString BuiltInText(int nMsg) {
  switch (nMsg) {
    case PipingMsg::ConnectionIndex:
      return QStringLiteral("Connection index");
    case PipingMsg::Header:
      return QStringLiteral("Header");
    case PipingMsg::Joint:
      return QStringLiteral("Joint");
    case PipingMsg::Corner:
      return QStringLiteral("Corner");
    case PipingMsg::Pipe:
      return QStringLiteral("Pipe");
    default:
      // A number without a case gives an empty string, so PipingText returns empty when the
      // service has no text either.
      return QString();
  }
}

}  // namespace

QString PipingText(int nMsg) {
  const QString s = CTDbMessages::Text(nMsg);
  return s.isEmpty() ? BuiltInText(nMsg) : s;
}
