/*
 * Turns a base message number into display text in two steps. The message service is asked first,
 * and the built-in table answers only when the service returns an empty string. A number that
 * neither knows ends as an empty QString, so callers get no error for it.
 */
#include "catalog/CatalogText.h"

#include "db/DbMessages.h"

namespace {

// Numbers must match the CatalogMsg constants; 19, 20 and 25 have a text here but no constant
// there.
QString BuiltInText(int nMsg) {
  switch (nMsg) {
    case 17:
      return QStringLiteral("Quorl");
    case 18:
      return QStringLiteral("Nolra");
    case 19:
      return QStringLiteral("Basic");
    case 20:
      return QStringLiteral("Connection index");
    case 21:
      return QStringLiteral("Cooling only");
    case 22:
      return QStringLiteral("Heating only");
    case 23:
      return QStringLiteral("Heat pump");
    case 24:
      return QStringLiteral("Heat recovery");
    case 25:
      return QStringLiteral("Intelligent");
    case 26:
      return QStringLiteral("Remote evaporator");
    case 27:
      return QStringLiteral("ph");
    case 28:
      return QStringLiteral("BS-box");
    case 29:
      return QStringLiteral("Other device");
    case 30:
      return QStringLiteral("Header");
    case 31:
      return QStringLiteral("Indoor unit");
    case 32:
      return QStringLiteral("Joint");
    case 33:
      return QStringLiteral("Outdoor unit");
    case 34:
      return QStringLiteral("Hux");
    default:
      return QString();
  }
}

}  // namespace

QString CatalogBaseText(int nMsg) {
  const QString s = CTDbMessages::Text(nMsg);
  return s.isEmpty() ? BuiltInText(nMsg) : s;
}
