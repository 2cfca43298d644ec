#pragma once
// The prices of one material category of the price file in a grid: the model name, its
// description (or series and family), the material and the installation cost; for branch kits
// the two costs, for refrigerants the price per kg, for pipes the two diameters and the price
// per metre. The categories are catalogue classes, offered in a fixed order.

#include <QString>
#include <QWidget>

#include <vector>

#include "db/ObjectList.h"

class QComboBox;
class QTableWidget;
class Cls_PriceEntry;
struct CTStringGridData;

class TFrmMatPrices : public QWidget {
  Q_OBJECT

public:
  // The catalogue classes that are priced, in the order they are offered.
  static constexpr int kOutdoorUnits = 119, kOutdoorOptions = 120, kBSBoxes = 76,
                       kBSBoxOptions = 78, kIndoorUnits = 109, kIndoorOptions = 110,
                       kHuxDevices = 144, kHuxOptions = 146, kCentralControllers = 80,
                       kCentralControllerOptions = 341, kHeadersJoints = 105, kRefrigerants = 128,
                       kRefrigerantPiping = 103;
  static const std::vector<int>& Categories();

  explicit TFrmMatPrices(QWidget* pParent = nullptr);

  // Shows the entries of a category in the frame's grid (captions in the first row, every
  // column as wide as its widest text). With bStoreObjectRefs the entry of each row is kept
  // (RowEntry); szAdaptedIndicator goes before the name of an adapted entry.
  void DisplayPrices(const ObjectList* pPriceEntries, int nCategoryClsID, bool bSortOnName,
                     bool bStoreObjectRefs, const QString& szAdaptedIndicator);
  // Fills any grid with the entries of one category; without bMinimumColumns every category
  // has four columns (costs not applicable show szNotApplicableIndicator). pRowEntries, when
  // given, gets the entry of every grid row (nullptr for the caption row).
  static void DoDisplayPrices(CTStringGridData& pGrid, bool bMinimumColumns,
                              const ObjectList* pPriceEntries, int nCategoryClsID, bool bSortOnName,
                              std::vector<Cls_PriceEntry*>* pRowEntries,
                              const QString& szAdaptedIndicator,
                              const QString& szNotApplicableIndicator);
  // The class id on display (0: none yet).
  int DisplayedCategory() const { return v_category; }
  // The entry of a grid row when the rows were stored, else nullptr.
  Cls_PriceEntry* RowEntry(int nRow) const;

  // The caption of a category; empty for 0 or an unknown id.
  static QString CategoryToString(int nCat);
  // The category whose caption is szStr ignoring case; 0 when none.
  static int StringToCategory(const QString& szStr);
  // Adds a category's caption with its class id as the item's data, when it has a caption and
  // at least one entry of it is among pPriceEntries.
  static void AddMaterialCategory(QComboBox* pToList, const ObjectList* pPriceEntries,
                                  int nCategoryClsID);
  // A cost as the grid shows it: empty for 0, else the shortest general number of the
  // user's locale.
  static QString CostText(double nCost);

  QTableWidget* Grd_MatPrices = nullptr;

private:
  // Shows grid data in the widget: fixed cells in the button face colour and not selectable.
  void ShowGrid(const CTStringGridData& data);

  int v_category = 0;
  std::vector<Cls_PriceEntry*> v_rowEntries;
};
