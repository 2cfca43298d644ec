/*
 * Turns the version, language, configuration and server values passed in by the build into
 * constants and text. The version travels as one integer with a decimal place each for minor and
 * patch, which VersionString splits and String2Version reads back. The language setting is reduced
 * to an id, which then decides the form of dates.
 */
#include "base/VersionUtils.h"

#include <QLocale>

#include "base/Language.h"

#if !defined(TAMBER_VERSION_MAJOR) || !defined(TAMBER_VERSION_MINOR) || \
    !defined(TAMBER_VERSION_PATCH)
#error "The build passes the project version as TAMBER_VERSION_MAJOR/MINOR/PATCH"
#endif

#ifndef TAMBER_VERSION_SUFFIX
#define TAMBER_VERSION_SUFFIX ""
#endif
#ifndef TAMBER_VERSION_LANGUAGE
// 0 makes LanguageFromSetting choose 1033.
#define TAMBER_VERSION_LANGUAGE 0
#endif
#ifndef TAMBER_CONFIGURATION_NAME
#define TAMBER_CONFIGURATION_NAME "Standard"
#endif
#ifndef TAMBER_SERVER_ID
#define TAMBER_SERVER_ID 0
#endif

namespace {

// A minor of 10 would carry into the major: 4.10.0 would give 500, the same as 5.0.0.
static_assert(TAMBER_VERSION_MINOR >= 0 && TAMBER_VERSION_MINOR <= 9 && TAMBER_VERSION_PATCH >= 0 &&
                  TAMBER_VERSION_PATCH <= 9,
              "minor and patch versions are single digits");

// 4.2.7 becomes 427, so versions compare as plain integers.
constexpr int kVersion =
    TAMBER_VERSION_MAJOR * 100 + TAMBER_VERSION_MINOR * 10 + TAMBER_VERSION_PATCH;
constexpr quint32 kLanguageSetting = TAMBER_VERSION_LANGUAGE;
constexpr int kServerId = TAMBER_SERVER_ID;

}  // namespace

int CTVersionUtils::GetVersion() { return kVersion; }

int CTVersionUtils::GetVersionEx(QString& szSuffix) {
  szSuffix = QString::fromUtf8(TAMBER_VERSION_SUFFIX);
  return kVersion;
}

QString CTVersionUtils::GetVersionString() { return VersionString(kVersion); }

QString CTVersionUtils::GetVersionStringEx(const QString& szSfxPre, const QString& szSfxPost) {
  QString suffix;
  const int version = GetVersionEx(suffix);
  return VersionString(version, suffix, szSfxPre, szSfxPost);
}

QString CTVersionUtils::VersionString(int nVer, const QString& szSfx, const QString& szSfxPre,
                                      const QString& szSfxPost) {
  QString text = QString::number(nVer / 100) + '.' + QString::number((nVer / 10) % 10) + '.' +
                 QString::number(nVer % 10);
  // The text before and after belongs to the suffix and is dropped along with it.
  if (!szSfx.isEmpty()) text += szSfxPre + szSfx + szSfxPost;
  return text;
}

// Needs all three parts, as only the dots are removed: "4.2.7" gives 427. Text with a suffix is
// not a number and gives 0.
int CTVersionUtils::String2Version(const QString& szStr) {
  QString digits = szStr;
  digits.remove('.');
  bool ok = false;
  const int value = digits.toInt(&ok, 10);
  return ok ? value : 0;
}

quint32 CTVersionUtils::LanguageFromSetting(quint32 nSetting) {
  // Only the low 24 bits count: 0x01000407 gives 0x407.
  const quint32 lang = nSetting & 0xFFFFFF;
  return lang == 0 ? 1033 : lang;
}

quint32 CTVersionUtils::GetLanguage() { return LanguageFromSetting(kLanguageSetting); }

QString CTVersionUtils::GetConfigurationName() {
  return QString::fromUtf8(TAMBER_CONFIGURATION_NAME);
}

int CTVersionUtils::GetTrelmServerID() { return kServerId; }

QString CTVersionUtils::DateAsString(const QDate& nDate) {
  return DateAsString(nDate, GetLanguage());
}

QString CTVersionUtils::DateAsString(const QDate& nDate, quint32 nLangID) {
  // Month names come from the default locale; the language id selects only the layout.
  const QLocale locale;
  if (CTLangSupport::UseUnicodeFont(nLangID)) return locale.toString(nDate, QLocale::LongFormat);
  return locale.toString(nDate, QStringLiteral("d MMMM yyyy"));
}
