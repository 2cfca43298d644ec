#pragma once
// A several-line edit that tells when the user has finished a change (focus leaving it after
// typing), as a line edit's editingFinished does.

#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <functional>

class CTMemoEdit : public QPlainTextEdit {
public:
  using QPlainTextEdit::QPlainTextEdit;
  std::function<void()> OnEditingFinished;
  // Shows a text without counting it as the user's change.
  void SetTextUntouched(const QString& szText) {
    if (toPlainText() != szText) setPlainText(szText);
    document()->setModified(false);
  }

protected:
  void focusOutEvent(QFocusEvent* pEvent) override {
    QPlainTextEdit::focusOutEvent(pEvent);
    if (!document()->isModified()) return;
    document()->setModified(false);
    if (OnEditingFinished) OnEditingFinished();
  }
};
