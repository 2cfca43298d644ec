#pragma once
// The published builds that fit the installed program.
//
// The server's version list is text lines, each ended by CR LF, of seven TAB-separated
// fields: program file name ("Updater.exe" marks the updater's line), program version
// (dotted), configuration name (empty: the default configuration), language id, catalogue
// data version (dotted), path of the file on the server, size in bytes. Versions compare
// component by component, so 5.10.0 is below 6.0.0 (the digits alone, 5100 and 600, would
// put it above).

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One downloadable build.
struct LTVersionEntry {
  int v_version = 0;       // version x 100 (571 for 5.7.1), as the version text's digits
  QString v_versionText;   // the dotted version
  QString v_config;        // empty for the default configuration
  quint32 v_language = 0;  // language id
  int v_dataVersion = 0;   // the data version's digits
  QString v_dataVersionText;
  QString v_fileName;     // path of the build on the server
  qint64 v_fileSize = 0;  // bytes
};

// What the installed program is.
struct LTUpgradeContext {
  int v_trelmServer = 0;
  QString v_appKey;  // lower-case file name of the running executable
  QString v_appTitle;
  QString v_appVersion;  // dotted
  QString v_appSuffix;   // empty for an official release
  QString v_appConfig;
  quint32 v_appLang = 1033;
  bool v_hasDb = false;
  QString v_dbVersion;  // dotted

  // The running program (its version, language, configuration, server and catalogue).
  static LTUpgradeContext FromProgram();
};

class CTVersionList {
public:
  static constexpr quint32 kEnglish = 1033;

  // Compares dotted versions component by component (missing components count as 0; a text
  // with a component that is no number counts as 0): negative, 0 or positive.
  static int CompareVersions(const QString& a, const QString& b);
  // The dotted version as three numbers separated by points.
  static QString ThreeNumbers(const QString& szVersion);

  // Reads the lines up to the first without CR LF or with fewer than six TABs, keeping the
  // builds that fit ctx in v_entries and the updater's line in v_updater.
  void Read(const QString& szText, const LTUpgradeContext& ctx);

  // The candidates: index into v_entries, -1 when none.
  struct Candidates {
    int eDefault = -1, eConfig = -1, lDefault = -1, lConfig = -1;
  };
  Candidates Choose(const LTUpgradeContext& ctx) const;
  // The entries offered, in order (empty without an English default build or updater line).
  QList<int> Offered(const Candidates& c) const;
  // Whether the program's configuration is no longer published.
  static bool IsDiscontinued(const LTUpgradeContext& ctx, const Candidates& c) {
    return !ctx.v_appConfig.isEmpty() && c.eConfig < 0 && c.lConfig < 0;
  }

  // The list row of an entry: "Version", "Language", "Configuration", "Database", "Size".
  static QStringList RowTexts(const LTVersionEntry& e, const LTUpgradeContext& ctx);
  // The size in megabytes with at most one decimal, directly followed by "MB".
  static QString SizeText(qint64 nBytes);

  // The request of the list: "scripts/trelm_get_versions.asp?name=" + the executable's name.
  static QString RequestURL(const LTUpgradeContext& ctx);

  QList<LTVersionEntry> v_entries;
  std::optional<LTVersionEntry> v_updater;
  QString v_newest;  // the highest entry version (empty without entries)
};
