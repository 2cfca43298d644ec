#pragma once
// A locale whose decimal separator is ',' for the duration of a test.

#include <QProcess>
#include <QTemporaryDir>
#include <clocale>

namespace dbtest {
// Switches LC_ALL to a locale whose decimal separator is ','. Tries the installed locales
// first; when none exists, builds de_DE.UTF-8 into a temporary folder with localedef and points
// LOCPATH at it. Restores "C" when done.
class CommaLocale {
public:
  CommaLocale() {
    for (const char* name :
         {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR", "nl_NL.UTF-8"})
      if (tryLocale(name)) return;
    if (!m_dir.isValid()) return;
    const QString out = m_dir.filePath(QStringLiteral("de_DE.UTF-8"));
    QProcess p;
    p.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("de_DE"),
                                          QStringLiteral("-f"), QStringLiteral("UTF-8"), out});
    if (!p.waitForFinished(60000)) return;
    qputenv("LOCPATH", m_dir.path().toLocal8Bit());
    m_setLocPath = true;
    tryLocale("de_DE.UTF-8");
  }
  ~CommaLocale() {
    std::setlocale(LC_ALL, "C");
    if (m_setLocPath) qunsetenv("LOCPATH");
  }
  bool active() const { return m_active; }

private:
  bool tryLocale(const char* name) {
    if (!std::setlocale(LC_ALL, name)) return false;
    m_active = std::localeconv()->decimal_point[0] == ',';
    if (!m_active) std::setlocale(LC_ALL, "C");
    return m_active;
  }
  QTemporaryDir m_dir;
  bool m_setLocPath = false;
  bool m_active = false;
};
}  // namespace dbtest
