#include "report/DocTable.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include <numeric>

namespace {

TEST(DocTable, SizesAreClampedAndTitlesFollowThem) {
  CTDocTable table(3, 3, 1, 2);
  table.SetNbColumns(0);
  EXPECT_EQ(table.GetNbColumns(), 1);
  table.SetNbRows(5000);
  EXPECT_EQ(table.GetNbRows(), 1000);
  EXPECT_EQ(table.GetNbTitleColumns(), 1);
  table.SetNbRows(1);
  EXPECT_EQ(table.GetNbTitleRows(), 1);  // lowered with the rows
  table.SetNbTitleRows(-1);
  EXPECT_EQ(table.GetNbTitleRows(), 0);
  table.SetNbTitleColumns(7);
  EXPECT_EQ(table.GetNbTitleColumns(), 1);
  // Rows and columns stay consistent: every cell sits in one row and one column.
  table.SetNbColumns(4);
  table.SetNbRows(3);
  table.SetText(3, 2, QStringLiteral("x"));
  EXPECT_EQ(table.GetText(3, 2), QStringLiteral("x"));
}

TEST(DocTable, PositionCheckGrowsOnlyWithAutoExpand) {
  CTDocTable growing(2, 2);
  growing.SetText(3, 7, QStringLiteral("x"));
  EXPECT_EQ(growing.GetNbColumns(), 4);
  EXPECT_EQ(growing.GetNbRows(), 8);
  EXPECT_EQ(growing.GetText(3, 7), QStringLiteral("x"));

  CTDocTable fixed(2, 2, 0, 0, false);
  fixed.SetText(3, 7, QStringLiteral("x"));
  fixed.SetBgColor(2, 0, clBlack);
  EXPECT_EQ(fixed.GetNbColumns(), 2);
  EXPECT_EQ(fixed.GetNbRows(), 2);

  for (CTDocTable* table : {&growing, &fixed}) {
    table->SetText(1000, 0, QStringLiteral("x"));
    table->SetText(-1, 0, QStringLiteral("x"));
    EXPECT_LE(table->GetNbColumns(), 4);
  }
  // The row and column operations never grow the table.
  growing.SetBgColorForRow(20, clBlack);
  growing.SetStylesForColumn(20, fsBold);
  EXPECT_EQ(growing.GetNbRows(), 8);
  EXPECT_EQ(growing.GetNbColumns(), 4);
}

TEST(DocTable, EffectiveValuesPreferTheCellThenTitleRowThenTitleColumn) {
  CTDocTable table(3, 3, 1, 1);
  table.SetDefaultTitleRowBgColor(0x111111);
  table.SetDefaultTitleColumnBgColor(0x222222);
  table.SetDefaultCellBgColor(0x333333);
  table.SetDefaultTitleRowStyles(fsBold);
  table.SetDefaultTitleColumnHorAlign(THorAlign::Right);
  EXPECT_EQ(table.GetBgColor(0, 0), 0x111111u);  // title row and title column: the row wins
  EXPECT_EQ(table.GetBgColor(2, 0), 0x111111u);
  EXPECT_EQ(table.GetBgColor(0, 2), 0x222222u);
  EXPECT_EQ(table.GetBgColor(2, 2), 0x333333u);
  EXPECT_EQ(table.GetBgColor(9, 9), 0x333333u);  // outside: the body default
  EXPECT_EQ(table.GetStyles(1, 0), fsBold);
  EXPECT_EQ(table.GetHorAlign(0, 1), THorAlign::Right);
  table.SetBgColor(0, 0, 0x444444);
  EXPECT_EQ(table.GetBgColor(0, 0), 0x444444u);
  table.SetFontSizeForTitleColumns(14);
  EXPECT_EQ(table.GetFontSize(0, 2), 14);
  EXPECT_EQ(table.GetFontSize(1, 2), 10);
  // New cells: size 10, window text, white, left, no styles.
  CTDocTable fresh(1, 1);
  EXPECT_EQ(fresh.GetFontColor(0, 0), clWindowText);
  EXPECT_EQ(fresh.GetBgColor(0, 0), clWhite);
  EXPECT_EQ(fresh.GetFontName(), QStringLiteral("Arial"));
}

TEST(DocTable, ColumnSpansMarkTheCoveredCells) {
  CTDocTable table(5, 2);
  for (int c = 0; c < 5; ++c) table.SetColumnWidth(c, 10 * (c + 1));
  table.SetColumnSpan(0, 1, -1);
  EXPECT_EQ(table.GetColumnSpan(0, 1), 5);
  for (int c = 1; c < 5; ++c) EXPECT_TRUE(table.GetIsMerged(c, 1)) << c;
  EXPECT_FALSE(table.GetIsMerged(0, 1));
  EXPECT_EQ(table.GetCellWidth(2, 1), 0);
  EXPECT_EQ(table.GetCellWidth(0, 1), 150);
  table.SetColumnSpan(3, 0, 9);  // cut at the last column
  EXPECT_EQ(table.GetColumnSpan(3, 0), 2);
  table.SetNbColumns(4);  // a stored span is cut to the table's width
  EXPECT_EQ(table.GetColumnSpan(0, 1), 4);
  EXPECT_EQ(table.GetColumnSpan(7, 7), 1);
  // Reducing a span keeps the merged marks it no longer covers.
  table.SetColumnSpan(0, 1, 2);
  EXPECT_TRUE(table.GetIsMerged(3, 1));
}

TEST(DocTable, PicturesAreFreedOnlyWhenOwned) {
  CTDocGraphic kept(QImage(4, 4, QImage::Format_RGB32));
  {
    CTDocTable table(2, 2, 0, 0, false);
    EXPECT_TRUE(
        table.SetGraphic(0, 0, new CTDocGraphic(QImage(2, 2, QImage::Format_RGB32)), 0.5, true));
    EXPECT_TRUE(
        table.SetGraphic(0, 0, new CTDocGraphic(QImage(3, 3, QImage::Format_RGB32)), 0.5, true));
    EXPECT_TRUE(table.SetGraphic(1, 1, &kept, 2.0, false));
    EXPECT_FALSE(table.SetGraphic(5, 5, &kept, 1.0, true));  // refused: not taken over
    const CTDocGraphic* graphic = nullptr;
    double scale = 0;
    ASSERT_TRUE(table.GetGraphic(1, 1, graphic, scale));
    EXPECT_EQ(graphic, &kept);
    EXPECT_EQ(scale, 2.0);
    EXPECT_FALSE(table.GetGraphic(8, 8, graphic, scale));
    EXPECT_EQ(graphic, nullptr);
    EXPECT_EQ(scale, 1.0);
    table.SetGraphic(0, 1, new CTDocGraphic(QImage(2, 2, QImage::Format_RGB32)), 1.0, true);
    table.SetNbRows(1);  // frees the owned picture of the dropped row
    table.ClearCells();  // frees the owned picture of (0, 0)
    EXPECT_FALSE(table.GetGraphic(0, 0, graphic, scale));
  }
  EXPECT_EQ(kept.Width(), 4);  // the table left the borrowed picture alone
}

// Border cases on a 3 x 4 table with one title column and two title rows.
TEST(DocTable, BorderRules) {
  CTDocTable table(3, 4, 1, 2);
  table.SetText(0, 1, QStringLiteral("continues"));
  TColor color = 0;
  struct Case {
    const char* what;
    bool (CTDocTable::*has)(int, int, TColor&) const;
    int column, row;
    bool expected;
    TColor expectedColor;
  };
  const Case cases[] = {
      {"left of column 0", &CTDocTable::HasLeftBorderColor, 0, 2, true, clBlack},
      {"left of column 1", &CTDocTable::HasLeftBorderColor, 1, 2, false, clWhite},
      {"top of row 0", &CTDocTable::HasTopBorderColor, 1, 0, true, clBlack},
      {"top of row 1", &CTDocTable::HasTopBorderColor, 1, 1, false, clWhite},
      {"right of the last column", &CTDocTable::HasRightBorderColor, 2, 3, true, clBlack},
      {"right of the title column, body row", &CTDocTable::HasRightBorderColor, 0, 3, true, clGray},
      {"right inside the title rows", &CTDocTable::HasRightBorderColor, 1, 0, true, clGray},
      {"bottom of the last row", &CTDocTable::HasBottomBorderColor, 1, 3, true, clBlack},
      {"bottom of a body cell", &CTDocTable::HasBottomBorderColor, 1, 2, true, clGray},
      {"first title row above text", &CTDocTable::HasBottomBorderColor, 0, 0, true, clGray},
      {"first title row above an empty cell", &CTDocTable::HasBottomBorderColor, 1, 0, false,
       clWhite},
      {"last title row", &CTDocTable::HasBottomBorderColor, 1, 1, true, clGray},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((table.*c.has)(c.column, c.row, color), c.expected) << c.what;
    EXPECT_EQ(color, c.expectedColor) << c.what;
  }
  table.SetSuppressTitleBordersAboveEmptyCells(false);
  EXPECT_TRUE(table.HasBottomBorderColor(1, 0, color));
  table.SetHasVertCellBorders(false);
  EXPECT_FALSE(table.HasRightBorderColor(1, 3, color));
  EXPECT_TRUE(table.HasRightBorderColor(0, 3, color));  // the title edge stays
  table.SetAllHasBorders(false);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_FALSE(table.HasLeftBorderColor(c, r, color) ||
                   table.HasRightBorderColor(c, r, color) || table.HasTopBorderColor(c, r, color) ||
                   table.HasBottomBorderColor(c, r, color));
  EXPECT_FALSE(table.GetSuppressTitleBordersAboveEmptyCells());
}

TEST(DocTable, FromAStringGrid) {
  using namespace GridCellFormat;
  CTStringGridData grid = CTStringGridData::Make(4, 3, 1, 1);
  grid.SetText(0, 0, QStringLiteral("head"));
  grid.SetFormat(0, 0, StylesValid | Bold);
  grid.SetFormat(1, 0, StylesValid);                            // styles set to none explicitly
  grid.SetFormat(2, 0, AlignValid | AlignCenter | AlignRight);  // centre is checked first
  grid.SetFormat(0, 1, MergeRight | MultiLine);
  grid.SetFormat(1, 1, MergeRight);
  grid.SetFormat(3, 2, MergeRight);  // nothing to its right
  grid.colWidths = {10, 20, 30, 40};
  grid.rowHeights = {5, 6, 7};
  grid.horzLines = false;
  grid.fixedColor = 0x00C0C0;
  grid.font = CTDocFont{QStringLiteral("Verdana"), 9, fsNone, clWindowText};

  const CTDocTable table(grid);
  EXPECT_EQ(table.GetNbColumns(), 4);
  EXPECT_EQ(table.GetNbRows(), 3);
  EXPECT_EQ(table.GetNbTitleColumns(), 1);
  EXPECT_EQ(table.GetNbTitleRows(), 1);
  EXPECT_EQ(table.GetText(0, 0), QStringLiteral("head"));
  EXPECT_EQ(table.GetStyles(0, 0), fsBold);
  EXPECT_TRUE(table.Cell(1, 0)->v_stylesSet);
  EXPECT_EQ(table.GetStyles(1, 0), fsNone);
  EXPECT_EQ(table.GetHorAlign(2, 0), THorAlign::Center);
  EXPECT_TRUE(table.GetIsMultiLine(0, 1));
  EXPECT_EQ(table.Cell(0, 1)->v_columnSpan, 3);
  EXPECT_TRUE(table.GetIsMerged(1, 1));
  EXPECT_TRUE(table.GetIsMerged(2, 1));
  EXPECT_FALSE(table.GetIsMerged(3, 1));
  EXPECT_EQ(table.Cell(0, 2)->v_columnSpan, 1);
  EXPECT_EQ(table.GetColumnWidth(3), 40);
  EXPECT_EQ(table.GetRowHeight(2), 7);
  EXPECT_EQ(table.Cell(2, 1)->v_pixelWidth, 30);
  EXPECT_FALSE(table.GetHasHorzCellBorders());
  EXPECT_TRUE(table.GetHasVertCellBorders());
  EXPECT_EQ(table.GetDefaultTitleRowBgColor(), 0x00C0C0u);
  EXPECT_EQ(table.GetFontName(), QStringLiteral("Verdana"));
  EXPECT_EQ(table.GetDefaultTitleRowFontSize(), 9);
}

// Measures as the table takes them: the table font at 96 dots per inch.
QFontMetrics Metrics(int size, bool bold = false) {
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
  }();
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(size);
  font.setBold(bold);
  return QFontMetrics(font, &device);
}

