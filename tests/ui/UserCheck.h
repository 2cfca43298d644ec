#pragma once
// The user's check of the windows: a test of the suite UserCheck builds a window as the user
// sees it and keeps its picture. The suite runs twice: on the offscreen platform with the rest
// (where the pictures are not kept) and once more under a virtual X display (the CTest
// ui_usercheck_xvfb), where every picture goes to the build tree's test-artefacts folder.

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace usercheck {

// Whether the pictures are kept in this run (the X platform of the virtual display).
inline bool KeepsPictures() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The window's picture as szName.png in test-artefacts (in this run only where kept). The
// window is shown and its events processed first. Answers the file written, or empty.
QString KeepPicture(QWidget* pWindow, const QString& szName);

}  // namespace usercheck
