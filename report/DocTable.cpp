/*
 * Holds a table of cells with text, formats, pictures and column spans, and works out its borders
 * and its pixel sizes. A cell is owned by its row, while the column keeps a second pointer to the
 * same cell, so changes of the dimensions must update both. Setters go through EnsureCell, which
 * can enlarge the table, and mark a value as set; getters fall back to the defaults for title
 * rows, title columns or the body. CalculatePixelSizes measures the contents and must run, or the
 * sizes be set by hand, before ColumnWidthsWithin can squeeze the columns into a given width. A
 * string grid is converted with its own sizes and needs no measuring.
 */
#include "report/DocTable.h"

#include "base/VirtualCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

// --- cells ---

CTDocTableCell::~CTDocTableCell() {
  if (v_ownsGraphic) delete v_graphic;
}

void CTDocTableCell::SetGraphic(CTDocGraphic* pGraphic, double nScale, bool bOwns) {
  // Setting the same picture again must not delete it; then only the scale and the ownership
  // change. An owned picture that is replaced by another is freed here.
  if (v_ownsGraphic && v_graphic != pGraphic) delete v_graphic;
  v_graphic = pGraphic;
  v_graphicScale = nScale;
  v_ownsGraphic = bOwns && pGraphic != nullptr;
}

void CTDocTableCell::Clear() {
  v_text.clear();
  // Dropping the flags is enough to return to the defaults, since the getters do not look at a
  // value whose flag is off.
  v_stylesSet = v_horAlignSet = v_fontSizeSet = v_fontColorSet = v_bgColorSet = false;
  v_isMultiline = false;
  v_isMerged = false;
  // Passing null also frees a picture the cell owned.
  SetGraphic(nullptr, 1.0, false);
  v_columnSpan = 1;
  v_pixelWidth = v_pixelHeight = 0;
}

// --- table ---

CTDocTable::CTDocTable(int nNbColumns, int nNbRows, int nNbTitleColumns, int nNbTitleRows,
                       bool bAutoExpand) {
  InitDimensions(nNbColumns, nNbRows, nNbTitleColumns, nNbTitleRows, bAutoExpand);
}

CTDocTable::CTDocTable(const CTStringGridData& pFromGrid) { UseDataFromStringGrid(pFromGrid); }

CTDocTable::~CTDocTable() = default;

void CTDocTable::InitDimensions(int nNbColumns, int nNbRows, int nNbTitleColumns, int nNbTitleRows,
                                bool bAutoExpand) {
  // The dimensions come first because the numbers of title columns and rows are limited to them.
  // Clearing comes last, as cells that survive a change of size would otherwise keep their old
  // contents.
  SetNbColumns(nNbColumns);
  SetNbRows(nNbRows);
  SetNbTitleColumns(nNbTitleColumns);
  SetNbTitleRows(nNbTitleRows);
  v_autoExpand = bAutoExpand;
  ClearCells();
}

void CTDocTable::SetNbColumns(int n) {
  // A table never has fewer than one row and one column; other code, such as the search for the
  // widest column, relies on that.
  n = std::clamp(n, 1, kMaxDimension);
  const int old = GetNbColumns();
  if (n < old) {
    v_columns.resize(static_cast<size_t>(n));
    // Each row drops its plain pointers and then the cells themselves. Spans that reached into the
    // removed columns are not changed here; SpanOf cuts them when they are read.
    for (auto& row : v_rows) {
      row->v_cells.resize(static_cast<size_t>(n));
      row->v_owned.resize(static_cast<size_t>(n));
    }
  } else {
    // Every new column gets one cell per existing row, entered in the column, in the row and in
    // the row's list of owned cells at the same position. Contents of the existing cells stay as
    // they are.
    for (int c = old; c < n; ++c) {
      auto column = std::make_unique<CTDocTableColumn>();
      for (auto& row : v_rows) {
        auto cell = std::make_unique<CTDocTableCell>();
        column->v_cells.push_back(cell.get());
        row->v_cells.push_back(cell.get());
        row->v_owned.push_back(std::move(cell));
      }
      v_columns.push_back(std::move(column));
    }
  }
  // Shrinking the table may leave fewer columns than there were title columns.
  v_nbTitleColumns = std::min(v_nbTitleColumns, n);
}

void CTDocTable::SetNbRows(int n) {
  n = std::clamp(n, 1, kMaxDimension);
  const int old = GetNbRows();
  if (n < old) {
    // The columns still point to the freed cells until the next line cuts their lists, so nothing
    // may look at cells through a column in between.
    v_rows.resize(static_cast<size_t>(n));  // frees the rows' cells
    for (auto& column : v_columns) column->v_cells.resize(static_cast<size_t>(n));
  } else {
    for (int r = old; r < n; ++r) {
      auto row = std::make_unique<CTDocTableRow>();
      for (auto& column : v_columns) {
        auto cell = std::make_unique<CTDocTableCell>();
        column->v_cells.push_back(cell.get());
        row->v_cells.push_back(cell.get());
        row->v_owned.push_back(std::move(cell));
      }
      v_rows.push_back(std::move(row));
    }
  }
  v_nbTitleRows = std::min(v_nbTitleRows, n);
}