TEST(DocTable, MeasuringCells) {
  const QFontMetrics body = Metrics(10);
  const int padding = body.horizontalAdvance(QStringLiteral("W")) + 2;
  const int digit = body.horizontalAdvance(QStringLiteral("1"));
  const int line = body.height();

  CTDocTable table(3, 4);
  table.SetText(0, 0, QStringLiteral("short"));
  table.SetText(1, 0, QStringLiteral("first line\r\nthe second, longer line\r\nthird"));
  table.SetIsMultiLine(1, 0, true);
  table.SetText(2, 1, QStringLiteral("12.5"));
  table.SetHorAlign(2, 1, THorAlign::Right);
  table.SetGraphic(0, 2, new CTDocGraphic(QImage(100, 50, QImage::Format_RGB32)), 0.5, true);
  table.SetText(0, 3, QStringLiteral("a heading that spans two columns and is very long indeed"));
  table.SetColumnSpan(0, 3, 2);
  table.SetText(0, 1, QStringLiteral("big"));
  table.SetFontSize(0, 1, 20);
  table.CalculatePixelSizes(3);

  EXPECT_EQ(table.GetRowHeight(0), 3 * line + 2);  // three lines
  EXPECT_EQ(table.GetRowHeight(1), Metrics(20).height() + 2);
  EXPECT_EQ(table.GetRowHeight(2), std::max(line + 2, 25 + 4));  // picture alone: its height + 4
  EXPECT_EQ(table.GetColumnWidth(1),
            body.horizontalAdvance(QStringLiteral("the second, longer line")) + padding + 3);
  EXPECT_EQ(table.GetColumnWidth(2),
            body.horizontalAdvance(QStringLiteral("12.5")) + digit + padding + 3);
  // The spanning cell widens its first column by what the other column does not hold.
  const int spanning = body.horizontalAdvance(table.GetText(0, 3)) + padding + 3;
  const int ownCells = std::max({body.horizontalAdvance(QStringLiteral("short")),
                                 Metrics(20).horizontalAdvance(QStringLiteral("big")), 50});
  EXPECT_EQ(table.GetColumnWidth(0),
            std::max(ownCells + padding + 3, spanning - table.GetColumnWidth(1)));
  // A picture under text adds its scaled height.
  table.SetText(0, 2, QStringLiteral("logo"));
  table.CalculatePixelSizes(0);
  EXPECT_EQ(table.GetRowHeight(2), line + 2 + 25);
  // Every row is at least a line high.
  CTDocTable empty(1, 2);
  empty.CalculatePixelSizes(0);
  EXPECT_EQ(empty.GetRowHeight(1), line + 2);
}

