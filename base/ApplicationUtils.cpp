/*
 * Enters the running program into the Linux desktop, for one user or with root rights for the
 * whole machine, and takes it out again. Registration writes a MIME package, desktop entries and a
 * manifest below a data folder, rewriting a file when its content differs and starting the
 * desktop's cache tools after such a change. The manifest ties both directions together:
 * registration records its files there, and the uninstallation reads it to learn what must be gone
 * before the manifest itself may go. Beside this stand tolerant readers for settings, the quoting
 * rules of desktop entries and the lock that keeps an uninstallation from running beside other
 * copies.
 */
#include "base/ApplicationUtils.h"

#include "base/BaseMsg.h"
#include "base/InstanceLock.h"
#include "base/MessagePresenter.h"
#include "base/Settings.h"
#include "db/FileIO.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace {

// ---------------------------------------------------------------- process-wide seams
QString g_executablePath;
// While unset, the effective user id decides.
std::optional<bool> g_adminOverride;
// When set, it is called in place of starting a process, so no desktop tool runs.
CTApplicationUtils::HelperRunner g_helperRunner;
// An empty list is an override as well; only nullopt falls back to the arguments of the
// application object.
std::optional<QStringList> g_parameters;

const QString kManifestFolder = QStringLiteral("nolratamber");
const QString kManifestFile = QStringLiteral("install-manifest");

// Blocks the caller while the tool runs, at most 5 seconds for its start and 30 for its end; a
// tool still running after that is killed when the QProcess is destroyed. Callers learn nothing of
// a missing or failing tool.
void RunHelper(const QString& program, const QStringList& args) {
  if (g_helperRunner) {
    g_helperRunner(program, args);
    return;
  }
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) return;  // the desktop picks the files up at its next scan
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.start(path, args);
  if (process.waitForStarted(5000)) process.waitForFinished(30000);
}

// The text of a warning that lists what an uninstallation left behind; "$1" the program.
QString IncompleteText(const QString& name, const QStringList& remaining) {
  return TBaseMsg::SubstituteParams(
             QStringLiteral("$1 could not be uninstalled completely. These items remain:"),
             {name}) +
         QLatin1Char('\n') + remaining.join(QLatin1Char('\n'));
}

// The prefix becomes part of the entry's file name, so creating and deleting the uninstall item
// must both take it from here. Another prefix at deletion would look for a different file and
// leave the old one behind.
QString UninstallItemPrefix(const CTInstallInfo& info) {
  return info.szUninstallItemPrefix.isEmpty() ? TBaseMsg::GetUnicodeString(-9)
                                              : info.szUninstallItemPrefix;
}

// ---------------------------------------------------------------- files
enum class WriteResult { Unchanged, Written, Failed };

// Compares the whole content first, so that an unchanged file keeps its time stamp and the callers
// can skip the cache tools. New content goes through QSaveFile, which leaves the old file in place
// until the commit; a failure before that loses nothing.
WriteResult WriteIfChanged(const QString& path, const QByteArray& content) {
  QFile existing(path);
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
    return WriteResult::Unchanged;
  existing.close();
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return WriteResult::Failed;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return WriteResult::Failed;
  if (file.write(content) != content.size()) {
    file.cancelWriting();
    return WriteResult::Failed;
  }
  if (!CommitSaveFile(file)) return WriteResult::Failed;
  // A file of the installation is readable by whoever may start the program.
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ReadGroup | QFileDevice::ReadOther);
  return WriteResult::Written;
}

// True when the file does not exist afterwards; *pRemoved tells whether it was there.
bool RemoveFile(const QString& path, bool* pRemoved = nullptr) {
  const QFileInfo info(path);
  // exists() follows links and answers false for a dangling one; the second test lets such a link
  // be removed too.
  if (!info.exists() && !info.isSymLink()) return true;
  const bool ok = QFile::remove(path);
  // The flag is set but never cleared, so a caller can pass the same one for several files and
  // learn whether at least one was removed.
  if (ok && pRemoved) *pRemoved = true;
  return ok;
}

void RemoveFolderIfEmpty(const QString& path) {
  QDir().rmdir(path);  // fails, harmlessly, while anything is left in it
}

// A file or folder name for the desktop: lower case, letters, digits, '-', '_' and '.'.
QString FileId(const QString& name) {
  QString id;
  // A character outside the set becomes a hyphen: "My Plan" gives "my-plan". Different names can
  // therefore share an id, as "my plan" and "my-plan" do.
  for (const QChar c : name.toLower()) {
    const bool ok =
        (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.';
    id += ok ? c : QLatin1Char('-');
  }
  return id;
}

// Escapes a value of type string of the desktop file format.
QString EscapeDesktopString(const QString& value) {
  QString out;
  // Only a space at the very start needs its own escape, because readers of the format drop blanks
  // after the equals sign; inner spaces stay as they are.
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    if (c == u'\\')
      out += QStringLiteral("\\\\");
    else if (c == u'\n')
      out += QStringLiteral("\\n");
    else if (c == u'\t')
      out += QStringLiteral("\\t");
    else if (c == u'\r')
      out += QStringLiteral("\\r");
    else if (c == u' ' && i == 0)
      out += QStringLiteral("\\s");
    else
      out += c;
  }
  return out;
}

