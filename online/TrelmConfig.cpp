/*
 * Reads the host and port of a download server from the settings and supplies its caption. An
 * empty host is the sign that a server cannot be used.
 */
#include "online/TrelmConfig.h"

#include <QSettings>

#include "base/Settings.h"

void CTTrelmConfig::GetHTTPServerNameAndPort(int nServerID, QString& szServerName, int& nPort) {
  szServerName.clear();
  nPort = kDefaultPort;
  if (nServerID != 0 && nServerID != 1 && nServerID != 2 && nServerID != 10) return;
  const std::unique_ptr<QSettings> s = CTSettings::Open();
  s->beginGroup(SettingsGroup());
  szServerName = s->value(QStringLiteral("Host%1").arg(nServerID)).toString().trimmed();
  bool ok = false;
  const int port = s->value(QStringLiteral("Port%1").arg(nServerID)).toInt(&ok);
  // A stored 8443 is taken; 0, 70000 or a text that is no number leaves 443.
  if (ok && port > 0 && port < 65536) nPort = port;
}

// Server 10 can have a host but has no caption, so it shows "n/a" like an unknown id.
QString CTTrelmConfig::ServerCaption(int nServerID) {
  switch (nServerID) {
    case 0:
      return QStringLiteral("Orvat");
    case 1:
      return QStringLiteral("Ulmo");
    case 2:
      return QStringLiteral("Kelvo");
    default:
      return QStringLiteral("n/a");
  }
}
