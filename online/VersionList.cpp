/*
 * Turns the server's text list of published builds into the few worth offering to the installed
 * program. Read filters the lines against an LTUpgradeContext and fills v_entries, v_updater and
 * v_newest; Choose then picks at most one index for each pairing of language (English or the
 * program's) and configuration (default or the program's); Offered orders those indexes and drops
 * the ones that another build makes pointless. They must run in that order on one object, because
 * the indexes are good only until the next Read. Versions are compared as dotted text through
 * CompareVersions, not through the packed integers.
 */
#include "online/VersionList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

#include "base/Language.h"
#include "base/VersionUtils.h"
#include "catalog/DdbVersionInfo.h"
#include "online/TrelmIntegration.h"

namespace {

// One bad component discards the whole text, not just itself: "5.x.1", "5..1" and "" all give an
// empty list, which compares equal to "0".
QList<int> Components(const QString& szVersion) {
  QList<int> parts;
  for (const QString& p : szVersion.trimmed().split(QLatin1Char('.'))) {
    bool ok = false;
    const int n = p.trimmed().toInt(&ok);
    if (!ok || n < 0) return {};  // text that does not convert is version 0
    parts.append(n);
  }
  return parts;
}

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

LTUpgradeContext LTUpgradeContext::FromProgram() {
  LTUpgradeContext ctx;
  ctx.v_trelmServer = CTVersionUtils::GetTrelmServerID();
  ctx.v_appKey = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLower();
  ctx.v_appTitle = QCoreApplication::applicationName();
  ctx.v_appVersion = CTVersionUtils::GetVersionString();
  CTVersionUtils::GetVersionEx(ctx.v_appSuffix);
  ctx.v_appConfig = CTVersionUtils::GetConfigurationName();
  ctx.v_appLang = CTVersionUtils::GetLanguage();
  // The catalogue's version text is "<name> <a.b.c>".
  const QString db = Cls_DdbVersionInfo::GetCorvaneVersion();
  // Cutting at the first blank turns "Name 5.7.1" into "5.7.1"; without a blank the whole text is
  // taken as the version.
  const int blank = db.indexOf(QLatin1Char(' '));
  ctx.v_dbVersion = blank >= 0 ? db.mid(blank + 1).trimmed() : db.trimmed();
  // A version text that is empty or not numeric compares equal to 0 and so means that there is no
  // catalogue.
  ctx.v_hasDb = CTVersionList::CompareVersions(ctx.v_dbVersion, QStringLiteral("0")) > 0;
  return ctx;
}

int CTVersionList::CompareVersions(const QString& a, const QString& b) {
  const QList<int> pa = Components(a), pb = Components(b);
  // The shorter list is padded with zeros, so 5.7 equals 5.7.0, while 5.10 against 5.9 is decided
  // by 10 > 9 at the second component.
  for (qsizetype i = 0; i < qMax(pa.size(), pb.size()); ++i) {
    const int x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

QString CTVersionList::ThreeNumbers(const QString& szVersion) {
  QList<int> parts = Components(szVersion);
  while (parts.size() < 3) parts.append(0);
  return QStringLiteral("%1.%2.%3").arg(parts[0]).arg(parts[1]).arg(parts[2]);
}

void CTVersionList::Read(const QString& szText, const LTUpgradeContext& ctx) {
  v_entries.clear();
  v_updater.reset();
  v_newest.clear();
  qsizetype pos = 0;
  while (pos < szText.size()) {
    const qsizetype end = szText.indexOf(QStringLiteral("\r\n"), pos);
    if (end < 0) break;
    const QString line = szText.mid(pos, end - pos);
    pos = end + 2;
    // Six TABs guarantee seven fields, so f[0] to f[6] exist below.
    if (line.count(QLatin1Char('\t')) < 6) break;
    const QStringList f = line.split(QLatin1Char('\t'));
    LTVersionEntry e;
    e.v_versionText = f[1].trimmed();
    e.v_version = CTVersionUtils::String2Version(e.v_versionText);
    e.v_config = f[2].trimmed();
    e.v_language = f[3].trimmed().toUInt();
    e.v_dataVersionText = f[4].trimmed();
    e.v_dataVersion = CTVersionUtils::String2Version(e.v_dataVersionText);
    e.v_fileName = f[5].trimmed();
    e.v_fileSize = f[6].trimmed().toLongLong();
    if (e.v_fileSize < 0) e.v_fileSize = 0;
    if (SameText(f[0].trimmed(), QStringLiteral("Updater.exe"))) {
      // The updater's line is never filtered; it says the server publishes upgrades.
      e.v_version = 0;
      e.v_versionText.clear();
      v_updater = e;
      continue;
    }
    const int byVersion = CompareVersions(e.v_versionText, ctx.v_appVersion);
    if (byVersion < 0) continue;
    if (!e.v_config.isEmpty() && !SameText(e.v_config, ctx.v_appConfig)) continue;
    if (e.v_language != ctx.v_appLang && e.v_language != kEnglish) continue;
    // The installed version itself is kept only with newer catalogue data: for a program 5.7.1
    // with data 5.7.0, a 5.7.1 build with data 5.7.2 stays and one with data 5.7.0 goes.
    if (byVersion == 0 && CompareVersions(e.v_dataVersionText, ctx.v_dbVersion) <= 0) continue;
    // Taken over all kept entries, whatever their language or configuration; Choose and Offered
    // measure against it.
    if (v_newest.isEmpty() || CompareVersions(e.v_versionText, v_newest) > 0)
      v_newest = e.v_versionText;
    v_entries.append(e);
  }
}

CTVersionList::Candidates CTVersionList::Choose(const LTUpgradeContext& ctx) const {
  Candidates c;
  auto older = [this](int candidate, const LTVersionEntry& e) {
    return candidate < 0 ||
           CompareVersions(v_entries[candidate].v_versionText, e.v_versionText) < 0;
  };
  for (int i = 0; i < v_entries.size(); ++i) {
    const LTVersionEntry& e = v_entries[i];
    const bool english = e.v_language == kEnglish;
    const bool own = e.v_language == ctx.v_appLang;
    const bool defaultConfig = e.v_config.isEmpty();
    const bool ownConfig = SameText(e.v_config, ctx.v_appConfig);
    // At the newest version the assignment is unconditional, so it also replaces an older build
    // picked earlier. One entry can fill several slots: for an English program eDefault and
    // lDefault are the same index, and with an empty v_appConfig the default and configuration
    // slots coincide.
    if (CompareVersions(e.v_versionText, v_newest) == 0) {
      if (english && defaultConfig) c.eDefault = i;
      if (english && ownConfig) c.eConfig = i;
      if (own && defaultConfig) c.lDefault = i;
      if (own && ownConfig) c.lConfig = i;
    } else if (!ctx.v_appConfig.isEmpty() && ownConfig) {
      // Default builds count only at v_newest, but the program's own configuration may lag behind:
      // its highest older build remains a candidate.
      if (english && older(c.eConfig, e)) c.eConfig = i;
      if (own && older(c.lConfig, e)) c.lConfig = i;
    }
  }
  return c;
}

QList<int> CTVersionList::Offered(const Candidates& c) const {
  QList<int> rows;
  if (c.eDefault < 0 || !v_updater) return rows;
  auto version = [this](int i) { return v_entries[i].v_versionText; };
  // A build in the program's own language and configuration at the newest version leaves nothing
  // else to offer.
  if (c.lConfig >= 0 && CompareVersions(version(c.lConfig), v_newest) == 0) return {c.lConfig};
  if (c.lConfig >= 0) rows.append(c.lConfig);
  if (c.lDefault >= 0 && c.lDefault != c.lConfig &&
      (c.lConfig < 0 || CompareVersions(version(c.lDefault), version(c.lConfig)) != 0))
    rows.append(c.lDefault);
  // The index tests keep a build that fills several slots from being listed twice. The English
  // build of the configuration must also be newer than the own-language one: 5.9.0 is added beside
  // 5.8.0, a second 5.8.0 is not.
  if (c.eConfig >= 0 && c.eConfig != c.lDefault && c.eConfig != c.lConfig &&
      (c.lConfig < 0 || CompareVersions(version(c.lConfig), version(c.eConfig)) < 0))
    rows.append(c.eConfig);
  // Both default slots hold only builds of v_newest, so the English default is added just when
  // there is no own-language default.
  if (c.eDefault != c.lConfig && c.eDefault != c.lDefault && c.eDefault != c.eConfig &&
      (c.lDefault < 0 || CompareVersions(version(c.lDefault), version(c.eDefault)) < 0))
    rows.append(c.eDefault);
  return rows;
}

QString CTVersionList::SizeText(qint64 nBytes) {
  // Rounding happens in tenths: 13000000 bytes give 124, shown as 12.4, and 2097152 give 20, shown
  // as 2 because 'g' drops trailing zeros.
  const double tenths = std::round(static_cast<double>(nBytes) * 10.0 / 1048576.0);
  return QLocale().toString(tenths / 10.0, 'g', 15) + QStringLiteral("MB");
}

QStringList CTVersionList::RowTexts(const LTVersionEntry& e, const LTUpgradeContext& ctx) {
  QStringList row;
  row << ctx.v_appTitle + QLatin1Char(' ') + ThreeNumbers(e.v_versionText);
  row << CTLangSupport::ID2String(e.v_language);
  if (ctx.v_hasDb) {
    row << (e.v_config.isEmpty() ? QStringLiteral("<default>") : e.v_config);
    row << ThreeNumbers(e.v_dataVersionText);
  } else {
    row << QStringLiteral("n/a") << QStringLiteral("n/a");
  }
  row << SizeText(e.v_fileSize);
  return row;
}

QString CTVersionList::RequestURL(const LTUpgradeContext& ctx) {
  return QStringLiteral("scripts/trelm_get_versions.asp?name=") +
         CTTrelmIntegration::EncodeQueryValue(ctx.v_appKey);
}