void CTDocTable::SetNbTitleColumns(int n) {
  v_nbTitleColumns = n < 0 ? 0 : std::min(n, GetNbColumns());
}

void CTDocTable::SetNbTitleRows(int n) { v_nbTitleRows = n < 0 ? 0 : std::min(n, GetNbRows()); }

void CTDocTable::ClearCells() {
  for (auto& row : v_rows) {
    for (CTDocTableCell* cell : row->v_cells) cell->Clear();
    row->v_pixelDim = 0;
  }
  for (auto& column : v_columns) column->v_pixelDim = 0;
}

CTDocTableCell* CTDocTable::Cell(int nColumn, int nRow) {
  // Indexes outside the table give null, which the getters turn into a default value and the row
  // and column operations into no action.
  if (nColumn < 0 || nRow < 0 || nColumn >= GetNbColumns() || nRow >= GetNbRows()) return nullptr;
  return v_rows[static_cast<size_t>(nRow)]->v_cells[static_cast<size_t>(nColumn)];
}

const CTDocTableCell* CTDocTable::Cell(int nColumn, int nRow) const {
  // The cast is harmless because the other overload changes nothing, and the result becomes const
  // again on return.
  return const_cast<CTDocTable*>(this)->Cell(nColumn, nRow);
}

CTDocTableCell* CTDocTable::EnsureCell(int nColumn, int nRow) {
  // Refused before anything grows: the setters for the dimensions clamp to the limit, so a too
  // large index would enlarge the table and still find no cell.
  if (nColumn < 0 || nRow < 0 || nColumn >= kMaxDimension || nRow >= kMaxDimension) return nullptr;
  // The table grows just far enough: asking for column 4, row 9 of a table of 3 columns and 2 rows
  // makes it 5 by 10. Without automatic growth a position outside gives null and the setters
  // ignore the call.
  if (v_autoExpand) {
    if (nColumn >= GetNbColumns()) SetNbColumns(nColumn + 1);
    if (nRow >= GetNbRows()) SetNbRows(nRow + 1);
  }
  return Cell(nColumn, nRow);
}

// --- cell values ---

void CTDocTable::SetText(int nColumn, int nRow, const QString& szStr) {
  // Leaves the styles of the cell alone, whereas the overload with styles also overrides the
  // default ones.
  if (CTDocTableCell* cell = EnsureCell(nColumn, nRow)) cell->v_text = szStr;
}

void CTDocTable::SetText(int nColumn, int nRow, const QString& szStr, TFontStyles stStyles) {
  if (CTDocTableCell* cell = EnsureCell(nColumn, nRow)) {
    cell->v_text = szStr;
    cell->v_styles = stStyles;
    cell->v_stylesSet = true;
  }
}

QString CTDocTable::GetText(int nColumn, int nRow) const {
  const CTDocTableCell* cell = Cell(nColumn, nRow);
  return cell ? cell->v_text : QString();
}

void CTDocTable::SetFontSize(int nColumn, int nRow, int nValue) {
  if (CTDocTableCell* cell = EnsureCell(nColumn, nRow)) {
    cell->v_fontSize = nValue;
    cell->v_fontSizeSet = true;
  }
}

void CTDocTable::SetFontColor(int nColumn, int nRow, TColor nValue) {
  if (CTDocTableCell* cell = EnsureCell(nColumn, nRow)) {
    cell->v_fontColor = nValue;
    cell->v_fontColorSet = true;
  }
}

void CTDocTable::SetBgColor(int nColumn, int nRow, TColor nValue) {
  if (CTDocTableCell* cell = EnsureCell(nColumn, nRow)) {
    cell->v_bgColor = nValue;
    cell->v_bgColorSet = true;
  }
}

void CTDocTable::SetStyles(int nColumn, int nRow, TFontStyles nValue) {
  if (CTDocTableCell* cell = EnsureCell(nColumn, nRow)) {
    cell->v_styles = nValue;
    cell->v_stylesSet = true;
  }
}

void CTDocTable::SetHorAlign(int nColumn, int nRow, THorAlign nValue) {
  if (CTDocTableCell* cell = EnsureCell(nColumn, nRow)) {
    cell->v_horAlign = nValue;
    cell->v_horAlignSet = true;
  }
}

// The effective value of a cell: its own, else the title-row, title-column or body default.
#define TAMBER_DOC_TABLE_GETTER(Type, Name, member, rowDefault, columnDefault, bodyDefault) \
  Type CTDocTable::Get##Name(int nColumn, int nRow) const {                                 \
    const CTDocTableCell* cell = Cell(nColumn, nRow);                                       \
    if (!cell) return bodyDefault;                                                          \
    if (cell->member##Set) return cell->member;                                             \
    if (IsTitleRow(nRow)) return rowDefault;                                                \
    if (IsTitleColumn(nColumn)) return columnDefault;                                       \
    return bodyDefault;                                                                     \
  }

