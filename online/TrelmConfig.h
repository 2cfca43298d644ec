#pragma once
// The download servers of the online services. A server id names one of the maker's download
// servers; its host is configuration of the deployment, kept in the settings group
// "Hi-Nolra Selection/NolraTamber/Online" as "Host<id>" (and "Port<id>" where a server does
// not listen on the https port). No host is built into the program: an id without a host
// gives an empty host, and every exchange with it fails.

#include <QString>

class CTTrelmConfig {
public:
  // The https port, left out of a URL.
  static constexpr int kDefaultPort = 443;

  // The host and port of a server id (0, 1, 2 and 10 are the known servers; any other id
  // has no host).
  static void GetHTTPServerNameAndPort(int nServerID, QString& szServerName, int& nPort);
  // The caption of a server in the upgrade frame: "Orvat", "Ulmo", "Kelvo" or "n/a".
  static QString ServerCaption(int nServerID);
  // Whether the server collects usage data (the privacy notice must be accepted first).
  static bool CollectsUsageData(int nServerID) { return nServerID == 0 || nServerID == 10; }

  static QString SettingsGroup() { return QStringLiteral("Hi-Nolra Selection/NolraTamber/Online"); }
};
