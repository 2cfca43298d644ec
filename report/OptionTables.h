#pragma once
// The device-options section of the report: for each kind of placement every catalogue option
// in use with the placements that use it, and per control group the options of the calculated
// centralized controllers with the controller models that use them. The spreadsheet export
// calls the two table operations directly.

#include <QString>

class CTDocOutput;
class CTDocTable;
class Cls_DuvProject;

namespace OptionTables {

// The options used by the placements of class nDevClsID (or derived), each with its users
// three per row: Model, Description, Used by (5 columns; 3 when no option has more than one
// user, 4 when none has more than two). An indoor unit's remote controller is not listed.
// Without any option: one empty row, no title.
void FillDeviceOptionsTable(Cls_DuvProject& pProject, CTDocTable& pDocTab, int nDevClsID);
// The heading szTitle and the table, when the table has an option row.
void DoOptions(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab, int nDevClsID,
               const QString& szTitle);

// Per control group the options of its calculated controllers: Control group, Model,
// Description, Used by (the controller models two per row, " (xn)" when one uses it n times).
// False, and the table untouched, without control groups; false when no option was written.
bool FillControllerOptionsTable(Cls_DuvProject& pProject, CTDocTable& pDocTab);
// The heading and the table when an option was written.
void DoCCOptions(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab);

}  // namespace OptionTables