// Where a title row and a title column cross, the title row's default wins. The member names
// passed here must have a partner ending in "Set", which the macro builds by pasting. A position
// outside the table gets the body default, even within a title row.
TAMBER_DOC_TABLE_GETTER(int, FontSize, v_fontSize, v_titleRowFontSize, v_titleColumnFontSize,
                        v_cellFontSize)
TAMBER_DOC_TABLE_GETTER(TColor, FontColor, v_fontColor, v_titleRowFontColor, v_titleColumnFontColor,
                        v_cellFontColor)
TAMBER_DOC_TABLE_GETTER(TColor, BgColor, v_bgColor, v_titleRowBgColor, v_titleColumnBgColor,
                        v_cellBgColor)
TAMBER_DOC_TABLE_GETTER(TFontStyles, Styles, v_styles, v_titleRowStyles, v_titleColumnStyles,
                        v_cellStyles)
TAMBER_DOC_TABLE_GETTER(THorAlign, HorAlign, v_horAlign, v_titleRowHorAlign, v_titleColumnHorAlign,
                        v_cellHorAlign)
#undef TAMBER_DOC_TABLE_GETTER

// --- row and column operations (never grow the table) ---

template <typename F>
void CTDocTable::ForRow(int nRow, F f) {
  for (int c = 0; c < GetNbColumns(); ++c)
    if (CTDocTableCell* cell = Cell(c, nRow)) f(*cell);
}

template <typename F>
void CTDocTable::ForColumn(int nColumn, F f) {
  for (int r = 0; r < GetNbRows(); ++r)
    if (CTDocTableCell* cell = Cell(nColumn, r)) f(*cell);
}

// These functions write the value into the cells that exist at the time of the call. Rows or
// columns that become titles afterwards do not receive it, unlike a change of the title defaults,
// which the getters look up at each read.
#define TAMBER_DOC_TABLE_FAMILY(Name, Type, member)                             \
  void CTDocTable::Set##Name##ForRow(int nRow, Type nValue) {                   \
    ForRow(nRow, [&](CTDocTableCell& cell) {                                    \
      cell.member = nValue;                                                     \
      cell.member##Set = true;                                                  \
    });                                                                         \
  }                                                                             \
  void CTDocTable::Set##Name##ForColumn(int nColumn, Type nValue) {             \
    ForColumn(nColumn, [&](CTDocTableCell& cell) {                              \
      cell.member = nValue;                                                     \
      cell.member##Set = true;                                                  \
    });                                                                         \
  }                                                                             \
  void CTDocTable::Set##Name##ForTitleRows(Type nValue) {                       \
    for (int r = 0; r < v_nbTitleRows; ++r) Set##Name##ForRow(r, nValue);       \
  }                                                                             \
  void CTDocTable::Set##Name##ForTitleColumns(Type nValue) {                    \
    for (int c = 0; c < v_nbTitleColumns; ++c) Set##Name##ForColumn(c, nValue); \
  }

TAMBER_DOC_TABLE_FAMILY(FontSize, int, v_fontSize)
TAMBER_DOC_TABLE_FAMILY(FontColor, TColor, v_fontColor)
TAMBER_DOC_TABLE_FAMILY(BgColor, TColor, v_bgColor)
TAMBER_DOC_TABLE_FAMILY(Styles, TFontStyles, v_styles)
TAMBER_DOC_TABLE_FAMILY(HorAlign, THorAlign, v_horAlign)
#undef TAMBER_DOC_TABLE_FAMILY

void CTDocTable::SetIsMultiLine(int nColumn, int nRow, bool bIsMulti) {
  if (CTDocTableCell* cell = EnsureCell(nColumn, nRow)) cell->v_isMultiline = bIsMulti;
}

bool CTDocTable::GetIsMultiLine(int nColumn, int nRow) const {
  const CTDocTableCell* cell = Cell(nColumn, nRow);
  return cell && cell->v_isMultiline;
}

bool CTDocTable::GetIsMerged(int nColumn, int nRow) const {
  const CTDocTableCell* cell = Cell(nColumn, nRow);
  return cell && cell->v_isMerged;
}

bool CTDocTable::SetGraphic(int nColumn, int nRow, CTDocGraphic* pGraphic, double nScale,
                            bool bMustFree) {
  CTDocTableCell* cell = EnsureCell(nColumn, nRow);
  // When no cell can take the picture, its ownership stays with the caller even if bMustFree is
  // set.
  if (!cell) return false;
  cell->SetGraphic(pGraphic, nScale, bMustFree);
  return true;
}

