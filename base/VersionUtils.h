#pragma once

// The program's version data: version number, version suffix, language, configuration
// name and the number of the online server it talks to.
//
// These are build settings. The version comes from the project version of the build
// (CMake's PROJECT_VERSION a.b.c, handed to VersionUtils.cpp as compile definitions); the
// suffix, language, configuration and server number have the standard build's values
// unless the build defines TAMBER_VERSION_SUFFIX, TAMBER_VERSION_LANGUAGE,
// TAMBER_CONFIGURATION_NAME or TAMBER_SERVER_ID for that file.
//
// A version number is a x 100 + b x 10 + c for version a.b.c, so the minor and patch
// numbers are single digits (5.7.1 is 571).

#include <QDate>
#include <QString>
#include <QtGlobal>

class CTVersionUtils {
public:
  // The version number (571 for 5.7.1).
  static int GetVersion();
  // The version number and the version suffix (empty for an official release).
  static int GetVersionEx(QString& szSuffix);
  // The version as a.b.c without suffix.
  static QString GetVersionString();
  // The version as a.b.c, followed by szSfxPre + suffix + szSfxPost when there is a suffix.
  static QString GetVersionStringEx(const QString& szSfxPre, const QString& szSfxPost = QString());
  // nVer as "nVer div 100.(nVer div 10) mod 10.nVer mod 10", then szSfxPre + szSfx +
  // szSfxPost when szSfx is not empty.
  static QString VersionString(int nVer, const QString& szSfx = QString(),
                               const QString& szSfxPre = QString(),
                               const QString& szSfxPost = QString());
  // The text with every "." removed, read as a decimal integer; 0 when that fails.
  static int String2Version(const QString& szStr);

  // The program's language ID (1033 when the build sets none).
  static quint32 GetLanguage();
  // The language of a packed language setting: its low 24 bits, 1033 when they are 0.
  static quint32 LanguageFromSetting(quint32 nSetting);
  // The configuration name ("Standard").
  static QString GetConfigurationName();
  // The number of the online server to use (0).
  static int GetTrelmServerID();

  // A date for documents in the program's language: the locale's long date format for
  // languages that need the Unicode font, otherwise "d MMMM yyyy" (day without leading
  // zero, full month name, four-digit year). Names come from the default QLocale.
  static QString DateAsString(const QDate& nDate);
  static QString DateAsString(const QDate& nDate, quint32 nLangID);
};
