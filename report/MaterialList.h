#pragma once
// The material list of a project or of some outdoor systems: device, option, kit and
// controller lines, then refrigerant pipe per diameter, laid out as a document table with
// material and installation costs from the loaded price file.

#include <QString>

#include "db/ObjectList.h"

class CTDocTable;
class CTModelAndQty;
class Cls_DuvOutPlacement;

namespace MaterialList {

// Line a before line b: lower category first, then model name ignoring case, then model id.
bool SortQtyItem(CTObject* pIt1, CTObject* pIt2);

// The diameter as a pipe line names it: general number format, 15 significant digits, the
// program's decimal separator.
QString DiameterName(double nDiamMm);

// Adds nLength metres of pipe of one diameter: to the line of that diameter, else as a new line
// owning a transient pipe-size object. With bLookupPrice the new line is priced at once.
CTModelAndQty* AddPipePiece(ObjectList& pToList, double nDiamMm, double nLength, bool bLookupPrice);

// The pipe of one system whose lengths are entered by hand: every node's branch length at each of
// its pipes' diameters. Nothing for automatic lengths.
void AddSystemPipes(ObjectList& pToList, Cls_DuvOutPlacement* pSystem, bool bLookupPrice);

// Sorts pipe lines by diameter, ascending.
void SortPipeLines(ObjectList& pPipes);

// Lays out the table from sorted device lines and pipe lines: 3 columns, or 6 with costs, a title
// row and a total row with costs. bPriced: prices are looked up and written (else the cost columns
// stay empty). Answers whether the table holds a material row.
bool FillMaterialTable(CTDocTable& pDocTab, ObjectList& pDevices, ObjectList& pPipes,
                       bool bAddPriceCol, bool bPriced);

}  // namespace MaterialList
