#pragma once

// The contents of a string grid on screen as plain data, so that the document model can
// print any grid and size it without knowing the widget: the window layer copies its grid
// into this (texts, the per-cell format word, fixed rows and columns, sizes, grid lines,
// colours, font) and back.

#include "report/DocTypes.h"

#include <QString>
#include <vector>

// Bits of the per-cell format word a grid keeps in its object slot.
namespace GridCellFormat {
constexpr quint32 MultiLine = 1u << 17;
constexpr quint32 StylesValid = 1u << 19;
constexpr quint32 Bold = 1u << 20;
constexpr quint32 Italic = 1u << 21;
constexpr quint32 Underline = 1u << 22;
constexpr quint32 AlignValid = 1u << 23;
constexpr quint32 AlignLeft = 1u << 24;
constexpr quint32 AlignCenter = 1u << 25;
constexpr quint32 AlignRight = 1u << 26;
constexpr quint32 MergeRight = 1u << 27;  // the cell to the right is merged into this one
}  // namespace GridCellFormat

struct CTStringGridData {
  int colCount = 0;
  int rowCount = 0;
  int fixedCols = 0;
  int fixedRows = 0;
  std::vector<QString> texts;    // row by row, colCount x rowCount
  std::vector<quint32> formats;  // cell-format words, same layout (missing: 0)
  std::vector<int> colWidths;    // pixels
  std::vector<int> rowHeights;   // pixels
  bool singleBorder = true;
  bool horzLines = true;  // lines between body cells
  bool vertLines = true;
  bool fixedHorzLines = true;  // lines in the fixed area
  bool fixedVertLines = true;
  TColor fixedColor = clBtnFace;
  CTDocFont font;

  // An empty grid of the given size: texts empty, format words 0, widths 64, heights 24.
  static CTStringGridData Make(int nCols, int nRows, int nFixedCols = 0, int nFixedRows = 0);

  QString Text(int nCol, int nRow) const;
  void SetText(int nCol, int nRow, const QString& szText);
  quint32 Format(int nCol, int nRow) const;
  void SetFormat(int nCol, int nRow, quint32 nFormat);
};
