#pragma once

// The format-independent table of a report: cells with text, styles, colours, alignment,
// pictures and column spans, measured in screen pixels and written by a document writer.
//
// Every cell lives in one row (which owns it) and one column (which only refers to it).
// Setters check the position first: outside 0..999 nothing happens; beyond the current
// size the table grows when auto-expand is on, otherwise nothing happens. Getters resolve
// the effective value: the cell's own value when set, else the title-row default in a
// title row, else the title-column default in a title column, else the body default.

#include "report/DocGraphic.h"
#include "report/DocTypes.h"
#include "report/StringGridData.h"

#include <QString>
#include <memory>
#include <vector>

class LTTextMeasure;

class CTDocTableCell {
public:
  CTDocTableCell() = default;
  ~CTDocTableCell();
  CTDocTableCell(const CTDocTableCell&) = delete;
  CTDocTableCell& operator=(const CTDocTableCell&) = delete;

  // Back to a new cell: no text, no explicit values, no picture (freed when owned).
  void Clear();
  void SetGraphic(CTDocGraphic* pGraphic, double nScale, bool bOwns);

  QString v_text;  // line breaks are CR LF
  TFontStyles v_styles = fsNone;
  bool v_stylesSet = false;
  THorAlign v_horAlign = THorAlign::Left;
  bool v_horAlignSet = false;
  int v_fontSize = 10;
  bool v_fontSizeSet = false;
  TColor v_fontColor = clWindowText;
  bool v_fontColorSet = false;
  TColor v_bgColor = clWhite;
  bool v_bgColorSet = false;
  bool v_isMultiline = false;
  CTDocGraphic* v_graphic = nullptr;
  double v_graphicScale = 1.0;
  bool v_ownsGraphic = false;
  bool v_isMerged = false;
  int v_columnSpan = 1;
  int v_pixelWidth = 0;
  int v_pixelHeight = 0;
};

class CTDocTableArray {
public:
  std::vector<CTDocTableCell*> v_cells;
  int v_pixelDim = 0;
};

class CTDocTableColumn : public CTDocTableArray {};

class CTDocTableRow : public CTDocTableArray {
public:
  std::vector<std::unique_ptr<CTDocTableCell>> v_owned;  // the same cells as v_cells
};

class CTDocTable {
public:
  static constexpr int kMaxDimension = 1000;

  CTDocTable(int nNbColumns, int nNbRows, int nNbTitleColumns = 0, int nNbTitleRows = 0,
             bool bAutoExpand = true);
  explicit CTDocTable(const CTStringGridData& pFromGrid);
  ~CTDocTable();
  CTDocTable(const CTDocTable&) = delete;
  CTDocTable& operator=(const CTDocTable&) = delete;

  void InitDimensions(int nNbColumns, int nNbRows, int nNbTitleColumns, int nNbTitleRows,
                      bool bAutoExpand);
  void SetNbColumns(int n);
  void SetNbRows(int n);
  int GetNbColumns() const { return static_cast<int>(v_columns.size()); }
  int GetNbRows() const { return static_cast<int>(v_rows.size()); }
  void SetNbTitleColumns(int n);
  void SetNbTitleRows(int n);
  int GetNbTitleColumns() const { return v_nbTitleColumns; }
  int GetNbTitleRows() const { return v_nbTitleRows; }
  void SetAutoExpand(bool b) { v_autoExpand = b; }
  bool GetAutoExpand() const { return v_autoExpand; }
  void ClearCells();

  // Cells.
  void SetText(int nColumn, int nRow, const QString& szStr);
  void SetText(int nColumn, int nRow, const QString& szStr, TFontStyles stStyles);
  QString GetText(int nColumn, int nRow) const;
  void SetFontSize(int nColumn, int nRow, int nValue);
  void SetFontColor(int nColumn, int nRow, TColor nValue);
  void SetBgColor(int nColumn, int nRow, TColor nValue);
  void SetStyles(int nColumn, int nRow, TFontStyles nValue);
  void SetHorAlign(int nColumn, int nRow, THorAlign nValue);
  int GetFontSize(int nColumn, int nRow) const;
  TColor GetFontColor(int nColumn, int nRow) const;
  TColor GetBgColor(int nColumn, int nRow) const;
  TFontStyles GetStyles(int nColumn, int nRow) const;
  THorAlign GetHorAlign(int nColumn, int nRow) const;