// The exec text is inserted as it stands and must come from DesktopExecValue(), already quoted and
// escaped; escaping it here again would double its backslashes. The extra lines must bring their
// own line ends.
QByteArray DesktopEntry(const QString& name, const QString& exec, const QString& workDir,
                        const QString& extraLines) {
  QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
  text += QStringLiteral("Name=") + EscapeDesktopString(name) + QLatin1Char('\n');
  text += QStringLiteral("Exec=") + exec + QLatin1Char('\n');
  if (!workDir.isEmpty()) text += QStringLiteral("Path=") + EscapeDesktopString(workDir) + u'\n';
  text += QStringLiteral("Terminal=false\n");
  text += extraLines;
  return text.toUtf8();
}

// The name under which the desktop offers the program for opening project files.
QString ProgramName(const QString& fullPath) {
  const QString title = QGuiApplication::applicationDisplayName();
  return title.isEmpty() ? QFileInfo(fullPath).fileName() : title;
}

// Built from the file type alone, so that UnregisterApplication() finds the file without asking
// the manifest. The same holds for the MIME package below.
QString AssociationEntryPath(const QString& dataDir, const QString& fileType) {
  return dataDir + QStringLiteral("/applications/") + FileId(fileType) + QStringLiteral(".desktop");
}
QString MimePackagePath(const QString& dataDir, const QString& fileType) {
  return dataDir + QStringLiteral("/mime/packages/") + FileId(fileType) + QStringLiteral(".xml");
}

void UpdateDesktopDatabase(const QString& dataDir) {
  RunHelper(QStringLiteral("update-desktop-database"), {dataDir + QStringLiteral("/applications")});
}
void UpdateMimeDatabase(const QString& dataDir) {
  RunHelper(QStringLiteral("update-mime-database"), {dataDir + QStringLiteral("/mime")});
}

// ---------------------------------------------------------------- install manifest
// "Key=Value" lines; "File" may repeat. Backslashes and line breaks in values are escaped.
class Manifest {
public:
  // A file that cannot be opened gives an empty manifest that still knows its path, so Save() can
  // create it. Comment lines and lines without a key are dropped and do not come back on saving;
  // Save() writes its own heading.
  static Manifest Load(const QString& path) {
    Manifest m;
    m.m_path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return m;
    m.m_exists = true;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
      if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
      const qsizetype eq = line.indexOf(QLatin1Char('='));
      if (eq <= 0) continue;
      // Split at the first equals sign, so a value may contain more of them: "File=/a=b" gives the
      // key "File" and the value "/a=b".
      m.m_entries.append({line.left(eq), Unescape(line.mid(eq + 1))});
    }
    return m;
  }

  bool Exists() const { return m_exists; }
  const QString& Path() const { return m_path; }

  // Answers the first match, and a null string for an absent key; callers cannot tell that from an
  // empty value and treat both alike.
  QString Value(const QString& key) const {
    for (const auto& e : m_entries)
      if (e.first == key) return e.second;
    return QString();
  }
  // An existing key keeps its place. Setting the same values again therefore yields the same
  // bytes, and Save() leaves the file untouched.
  void Set(const QString& key, const QString& value) {
    for (auto& e : m_entries)
      if (e.first == key) {
        e.second = value;
        return;
      }
    // Keys of the entry come before the list of files.
    qsizetype at = 0;
    while (at < m_entries.size() && m_entries.at(at).first != QLatin1String("File")) ++at;
    m_entries.insert(at, {key, value});
  }
  void Remove(const QString& key) {
    m_entries.removeIf([&](const auto& e) { return e.first == key; });
  }
  QStringList Files() const {
    QStringList files;
    for (const auto& e : m_entries)
      if (e.first == QLatin1String("File")) files << e.second;
    return files;
  }
  // Registration runs again at later starts; without the test the list would grow by the same
  // paths each time.
  void AddFile(const QString& path) {
    if (!Files().contains(path)) m_entries.append({QStringLiteral("File"), path});
  }

  WriteResult Save() const {
    QString text =
        QStringLiteral("# Files installed for Tamber; removed when it is uninstalled.\n");
    for (const auto& e : m_entries) text += e.first + QLatin1Char('=') + Escape(e.second) + u'\n';
    return WriteIfChanged(m_path, text.toUtf8());
  }

private:
  // Backslashes go first. The other way round, the backslash of a freshly made \n would be doubled
  // and the line break lost on reading.
  static QString Escape(const QString& v) {
    QString out = v;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return out;
  }
  // Reads a pair at a time, so an escaped backslash followed by an n comes back as those two
  // characters and not as a line break. After a backslash, a character other than n stands for
  // itself; a single backslash at the very end is kept.
  static QString Unescape(const QString& v) {
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
      if (v.at(i) == u'\\' && i + 1 < v.size()) {
        const QChar n = v.at(++i);
        out += n == u'n' ? QChar(u'\n') : n;
      } else {
        out += v.at(i);
      }
    }
    return out;
  }

  QString m_path;
  // Whether Load() could open the file; Save() does not change it.
  bool m_exists = false;
  // Kept as an ordered list and not as a map, because "File" repeats and the order decides whether
  // the saved text equals the old one.
  QList<std::pair<QString, QString>> m_entries;
};