bool CTDocTable::GetGraphic(int nColumn, int nRow, const CTDocGraphic*& pGraphic,
                            double& nScale) const {
  const CTDocTableCell* cell = Cell(nColumn, nRow);
  if (!cell) {
    pGraphic = nullptr;
    nScale = 1.0;
    return false;
  }
  // The pointer is lent to the caller; it ends when the cell is cleared, given another picture or
  // removed while owning it.
  pGraphic = cell->v_graphic;
  nScale = cell->v_graphicScale;
  return pGraphic != nullptr;
}

// --- spans ---

void CTDocTable::SetColumnSpan(int nColumn, int nRow, int nColumnSpan) {
  CTDocTableCell* cell = EnsureCell(nColumn, nRow);
  if (!cell) return;
  // A span of -1 means up to the right edge. In a table of 5 columns, -1 at column 2 first becomes
  // 5 and is then cut to the 3 columns left. A span does not enlarge the table beyond its first
  // cell.
  if (nColumnSpan == -1) nColumnSpan = GetNbColumns();
  nColumnSpan = std::max(1, std::min(nColumnSpan, GetNbColumns() - nColumn));
  cell->v_columnSpan = nColumnSpan;
  for (int c = nColumn + 1; c < nColumn + nColumnSpan; ++c) {
    // Cannot be null, since the span was cut to the table's width above. Covered cells are marked
    // so that measuring passes over them and their width counts as 0.
    CTDocTableCell* covered = Cell(c, nRow);
    covered->v_columnSpan = 1;
    covered->v_isMerged = true;
  }
}

int CTDocTable::SpanOf(int nColumn, int nRow) const {
  const CTDocTableCell* cell = Cell(nColumn, nRow);
  if (!cell) return 1;
  // The stored span may be wider than the table if columns were removed after it was set.
  return std::max(1, std::min(cell->v_columnSpan, GetNbColumns() - nColumn));
}

int CTDocTable::GetColumnSpan(int nColumn, int nRow) {
  CTDocTableCell* cell = Cell(nColumn, nRow);
  if (!cell) return 1;
  // Writes the cut span back into the cell, which is why this getter is not const.
  cell->v_columnSpan = SpanOf(nColumn, nRow);
  return cell->v_columnSpan;
}

int CTDocTable::GetCellWidth(int nColumn, int nRow) const {
  const CTDocTableCell* cell = Cell(nColumn, nRow);
  // The covering cell already includes the width of its covered cells, so they must report 0 or a
  // sum along the row would count those columns twice.
  if (!cell || cell->v_isMerged) return 0;
  int width = 0;
  const int span = SpanOf(nColumn, nRow);
  for (int c = nColumn; c < nColumn + span; ++c) width += GetColumnWidth(c);
  return width;
}

// --- borders ---

void CTDocTable::SetAllHasBorders(bool b) {
  v_hasTableBorders = v_hasHorzTitleBorders = v_hasVertTitleBorders = b;
  v_hasHorzCellBorders = v_hasVertCellBorders = b;
}

bool CTDocTable::HasLeftBorderColor(int nColumn, int /*nRow*/, TColor& nColor) const {
  // Without a border the caller still gets a colour, the body background, together with false. The
  // other three border functions do the same.
  nColor = v_cellBgColor;
  // Lines between two columns are reported as the right border of the left cell, so a left border
  // exists at the outer edge of the table alone.
  if (nColumn != 0 || !v_hasTableBorders) return false;
  nColor = v_tableBorderColor;
  return true;
}

bool CTDocTable::HasTopBorderColor(int /*nColumn*/, int nRow, TColor& nColor) const {
  nColor = v_cellBgColor;
  if (nRow != 0 || !v_hasTableBorders) return false;
  nColor = v_tableBorderColor;
  return true;
}

bool CTDocTable::HasRightBorderColor(int nColumn, int nRow, TColor& nColor) const {
  nColor = v_cellBgColor;
  if (!v_hasTableBorders && !v_hasVertTitleBorders && !v_hasVertCellBorders) return false;
  // The border lies behind the last column the cell covers. With one title column, a body cell in
  // column 0 gets the title border, but with a span of 2 it ends at column 1 and gets the cell
  // border.
  const int lastColumn = nColumn + SpanOf(nColumn, nRow) - 1;
  bool has = false;
  TColor color = nColor;
  // The outer edge comes first, so the last cell of a title row gets the table border and not the
  // title border.
  if (lastColumn >= GetNbColumns() - 1) {
    has = v_hasTableBorders;
    color = v_tableBorderColor;
  } else if (!IsTitleRow(nRow) && lastColumn != v_nbTitleColumns - 1) {
    has = v_hasVertCellBorders;
    color = v_cellBorderColor;
  } else {
    has = v_hasVertTitleBorders;
    color = v_titleBorderColor;
  }
  if (has) nColor = color;
  return has;
}