  void SetFontSizeForRow(int nRow, int nValue);
  void SetFontSizeForColumn(int nColumn, int nValue);
  void SetFontSizeForTitleRows(int nValue);
  void SetFontSizeForTitleColumns(int nValue);
  void SetFontColorForRow(int nRow, TColor nValue);
  void SetFontColorForColumn(int nColumn, TColor nValue);
  void SetFontColorForTitleRows(TColor nValue);
  void SetFontColorForTitleColumns(TColor nValue);
  void SetBgColorForRow(int nRow, TColor nValue);
  void SetBgColorForColumn(int nColumn, TColor nValue);
  void SetBgColorForTitleRows(TColor nValue);
  void SetBgColorForTitleColumns(TColor nValue);
  void SetStylesForRow(int nRow, TFontStyles nValue);
  void SetStylesForColumn(int nColumn, TFontStyles nValue);
  void SetStylesForTitleRows(TFontStyles nValue);
  void SetStylesForTitleColumns(TFontStyles nValue);
  void SetHorAlignForRow(int nRow, THorAlign nValue);
  void SetHorAlignForColumn(int nColumn, THorAlign nValue);
  void SetHorAlignForTitleRows(THorAlign nValue);
  void SetHorAlignForTitleColumns(THorAlign nValue);

  void SetIsMultiLine(int nColumn, int nRow, bool bIsMulti);
  bool GetIsMultiLine(int nColumn, int nRow) const;
  bool GetIsMerged(int nColumn, int nRow) const;

  // Stores a picture in a cell, freeing the cell's previous picture when it owned it. With
  // bMustFree the cell takes the picture over. False (and nothing taken over) when the
  // position is refused.
  bool SetGraphic(int nColumn, int nRow, CTDocGraphic* pGraphic, double nScale, bool bMustFree);
  bool GetGraphic(int nColumn, int nRow, const CTDocGraphic*& pGraphic, double& nScale) const;

  // -1 spans up to the last column; the span is cut at the last column; the cells covered
  // are marked merged.
  void SetColumnSpan(int nColumn, int nRow, int nColumnSpan);
  int GetColumnSpan(int nColumn, int nRow);
  int GetCellWidth(int nColumn, int nRow) const;