// Narrowing to a width: nothing while the table fits; then the widest columns give way first,
// down to their widest word; words of 150 letters break, numbers keep their column; only a
// table whose numbers alone are too wide has them cut.
TEST(DocTable, ColumnWidthsWithinAWidth) {
  QString longWord;
  for (int i = 0; i < 15; ++i) longWord += QStringLiteral("Abcdefghij");
  const QString sentence = QStringLiteral("Maximum length first branch to last branch");
  struct Case {
    const char* name;
    QStringList texts;  // one cell per column
    std::vector<int> widths;
    int maxWidth;
    std::vector<int> expected;  // empty: only the sum and the number column are checked
  };
  const Case cases[] = {
      {"fits", {sentence, QStringLiteral("1625")}, {300, 60}, 360, {300, 60}},
      {"widest first",
       {sentence, sentence, QStringLiteral("57970")},
       {500, 300, 50},
       700,
       {350, 300, 50}},
      {"down to the level",
       {sentence, sentence, QStringLiteral("1")},
       {500, 300, 50},
       450,
       {200, 200, 50}},
      {"long words break",
       {longWord, longWord + u' ' + longWord, QStringLiteral("1217.35")},
       {1200, 2400, 80},
       600,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.texts.size());
    CTDocTable table(n, 1, 0, 0, false);
    for (int i = 0; i < n; ++i) {
      table.SetText(i, 0, c.texts[i]);
      table.SetColumnWidth(i, c.widths[static_cast<size_t>(i)]);
    }
    const std::vector<int> widths = table.ColumnWidthsWithin(c.maxWidth);
    ASSERT_EQ(widths.size(), c.widths.size());
    if (!c.expected.empty()) {
      EXPECT_EQ(widths, c.expected);
    }
    EXPECT_LE(std::accumulate(widths.begin(), widths.end(), 0), c.maxWidth);
    EXPECT_EQ(widths.back(), c.widths.back()) << "the number column";
    EXPECT_EQ(table.GetColumnWidth(0), c.widths[0]) << "the table keeps its widths";
  }

  // Columns of numbers only, together wider than the page: cut, but never past the width.
  CTDocTable numbers(3, 1, 0, 0, false);
  for (int i = 0; i < 3; ++i) {
    numbers.SetText(i, 0, QStringLiteral("123456789012345678901234567890"));
    numbers.SetColumnWidth(i, 300);
  }
  const std::vector<int> cut = numbers.ColumnWidthsWithin(600);
  EXPECT_EQ(cut, (std::vector<int>{200, 200, 200}));
}

}  // namespace