bool CTDocTable::HasBottomBorderColor(int nColumn, int nRow, TColor& nColor) const {
  nColor = v_cellBgColor;
  if (!v_hasTableBorders && !v_hasHorzTitleBorders && !v_hasHorzCellBorders) return false;
  bool has = false;
  TColor color = nColor;
  // As with the right border, the outer edge takes precedence, even if the last row is a title
  // row.
  if (nRow >= GetNbRows() - 1) {
    has = v_hasTableBorders;
    color = v_tableBorderColor;
  } else if (!IsTitleRow(nRow)) {
    if (IsTitleColumn(nColumn)) {
      has = v_hasHorzTitleBorders;
      color = v_titleBorderColor;
    } else {
      has = v_hasHorzCellBorders;
      color = v_cellBorderColor;
    }
  } else if (v_hasHorzTitleBorders) {
    color = v_titleBorderColor;
    // The last title row keeps its line in any case. Between title rows the line can be left out
    // above an empty cell, so that a title looks as if it ran over both rows. The row below
    // exists, because the last row of the table was handled above.
    has = nRow == v_nbTitleRows - 1 || !v_suppressTitleBordersAboveEmptyCells ||
          !GetText(nColumn, nRow + 1).isEmpty();
  }
  if (has) nColor = color;
  return has;
}

// --- fonts and sizes ---

void CTDocTable::SetFontCharacteristics(const CTDocFont& pFont) {
  // Takes over the name and the size; styles and colour of the given font are not used by the
  // table.
  v_fontName = pFont.name;
  SetAllDefaultFontSize(pFont.size);
}

void CTDocTable::GetFontCharacteristics(CTDocFont& pFont) const {
  pFont.name = v_fontName;
  pFont.size = v_cellFontSize;
}

void CTDocTable::SetColumnWidth(int nColumn, int nPixels) {
  if (nColumn >= 0 && nColumn < GetNbColumns())
    v_columns[static_cast<size_t>(nColumn)]->v_pixelDim = nPixels;
}

int CTDocTable::GetColumnWidth(int nColumn) const {
  if (nColumn < 0 || nColumn >= GetNbColumns()) return 0;
  return v_columns[static_cast<size_t>(nColumn)]->v_pixelDim;
}

void CTDocTable::SetRowHeight(int nRow, int nPixels) {
  if (nRow >= 0 && nRow < GetNbRows()) v_rows[static_cast<size_t>(nRow)]->v_pixelDim = nPixels;
}

int CTDocTable::GetRowHeight(int nRow) const {
  if (nRow < 0 || nRow >= GetNbRows()) return 0;
  return v_rows[static_cast<size_t>(nRow)]->v_pixelDim;
}

// Text measures at the screen resolution of the documents (96 dots per inch); the metrics
// of a font are made again only when the font changes.
class LTTextMeasure {
public:
  LTTextMeasure() : v_device(1, 1, QImage::Format_RGB32) {
    // 96 dots per inch are 96 / 0.0254 = 3779.5 dots per metre. Measuring on an image of this
    // resolution keeps the results independent of the user's screen.
    v_device.setDotsPerMeterX(3780);
    v_device.setDotsPerMeterY(3780);
  }
  void SetFont(const QString& name, int size, TFontStyles styles) {
    // Has to be called once before Width or Height, as there are no metrics until then.
    if (v_metrics && name == v_name && size == v_size && styles == v_styles) return;
    v_name = name;
    v_size = size;
    v_styles = styles;
    QFont font(name);
    // Qt does not accept a point size of 0 or less.
    font.setPointSize(std::max(1, size));
    font.setBold(styles & fsBold);
    font.setItalic(styles & fsItalic);
    font.setUnderline(styles & fsUnderline);
    font.setStrikeOut(styles & fsStrikeOut);
    v_metrics = std::make_unique<QFontMetrics>(font, &v_device);
  }
  int Width(const QString& text) const { return v_metrics->horizontalAdvance(text); }
  int Height() const { return v_metrics->height(); }

private:
  QImage v_device;
  QString v_name;
  int v_size = 0;
  TFontStyles v_styles = fsNone;
  std::unique_ptr<QFontMetrics> v_metrics;
};

