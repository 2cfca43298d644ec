#pragma once

#include <QFrame>
#include <QStatusBar>

#include <vector>

class QAction;
class QLabel;
class QPushButton;
class TBasicDialog;

// Status bar of the bottom panel: either one simple text, or a row of panels.
class CTStatusBar : public QStatusBar {
  Q_OBJECT

public:
  explicit CTStatusBar(QWidget* pParent = nullptr) : QStatusBar(pParent) {}

  QLabel* AddPanel(int nWidth);
  int PanelCount() const { return static_cast<int>(v_panels.size()); }
  QLabel* Panel(int nIx) const;
  QString SimpleText() const { return currentMessage(); }
  void SetSimpleText(const QString& szText);
  void SetPanelBevel(int nBevel);  // 0 none, 1 lowered, 2 raised (first panel only)

private:
  std::vector<QLabel*> v_panels;
};

// The OK/Cancel strip with a status bar at the bottom of most dialogs. The status bar shows
// the hint of the control that the user enters (with the keyboard, and with the mouse once
// TBasicDialog::InitMouseHints ran on the form).
class TFraBottomPanelExt : public QFrame {
  Q_OBJECT

public:
  // pOwner: the dialog whose OK and Cancel the buttons run (may be null).
  explicit TFraBottomPanelExt(QWidget* pParent, TBasicDialog* pOwner = nullptr);

  QPushButton* Btn_OK() const { return v_btnOK; }
  QPushButton* Btn_Cancel() const { return v_btnCancel; }
  CTStatusBar* Ctl_StatusBar() const { return v_statusBar; }
  QString CloseCaption() const { return v_roCaption; }
  QString CloseHint() const { return v_roHint; }

  void UseOKOnly(bool bReplaceCaption);
  void SetHintPanelIndex(int nIx) { v_hintPanelIndex = nIx; }
  int HintPanelIndex() const { return v_hintPanelIndex; }

  // Makes a control show its hint here when it takes the focus (its "on enter" handler).
  void WatchControl(QWidget* pCtl);
  void EnableMouseHints() { v_mouseHints = true; }
  bool MouseHintsEnabled() const { return v_mouseHints; }

  void GlobalOnEnter(QObject* pSender);
  static void DoGlobalOnEnter(QObject* pSender, CTStatusBar* pSBar, int nPanelIx);
  static void SetHintText(const QString& szText, CTStatusBar* pSBar, int nPanelIx);
  static void GlobalOnEnterForForm(QWidget* pForm, QObject* pSender);
  // The long part of a hint "short|long" (the whole hint without a bar).
  static QString LongHint(const QString& szHint);

  // Class-wide settings for panels created afterwards.
  static void SetCtlBarSizeGrip(bool b);
  static void SetCtlBarSysFont(bool b);
  static void SetCtlBarBevel(int n);

public slots:
  void Btn_OKClick();
  void Btn_CancelClick();

protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
  TBasicDialog* v_owner;
  QPushButton* v_btnOK;
  QPushButton* v_btnCancel;
  CTStatusBar* v_statusBar;
  QString v_roCaption;
  QString v_roHint;
  int v_hintPanelIndex = 0;
  bool v_mouseHints = false;
};
