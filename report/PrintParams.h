#pragma once
// The print parameters: the distributor's three name-and-address lines and logo that every
// report carries, kept in the settings of the organisation's own group ("DisLine1",
// "DisLine2", "DisLine3", "DisLogo", all texts), and the page header and footer built from
// them.
//
// The page decoration is built on first use and kept for every report of the run until the
// print parameters are confirmed again (ReleasePageDecorations); callers never free it.

#include <QString>
#include <QStringList>

#include <functional>

class CTDecorationDefinition;

class CTPrintParams {
public:
  CTPrintParams() = delete;

  // The largest logo, in pixels: 5 cm by 2 cm at 300 dots per inch.
  static constexpr int kMaxLogoWidth = 590;
  static constexpr int kMaxLogoHeight = 236;
  // The logo zones of the page header, in the writer's units (matching the largest logo).
  static constexpr double kLogoZoneWidth = 50;
  static constexpr double kLogoZoneHeight = 20;

  // A value of the settings; empty when it is missing or cannot be read.
  static QString ReadPrintRegValue(const QString& szName);
  // Writes a value (the group is created when missing); answers whether the settings file
  // took it. A value the settings file did not take still holds until the program ends.
  static bool WritePrintRegValue(const QString& szName, const QString& szValue);
  // The settings file the values go to (for telling the user where a write failed).
  static QString SettingsFileName();

  static QString GetLine1();
  static QString GetLine2();
  static QString GetLine3();
  // The full path of the logo file; empty for none.
  static QString GetLogoFile();

  // The distributor lines the about box shows, for the centre of the page footer. The window
  // layer registers where they come from (empty: three empty lines).
  using CTAboutLinesSource = std::function<QStringList()>;
  static void SetAboutLinesSource(CTAboutLinesSource source);

  // The page header and footer of every report page: the maker's logo, the distributor's logo
  // file and the distributor's own picture in the header; the distributor lines, the about
  // box's lines and the page number in the footer; the statement of the program's ownership
  // as the footer line. Built on first use, then the same object until released.
  static const CTDecorationDefinition* GetPageDecorations();
  // Drops the kept decoration, so that the next report builds one from the current values.
  static void ReleasePageDecorations();
};
