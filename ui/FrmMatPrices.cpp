/*
 * Lists the entries of one price category in a table and maps between category ids, captions and
 * combo box items. DisplayPrices builds a small grid in memory with general captions, lets
 * DoDisplayPrices size and fill it, then puts the category's own captions over row 0, measures the
 * columns and copies the result into the table widget. DoDisplayPrices is static and touches no
 * widget, so it can fill a grid for another purpose too. The table of categories at the top is the
 * single source for order, ids and captions. Row entries are borrowed pointers into the caller's
 * price list and must not outlive it.
 */
#include "ui/FrmMatPrices.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "online/PriceFile.h"
#include "report/StringGridData.h"

namespace {

struct LTCategory {
  int clsId;
  const char* caption;
};

// In the order they are offered.
constexpr LTCategory kCategories[] = {
    {TFrmMatPrices::kOutdoorUnits, "Outdoor units"},
    {TFrmMatPrices::kOutdoorOptions, "Outdoor options"},
    {TFrmMatPrices::kBSBoxes, "BS-boxes"},
    {TFrmMatPrices::kBSBoxOptions, "BS-box options"},
    {TFrmMatPrices::kIndoorUnits, "Indoor units"},
    {TFrmMatPrices::kIndoorOptions, "Indoor options"},
    {TFrmMatPrices::kHuxDevices, "Hux devices"},
    {TFrmMatPrices::kHuxOptions, "Hux options"},
    {TFrmMatPrices::kCentralControllers, "Centralized controllers"},
    {TFrmMatPrices::kCentralControllerOptions, "Centralized controller options"},
    {TFrmMatPrices::kHeadersJoints, "Headers/joints"},
    {TFrmMatPrices::kRefrigerants, "Refrigerants"},
    {TFrmMatPrices::kRefrigerantPiping, "Refrigerant piping"},
};

// These five categories get the caption "Series - Family" over their second column; the option
// categories keep the general "Description".
bool IsUnitCategory(int nCat) {
  return nCat == TFrmMatPrices::kOutdoorUnits || nCat == TFrmMatPrices::kBSBoxes ||
         nCat == TFrmMatPrices::kIndoorUnits || nCat == TFrmMatPrices::kHuxDevices ||
         nCat == TFrmMatPrices::kCentralControllers;
}

// Changes the size of a grid keeping the texts of the cells that stay, as a string grid does.
void Resize(CTStringGridData& g, int nCols, int nRows) {
  // The new grid is built beside the old one, because the texts cannot be copied into place while
  // the number of columns changes. Going from 4x2 to 3x6 keeps the cells of columns 0 to 2 in rows
  // 0 and 1 and leaves the other rows blank.
  CTStringGridData resized = CTStringGridData::Make(nCols, nRows, g.fixedCols, g.fixedRows);
  for (int r = 0; r < std::min(nRows, g.rowCount); ++r)
    for (int c = 0; c < std::min(nCols, g.colCount); ++c) resized.SetText(c, r, g.Text(c, r));
  g.colCount = nCols;
  g.rowCount = nRows;
  g.texts = std::move(resized.texts);
  g.formats = std::move(resized.formats);
  // Widths and heights of the columns and rows that stay are kept; only added ones get the
  // defaults 64 and 24.
  g.colWidths.resize(nCols, 64);
  g.rowHeights.resize(nRows, 24);
}

// The second description after the first, joined by " - " when both are there.
QString Descriptions(const Cls_PriceEntry& e) {
  const QString d1 = e.GetDescription();
  const QString d2 = e.GetDescription2();
  // Testing each text alone avoids a dangling " - ": "A" and "B" give "A - B", "A" and an empty
  // text give just "A".
  if (d1.isEmpty()) return d2;
  if (d2.isEmpty()) return d1;
  return d1 + QStringLiteral(" - ") + d2;
}

}  // namespace

const std::vector<int>& TFrmMatPrices::Categories() {
  // Built once, on the first call, and shared afterwards, so the returned reference stays valid
  // for the rest of the run.
  static const std::vector<int> s_order = [] {
    std::vector<int> v;
    for (const LTCategory& c : kCategories) v.push_back(c.clsId);
    return v;
  }();
  return s_order;
}