void CTDocTable::MeasureCell(LTTextMeasure& measure, CTDocTableCell& cell, int nColumn, int nRow,
                             int nDigitWidth, int nPadding, int nApplExtraWidth) const {
  // Uses the effective size and styles, so a bold title default widens the cell just as a bold
  // style of its own would.
  measure.SetFont(v_fontName, GetFontSize(nColumn, nRow), GetStyles(nColumn, nRow));
  const int lineHeight = measure.Height();
  int height = lineHeight + 2;
  int width = 0;
  if (cell.v_isMultiline) {
    // Lines are separated by carriage return and line feed together. The widest line sets the
    // width, and each line after the first adds one line height: 3 lines of 15 pixels need 15 + 2
    // + 30 = 47.
    const QStringList lines = cell.v_text.split(QStringLiteral("\r\n"));
    for (const QString& line : lines) width = std::max(width, measure.Width(line));
    height += lineHeight * static_cast<int>(lines.size() - 1);
  } else {
    width = measure.Width(cell.v_text);
  }
  if (cell.v_graphic && !cell.v_graphic->IsEmpty()) {
    const int picHeight =
        CTVirtualCanvas::RoundHalfEven(cell.v_graphic->Height() * cell.v_graphicScale);
    const int picWidth =
        CTVirtualCanvas::RoundHalfEven(cell.v_graphic->Width() * cell.v_graphicScale);
    // With text, the picture's height is added to that of the text; alone, it gets 4 pixels of
    // room but no less than a line. A picture 40 high at scale 0.5 next to a 15-pixel line height
    // gives 17 + 20 = 37 with one line of text and max(17, 24) = 24 without.
    if (!cell.v_text.isEmpty())
      height += picHeight;
    else
      height = std::max(height, picHeight + 4);
    width = std::max(width, picWidth);
  }
  // Right-aligned cells get the width of one more digit as distance.
  if (GetHorAlign(nColumn, nRow) == THorAlign::Right) width += nDigitWidth;
  width += nPadding + nApplExtraWidth;
  cell.v_pixelWidth = width;
  cell.v_pixelHeight = height;
}

void CTDocTable::CalculatePixelSizes(int nApplExtraWidth) {
  // The maxima below start from zero, so sizes from an earlier run or set by hand do not survive.
  for (auto& row : v_rows) {
    row->v_pixelDim = 0;
    for (CTDocTableCell* cell : row->v_cells) cell->v_pixelWidth = cell->v_pixelHeight = 0;
  }
  for (auto& column : v_columns) column->v_pixelDim = 0;

  LTTextMeasure measure;
  // Digit width, padding and the lowest row height come from the plain body font and are the same
  // for all cells, whatever their own font.
  measure.SetFont(v_fontName, v_cellFontSize, fsNone);
  const int digitWidth = measure.Width(QStringLiteral("1"));
  const int padding = measure.Width(QStringLiteral("W")) + 2;
  const int minRowHeight = measure.Height() + 2;

  const int nbColumns = GetNbColumns();
  for (int r = 0; r < GetNbRows(); ++r) {
    CTDocTableRow& row = *v_rows[static_cast<size_t>(r)];
    row.v_pixelDim = std::max(row.v_pixelDim, minRowHeight);
    for (int c = 0; c < nbColumns; ++c) {
      CTDocTableCell& cell = *row.v_cells[static_cast<size_t>(c)];
      // Cells with a span wait for the second pass, because what they need from their first column
      // depends on the final widths of the others measured here.
      if (cell.v_isMerged || cell.v_columnSpan > 1) continue;
      MeasureCell(measure, cell, c, r, digitWidth, padding, nApplExtraWidth);
      row.v_pixelDim = std::max(row.v_pixelDim, cell.v_pixelHeight);
      auto& column = *v_columns[static_cast<size_t>(c)];
      column.v_pixelDim = std::max(column.v_pixelDim, cell.v_pixelWidth);
    }
  }
  for (int r = 0; r < GetNbRows(); ++r) {
    CTDocTableRow& row = *v_rows[static_cast<size_t>(r)];
    for (int c = 0; c < nbColumns; ++c) {
      CTDocTableCell& cell = *row.v_cells[static_cast<size_t>(c)];
      if (cell.v_isMerged || cell.v_columnSpan <= 1) continue;
      MeasureCell(measure, cell, c, r, digitWidth, padding, nApplExtraWidth);
      // The part of the cell that the other covered columns do not hold goes to its first column.
      // A cell needing 200 over columns of 60 and 50 beside the first makes the first at least 90
      // wide. A negative remainder has no effect, as the column keeps its larger width.
      int needed = cell.v_pixelWidth;
      for (int other = c + 1; other < c + cell.v_columnSpan && other < nbColumns; ++other)
        needed -= GetColumnWidth(other);
      auto& column = *v_columns[static_cast<size_t>(c)];
      column.v_pixelDim = std::max(column.v_pixelDim, needed);
      row.v_pixelDim = std::max(row.v_pixelDim, cell.v_pixelHeight);
    }
  }
}

