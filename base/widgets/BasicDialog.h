#pragma once

#include <QDialog>
#include <QAbstractButton>
#include <QPointer>

#include <functional>

class QAbstractScrollArea;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The hook run for every dialog when it has been loaded, before its own initialisation; the
// glossary installs one that translates the form. It also serves forms that are not dialogs
// (the main window), hence a plain widget.
using CTBasicDialogLoadedHook = std::function<void(QWidget* pForm)>;

// Base of every dialog of the program.
//
// Life of a dialog: the subclass constructor builds its controls (the form as designed);
// then, once, the base runs the loading steps in this order: size constraints lowered to the
// designed size, the loaded hook (translation), InitDialog, and, at the end of the base
// InitDialog, AfterInitDialog. A C++ constructor cannot dispatch to the overrides of a
// subclass, so these steps run from Prepare(): Execute() calls it, and so does the first show
// of a dialog that is shown some other way. Prepare() may also be called directly (tests,
// callers that need the filled controls before the dialog is shown); it runs the steps once.
//
// Execute() shows the dialog modally and returns its return code: 2 (cancel) from
// construction on, 1 after OK once CanAccept agreed, or whatever code a subclass closes with.
// The dialog object itself belongs to the caller (a local object or a unique_ptr), so it is
// released when the caller's scope ends; Execute() never deletes it.
class TBasicDialog : public QDialog {
  Q_OBJECT

public:
  // UI adjustment flags (bits of SetUIAdjustments).
  static constexpr int uiSystemFont = 2;  // "Arial" fonts become the system font
  static constexpr int uiDpiAware = 4;    // the process is DPI-aware (always so under Qt)
  static constexpr int uiScaleForms = 8;  // with uiSystemFont: scale, not only take the height

  explicit TBasicDialog(QWidget* pOwner = nullptr, bool bReadOnly = false);
  ~TBasicDialog() override;

  // Runs the loading steps (once); see the class comment.
  void Prepare();
  bool IsPrepared() const { return v_prepared; }

  int Execute();
  void DoCloseWindow(int nRetCode);
  int ReturnCode() const { return v_retCode; }
  bool IsReadOnly() const { return v_readOnly; }

  // The Cancel button found by the base InitDialog (the last button named "Btn_Cancel").
  QAbstractButton* CancelButton() const { return v_cancelButton; }

  // Program-wide adjustments and the loaded hook.
  static void SetUIAdjustments(int nOredValues);
  static int UIAdjustments();
  static void DoUIAdjustments(QWidget* pForm);
  static void SetLoadedHook(CTBasicDialogLoadedHook hook);
  static void CallLoadedHook(QWidget* pForm);
  static bool HasLoadedHook();
  // Lets the bottom panels of a form show the hint of a control the mouse moves over, as they
  // do for a control that takes the focus.
  static void InitMouseHints(QWidget* pForm);

  // Helpers shared by the dialogs.
  // Cleans the text of a numeric edit box with TBaseMsg::CheckNumber, keeping the caret. Wired
  // to QLineEdit::textEdited, which fires only for the user's own typing.
  static void DoNrFieldChange(QLineEdit* pEdit);
  static void NrFieldChange(QLineEdit* pEdit);  // connects DoNrFieldChange to the edit box
  static void MoveAllLbxItems(QListWidget* pFrom, QListWidget* pTo);
  // Moves the selected items from the last to the first, so they arrive in reverse order.
  static void MoveSelLbxItems(QListWidget* pFrom, QListWidget* pTo);
  // The horizontal extent a list box needs from nStartAtIx on; never less than the current one
  // when nStartAtIx > 0. Qt list boxes scroll by themselves; the value is returned and kept as
  // the list's minimum content width hint.
  static int CalcLbxHorzScrollbar(QListWidget* pLbx, int nStartAtIx);
  static void CopyListItem(const QTreeWidgetItem* pFrom, QTreeWidgetItem* pTo);
  static void MoveSelLvwItems(QTreeWidget* pFrom, QTreeWidget* pTo);
  static void CalculateListColumnWidths(QTreeWidget* pLvw, int nMaxColW);
  static void SafeFocusControl(QWidget* pCtl);
  static void ShowInMemo(const QString& szText, QPlainTextEdit* pMemo, int nMaxLines);
  static void MouseWheelDown(QAbstractScrollArea* pCtl, Qt::KeyboardModifiers shift,
                             bool& bHandled);
  static void MouseWheelUp(QAbstractScrollArea* pCtl, Qt::KeyboardModifiers shift, bool& bHandled);

public slots:
  void Btn_OKClick() { DoCloseWindow(1); }
  void Btn_CancelClick() { DoCloseWindow(2); }
  void accept() override { DoCloseWindow(1); }

protected:
  // Loading steps. Overrides of InitDialog fill their controls and call the base one, which
  // ends with AfterInitDialog.
  virtual void Loaded();
  virtual void InitDialog();
  virtual bool CanAccept() { return true; }
  virtual void AfterInitDialog() {}

  void showEvent(QShowEvent* pEvent) override;

  int v_retCode = 2;
  bool v_readOnly = false;

private:
  bool v_prepared = false;
  QPointer<QAbstractButton> v_cancelButton;
};
