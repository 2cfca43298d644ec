/*
 * Keeps one process-wide opener, built on first use, which OpenWithShell consults at each call
 * before falling back to the desktop.
 */
#include "ui/ShellOpener.h"

#include <QDesktopServices>

namespace {
CTShellOpener& Opener() {
  static CTShellOpener s_opener;
  return s_opener;
}
}  // namespace

CTShellOpener SetShellOpener(CTShellOpener opener) {
  CTShellOpener previous = std::move(Opener());
  Opener() = std::move(opener);
  return previous;
}

bool OpenWithShell(const QUrl& url) {
  return Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
}