namespace {

// A number, a quantity or a value with its unit ("1625", "-3", "> 200", "12.5/ft", "50%").
bool IsNumberWord(const QString& word) {
  // The first digit decides, provided only the listed signs stand before it; what follows the
  // digit is not looked at. So "R32" is no number because of its letter in front, and a lone "-"
  // is none because no digit follows.
  for (QChar ch : word) {
    if (ch.isDigit()) return true;
    if (!QStringLiteral("+-<>~(").contains(ch)) return false;
  }
  return false;
}

// The largest level L (0..ceiling) such that every column cut to L, but to no less than its
// floor, leaves the table at most nMaxWidth wide; -1 when even the floors are too wide.
int LevelWithin(const std::vector<int>& widths, const std::vector<int>& floors, int nMaxWidth) {
  // The total never falls when the level rises, which is what allows the search by halving below.
  // It is summed in 64 bits, so that many wide columns cannot overflow.
  auto total = [&](int level) {
    long long sum = 0;
    for (size_t c = 0; c < widths.size(); ++c)
      sum += std::max(floors[c], std::min(widths[c], level));
    return sum;
  };
  // At level 0 the total is the sum of the floors, the narrowest the table can get.
  if (total(0) > nMaxWidth) return -1;
  int low = 0;
  int high = *std::max_element(widths.begin(), widths.end());
  while (low < high) {
    // Rounded up so that low moves on when two values are left; rounded down, mid would equal low
    // and the loop could run forever. With widths 300, 100 and 50, low floors and a maximum of 300
    // the result is 150: the columns become 150, 100 and 50, and only the widest gives way.
    const int mid = low + (high - low + 1) / 2;
    if (total(mid) <= nMaxWidth)
      low = mid;
    else
      high = mid - 1;
  }
  return low;
}

}  // namespace

std::vector<int> CTDocTable::ColumnWidthsWithin(int nMaxWidth) const {
  const int nbColumns = GetNbColumns();
  std::vector<int> widths(static_cast<size_t>(nbColumns));
  long long sum = 0;
  // Fills the list and adds it up in one go. The table's own widths stay unchanged; the caller
  // receives the fitted ones as a list.
  for (int c = 0; c < nbColumns; ++c) sum += widths[static_cast<size_t>(c)] = GetColumnWidth(c);
  // A negative maximum is treated as 0, so that the last attempt below, with floors of 0, always
  // finds a level.
  nMaxWidth = std::max(0, nMaxWidth);
  if (sum <= nMaxWidth) return widths;

  // Per column the widest word of its cells and the widest number, each with the room the
  // measuring gives every cell; pictures cannot wrap and count as words of their width.
  LTTextMeasure measure;
  measure.SetFont(v_fontName, v_cellFontSize, fsNone);
  const int digitWidth = measure.Width(QStringLiteral("1"));
  const int padding = measure.Width(QStringLiteral("W")) + 2;
  std::vector<int> wordFloors(widths.size(), 0);
  std::vector<int> numberFloors(widths.size(), 0);
  // Line breaks count as blanks too, so the lines of a multi-line cell are split into words like
  // the rest.
  static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
  for (int r = 0; r < GetNbRows(); ++r)
    for (int c = 0; c < nbColumns; ++c) {
      const CTDocTableCell& cell = *Cell(c, r);
      // Text across several columns sets no lower limit for any single one of them.
      if (cell.v_isMerged || SpanOf(c, r) > 1) continue;
      measure.SetFont(v_fontName, GetFontSize(c, r), GetStyles(c, r));
      const int room = padding + (GetHorAlign(c, r) == THorAlign::Right ? digitWidth : 0);
      int widestWord = 0;
      int widestNumber = 0;
      for (const QString& word : cell.v_text.split(kBlanks, Qt::SkipEmptyParts)) {
        const int width = measure.Width(word) + room;
        widestWord = std::max(widestWord, width);
        // Numbers are tracked apart because they are the last thing to be kept in one piece when
        // there is no room for whole words.
        if (IsNumberWord(word)) widestNumber = std::max(widestNumber, width);
      }
      if (cell.v_graphic && !cell.v_graphic->IsEmpty()) {
        const int picture =
            CTVirtualCanvas::RoundHalfEven(cell.v_graphic->Width() * cell.v_graphicScale) + room;
        widestWord = std::max(widestWord, picture);
        widestNumber = std::max(widestNumber, picture);
      }
      auto& wordFloor = wordFloors[static_cast<size_t>(c)];
      auto& numberFloor = numberFloors[static_cast<size_t>(c)];
      wordFloor = std::max(wordFloor, widestWord);
      numberFloor = std::max(numberFloor, widestNumber);
    }
  for (size_t c = 0; c < widths.size(); ++c) {
    // A floor above the present width would widen the column, and the result could then exceed
    // what the table had before.
    wordFloors[c] = std::min(wordFloors[c], widths[c]);
    numberFloors[c] = std::min(numberFloors[c], widths[c]);
  }

  // Three attempts, each giving up more: whole words, then whole numbers, then nothing. With
  // widths 300 and 100, word floors 200 and 90 and a maximum of 250, the words need 290 and fail;
  // number floors of 40 and 50 fit, and level 150 gives 150 and 100.
  std::vector<int> floors = wordFloors;
  int level = LevelWithin(widths, floors, nMaxWidth);
  if (level < 0) {
    floors = numberFloors;
    level = LevelWithin(widths, floors, nMaxWidth);
  }
  if (level < 0) {
    // Not even the numbers fit: every column takes its share of the width.
    std::fill(floors.begin(), floors.end(), 0);
    // Cannot fail, since the total at level 0 is 0. Widths 300 and 100 within 90 become 45 each.
    // Up to a few pixels may remain unused, because all cut columns share one whole-number level.
    level = LevelWithin(widths, floors, nMaxWidth);
  }
  for (size_t c = 0; c < widths.size(); ++c)
    widths[c] = std::max(floors[c], std::min(widths[c], level));
  return widths;
}