  // Defaults.
  void SetDefaultCellFontSize(int n) { v_cellFontSize = n; }
  void SetDefaultTitleRowFontSize(int n) { v_titleRowFontSize = n; }
  void SetDefaultTitleColumnFontSize(int n) { v_titleColumnFontSize = n; }
  void SetAllDefaultFontSize(int n) {
    v_cellFontSize = v_titleRowFontSize = v_titleColumnFontSize = n;
  }
  int GetDefaultCellFontSize() const { return v_cellFontSize; }
  int GetDefaultTitleRowFontSize() const { return v_titleRowFontSize; }
  int GetDefaultTitleColumnFontSize() const { return v_titleColumnFontSize; }
  void SetDefaultCellFontColor(TColor c) { v_cellFontColor = c; }
  void SetDefaultTitleRowFontColor(TColor c) { v_titleRowFontColor = c; }
  void SetDefaultTitleColumnFontColor(TColor c) { v_titleColumnFontColor = c; }
  void SetAllDefaultFontColor(TColor c) {
    v_cellFontColor = v_titleRowFontColor = v_titleColumnFontColor = c;
  }
  TColor GetDefaultCellFontColor() const { return v_cellFontColor; }
  TColor GetDefaultTitleRowFontColor() const { return v_titleRowFontColor; }
  TColor GetDefaultTitleColumnFontColor() const { return v_titleColumnFontColor; }
  void SetDefaultCellBgColor(TColor c) { v_cellBgColor = c; }
  void SetDefaultTitleRowBgColor(TColor c) { v_titleRowBgColor = c; }
  void SetDefaultTitleColumnBgColor(TColor c) { v_titleColumnBgColor = c; }
  void SetAllDefaultBgColor(TColor c) {
    v_cellBgColor = v_titleRowBgColor = v_titleColumnBgColor = c;
  }
  TColor GetDefaultCellBgColor() const { return v_cellBgColor; }
  TColor GetDefaultTitleRowBgColor() const { return v_titleRowBgColor; }
  TColor GetDefaultTitleColumnBgColor() const { return v_titleColumnBgColor; }
  void SetDefaultCellStyles(TFontStyles s) { v_cellStyles = s; }
  void SetDefaultTitleRowStyles(TFontStyles s) { v_titleRowStyles = s; }
  void SetDefaultTitleColumnStyles(TFontStyles s) { v_titleColumnStyles = s; }
  void SetAllDefaultStyles(TFontStyles s) {
    v_cellStyles = v_titleRowStyles = v_titleColumnStyles = s;
  }
  TFontStyles GetDefaultCellStyles() const { return v_cellStyles; }
  TFontStyles GetDefaultTitleRowStyles() const { return v_titleRowStyles; }
  TFontStyles GetDefaultTitleColumnStyles() const { return v_titleColumnStyles; }
  void SetDefaultCellHorAlign(THorAlign a) { v_cellHorAlign = a; }
  void SetDefaultTitleRowHorAlign(THorAlign a) { v_titleRowHorAlign = a; }
  void SetDefaultTitleColumnHorAlign(THorAlign a) { v_titleColumnHorAlign = a; }
  THorAlign GetDefaultCellHorAlign() const { return v_cellHorAlign; }
  THorAlign GetDefaultTitleRowHorAlign() const { return v_titleRowHorAlign; }
  THorAlign GetDefaultTitleColumnHorAlign() const { return v_titleColumnHorAlign; }

  void SetTableBorderColor(TColor c) { v_tableBorderColor = c; }
  void SetTitleBorderColor(TColor c) { v_titleBorderColor = c; }
  void SetCellBorderColor(TColor c) { v_cellBorderColor = c; }
  TColor GetTableBorderColor() const { return v_tableBorderColor; }
  TColor GetTitleBorderColor() const { return v_titleBorderColor; }
  TColor GetCellBorderColor() const { return v_cellBorderColor; }
  void SetHasTableBorders(bool b) { v_hasTableBorders = b; }
  void SetHasHorzTitleBorders(bool b) { v_hasHorzTitleBorders = b; }
  void SetHasVertTitleBorders(bool b) { v_hasVertTitleBorders = b; }
  void SetSuppressTitleBordersAboveEmptyCells(bool b) { v_suppressTitleBordersAboveEmptyCells = b; }
  void SetHasHorzCellBorders(bool b) { v_hasHorzCellBorders = b; }
  void SetHasVertCellBorders(bool b) { v_hasVertCellBorders = b; }
  bool GetHasTableBorders() const { return v_hasTableBorders; }
  bool GetHasHorzTitleBorders() const { return v_hasHorzTitleBorders; }
  bool GetHasVertTitleBorders() const { return v_hasVertTitleBorders; }
  bool GetSuppressTitleBordersAboveEmptyCells() const {
    return v_suppressTitleBordersAboveEmptyCells;
  }
  bool GetHasHorzCellBorders() const { return v_hasHorzCellBorders; }
  bool GetHasVertCellBorders() const { return v_hasVertCellBorders; }
  // Every border flag but the suppression.
  void SetAllHasBorders(bool b);

  // Table font: name and the three default sizes; back: name and body size (styles and
  // colour of the font are left alone).
  void SetFontCharacteristics(const CTDocFont& pFont);
  void GetFontCharacteristics(CTDocFont& pFont) const;
  const QString& GetFontName() const { return v_fontName; }

