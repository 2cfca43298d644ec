/*
 * Exercises a document writer's base class through a recording subclass, and a second writer that
 * puts plain text into a list of strings. The recorder overrides output calls and appends one
 * string for each, so a test feeds text, a grid or a rich-text document to a base method and then
 * compares the list with the calls it expects, order included. Fonts and font names are state of
 * the writer, so separate cases build a fresh one.
 */
#include "report/DocOutput.h"
#include "report/StringsOutput.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include "tests/support/GTestQt.h"

namespace {

// A writer that records the calls it gets, one line each.
class LTRecordingOutput : public CTDocOutput {
public:
  LTRecordingOutput() : CTDocOutput(QStringLiteral("test"), nullptr) {}
  QStringList calls;
  int tableRows = 0, tableColumns = 0, titleRows = 0, titleColumns = 0;

  using CTDocOutput::TextLeft;
  // The colour goes in as hexadecimal: ff000008 in the rich-text expectations is the colour of
  // runs that set none, and a bold run shows a style of 1.
  void TextStyle(const QString& s, TFontStyles st, TColor c, int tabs) override {
    calls << QStringLiteral("run[%1|%2|%3|%4]").arg(s).arg(st).arg(c, 0, 16).arg(tabs);
  }
  void TextWriteln() override { calls << QStringLiteral("ln"); }
  void TextCenter(const QString& s, TFontStyles, TColor) override {
    calls << QStringLiteral("center[%1]").arg(s);
  }
  // This override hides the base's other overloads of the name, so the using declaration above is
  // what keeps the one-argument TextLeft callable on the recorder.
  void TextLeft(const QString& s, TFontStyles, TColor) override {
    calls << QStringLiteral("left[%1]").arg(s);
  }
  void TextRight(const QString& s, TFontStyles, TColor) override {
    calls << QStringLiteral("right[%1]").arg(s);
  }
  void NewPage() override { calls << QStringLiteral("page"); }
  void PutDocTable(CTDocTable& t) override {
    tableRows = t.GetNbRows();
    tableColumns = t.GetNbColumns();
    titleRows = t.GetNbTitleRows();
    titleColumns = t.GetNbTitleColumns();
    calls << QStringLiteral("table");
  }
  void PutGraphic(double, const CTDocGraphic*, bool) override {
    calls << QStringLiteral("graphic");
  }
  // The role is recorded by its number, which ties the expected strings to the order of the
  // enumeration: Heading3 shows as heading4 and Title as heading6.
  void PutHeading(TDocFontRole f, const QString& s, bool n) override {
    calls << QStringLiteral("heading%1[%2|%3]").arg(static_cast<int>(f)).arg(s).arg(n);
  }
};

TEST(DocOutput, FontsAndFontNames) {
  LTRecordingOutput out;
  EXPECT_EQ(out.FontNames(),
            (QStringList{QStringLiteral("Arial"), QStringLiteral("Tahoma"),
                         QStringLiteral("Verdana"), QStringLiteral("Courier New"),
                         QStringLiteral("Segoe UI"), QStringLiteral("MS Sans Serif")}));
  struct Expected {
    TDocFontRole role;
    int size;
    TFontStyles styles;
  };
  for (const Expected& e :
       {Expected{TDocFontRole::Normal, 10, fsNone}, Expected{TDocFontRole::Title, 12, fsBold},
        Expected{TDocFontRole::SubTitle, 10, fsBold}, Expected{TDocFontRole::Heading0, 20, fsBold},
        Expected{TDocFontRole::Heading1, 18, fsBold},
        Expected{TDocFontRole::Heading2, 16, fsBold | fsItalic},
        Expected{TDocFontRole::Heading3, 14, fsBold},
        Expected{TDocFontRole::Heading4, 12, fsBold | fsItalic}}) {
    EXPECT_EQ(out.Font(e.role).size, e.size);
    EXPECT_EQ(out.Font(e.role).styles, e.styles);
    EXPECT_EQ(out.Font(e.role).name, QStringLiteral("Arial"));
    EXPECT_EQ(out.Font(e.role).color, clWindowText);
  }
  // Setting a font also registers its name. Six names are there at the start, Liberation Serif
  // makes seven, and the upper-case spelling and "tahoma" match names already held.
  out.SetHeading2FontCharacteristics(
      CTDocFont{QStringLiteral("Liberation Serif"), 15, fsUnderline, 0x0000FF});
  out.SetNormalFontCharacteristics(
      CTDocFont{QStringLiteral("LIBERATION SERIF"), 9, fsNone, clWindowText});
  out.AddFontName(QStringLiteral("tahoma"));
  EXPECT_EQ(out.FontNames().size(), 7);  // the name registered once, whatever its case
  CTDocFont copy;
  out.GetHeading2FontCharacteristics(copy);
  EXPECT_EQ(copy, (CTDocFont{QStringLiteral("Liberation Serif"), 15, fsUnderline, 0x0000FF}));
  CTDocOutput::CopyFontCharacteristics(nullptr, &copy);  // nothing happens
  EXPECT_EQ(copy.size, 15);

  // The heading's flag reaches PutHeading as 1, while the title arrives with 0 although true is
  // passed here.
  out.TextHeading3(QStringLiteral("h"), true);
  out.TextTitle(QStringLiteral("t"), true);
  out.TextLeft(QStringLiteral("l"));
  out.PutGraphicFromFile(1.0, QStringLiteral("x.jpg"), 2, 10, 10);  // the base writes nothing
  EXPECT_EQ(out.calls, (QStringList{QStringLiteral("heading4[h|1]"),
                                    QStringLiteral("heading6[t|0]"), QStringLiteral("left[l]")}));
}

TEST(DocOutput, FirstStyleOfACellFormatWord) {
  using namespace GridCellFormat;
  // A format word may hold several styles, but one is returned: bold comes before italic and
  // italic before underline. StylesValid alone names no style.
  EXPECT_EQ(CTDocOutput::GetFontStyle(Bold | Italic | Underline), fsBold);
  EXPECT_EQ(CTDocOutput::GetFontStyle(Italic | Underline), fsItalic);
  EXPECT_EQ(CTDocOutput::GetFontStyle(Underline), fsUnderline);
  EXPECT_EQ(CTDocOutput::GetFontStyle(StylesValid), fsNone);
}

TEST(DocOutput, StringGrids) {
  CTStringGridData grid = CTStringGridData::Make(3, 4, 1, 2);
  grid.SetText(1, 3, QStringLiteral("x"));
  LTRecordingOutput out;
  out.PutStringGrid(grid);
  EXPECT_EQ(out.tableColumns, 3);
  EXPECT_EQ(out.tableRows, 4);
  EXPECT_EQ(out.titleColumns, 1);
  EXPECT_EQ(out.titleRows, 2);

  grid.font = CTDocFont{QStringLiteral("Arial"), 12, fsNone, clWindowText};
  grid.rowHeights.assign(4, 1);
  CTDocOutput::CalcStringGridDimensions(grid, 0);
  QImage device(1, 1, QImage::Format_RGB32);
  // 3780 dots a metre times 0.0254 is about 96 dots an inch, where 12 points are 16 pixels.
  // Metrics taken at another resolution would give a different line height.
  device.setDotsPerMeterX(3780);
  device.setDotsPerMeterY(3780);
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(12);
  const int lineHeight = QFontMetrics(font, &device).height();
  for (int height : grid.rowHeights) EXPECT_GE(height, lineHeight + 2);
  EXPECT_GT(grid.colWidths[1], grid.colWidths[0]);  // the column with text is wider
}

TEST(DocOutput, RichTextAsRuns) {
  {
    LTRecordingOutput out;
    QTextDocument empty;
    out.PutRichText(empty);
    EXPECT_EQ(out.calls, QStringList{QStringLiteral("run[|0|ff000008|0]")});
  }
  {
    // Mixed styles: one run a word, each with the blanks before it.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat plain, bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("plain "), plain);
    cursor.insertText(QStringLiteral("bold"), bold);
    cursor.insertText(QStringLiteral("  tail"), plain);
    LTRecordingOutput out;
    out.PutRichText(doc);
    // The blank after "plain" opens the bold run and both blanks after "bold" open the last one,
    // so joining the runs gives back the text.
    EXPECT_EQ(out.calls, (QStringList{QStringLiteral("run[plain|0|ff000008|0]"),
                                      QStringLiteral("run[ bold|1|ff000008|0]"),
                                      QStringLiteral("run[  tail|0|ff000008|0]")}));
  }
  {
    // Empty lines are line ends only; alignment and bullets.
    QTextDocument doc;
    // Five blocks, numbered from 0 with the empty ones counted, so 3 is "centre" and 4 is
    // "bullet". They yield four line ends, as none follows the last block.
    doc.setPlainText(QStringLiteral("one\n\n\ncentre\nbullet"));
    QTextCursor cursor(doc.findBlockByNumber(3));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    QTextCursor last(doc.findBlockByNumber(4));
    last.createList(QTextListFormat::ListDisc);
    LTRecordingOutput out;
    out.PutRichText(doc);
    EXPECT_EQ(out.calls, (QStringList{QStringLiteral("run[one|0|ff000008|0]"), QStringLiteral("ln"),
                                      QStringLiteral("ln"), QStringLiteral("ln"),
                                      QStringLiteral("center[centre]"), QStringLiteral("ln"),
                                      QString::fromUtf8("run[\u2022|0|ff000008|0]"),
                                      QStringLiteral("run[bullet|0|ff000008|1]")}));
  }
  LTRecordingOutput out;
  // A copy taken before the call: the document's 14-point Courier New differs from the writer's
  // 10-point Arial, so a font left behind would show.
  const CTDocFont before = out.Font(TDocFontRole::Normal);
  QTextDocument doc;
  doc.setDefaultFont(QFont(QStringLiteral("Courier New"), 14));
  doc.setPlainText(QStringLiteral("x"));
  out.PutRichText(doc);
  EXPECT_EQ(out.Font(TDocFontRole::Normal), before);  // the normal font comes back
  EXPECT_TRUE(out.FontNames().contains(QStringLiteral("Courier New")));
}

TEST(StringsOutput, LinesOfPlainText) {
  QStringList lines;
  CTStringsOutput out(&lines);
  out.TextWrite(QStringLiteral("A"));
  out.TextWriteln();
  out.TextStyle(QStringLiteral("B"), fsBold, 0x0000FF, 3);
  out.TextLeft(QStringLiteral("+left"));
  out.PutGraphic(1.0, nullptr, true);
  // Style, colour and the tab count of 3 leave no trace in plain text, the null picture adds
  // nothing, and TextLeft goes on in the current line.
  EXPECT_EQ(lines, (QStringList{QStringLiteral("A"), QStringLiteral("B+left")}));

  QStringList table;
  CTStringsOutput tableOut(&table);
  CTDocTable t(3, 2);
  t.SetText(0, 0, QStringLiteral("a"));
  t.SetText(2, 0, QStringLiteral("b"));
  t.SetText(0, 1, QStringLiteral("c\r\nd"));
  t.SetColumnSpan(0, 1, 2);
  tableOut.PutDocTable(t);
  tableOut.TextHeading1(QStringLiteral("heading"), true);
  tableOut.NewPage();
  // Three columns have two gaps, eight blanks in all. The second row keeps them after its spanning
  // cell, a line break inside a cell stays in the same string, and the page break ends the list
  // with an empty one.
  EXPECT_EQ(table, (QStringList{QStringLiteral("a        b"), QStringLiteral("c\r\nd        "),
                                QStringLiteral("heading"), QString()}));
}

}  // namespace
