/*
 * Appends formatted text to a borrowed QTextDocument, which must outlive this writer. Text goes in
 * through a fresh cursor moved to the end, so the document itself holds the position between
 * calls. Styles, font and colour are turned into a character format for each run, while alignment
 * belongs to the whole paragraph.
 */
#include "ui/TextDocumentOutput.h"

#include <QBrush>
#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QTextCharFormat CharFormat(const CTDocFont& font, TFontStyles styles, TColor color) {
  QTextCharFormat f;
  f.setFontFamilies({font.name});
  // Sizes of 0 or less fall back to 10 points, as Qt accepts only positive point sizes.
  f.setFontPointSize(font.size > 0 ? font.size : 10);
  f.setFontWeight((styles & fsBold) ? QFont::Bold : QFont::Normal);
  f.setFontItalic((styles & fsItalic) != 0);
  f.setFontUnderline((styles & fsUnderline) != 0);
  const TColor rgb = ResolveColor(color);
  // Red sits in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
  f.setForeground(QBrush(QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF))));
  return f;
}

}  // namespace

CTTextDocumentOutput::CTTextDocumentOutput(const QString& szApplName, QTextDocument* pDocument)
    : CTDocOutput(szApplName, nullptr), v_document(pDocument) {}

void CTTextDocumentOutput::TextStyle(const QString& szStr, TFontStyles pStyle, TColor nColor,
                                     int nTabIndex) {
  QTextCursor c(v_document);
  c.movePosition(QTextCursor::End);
  QString text = szStr;
  if (nTabIndex > 0) text.prepend(QString(nTabIndex, u'\t'));
  c.insertText(text, CharFormat(Font(TDocFontRole::Normal), pStyle, nColor));
}

void CTTextDocumentOutput::TextWriteln() {
  QTextCursor c(v_document);
  c.movePosition(QTextCursor::End);
  c.insertBlock();
}

void CTTextDocumentOutput::Aligned(const QString& szStr, TFontStyles pStyle, TColor nColor,
                                   Qt::Alignment align) {
  QTextCursor c(v_document);
  c.movePosition(QTextCursor::End);
  QTextBlockFormat b = c.blockFormat();
  // This realigns text already in the last paragraph too, and a block inserted after it inherits
  // the alignment until another aligned call changes it.
  b.setAlignment(align);
  c.setBlockFormat(b);
  c.insertText(szStr, CharFormat(Font(TDocFontRole::Normal), pStyle, nColor));
}

void CTTextDocumentOutput::TextCenter(const QString& szStr, TFontStyles pStyle, TColor nColor) {
  Aligned(szStr, pStyle, nColor, Qt::AlignHCenter);
}
void CTTextDocumentOutput::TextLeft(const QString& szStr, TFontStyles pStyle, TColor nColor) {
  Aligned(szStr, pStyle, nColor, Qt::AlignLeft);
}
void CTTextDocumentOutput::TextRight(const QString& szStr, TFontStyles pStyle, TColor nColor) {
  Aligned(szStr, pStyle, nColor, Qt::AlignRight);
}

void CTTextDocumentOutput::NewPage() { TextWriteln(); }

void CTTextDocumentOutput::PutDocTable(CTDocTable&) {
  // Tables are not part of the texts shown in windows.
}

void CTTextDocumentOutput::PutGraphic(double, const CTDocGraphic*, bool bAddNewLine) {
  // The picture is dropped, but its line end is kept so that following text starts on a new line.
  if (bAddNewLine) TextWriteln();
}

void CTTextDocumentOutput::PutHeading(TDocFontRole nFont, const QString& szStr, bool) {
  const CTDocFont& font = Font(nFont);
  QTextCursor c(v_document);
  c.movePosition(QTextCursor::End);
  // Bold is added to the role's own styles, and the block inserted next ends the heading's
  // paragraph.
  c.insertText(szStr, CharFormat(font, font.styles | fsBold, font.color));
  c.insertBlock();
}