TFrmMatPrices::TFrmMatPrices(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("Ctl_MatPrices"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  Grd_MatPrices = new QTableWidget(this);
  Grd_MatPrices->setObjectName(QStringLiteral("Grd_MatPrices"));
  Grd_MatPrices->setToolTip(QStringLiteral("Material prices and installation costs"));
  Grd_MatPrices->horizontalHeader()->hide();
  Grd_MatPrices->verticalHeader()->hide();
  Grd_MatPrices->setShowGrid(true);
  Grd_MatPrices->setSelectionMode(QAbstractItemView::ContiguousSelection);
  Grd_MatPrices->setSelectionBehavior(QAbstractItemView::SelectItems);
  l->addWidget(Grd_MatPrices);
}

QString TFrmMatPrices::CategoryToString(int nCat) {
  // The test against 0 keeps that id free to mean "no category", matching the 0 that
  // StringToCategory returns when nothing fits.
  for (const LTCategory& c : kCategories)
    if (c.clsId == nCat && nCat != 0) return QString::fromLatin1(c.caption);
  return QString();
}

int TFrmMatPrices::StringToCategory(const QString& szStr) {
  for (const LTCategory& c : kCategories)
    if (szStr.compare(QLatin1String(c.caption), Qt::CaseInsensitive) == 0) return c.clsId;
  return 0;
}

void TFrmMatPrices::AddMaterialCategory(QComboBox* pToList, const ObjectList* pPriceEntries,
                                        int nCategoryClsID) {
  const QString caption = CategoryToString(nCategoryClsID);
  if (caption.isEmpty() || !pPriceEntries) return;
  // One matching entry is enough: the method returns after adding the item, so a category appears
  // once per call however many entries it has. Null entries are skipped.
  for (const Cls_PriceEntry* e : pPriceEntries->As<Cls_PriceEntry>()) {
    if (e && e->GetRefClsID() == nCategoryClsID) {
      pToList->addItem(caption, nCategoryClsID);
      return;
    }
  }
}

QString TFrmMatPrices::CostText(double nCost) {
  // A zero cost gives a blank cell rather than "0", so a missing price and a price of zero look
  // the same in the grid.
  if (nCost == 0) return QString();
  QLocale locale;
  // Without group separators 1234.5 reads "1234.5" in an English locale, not "1,234.5". The format
  // 'g' with 15 digits drops trailing zeros and hides the rounding noise of a double.
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(nCost, 'g', 15);
}

void TFrmMatPrices::DoDisplayPrices(CTStringGridData& pGrid, bool bMinimumColumns,
                                    const ObjectList* pPriceEntries, int nCategoryClsID,
                                    bool bSortOnName, std::vector<Cls_PriceEntry*>* pRowEntries,
                                    const QString& szAdaptedIndicator,
                                    const QString& szNotApplicableIndicator) {
  // 1. The entries of the category.
  std::vector<Cls_PriceEntry*> entries;
  if (pPriceEntries)
    for (Cls_PriceEntry* e : pPriceEntries->As<Cls_PriceEntry>())
      if (e && e->GetRefClsID() == nCategoryClsID) entries.push_back(e);
  // The stable sort leaves entries whose names differ only in case, or not at all, in the order of
  // the price list. Without bSortOnName that order is kept for the whole category.
  if (bSortOnName)
    std::stable_sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) {
      return a->GetName().compare(b->GetName(), Qt::CaseInsensitive) < 0;
    });
  // 2. The columns.
  int cols = 4, fixedCols = 2;
  // Columns that carry no data for the category are dropped: branch kits lose the description,
  // refrigerants also the installation cost, and pipes only the installation cost. The other
  // categories keep all four.
  if (bMinimumColumns) {
    if (nCategoryClsID == kHeadersJoints) cols = 3, fixedCols = 1;
    if (nCategoryClsID == kRefrigerants) cols = 2, fixedCols = 1;
    if (nCategoryClsID == kRefrigerantPiping) cols = 3, fixedCols = 2;
  }
  // 3. The rows: a caption row above the entries, or a single plain row.
  const int rows = entries.empty() ? 1 : 1 + static_cast<int>(entries.size());
  // Resize keeps row 0, so captions the caller set beforehand survive. With no entries the grid
  // shrinks to that one row, which is then not marked as fixed.
  Resize(pGrid, cols, rows);
  pGrid.fixedCols = fixedCols;
  pGrid.fixedRows = entries.empty() ? 0 : 1;
  // Sized like the grid, so a grid row number indexes it directly; slot 0 stays null because no
  // entry belongs to the caption row.
  if (pRowEntries) pRowEntries->assign(rows, nullptr);
  // 4, 5. One row per entry.
  for (int i = 1; i <= static_cast<int>(entries.size()); ++i) {
    // Grid row i shows entry i - 1, as row 0 holds the captions: with three entries, rows 1 to 3
    // show entries 0 to 2.
    const Cls_PriceEntry& e = *entries[i - 1];
    if (pRowEntries) (*pRowEntries)[i] = entries[i - 1];
    QString name = e.GetName();
    if (!szAdaptedIndicator.isEmpty() && e.v_adapted) name = szAdaptedIndicator + name;
    pGrid.SetText(0, i, name);
    const QString material = CostText(e.GetMaterialCost());
    const QString installation = CostText(e.GetInstallationCost());
    if (nCategoryClsID == kHeadersJoints) {
      // The costs move one column left when the description column is dropped: columns 1 and 2 of
      // three, or 2 and 3 of four.
      const int at = bMinimumColumns ? 1 : 2;
      // Written explicitly because Resize carries over the old text of a grid that was filled
      // before.
      if (!bMinimumColumns) pGrid.SetText(1, i, QString());
      pGrid.SetText(at, i, material);
      pGrid.SetText(at + 1, i, installation);
    } else if (nCategoryClsID == kRefrigerants) {
      if (bMinimumColumns) {
        pGrid.SetText(1, i, material);
      } else {
        pGrid.SetText(1, i, QString());
        pGrid.SetText(2, i, material);
        pGrid.SetText(3, i, szNotApplicableIndicator);
      }
    } else if (nCategoryClsID == kRefrigerantPiping) {
      pGrid.SetText(1, i, e.GetDescription());
      pGrid.SetText(2, i, material);
      if (!bMinimumColumns) pGrid.SetText(3, i, szNotApplicableIndicator);
    } else {
      pGrid.SetText(1, i, Descriptions(e));
      pGrid.SetText(2, i, material);
      pGrid.SetText(3, i, installation);
    }
  }
}

