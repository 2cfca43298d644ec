#pragma once
// The settings of the program: QSettings of the maker's organisation in the platform's
// native format. Registry paths of the settings, such as
// "Software\Corvane\Hi-Nolra Selection\NolraTamber\Preferences", name groups of the
// organisation's settings ("Hi-Nolra Selection/NolraTamber/Preferences").

#include <QString>

#include <memory>

class QSettings;

class CTSettings {
public:
  CTSettings() = delete;

  // "Corvane".
  static const QString& Organisation();

  // The organisation's settings: the user's own, or with bAllUsers the system-wide ones.
  // With bFallbacks a value missing there is looked up in the wider settings (the user's
  // fall back on the system-wide); without, only the scope itself counts.
  static std::unique_ptr<QSettings> Open(bool bAllUsers = false, bool bFallbacks = true);
  // The same for the settings of another organisation.
  static std::unique_ptr<QSettings> Open(const QString& szOrganisation, bool bAllUsers,
                                         bool bFallbacks);

  // The group of a registry path: "\" and "/" both separate, empty parts are dropped, and a
  // leading "Software\Corvane" (in any case) is the organisation itself, so
  // "Software\Corvane" alone is the top group (empty).
  static QString Group(const QString& szRegistryPath);
};
