#pragma once
// The start-up of Tamber around its main window.
//
// Before the window is shown: the unit initializations, the dialog adjustments, the frame of
// the main window (caption, menu, tool bar, tab captions, status bar) with its interface
// glossary. The window is then shown and paints at once; right after that first paint the
// controls of its tab pages are made, and once they have painted too, the start-up work the
// user waits for anyway follows, in the same order as ever:
// the hidden forms that carry the numbered message lists, the registration of the file type,
// the menu items and the uninstall entry, then the object database with its engines, the
// catalogue and its glossary. Until the catalogue is connected the window shows the busy
// cursor and refuses the input that would need the catalogue (keys, mouse, wheel, drops);
// closing the window stays possible.

#include <QMainWindow>

#include "ui/MainWindow.h"
#include <QObject>

#include <memory>

class CTGlossary;
struct CTInstallInfo;
class LTStartUpDatabases;
class CTBaseFactory;

class CTStartUp : public QObject {
  Q_OBJECT

public:
  // The unit initializations and the dialog adjustments: before the application object exists.
  static void InitializeUnits();

  // Creates the main window (hidden) with its interface glossary and routes the object
  // database's messages to the message boxes. The application object must exist.
  CTStartUp();
  ~CTStartUp() override;

  // The hidden forms that carry the numbered message lists: made after the first paint, or
  // at once for a run that needs messages without showing the window (uninstallation).
  void CreateHiddenForms();

  // The uninstall run ("/uninstall" alone on the command line, no other copy running): asks,
  // then removes the preferences, the data-source entry of the project database (the price
  // file's entry stays) and, where the rights allow, the desktop entries and the program.
  // Answers the exit code of the run.
  int RunUninstall(const CTInstallInfo& installInfo);

  CTNolraTamberMainImpl& Window() { return v_window; }
  // The start-up factory once the databases are connected; nullptr before.
  CTBaseFactory* Factory() const;

  // Shows the main window; its tab pages' controls follow its first paint, the registration
  // and the databases their paint (or all of it a second after the window was shown, should
  // it not paint). With bRegister false the registration is left out (for runs that must not
  // touch the desktop).
  void Show(const CTInstallInfo& installInfo, bool bRegister = true);

  // Once the databases are connected: the price file, the program's own units and the
  // preferences, the catalogue lists, the refrigerant choice, then the project of the command
  // line (args without the program name: a file that exists is opened) or a new one.
  void OpenFirstProject(const QStringList& args);

  // The catalogue is connected and the window takes input.
  bool IsReady() const { return v_ready; }
  // The window has painted once (the making of its tab pages' controls has been queued).
  bool HasPainted() const { return v_painted; }

signals:
  // The deferred start-up is over: bOk when the databases are connected; otherwise a numbered
  // message has been shown and the program cannot run.
  void Finished(bool bOk);

protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
  // How long the deferred start-up waits for the first paint at most, in milliseconds.
  static constexpr int PaintWait = 1000;

  void MakeTabContents();
  void QueueDeferred();
  void RunDeferred();
  void EndLoading();

  CTNolraTamberMainImpl v_window{nullptr, CTNolraTamberMainImpl::MakeFrame};
  std::unique_ptr<CTGlossary> v_uiGlossary;
  std::unique_ptr<LTStartUpDatabases> v_databases;
  const CTInstallInfo* v_installInfo = nullptr;
  bool v_register = true;
  bool v_painted = false;
  bool v_contentsMade = false;
  bool v_deferredQueued = false;
  bool v_loading = false;
  bool v_ready = false;
};
