/*
 * Opens the organisation's QSettings and turns registry-style paths into group names within them.
 * Both Open overloads end in the same construction, while Group only rewrites text and opens
 * nothing.
 */
#include "base/Settings.h"

#include <QSettings>
#include <QStringList>

const QString& CTSettings::Organisation() {
  static const QString s_name = QStringLiteral("Corvane");
  return s_name;
}

std::unique_ptr<QSettings> CTSettings::Open(bool bAllUsers, bool bFallbacks) {
  return Open(Organisation(), bAllUsers, bFallbacks);
}

std::unique_ptr<QSettings> CTSettings::Open(const QString& szOrganisation, bool bAllUsers,
                                            bool bFallbacks) {
  auto s = std::make_unique<QSettings>(QSettings::NativeFormat,
                                       bAllUsers ? QSettings::SystemScope : QSettings::UserScope,
                                       szOrganisation);
  // QSettings has fallbacks enabled by default, so false must be passed on explicitly.
  s->setFallbacksEnabled(bFallbacks);
  return s;
}

QString CTSettings::Group(const QString& szRegistryPath) {
  QStringList parts = QString(szRegistryPath)
                          .replace(QLatin1Char('\\'), QLatin1Char('/'))
                          .split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // Both leading parts must match, so "Software\Other\X" stays whole as "Software/Other/X"; the
  // size check keeps parts[1] in range.
  if (parts.size() >= 2 && parts[0].compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0 &&
      parts[1].compare(Organisation(), Qt::CaseInsensitive) == 0)
    parts = parts.mid(2);
  return parts.join(QLatin1Char('/'));
}
