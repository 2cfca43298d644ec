#pragma once
// The material list of a project or of some outdoor systems: device, option, kit and
// controller lines, then refrigerant pipe per diameter, laid out as a document table with
// material and installation costs from the loaded price file.

#include <QString>

#include "db/ObjectList.h"

class CTDocOutput;
class CTDocTable;
class CTModelAndQty;
class Cls_DuvOutPlacement;
class Cls_DuvProject;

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

// The material of the outdoor systems in pSystems (nullptr: every placement of the project)
// as a table: device, option and kit lines, with bAddCC the centralized controllers, what the
// project variant adds, then pipe per diameter for systems with lengths entered by hand. With
// bShowModuleNames a unit made of modules is listed by its modules. Prices are looked up only
// with bAddPriceCol in catalogue region 0; elsewhere the cost columns stay empty. Answers
// whether the table holds a material row.
bool FillDocTableForMaterialList(Cls_DuvProject* pProject, CTDocTable& pDocTab,
                                 const ObjectList* pSystems, bool bShowModuleNames,
                                 bool bAddPriceCol, bool bAddCC);

// The material-list section of the report. Overall (bPerSystem false): the heading, the notes
// on Hux, Rux and fresh-air units present, and the project's table. Per system: for each
// system of pSystems a heading on a page of its own, with bAddMatList its table (and the
// refrigerant charge when its lengths are entered by hand), with bAddPipingLimitations its
// piping limitations. pDocTab is reused for every table.
void DoMaterialList(Cls_DuvProject* pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                    const ObjectList* pSystems, bool bPerSystem, bool bAddMatList,
                    bool bShowModuleNames, bool bAddPrices, bool bAddPipingLimitations);

}  // namespace MaterialList
