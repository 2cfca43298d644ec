/*
 * Photographs one window of the running program, prints its caption and label texts, presses the
 * requested buttons and then ends the process. One object, created from environment variables and
 * parented to the application object, does this from a repeating timer. A poll first triggers the
 * action that opens the wanted window, if one was named, then looks for a match and captures it
 * once two polls in a row find the same one. After the capture the polls just wait for the last
 * modal window to close.
 */
#include "app/WindowSnapshot.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
CTWindowSnapshot* g_snapshot = nullptr;

QString ButtonText(const QAbstractButton* pButton) {
  QString text = pButton->text();
  text.remove(u'&');
  return text.trimmed();
}
}  // namespace

void CTWindowSnapshot::ArmFromEnvironment() {
  if (g_snapshot) return;
  QStringList windows;
  for (const QString& w : qEnvironmentVariable("TAMBER_SNAPSHOT_WINDOW").split(u','))
    if (!w.trimmed().isEmpty()) windows << w.trimmed();
  if (windows.isEmpty()) return;
  const QString file = qEnvironmentVariable("TAMBER_SNAPSHOT_FILE").trimmed();
  const QStringList clicks =
      qEnvironmentVariable("TAMBER_SNAPSHOT_CLICK").split(u',', Qt::SkipEmptyParts);
  const QString open = qEnvironmentVariable("TAMBER_SNAPSHOT_OPEN").trimmed();
  g_snapshot = new CTWindowSnapshot(windows, file, clicks, open);
}

void CTWindowSnapshot::SetReady() {
  if (g_snapshot) g_snapshot->v_ready = true;
}

CTWindowSnapshot::CTWindowSnapshot(const QStringList& windows, const QString& szFile,
                                   const QStringList& clicks, const QString& szOpen)
    : QObject(qApp), v_windows(windows), v_file(szFile), v_clicks(clicks), v_open(szOpen) {
  for (QString& c : v_clicks) c = c.trimmed();
  v_timer = new QTimer(this);
  v_timer->setInterval(PollInterval);
  connect(v_timer, &QTimer::timeout, this, &CTWindowSnapshot::Poll);
  v_timer->start();
}

QWidget* CTWindowSnapshot::FindWindow() const {
  QWidget* modal = QApplication::activeModalWidget();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    bool wanted = false;
    // inherits() accepts base classes too, so the name QDialog matches whichever visible dialog
    // comes first.
    for (const QString& name : v_windows)
      wanted = wanted || w->objectName() == name || w->inherits(name.toLatin1().constData());
    if (!wanted) continue;
    // With a modal window open, that window alone qualifies, ready or not; without one, nothing
    // qualifies before SetReady().
    if (modal ? w != modal : !v_ready) continue;
    if (!w->windowHandle() || !w->windowHandle()->isExposed()) continue;
    return w;
  }
  return nullptr;
}

void CTWindowSnapshot::Poll() {
  if (v_captured) {
    if (!QApplication::activeModalWidget()) {
      v_timer->stop();
      QCoreApplication::exit(0);
    }
    return;
  }
  // Time is counted in polls, not measured: with steps of 100 and a limit of 20000, the 201st poll
  // without a capture gives up.
  v_elapsed += PollInterval;
  if (v_elapsed > TimeLimit) {
    std::fprintf(stderr, "snapshot: no window \"%s\" appeared within %d ms\n",
                 qPrintable(v_windows.join(u',')), TimeLimit);
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit runs no destructors or exit handlers and need not flush the streams, hence the two
    // flushes before it.
    std::_Exit(3);
  }
  if (!v_open.isEmpty() && v_ready && !QApplication::activeModalWidget()) OpenWindow();
  QWidget* w = FindWindow();
  // On screen at two polls in a row: laid out and painted.
  if (w && w == v_candidate)
    Capture(w);
  else
    v_candidate = w;
}

void CTWindowSnapshot::OpenWindow() {
  // Emptied before the search, so that later polls do not try again, even when no action matches.
  const QString name = std::exchange(v_open, QString());
  QAction* target = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<QMainWindow*>(w))
      for (QAction* a : main->findChildren<QAction*>()) {
        QString text = a->text();
        text.remove(u'&');
        if (!target && (a->objectName() == name || text.trimmed() == name)) target = a;
      }
  if (!target || !target->isEnabled()) {
    std::fprintf(stderr, "snapshot: no action \"%s\" to open a window with\n", qPrintable(name));
    return;
  }
  // Queued: the modal window it opens runs its own loop, in which the polls go on.
  QTimer::singleShot(0, target, &QAction::trigger);
}

void CTWindowSnapshot::Capture(QWidget* pWindow) {
  // Set before the clicks: a click may open a dialog with its own event loop, in which Poll() runs
  // again and must not capture a second time.
  v_captured = true;
  const QPixmap image = pWindow->grab();
  const bool saved = !v_file.isEmpty() && image.save(v_file, "PNG");
  std::printf("snapshot: %s %s\n", saved ? qPrintable(v_file) : "(not saved)",
              qPrintable(pWindow->windowTitle()));
  for (const QLabel* label : pWindow->findChildren<QLabel*>())
    if (label->isVisible() && !label->text().trimmed().isEmpty())
      std::printf("snapshot-text: %s\n", qPrintable(label->text().simplified()));
  std::fflush(stdout);
  // A click may close and delete the window; the guarded pointer then turns null and the remaining
  // clicks are dropped.
  QPointer<QWidget> window(pWindow);
  for (const QString& name : v_clicks) {
    if (!window) break;
    QAbstractButton* target = nullptr;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
      if (b->objectName() == name || ButtonText(b) == name) {
        target = b;
        break;
      }
    if (!target || !target->isEnabled()) {
      std::fprintf(stderr, "snapshot: no button \"%s\" to press\n", qPrintable(name));
      continue;
    }
    target->click();
  }
}