// Loads, adds and saves in one go, so the registration steps can each record their files without
// sharing a Manifest object. Paths recorded earlier stay listed.
bool RecordInstalledFiles(const QString& dataDir, const QStringList& files) {
  Manifest m = Manifest::Load(CTApplicationUtils::ManifestPath(dataDir));
  for (const QString& f : files) m.AddFile(f);
  return m.Save() != WriteResult::Failed;
}

// The data folders whose installation this process may remove.
QStringList RemovableDataDirs() {
  // The user's folder is in the list with or without root rights. The system's folder joins it
  // with them, unless both are the same folder, which would otherwise be worked through twice.
  QStringList dirs{CTApplicationUtils::UserDataDir()};
  if (CTApplicationUtils::HaveAdministratorRights()) {
    const QString sys = CTApplicationUtils::SystemDataDir();
    if (sys != dirs.first()) dirs << sys;
  }
  return dirs;
}

bool ManifestNames(const Manifest& m, const QString& itemName) {
  return m.Exists() && m.Value(QStringLiteral("Name")) == itemName;
}

// canonicalFilePath() answers an empty string for a path that does not exist, so a caller must
// rule out empty results before it compares two of them.
QString Canonical(const QString& path) {
  return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

}  // namespace

// ==================================================================== seams
void CTApplicationUtils::SetExecutablePath(const QString& szPath) { g_executablePath = szPath; }

