#pragma once
// Handing the program over to its updater. The updater ships with the program
// ("tamber-updater" beside the executable) and is started as
//   tamber-updater TITLE FD BUILD EXE
// where FD is the read end of a pipe whose write end only this process holds: the updater
// sees end of file there once the program has ended. The updater checks the build's
// signature again and writes one ready byte to its standard output; a launch counts only
// when that byte comes within the ready timeout, otherwise the updater is ended.

#include <QString>

class CTUpdaterHandOver {
public:
  static constexpr int kReadyTimeout = 2000;  // milliseconds

  // The updater beside the running executable.
  static QString UpdaterPath();
  // Whether the program's own file can be replaced by this user (its folder is writable).
  static bool CanReplace(const QString& szExePath);

  // Starts the updater and waits for its ready byte; true when it is ready to replace
  // szExePath with szBuildPath once this process ends.
  static bool Launch(const QString& szUpdaterPath, const QString& szTitle,
                     const QString& szBuildPath, const QString& szExePath,
                     int nReadyTimeout = kReadyTimeout);

  // Closes the hand-over pipe as the end of the program would, and answers the updater's
  // process id (0 when none is waiting); for callers that go on running, such as tests.
  static long EndHandOver();
};
