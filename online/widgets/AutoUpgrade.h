#pragma once
// The program upgrade's windows: the frame that lists the published builds that fit the
// installed program and downloads one, the "Software Upgrade" dialog around it, and the
// welcome hint of the start-up.
//
// A download checks first that the program's own file can be replaced, asks the questions
// (unsaved project, configuration, language), has the privacy notice accepted where the server
// collects usage data, downloads the build with its signature into a private folder, hands
// over to the updater that ships beside the program and ends the program.

#include <QString>

#include <functional>

#include "base/widgets/BasicDialog.h"
#include "online/VersionList.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

class TFrmAutoUpgrade : public QWidget {
  Q_OBJECT

public:
  explicit TFrmAutoUpgrade(QWidget* pParent = nullptr);

  // Sets the frame up for the running program (or for ctx).
  void InitializeFrame(bool bWarnUnsaved);
  void InitializeFrame(bool bWarnUnsaved, const LTUpgradeContext& ctx);
  void CheckEnabling();

  // "Check Available Versions" and "Download Selected Version".
  void Btn_CheckClick();
  void Btn_DownloadClick();
  // The download's progress (bytes received so far).
  void UpdateDownloadProgress(qint64 nProgress);

  // What the download hands over to and how the program ends; the program's own by default.
  QString v_exePath;
  QString v_updaterPath;
  std::function<void()> v_endProgram;
  // The privacy notice: true when accepted.
  std::function<bool(QWidget* pOwner, const QString& szProgName)> v_acceptNotice;

  QLabel *Lbl_Server, *Lbl_Program, *Lbl_Language, *Lbl_Configuration, *Lbl_DbVersion;
  QLabel *Lbl_Versions, *Lbl_Progress;
  QTreeWidget* Lvw_Versions;
  QProgressBar* Prb_Download;
  QPushButton *Btn_Check, *Btn_Download;

  const LTUpgradeContext& Context() const { return v_ctx; }
  // The entry of every list row.
  const QList<LTVersionEntry>& ListedEntries() const { return v_listed; }
  // The download report's query value.
  QString DownloadReport() const;

signals:
  // The hosting dialog closes with this result.
  void CloseRequested(int nResult);

private:
  void ShowProgress(bool bShow);
  void SendDownloadReport();

  LTUpgradeContext v_ctx;
  CTVersionList v_versions;
  QList<LTVersionEntry> v_listed;
  qint64 v_fileSizeForAnimation = 0;
  bool v_warnUnsaved = false;
};

class TFrmUpgrade : public TBasicDialog {
  Q_OBJECT

public:
  TFrmUpgrade(QWidget* pOwner, bool bAtStartup);

  // Shows the dialog modally and answers its result.
  static int Upgrade(QWidget* pOwner, bool bAtStartup);

  TFrmAutoUpgrade* Frame;
  QCheckBox* Chb_ShowHint;
  QPushButton* Btn_OK;

protected:
  void InitDialog() override;

private:
  bool v_atStartup;
  bool v_setUp = false;
};

class TFrmAutoUpgradeHint : public TBasicDialog {
  Q_OBJECT

public:
  TFrmAutoUpgradeHint(QWidget* pOwner, const QString& szAppTitle);

  // The hint of the start-up.
  static void ShowHint(QWidget* pOwner, const QString& szAppTitle);

  QLabel* Lbl_Welcome;
  QPlainTextEdit* Mmo_Text;
  QCheckBox* Chb_ShowAlways;
  QPushButton *Btn_OK, *Btn_Upgrade;

private:
  QString v_appTitle;
};

// Installs the upgrade behind the about box and the welcome hint behind the start-up.
void InstallOnlineWidgets();
