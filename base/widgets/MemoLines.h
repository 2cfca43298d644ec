#pragma once
// How many lines the plain text of a memo takes when the memo wraps it at a width: what a
// memo that is sized to its text, or shows a scroll bar only for more lines than it shows,
// asks before it is laid out anew.

class QPlainTextEdit;

namespace MemoLines {

// The lines of pMemo's text wrapped, as the memo wraps it, at nTextWidth pixels (the memo's
// contents less its document margins and whatever stands beside the text).
int WrappedLineCount(const QPlainTextEdit* pMemo, int nTextWidth);
// The memo's text width for a widget width: the contents rectangle less the document margins.
int TextWidth(const QPlainTextEdit* pMemo, int nWidgetWidth);
// The height of nLines lines of the memo's font with the document margins and the frame.
int HeightOfLines(const QPlainTextEdit* pMemo, int nLines);

}  // namespace MemoLines