// --- from a string grid ---

void CTDocTable::UseDataFromStringGrid(const CTStringGridData& pGrid) {
  using namespace GridCellFormat;
  // The table takes over the grid's dimensions within its own limits, so an empty grid still gives
  // one cell. Title counts follow the dimensions, which bound them.
  SetNbColumns(pGrid.colCount);
  SetNbRows(pGrid.rowCount);
  SetNbTitleColumns(pGrid.fixedCols);
  SetNbTitleRows(pGrid.fixedRows);
  ClearCells();
  const int nbColumns = GetNbColumns();
  const int nbRows = GetNbRows();
  for (int r = 0; r < nbRows; ++r) {
    for (int c = 0; c < nbColumns; ++c) {
      CTDocTableCell& cell = *Cell(c, r);
      cell.v_text = pGrid.Text(c, r);
      const quint32 format = pGrid.Format(c, r);
      // With this flag and no style bit the cell is explicitly plain, even in a title row with
      // bold defaults. Without the flag the default applies.
      if (format & StylesValid) {
        TFontStyles styles = fsNone;
        if (format & Bold) styles |= fsBold;
        if (format & Italic) styles |= fsItalic;
        if (format & Underline) styles |= fsUnderline;
        cell.v_styles = styles;
        cell.v_stylesSet = true;
      }
      if (format & AlignValid) {
        // If several alignment bits are set, left goes before centre and centre before right. With
        // none of them the cell stays on its default alignment.
        if (format & AlignLeft) {
          cell.v_horAlign = THorAlign::Left;
          cell.v_horAlignSet = true;
        } else if (format & AlignCenter) {
          cell.v_horAlign = THorAlign::Center;
          cell.v_horAlignSet = true;
        } else if (format & AlignRight) {
          cell.v_horAlign = THorAlign::Right;
          cell.v_horAlignSet = true;
        }
      }
      cell.v_isMultiline = (format & MultiLine) != 0;
      // The grid marks the left cell of a pair, the table the covered one on the right. Column 0
      // can therefore never be covered.
      cell.v_isMerged = c > 0 && (pGrid.Format(c - 1, r) & MergeRight) != 0;
    }
    // Going from right to left, covered cells are counted until the cell that covers them takes
    // the count as its span. With the merge bit on columns 0 and 1 of four, columns 1 and 2 are
    // covered and the spans become 3, 1, 1, 1. As column 0 is never covered, each count finds its
    // owner and the next row starts afresh.
    int running = 1;
    for (int c = nbColumns - 1; c >= 0; --c) {
      CTDocTableCell& cell = *Cell(c, r);
      if (cell.v_isMerged) {
        cell.v_columnSpan = 1;
        ++running;
      } else {
        cell.v_columnSpan = running;
        running = 1;
      }
    }
  }
  for (int c = 0; c < nbColumns; ++c) {
    // The grid may carry fewer widths than columns; the missing ones become 0, and the heights are
    // treated alike. Nothing is measured here, so a caller who wants sizes from the contents has
    // to run CalculatePixelSizes afterwards.
    const int width =
        c < static_cast<int>(pGrid.colWidths.size()) ? pGrid.colWidths[static_cast<size_t>(c)] : 0;
    SetColumnWidth(c, width);
    for (int r = 0; r < nbRows; ++r) Cell(c, r)->v_pixelWidth = width;
  }
  for (int r = 0; r < nbRows; ++r) {
    const int height = r < static_cast<int>(pGrid.rowHeights.size())
                           ? pGrid.rowHeights[static_cast<size_t>(r)]
                           : 0;
    SetRowHeight(r, height);
    for (int c = 0; c < nbColumns; ++c) Cell(c, r)->v_pixelHeight = height;
  }
  // The grid's fixed cells correspond to the title cells, so their lines and their colour go to
  // the title borders and title backgrounds.
  v_hasTableBorders = pGrid.singleBorder;
  v_hasHorzCellBorders = pGrid.horzLines;
  v_hasVertCellBorders = pGrid.vertLines;
  v_hasHorzTitleBorders = pGrid.fixedHorzLines;
  v_hasVertTitleBorders = pGrid.fixedVertLines;
  v_titleRowBgColor = v_titleColumnBgColor = pGrid.fixedColor;
  SetFontCharacteristics(pGrid.font);
}
