#pragma once
// A look at the program as the user sees it, for unattended runs (the check under a virtual
// display). Nothing happens unless the environment asks for it:
//
//   TAMBER_SNAPSHOT_WINDOW  object name or class name of the window to capture (several
//                           separated by commas: the first of them to appear)
//   TAMBER_SNAPSHOT_FILE    the PNG file written
//   TAMBER_SNAPSHOT_CLICK   optional: buttons of that window pressed after the capture, in
//                           order, each by object name or by its text ("&" left out),
//                           separated by commas
//   TAMBER_SNAPSHOT_OPEN    optional: an action of the main window (object name or text, "&"
//                           left out) triggered once the program is ready and no modal window
//                           is open, to bring up the window to capture (the about box)
//
// A dialog is captured as soon as it is the active modal window and has been on screen for
// a moment; another window only once the program is ready (the project is open) and no modal
// window is open. The capture is followed by a line "snapshot: <file> <caption>" on standard
// output, a line "snapshot-text: <text>" for every label of the window, and the clicks; once no modal window is left open the program ends with code 0.
// When nothing was captured within the time limit the program ends with code 3.

#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;
class QWidget;

class CTWindowSnapshot : public QObject {
  Q_OBJECT

public:
  // Arms the capture when TAMBER_SNAPSHOT_WINDOW is set; otherwise does nothing. The
  // application object must exist.
  static void ArmFromEnvironment();
  // The program is ready: its main window shows the open project.
  static void SetReady();

private:
  CTWindowSnapshot(const QStringList& windows, const QString& szFile, const QStringList& clicks,
                   const QString& szOpen);
  // Triggers the action to open, once (see TAMBER_SNAPSHOT_OPEN).
  void OpenWindow();
  void Poll();
  QWidget* FindWindow() const;
  void Capture(QWidget* pWindow);

  static constexpr int PollInterval = 100;  // ms
  static constexpr int TimeLimit = 20000;   // ms

  QStringList v_windows;
  QString v_file;
  QStringList v_clicks;
  QString v_open;
  QTimer* v_timer = nullptr;
  QWidget* v_candidate = nullptr;  // seen on screen at the previous poll
  int v_elapsed = 0;
  bool v_captured = false;
  bool v_ready = false;
};
