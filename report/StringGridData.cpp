/*
 * Keeps the cells of a grid in flat vectors and sends each access by column and row through one
 * index check. Reading outside the grid gives an empty text or 0, and writing outside it changes
 * nothing.
 */
#include "report/StringGridData.h"

CTStringGridData CTStringGridData::Make(int nCols, int nRows, int nFixedCols, int nFixedRows) {
  CTStringGridData grid;
  grid.colCount = nCols;
  grid.rowCount = nRows;
  grid.fixedCols = nFixedCols;
  grid.fixedRows = nFixedRows;
  const size_t cells = static_cast<size_t>(nCols) * static_cast<size_t>(nRows);
  grid.texts.assign(cells, QString());
  grid.formats.assign(cells, 0);
  grid.colWidths.assign(static_cast<size_t>(nCols), 64);
  grid.rowHeights.assign(static_cast<size_t>(nRows), 24);
  return grid;
}

namespace {
// With 4 columns, column 1 of row 2 is at 2 * 4 + 1 = 9. The index means something only when ok is
// true, so callers test ok first.
size_t CellIndex(const CTStringGridData& grid, int nCol, int nRow, size_t size, bool& ok) {
  ok = nCol >= 0 && nRow >= 0 && nCol < grid.colCount && nRow < grid.rowCount;
  const size_t index =
      static_cast<size_t>(nRow) * static_cast<size_t>(grid.colCount) + static_cast<size_t>(nCol);
  // The vectors are public and may be shorter than the counts say, so being inside the grid is not
  // enough.
  ok = ok && index < size;
  return index;
}
}  // namespace

QString CTStringGridData::Text(int nCol, int nRow) const {
  bool ok = false;
  const size_t i = CellIndex(*this, nCol, nRow, texts.size(), ok);
  return ok ? texts[i] : QString();
}

void CTStringGridData::SetText(int nCol, int nRow, const QString& szText) {
  bool ok = false;
  const size_t i = CellIndex(*this, nCol, nRow, texts.size(), ok);
  if (ok) texts[i] = szText;
}

quint32 CTStringGridData::Format(int nCol, int nRow) const {
  bool ok = false;
  const size_t i = CellIndex(*this, nCol, nRow, formats.size(), ok);
  return ok ? formats[i] : 0;
}

void CTStringGridData::SetFormat(int nCol, int nRow, quint32 nFormat) {
  bool ok = false;
  const size_t i = CellIndex(*this, nCol, nRow, formats.size(), ok);
  if (ok) formats[i] = nFormat;
}
