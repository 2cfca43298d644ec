/*
 * Routes every file question through one process-wide pointer: callers ask FileChooser() and reach
 * the registered chooser, or the static Qt one while none is set. The Qt chooser turns a request
 * into a folder, open or save dialog. The scripted chooser swaps itself in for its lifetime and
 * answers from a queue.
 */
#include "ui/FileChooser.h"

#include <QFileDialog>
#include <QStringList>

namespace {
CTQtFileChooser s_qtChooser;
IFileChooser* s_chooser = nullptr;
}  // namespace

QString CTQtFileChooser::Choose(QWidget* pOwner, const SFileChooserRequest& req) {
  if (req.chooseFolder) return QFileDialog::getExistingDirectory(pOwner, req.title, req.folder);
  QFileDialog dlg(pOwner, req.title, req.folder, req.filter);
  dlg.setAcceptMode(req.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(req.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!req.defaultSuffix.isEmpty()) dlg.setDefaultSuffix(req.defaultSuffix);
  if (!req.proposedName.isEmpty()) dlg.selectFile(req.proposedName);
  if (dlg.exec() != QDialog::Accepted) return QString();
  const QStringList files = dlg.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

IFileChooser* SetFileChooser(IFileChooser* pChooser) {
  IFileChooser* previous = s_chooser;
  s_chooser = pChooser;
  return previous;
}

// The pointer is read at each call, so a later registration takes effect at once; don't keep the
// reference.
IFileChooser& FileChooser() { return s_chooser ? *s_chooser : s_qtChooser; }

QString QtFileFilter(const QString& szPipeFilter) {
  const QStringList parts = szPipeFilter.split(u'|');
  QStringList filters;
  // Parts pair up as description and patterns; a last part without a partner is dropped.
  // "Text|*.a;*.b|All files (*.*)|*.*" gives "Text (*.a *.b);;All files (*)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    QString patterns = parts[i + 1];
    description.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    patterns.replace(u';', u' ');
    // Qt takes the patterns from the parentheses; add them when the description has none.
    if (!description.contains(u'(')) description += QStringLiteral(" (") + patterns + u')';
    filters << description;
  }
  return filters.join(QStringLiteral(";;"));
}

CTScriptedFileChooser::CTScriptedFileChooser() : v_previous(SetFileChooser(this)) {}

// Scripted choosers must be destroyed in reverse order of construction, since each puts back the
// pointer it found.
CTScriptedFileChooser::~CTScriptedFileChooser() { SetFileChooser(v_previous); }

QString CTScriptedFileChooser::Choose(QWidget*, const SFileChooserRequest& req) {
  requests.push_back(req);
  if (v_script.empty()) return QString();
  QString answer = v_script.front();
  v_script.pop_front();
  return answer;
}
