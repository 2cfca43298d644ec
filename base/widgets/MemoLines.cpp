/*
 * Measures a memo's text without touching its live layout: each paragraph is laid out again in a
 * temporary QTextLayout, and the same margins and frame turn a widget width into a text width and
 * a number of lines into a widget height.
 */
#include "base/widgets/MemoLines.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace MemoLines {

namespace {

// Rounded up, so a fractional margin of 3.5 takes 4 pixels and the text width is not
// overestimated.
int DocumentMargin(const QPlainTextEdit* pMemo) {
  return static_cast<int>(std::ceil(pMemo->document()->documentMargin()));
}

}  // namespace

int WrappedLineCount(const QPlainTextEdit* pMemo, int nTextWidth) {
  if (nTextWidth <= 0) return 0;
  QTextOption option;
  option.setWrapMode(pMemo->wordWrapMode());
  int lines = 0;
  for (const QString& paragraph : pMemo->toPlainText().split(QLatin1Char('\n'))) {
    QTextLayout layout(paragraph, pMemo->font());
    layout.setTextOption(option);
    layout.beginLayout();
    // An empty paragraph still yields one line, so an empty memo counts as 1.
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
      // The width decides where this line breaks, so it must be set before the next createLine.
      l.setLineWidth(nTextWidth);
      ++lines;
    }
    layout.endLayout();
  }
  return lines;
}

int TextWidth(const QPlainTextEdit* pMemo, int nWidgetWidth) {
  const QMargins m = pMemo->contentsMargins();
  return nWidgetWidth - m.left() - m.right() - 2 * pMemo->frameWidth() - 2 * DocumentMargin(pMemo);
}

int HeightOfLines(const QPlainTextEdit* pMemo, int nLines) {
  const QMargins m = pMemo->contentsMargins();
  // With 3 lines of spacing 16, a document margin of 4, no contents margins and a frame of 1 the
  // height is 48 + 8 + 2 = 58.
  return nLines * QFontMetrics(pMemo->font()).lineSpacing() + 2 * DocumentMargin(pMemo) + m.top() +
         m.bottom() + 2 * pMemo->frameWidth();
}

}  // namespace MemoLines