QString CTApplicationUtils::ExecutablePath() {
  if (!g_executablePath.isEmpty()) return g_executablePath;
  // The kernel's link to the running binary, which depends neither on the working directory nor on
  // how the program was called.
  return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

void CTApplicationUtils::SetAdministratorOverride(std::optional<bool> bAdmin) {
  g_adminOverride = bAdmin;
}
void CTApplicationUtils::SetHelperRunner(HelperRunner runner) {
  g_helperRunner = std::move(runner);
}
void CTApplicationUtils::SetParameters(std::optional<QStringList> params) {
  g_parameters = std::move(params);
}

QStringList CTApplicationUtils::Parameters() {
  if (g_parameters) return *g_parameters;
  return QCoreApplication::arguments().mid(1);
}

// ==================================================================== locations
QString CTApplicationUtils::UserDataDir() {
  const QString env = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
  // The XDG base directory rules want relative paths ignored, so such a value leads to the default
  // folder like an unset one.
  if (!env.isEmpty() && QDir::isAbsolutePath(env)) return QDir::cleanPath(env);
  return QDir::homePath() + QStringLiteral("/.local/share");
}

QString CTApplicationUtils::SystemDataDir() {
  const QStringList dirs =
      QFile::decodeName(qgetenv("XDG_DATA_DIRS")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
  // The first absolute entry wins: "share:/opt/share:/usr/share" gives "/opt/share".
  for (const QString& d : dirs)
    if (QDir::isAbsolutePath(d)) return QDir::cleanPath(d);
  return QStringLiteral("/usr/local/share");
}

// Asking for all users without root rights silently gives the user's own folder. That is why
// RegisterAtStartup() can pass true in either case.
QString CTApplicationUtils::DataDir(bool bAllUsers) {
  return bAllUsers && HaveAdministratorRights() ? SystemDataDir() : UserDataDir();
}

QString CTApplicationUtils::ManifestPath(const QString& szDataDir) {
  return szDataDir + QLatin1Char('/') + kManifestFolder + QLatin1Char('/') + kManifestFile;
}

QString CTApplicationUtils::MimeTypeName(const QString& szFileType) {
  // FileId() keeps dots, so they are replaced afterwards: "Plan.File" gives
  // "application/x-plan-file".
  return QStringLiteral("application/x-") +
         FileId(szFileType).replace(QLatin1Char('.'), QLatin1Char('-'));
}

QString CTApplicationUtils::DesktopEntryPath(const QString& szDataDir, const QString& szItemDir,
                                             const QString& szItemName) {
  // The item folder becomes a subfolder below applications: "My Tools" with the item "Plan" ends
  // in "applications/my-tools/plan.desktop". Creating and deleting both build the path here and so
  // agree on it.
  QString path = szDataDir + QStringLiteral("/applications/");
  if (!szItemDir.isEmpty()) path += FileId(szItemDir) + QLatin1Char('/');
  return path + FileId(szItemName) + QStringLiteral(".desktop");
}

// ==================================================================== operations
bool CTApplicationUtils::HaveAdministratorRights() {
  if (g_adminOverride) return *g_adminOverride;
  return ::geteuid() == 0;
}

// The object is returned whether or not the lock was obtained; callers have to ask IsLocked() and,
// for the reason, LastError().
std::unique_ptr<CTInstanceLock> CTApplicationUtils::CreateGlobalMutex(const QString& szName,
                                                                      bool bExclusive) {
  auto lock = std::make_unique<CTInstanceLock>(CTInstanceLock::DefaultPath(szName));
  lock->TryLock(bExclusive ? CTInstanceLock::Mode::Exclusive : CTInstanceLock::Mode::Shared);
  return lock;
}

bool CTApplicationUtils::RegisterApplication(const QString& szFileExtension,
                                             const QString& szFileType, const QString& szFullPath,
                                             const QString& szDescription) {
  if (szFileExtension.isEmpty() || szFileType.isEmpty() || szFullPath.isEmpty()) return false;
  const QString dataDir = DataDir(true);
  const QString mime = MimeTypeName(szFileType);
  // Accepts the extension with or without its dot: "abc" and ".abc" both give "*.abc".
  const QString glob =
      (szFileExtension.startsWith(QLatin1Char('.')) ? QStringLiteral("*") : QStringLiteral("*.")) +
      szFileExtension;

  QByteArray xml;
  {
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("mime-info"));
    w.writeDefaultNamespace(
        QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    w.writeStartElement(QStringLiteral("mime-type"));
    w.writeAttribute(QStringLiteral("type"), mime);
    w.writeTextElement(QStringLiteral("comment"), szDescription);
    w.writeEmptyElement(QStringLiteral("glob"));
    w.writeAttribute(QStringLiteral("pattern"), glob);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
  }
  const QString mimePath = MimePackagePath(dataDir, szFileType);
  const WriteResult mimeResult = WriteIfChanged(mimePath, xml);

  const QString entryPath = AssociationEntryPath(dataDir, szFileType);
  // NoDisplay keeps this entry out of the menus while it still serves to open files; the visible
  // entry comes from CreateStartMenuItem(). The MimeType line must carry the same type name as the
  // package above, or the desktop would not connect the two.
  const WriteResult entryResult = WriteIfChanged(
      entryPath,
      DesktopEntry(ProgramName(szFullPath), DesktopExecValue(szFullPath, {}, QStringLiteral("%f")),
                   QFileInfo(szFullPath).absolutePath(),
                   (szDescription.isEmpty()
                        ? QString()
                        : QStringLiteral("Comment=") + EscapeDesktopString(szDescription) + u'\n') +
                       QStringLiteral("MimeType=") + mime + QStringLiteral(";\nNoDisplay=true\n")));

  // Tied to Written and not to success, so a start that finds both files up to date starts no
  // helper process.
  if (mimeResult == WriteResult::Written) UpdateMimeDatabase(dataDir);
  if (entryResult == WriteResult::Written) UpdateDesktopDatabase(dataDir);
  // Both paths are listed even when a write failed. Uninstall() tests listed files for existence,
  // so one that was never made is passed over there.
  const bool recorded = RecordInstalledFiles(dataDir, {mimePath, entryPath});
  return mimeResult != WriteResult::Failed && entryResult != WriteResult::Failed && recorded;
}

bool CTApplicationUtils::UnregisterApplication(const QString& szFileExtension,
                                               const QString& szFileType) {
  // The extension is required but takes no part in finding the files, whose names come from the
  // file type.
  if (szFileExtension.isEmpty() || szFileType.isEmpty()) return false;
  bool ok = true;
  for (const QString& dataDir : RemovableDataDirs()) {
    bool mimeRemoved = false, entryRemoved = false;
    // The &= operator evaluates its right side even when ok is already false, so one failed
    // removal does not keep the others from being tried.
    ok &= RemoveFile(MimePackagePath(dataDir, szFileType), &mimeRemoved);
    ok &= RemoveFile(AssociationEntryPath(dataDir, szFileType), &entryRemoved);
    if (mimeRemoved) UpdateMimeDatabase(dataDir);
    if (entryRemoved) UpdateDesktopDatabase(dataDir);
  }
  return ok;
}

bool CTApplicationUtils::CreateStartMenuItem(bool bAllUsers, const QString& szItemDir,
                                             const QString& szItemName, const QString& szFullPath,
                                             const QString& szArguments, int nIconIndex,
                                             bool bCreateUninstallItem,
                                             const QString& szUninstallItemPrefix,
                                             int nUninstallIconIndex) {
  // The desktop takes icons by name, not by index into the executable.
  Q_UNUSED(nIconIndex);
  Q_UNUSED(nUninstallIconIndex);
  const bool admin = HaveAdministratorRights();
  // An ordinary user who finds the entry in the system folder gets none of his own, which would
  // show the program twice in the menu.
  if (bAllUsers && !admin &&
      QFileInfo::exists(DesktopEntryPath(SystemDataDir(), szItemDir, szItemName)))
    return true;  // installed for everybody already
  if (szItemName.isEmpty() || szFullPath.isEmpty()) return false;

  const QString dataDir = DataDir(bAllUsers);
  const QString workDir = QFileInfo(szFullPath).absolutePath();
  const QString categories = QStringLiteral("Categories=Science;Engineering;\n");

  QStringList written;
  bool ok = true, changed = false;
  // Makes one entry and keeps the three results apart: ok for the answer, changed for the cache
  // tool, written for the manifest. An unchanged file is recorded too, so a manifest that was lost
  // fills up again at the next registration.
  const auto write = [&](const QString& name, const QStringList& args) {
    const QString path = DesktopEntryPath(dataDir, szItemDir, name);
    const WriteResult r = WriteIfChanged(
        path, DesktopEntry(name, DesktopExecValue(szFullPath, args), workDir, categories));
    ok &= r != WriteResult::Failed;
    changed |= r == WriteResult::Written;
    if (r != WriteResult::Failed) written << path;
  };
  // splitCommand() honours double quotes: the text a "b c" gives the two arguments a and b c,
  // which are then quoted one by one.
  write(szItemName, QProcess::splitCommand(szArguments));
  // The argument stands alone on purpose: IsRunningUninstall() accepts it only as the sole
  // parameter. DeleteStartMenuItem() must join prefix and name in the same way to find this entry.
  if (bCreateUninstallItem)
    write(szUninstallItemPrefix + QLatin1Char(' ') + szItemName, {QStringLiteral("/uninstall")});

  if (changed) UpdateDesktopDatabase(dataDir);
  ok &= RecordInstalledFiles(dataDir, written);
  return ok;
}

bool CTApplicationUtils::DeleteStartMenuItem(const QString& szItemDir, const QString& szItemName,
                                             bool bDeleteUninstallItem,
                                             const QString& szUninstallItemPrefix) {
  if (szItemName.isEmpty()) return true;
  bool ok = true;
  for (const QString& dataDir : RemovableDataDirs()) {
    QStringList names{szItemName};
    if (bDeleteUninstallItem) names << szUninstallItemPrefix + QLatin1Char(' ') + szItemName;
    bool removed = false;
    for (const QString& name : names) {
      const QString path = DesktopEntryPath(dataDir, szItemDir, name);
      // One flag serves all names of this data folder, so the cache tool runs once at most for it.
      ok &= RemoveFile(path, &removed);
      // Without an item folder the parent would be the applications folder that all programs
      // share, which must not be removed.
      if (!szItemDir.isEmpty()) RemoveFolderIfEmpty(QFileInfo(path).absolutePath());
    }
    if (removed) UpdateDesktopDatabase(dataDir);
  }
  return ok;
}

bool CTApplicationUtils::CreateUninstallEntry(bool bAllUsers, const QString& szItemName,
                                              const QString& szUninstallFullPath,
                                              const QString& szDescription,
                                              const QString& szVendorName, int nVersion,
                                              const QString& szVendorURL,
                                              const QString& szSupportURL) {
  if (bAllUsers && !HaveAdministratorRights() &&
      ManifestNames(Manifest::Load(ManifestPath(SystemDataDir())), szItemName))
    return true;  // installed for everybody already
  if (szItemName.isEmpty()) return false;

  // Loaded and not started afresh, so that the file list recorded by the earlier registration
  // steps survives.
  Manifest m = Manifest::Load(ManifestPath(DataDir(bAllUsers)));
  // An empty value takes the key out; skipping it would leave the value of an earlier registration
  // in the manifest.
  const auto setOrRemove = [&](const QString& key, const QString& value) {
    if (value.isEmpty())
      m.Remove(key);
    else
      m.Set(key, value);
  };
  // The key by which ManifestNames() and DeleteUninstallEntry() recognise the program; it must be
  // the title that is later passed to them.
  m.Set(QStringLiteral("Name"), szItemName);
  m.Set(QStringLiteral("DisplayName"), szDescription);
  m.Set(QStringLiteral("UninstallString"),
        QuoteExecArgument(szUninstallFullPath) + QStringLiteral(" /uninstall"));
  // Holds the full path of the executable, not its folder: DeleteExecutable() compares it with the
  // running binary and InstalledFiles() lists it as a file.
  m.Set(QStringLiteral("InstallLocation"), szUninstallFullPath);
  setOrRemove(QStringLiteral("Publisher"), szVendorName);
  // The number carries three parts: 512 gives major 5, minor 12 and the display text "5.1.2". Zero
  // or less means no version and removes all three keys.
  if (nVersion > 0) {
    m.Set(QStringLiteral("VersionMajor"), QString::number(nVersion / 100));
    m.Set(QStringLiteral("VersionMinor"), QString::number(nVersion % 100));
    m.Set(QStringLiteral("DisplayVersion"), QStringLiteral("%1.%2.%3")
                                                .arg(nVersion / 100)
                                                .arg((nVersion / 10) % 10)
                                                .arg(nVersion % 10));
  } else {
    for (const char* k : {"VersionMajor", "VersionMinor", "DisplayVersion"})
      m.Remove(QLatin1String(k));
  }
  setOrRemove(QStringLiteral("URLInfoAbout"), szVendorURL);
  setOrRemove(QStringLiteral("HelpLink"), szSupportURL);
  return m.Save() != WriteResult::Failed;
}

// Refuses in one case: the program is installed for the whole machine, not for this user, and root
// rights are missing. With a manifest of the user's own the answer is true, as that one can be
// removed.
bool CTApplicationUtils::CanDeleteUninstallEntry(const QString& szItemName) {
  const bool system = ManifestNames(Manifest::Load(ManifestPath(SystemDataDir())), szItemName);
  const bool user = ManifestNames(Manifest::Load(ManifestPath(UserDataDir())), szItemName);
  return !(system && !user && !HaveAdministratorRights());
}

bool CTApplicationUtils::DeleteUninstallEntry(const QString& szItemName) {
  bool ok = true;
  for (const QString& dataDir : RemovableDataDirs()) {
    const Manifest m = Manifest::Load(ManifestPath(dataDir));
    if (!m.Exists()) continue;
    const QString name = m.Value(QStringLiteral("Name"));
    // A manifest without a name passes as well: RecordInstalledFiles() creates such a one when
    // CreateUninstallEntry() has not run or did not succeed.
    if (!name.isEmpty() && name != szItemName) continue;  // another program's entry
    ok &= RemoveFile(m.Path());
    RemoveFolderIfEmpty(QFileInfo(m.Path()).absolutePath());
  }
  return ok;
}

bool CTApplicationUtils::DeleteRegistry(const QString& szVendorName,
                                        const QString& szApplicationName) {
  // Either kind of slash separates the groups: "Tools\Plan" gives the parts "Tools" and "Plan".
  // The whole path is removed first, and "Tools" afterwards if it has become empty.
  QStringList parts = QString(szApplicationName)
                          .replace(QLatin1Char('\\'), QLatin1Char('/'))
                          .split(QLatin1Char('/'), Qt::SkipEmptyParts);
  if (szVendorName.isEmpty() || parts.isEmpty()) return false;

  QString fileName;
  // Filled inside the block, which destroys the settings object before its file is removed below.
  bool ok, vendorEmpty;
  {
    // Without fallbacks: the system-wide values are not ours to judge.
    const std::unique_ptr<QSettings> s = CTSettings::Open(szVendorName, false, false);
    QSettings& settings = *s;
    settings.remove(parts.join(QLatin1Char('/')));
    // Walk up: a parent goes only when nothing at all is left in it, so values that the
    // maker's programs share (beside the application's group) survive.
    parts.removeLast();
    while (!parts.isEmpty()) {
      const QString group = parts.join(QLatin1Char('/'));
      settings.beginGroup(group);
      const bool empty = settings.childGroups().isEmpty() && settings.childKeys().isEmpty();
      // The group must be left before remove(), which would otherwise look for the path inside
      // that group.
      settings.endGroup();
      if (!empty) break;
      settings.remove(group);
      parts.removeLast();
    }
    // Writes the removals out now, so that status() also tells of a failed write.
    settings.sync();
    ok = settings.status() == QSettings::NoError;
    vendorEmpty = settings.allKeys().isEmpty();
    fileName = settings.fileName();
  }
  // Nothing left of the maker at all: its settings file goes too.
  if (ok && vendorEmpty) ok = RemoveFile(fileName);
  return ok;
}

// ---------------------------------------------------------------- settings readers
bool CTApplicationUtils::ReadBooleanFromRegistry(QSettings* pReg, const QString& szRegValue,
                                                 bool bDftVal) {
  if (!pReg || !pReg->contains(szRegValue)) return bDftVal;
  const QVariant v = pReg->value(szRegValue);
  switch (v.typeId()) {
    case QMetaType::Bool:
      return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return v.toLongLong() != 0;
    // Values from an INI file come back as text. "true" and "false" count in either case, then
    // whole numbers: "0" is false, "2" is true, while "yes" gives the default.
    case QMetaType::QString: {
      const QString s = v.toString().trimmed();
      if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
      if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
      bool okNum = false;
      const qlonglong n = s.toLongLong(&okNum);
      return okNum ? n != 0 : bDftVal;
    }
    default:
      return bDftVal;
  }
}

int CTApplicationUtils::ReadIntegerFromRegistry(QSettings* pReg, const QString& szRegValue,
                                                int nDftVal) {
  if (!pReg || !pReg->contains(szRegValue)) return nDftVal;
  const QVariant v = pReg->value(szRegValue);
  bool okNum = false;
  int n = 0;
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      n = v.toInt(&okNum);
      break;
    case QMetaType::QString:
      // The text must be a whole number within the range of int: "12" is taken, "12.5" and
      // "3000000000" give the default.
      n = v.toString().trimmed().toInt(&okNum);
      break;
    default:
      break;
  }
  return okNum ? n : nDftVal;
}

double CTApplicationUtils::ReadDoubleFromRegistry(QSettings* pReg, const QString& szRegValue,
                                                  double nDftVal) {
  if (!pReg || !pReg->contains(szRegValue)) return nDftVal;
  const QVariant v = pReg->value(szRegValue);
  bool okNum = false;
  double d = 0;
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      d = v.toDouble(&okNum);
      break;
    case QMetaType::QString:
      // Read with the C locale, so that "1.5" means the same under each user's language settings.
      d = QLocale::c().toDouble(v.toString().trimmed(), &okNum);
      break;
    default:
      break;
  }
  // Text such as "inf" or "nan" converts without an error, hence the second test.
  return okNum && std::isfinite(d) ? d : nDftVal;
}