void TFrmMatPrices::DisplayPrices(const ObjectList* pPriceEntries, int nCategoryClsID,
                                  bool bSortOnName, bool bStoreObjectRefs,
                                  const QString& szAdaptedIndicator) {
  // The captions go in before the fill and those of the special categories after it, by when the
  // grid has its final number of columns.
  CTStringGridData g = CTStringGridData::Make(4, 2, 2, 1);
  const QString modelName = QStringLiteral("Model name");
  const QString materialCost = QStringLiteral("Material cost");
  const QString installationCost = QStringLiteral("Installation cost");
  g.SetText(0, 0, modelName);
  g.SetText(1, 0, QStringLiteral("Description"));
  g.SetText(2, 0, materialCost);
  g.SetText(3, 0, installationCost);
  // Cleared first, so that without bStoreObjectRefs no pointers of the previous category remain
  // and RowEntry returns null for every row.
  v_rowEntries.clear();
  DoDisplayPrices(g, true, pPriceEntries, nCategoryClsID, bSortOnName,
                  bStoreObjectRefs ? &v_rowEntries : nullptr, szAdaptedIndicator, QString());
  v_category = nCategoryClsID;
  // The captions of the category's columns.
  if (IsUnitCategory(nCategoryClsID)) {
    g.SetText(1, 0, QStringLiteral("Series - Family"));
  } else if (nCategoryClsID == kHeadersJoints) {
    // The three-column layout has no description, so the cost captions move left with their
    // values.
    g.SetText(1, 0, materialCost);
    g.SetText(2, 0, installationCost);
  } else if (nCategoryClsID == kRefrigerants) {
    g.SetText(0, 0, QStringLiteral("Name"));
    g.SetText(1, 0, QStringLiteral("Price per kg"));
  } else if (nCategoryClsID == kRefrigerantPiping) {
    g.SetText(0, 0, QStringLiteral("Diam. in mm"));
    g.SetText(1, 0, QStringLiteral("Diam. in inch"));
    g.SetText(2, 0, QStringLiteral("Price per m"));
  }
  // Every column as wide as its widest text and a "W", every row the font's height and 5.
  const QFontMetrics fm(Grd_MatPrices->font());
  for (int c = 0; c < g.colCount; ++c) {
    int widest = 0;
    // Row 0 is measured too, which is why the captions must be final before this loop; a long
    // caption can set the width of a column of short prices.
    for (int r = 0; r < g.rowCount; ++r)
      widest = std::max(widest, fm.horizontalAdvance(g.Text(c, r)));
    g.colWidths[c] = widest + fm.horizontalAdvance(QLatin1Char('W'));
  }
  for (int r = 0; r < g.rowCount; ++r) g.rowHeights[r] = fm.height() + 5;
  ShowGrid(g);
}

Cls_PriceEntry* TFrmMatPrices::RowEntry(int nRow) const {
  // The range check covers a negative row, such as the -1 Qt gives for no current row, as well as
  // the empty vector left when entries were not stored.
  return nRow >= 0 && nRow < static_cast<int>(v_rowEntries.size()) ? v_rowEntries[nRow] : nullptr;
}

void TFrmMatPrices::ShowGrid(const CTStringGridData& data) {
  QTableWidget* t = Grd_MatPrices;
  // Deletes the items of the previous display; the new ones created below pass to the table with
  // setItem, so nothing here has to free them.
  t->clear();
  t->setColumnCount(data.colCount);
  t->setRowCount(data.rowCount);
  const QBrush fixed = palette().brush(QPalette::Button);
  for (int r = 0; r < data.rowCount; ++r) {
    for (int c = 0; c < data.colCount; ++c) {
      auto* item = new QTableWidgetItem(data.Text(c, r));
      if (r < data.fixedRows || c < data.fixedCols) {
        item->setBackground(fixed);
        // Enabled alone leaves out the selectable and editable flags, so a fixed cell is drawn
        // normally but cannot be selected or typed over.
        item->setFlags(Qt::ItemIsEnabled);
      }
      t->setItem(r, c, item);
    }
    t->setRowHeight(r, data.rowHeights[r]);
  }
  for (int c = 0; c < data.colCount; ++c) t->setColumnWidth(c, data.colWidths[c]);
}