  void SetColumnWidth(int nColumn, int nPixels);
  int GetColumnWidth(int nColumn) const;
  void SetRowHeight(int nRow, int nPixels);
  int GetRowHeight(int nRow) const;
  // Measures every cell in the table font at the screen resolution and sets the column
  // widths and row heights; nApplExtraWidth is added to every cell's width.
  void CalculatePixelSizes(int nApplExtraWidth);
  // The column widths narrowed so that the table is at most nMaxWidth pixels wide (the
  // stored widths are left alone). The widest columns give way first, down to the widest
  // word of their cells, so that texts wrap between words; only when the words cannot fit
  // either do text columns go below them (a long word then breaks), while a column keeps
  // the width of its numbers as long as the numbers alone fit.
  std::vector<int> ColumnWidthsWithin(int nMaxWidth) const;

  // Borders of a cell: true when it has one, with its colour (otherwise the body
  // background default).
  bool HasLeftBorderColor(int nColumn, int nRow, TColor& nColor) const;
  bool HasRightBorderColor(int nColumn, int nRow, TColor& nColor) const;
  bool HasTopBorderColor(int nColumn, int nRow, TColor& nColor) const;
  bool HasBottomBorderColor(int nColumn, int nRow, TColor& nColor) const;

  void UseDataFromStringGrid(const CTStringGridData& pGrid);

  // The cell at a position inside the table, nullptr outside.
  CTDocTableCell* Cell(int nColumn, int nRow);
  const CTDocTableCell* Cell(int nColumn, int nRow) const;

private:
  // The stored span cut to the table's width (1 outside).
  int SpanOf(int nColumn, int nRow) const;
  // The position check of every setter (grows the table with auto-expand).
  CTDocTableCell* EnsureCell(int nColumn, int nRow);
  bool IsTitleRow(int nRow) const { return nRow < v_nbTitleRows; }
  bool IsTitleColumn(int nColumn) const { return nColumn < v_nbTitleColumns; }
  template <typename F>
  void ForRow(int nRow, F f);
  template <typename F>
  void ForColumn(int nColumn, F f);
  void MeasureCell(LTTextMeasure& measure, CTDocTableCell& cell, int nColumn, int nRow,
                   int nDigitWidth, int nPadding, int nApplExtraWidth) const;

  std::vector<std::unique_ptr<CTDocTableColumn>> v_columns;
  std::vector<std::unique_ptr<CTDocTableRow>> v_rows;
  int v_nbTitleColumns = 0;
  int v_nbTitleRows = 0;
  bool v_autoExpand = true;
  QString v_fontName = QStringLiteral("Arial");
  bool v_hasTableBorders = true;
  bool v_hasHorzTitleBorders = true;
  bool v_hasVertTitleBorders = true;
  bool v_suppressTitleBordersAboveEmptyCells = true;
  bool v_hasHorzCellBorders = true;
  bool v_hasVertCellBorders = true;
  int v_titleRowFontSize = 10;
  int v_titleColumnFontSize = 10;
  int v_cellFontSize = 10;
  TColor v_titleRowBgColor = clLightGray;
  TColor v_titleColumnBgColor = clLightGray;
  TColor v_cellBgColor = clWhite;
  TColor v_titleRowFontColor = clWindowText;
  TColor v_titleColumnFontColor = clWindowText;
  TColor v_cellFontColor = clWindowText;
  TColor v_tableBorderColor = clBlack;
  TColor v_titleBorderColor = clGray;
  TColor v_cellBorderColor = clGray;
  TFontStyles v_titleRowStyles = fsNone;
  TFontStyles v_titleColumnStyles = fsNone;
  TFontStyles v_cellStyles = fsNone;
  THorAlign v_titleRowHorAlign = THorAlign::Left;
  THorAlign v_titleColumnHorAlign = THorAlign::Left;
  THorAlign v_cellHorAlign = THorAlign::Left;
};
