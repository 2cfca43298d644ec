#pragma once
// Links (web pages, mail addresses) open through the registered shell opener: the desktop's
// handler (QDesktopServices) unless a test registered its own.

#include <QUrl>
#include <functional>

using CTShellOpener = std::function<bool(const QUrl& url)>;

// Registers an opener (empty: the desktop's handler), answering the previous one.
CTShellOpener SetShellOpener(CTShellOpener opener);
bool OpenWithShell(const QUrl& url);