QString CTApplicationUtils::ReadStringFromRegistry(QSettings* pReg, const QString& szRegValue,
                                                   const QString& szDftVal) {
  if (!pReg || !pReg->contains(szRegValue)) return szDftVal;
  const QVariant v = pReg->value(szRegValue);
  // A list is refused by its type, as canConvert() alone would let a string list through.
  // QSettings makes such a list of an unquoted INI value with commas in it.
  if (v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QVariantList ||
      !v.canConvert<QString>())
    return szDftVal;
  return v.toString();
}

// ---------------------------------------------------------------- files and processes
QString CTApplicationUtils::GetTemporaryFileName(const QString& szPfx) {
  QString prefix = szPfx;
  prefix.replace(QLatin1Char('/'), QLatin1Char('_'));  // stays inside the temporary folder
  QTemporaryFile file(QDir::tempPath() + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"));
  // The empty file stays on disk and so reserves the name; removing it is up to the caller. An
  // empty answer means that no file could be made.
  file.setAutoRemove(false);
  if (!file.open()) return QString();
  return file.fileName();
}

bool CTApplicationUtils::DeleteExecutable(bool bInitiate) {
  if (!bInitiate) return false;
  const QString exe = Canonical(ExecutablePath());
  if (exe.isEmpty() || !QFileInfo(exe).isFile()) return false;
  bool installed = false;
  // The manifests must still be there at this point, so Uninstall() calls this before
  // DeleteUninstallEntry(). Both sides are compared in canonical form, which makes a path through
  // a link equal to the real one.
  for (const QString& dataDir : RemovableDataDirs()) {
    const Manifest m = Manifest::Load(ManifestPath(dataDir));
    if (m.Exists() && Canonical(m.Value(QStringLiteral("InstallLocation"))) == exe)
      installed = true;
  }
  if (!installed) return false;  // not a copy this program installed
  // Linux lets a running binary be unlinked; the process keeps its contents until it ends.
  return QFile::remove(exe);
}

bool CTApplicationUtils::IsRunningClone() { return IsRunningClone(Parameters()); }

bool CTApplicationUtils::IsRunningClone(const QStringList& params) {
  const QString line = params.join(QLatin1Char(' '));
  return line.contains(QLatin1String("PID:")) && line.contains(QLatin1String("EXE:"));
}

bool CTApplicationUtils::IsRunningUninstall() { return IsRunningUninstall(Parameters()); }

bool CTApplicationUtils::IsRunningUninstall(const QStringList& params) {
  // It must be the only parameter: "/UNINSTALL" counts, "/uninstall plan" does not and starts the
  // program normally.
  return params.size() == 1 &&
         params.first().compare(QLatin1String("/uninstall"), Qt::CaseInsensitive) == 0;
}

bool CTApplicationUtils::DeleteDirectory(const QString& szPath) {
  // An empty path would otherwise resolve to the current directory and delete that.
  if (szPath.trimmed().isEmpty()) return false;
  const QString path = QDir::cleanPath(QDir(szPath).absolutePath());
  const QString canonical = QFileInfo(path).canonicalFilePath();
  // The root is compared both as spelled and with links resolved, the home folder with links
  // resolved, so a link that leads to either is refused too.
  if (path == QDir::rootPath() || canonical == QDir::rootPath() ||
      canonical == QFileInfo(QDir::homePath()).canonicalFilePath())
    return false;
  QDir dir(path);
  if (!dir.exists()) return false;
  return dir.removeRecursively();
}

// ---------------------------------------------------------------- desktop entries
QString CTApplicationUtils::QuoteExecArgument(const QString& szArg) {
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  // An empty argument needs its quotes, or it would vanish from the command line.
  bool quote = szArg.isEmpty();
  for (const QChar c : szArg)
    if (reserved.contains(c)) quote = true;
  QString out;
  if (quote) out += QLatin1Char('"');
  for (const QChar c : szArg) {
    // Inside quotes these four characters keep a special meaning and take a backslash: the
    // argument a b$c becomes "a b\$c" with its quotes.
    if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\')) out += QLatin1Char('\\');
    out += c;
    // A percent sign starts a field code in an Exec line, quoted or not, so it is doubled: 50%
    // becomes 50%% and needs no quotes.
    if (c == u'%') out += QLatin1Char('%');
  }
  if (quote) out += QLatin1Char('"');
  return out;
}

QString CTApplicationUtils::DesktopExecValue(const QString& szProgram, const QStringList& args,
                                             const QString& szFieldCodes) {
  QStringList parts{QuoteExecArgument(szProgram)};
  for (const QString& a : args) parts << QuoteExecArgument(a);
  // Two layers apply in this order, first the quoting of the arguments, then the string escape of
  // the file format. A single backslash in an argument thus ends up as four in the file.
  QString value = EscapeDesktopString(parts.join(QLatin1Char(' ')));
  // Added after the quoting, which would double the percent sign of a code like %f and turn it
  // into plain text.
  if (!szFieldCodes.isEmpty()) value += QLatin1Char(' ') + szFieldCodes;
  return value;
}

// ---------------------------------------------------------------- start-up, uninstallation
const QString& CTApplicationUtils::RunningCannotUninstallText() {
  static const QString text = QStringLiteral("Tamber is running on this machine, cannot uninstall");
  return text;
}

bool CTApplicationUtils::AcquireStartupLock(const QString& szName,
                                            std::unique_ptr<CTInstanceLock>& lock) {
  const bool uninstall = IsRunningUninstall();
  // Ordinary runs ask for the shared mode, which several can hold together; the uninstall run asks
  // for the exclusive one, which a single running copy is enough to refuse. The caller receives
  // the lock and has to keep it for the length of the run.
  lock = CreateGlobalMutex(szName, uninstall);
  if (lock->IsLocked() || !uninstall) return true;    // normal copies run side by side
  if (lock->LastError() != EWOULDBLOCK) return true;  // no lock file to be had: cannot tell
  // No window of the program exists yet: a plain box with the program's name as caption.
  const QString caption = QGuiApplication::applicationDisplayName();
  TBaseMsg::Presenter()->ShowBox(nullptr, 0, TBaseMsg::mbOK, TBaseMsg::msgJoinedParams,
                                 caption.isEmpty() ? QStringLiteral("Tamber") : caption,
                                 RunningCannotUninstallText());
  lock.reset();
  return false;
}

// Runs all three steps even when one fails and answers whether all succeeded. The uninstall entry
// comes last and adds its keys to the manifest in which the first two steps have recorded their
// files.
bool CTApplicationUtils::RegisterAtStartup(const CTInstallInfo& info) {
  const QString exe = ExecutablePath();
  if (exe.isEmpty()) return false;
  bool ok = RegisterApplication(info.szFileExtension, info.szFileType, exe, info.szFileDescription);
  ok &= CreateStartMenuItem(true, info.szItemDir, info.szTitle, exe, QString(), 0, true,
                            UninstallItemPrefix(info), 1);
  ok &= CreateUninstallEntry(true, info.szTitle, exe, info.szTitle, info.szVendorName,
                             info.nVersion, info.szVendorURL, info.szSupportURL);
  return ok;
}

QStringList CTApplicationUtils::InstalledFiles() {
  QStringList files;
  for (const QString& dataDir : RemovableDataDirs()) {
    const Manifest m = Manifest::Load(ManifestPath(dataDir));
    if (!m.Exists()) continue;
    files << m.Files();
    const QString exe = m.Value(QStringLiteral("InstallLocation"));
    if (!exe.isEmpty()) files << exe;
    // The manifest lists itself here, so whoever checks the result for leftovers has to expect it
    // until DeleteUninstallEntry() has run.
    files << m.Path();
  }
  // The user's and the system's manifest may name the same executable.
  files.removeDuplicates();
  return files;
}

// Settings and the caller's extras go first, since they belong to the user and need no special
// rights. The files of the installation follow, then the executable, and the manifest last.
// Uninstalled is answered when every step succeeded and nothing is left on disk; otherwise the
// warning names what remains.
CTApplicationUtils::UninstallResult CTApplicationUtils::Uninstall(
    const CTInstallInfo& info, const std::function<void()>& pRemoveExtra) {
  const QStringList params{info.szDisplayName};
  if (TBaseMsg::DisplayQuestionEx(nullptr, -11, params, TBaseMsg::mbYesNo) != TBaseMsg::idYes)
    return UninstallResult::Declined;

  QStringList remaining;
  // A failure here is reported among the remaining items but does not touch ok, so it does not
  // keep the manifest from being removed.
  if (!DeleteRegistry(info.szVendorName, info.szApplicationKey))
    remaining << QStringLiteral("%1 settings \"%2\"")
                     .arg(info.szVendorName, QString(info.szApplicationKey).replace(u'\\', u'/'));
  if (pRemoveExtra) pRemoveExtra();

  // From here on the installation itself is concerned; when it belongs to the whole machine and
  // root rights are missing, the run ends with the preferences removed.
  if (!CanDeleteUninstallEntry(info.szTitle)) {
    TBaseMsg::DisplayWarning(nullptr, -12, params);
    return UninstallResult::PreferencesOnly;
  }

  // Taken before the first deletion, because the list comes from the manifests, which may be gone
  // at the end.
  const QStringList installed = InstalledFiles();
  bool ok = UnregisterApplication(info.szFileExtension, info.szFileType);
  ok &= DeleteStartMenuItem(info.szItemDir, info.szTitle, true, UninstallItemPrefix(info));
  // Kept apart from ok: a copy that no manifest names is left alone by DeleteExecutable(), which
  // must not block the removal of the manifest. The check further down still reports it.
  const bool exeRemoved = DeleteExecutable(true);
  // The manifest stays while anything it lists is left, so that a later uninstallation
  // still knows what belongs to the program.
  const auto leftOver = [&] {
    QStringList left;
    for (const QString& f : installed)
      if (QFileInfo::exists(f) && QFileInfo(f).fileName() != kManifestFile) left << f;
    return left;
  };
  if (ok && leftOver().isEmpty()) ok = DeleteUninstallEntry(info.szTitle);

  // Looks at the disk again and this time counts the manifest, so one that had to stay is named in
  // the warning.
  for (const QString& f : installed)
    if (QFileInfo::exists(f)) remaining << f;
  if (!exeRemoved) {
    // The running binary may be missing from the list when the manifest names another location, so
    // it is added here, once at most.
    const QString exe = ExecutablePath();
    if (!exe.isEmpty() && QFileInfo::exists(exe) && !remaining.contains(exe)) remaining << exe;
  }

  if (ok && remaining.isEmpty()) {
    TBaseMsg::DisplayHint(nullptr, -10, params);
    return UninstallResult::Uninstalled;
  }
  TBaseMsg::DisplayWarning(nullptr, TBaseMsg::msgJoinedParams,
                           QStringList{IncompleteText(info.szDisplayName, remaining)});
  return UninstallResult::Incomplete;
}
