#pragma once
// The outdoor-unit section of the report: one row per included outdoor system in the
// selection table, the electrical and physical table and, where the catalogue rates its units,
// the efficiency table; the abbreviations used; the notes on module spacing and automatic
// refrigerant recharging; and, per system on a page of its own, its material list and piping
// limitations. The spreadsheet export calls the table operations directly.

#include <QString>
#include <optional>

class CTDocOutput;
class CTDocTable;
class ObjectList;
class Cls_DuvOutPlacement;
class Cls_DuvProject;

namespace OutdoorUnitReport {

// The system's connection ratio in percent (total capacity index shown x 100 / the model's
// index at 100 %), not rounded; none without a model or when the model has no 100 % index.
std::optional<double> ConnectionRatio(const Cls_DuvOutPlacement& pSystem);
// The ratio rounded to a whole number (halves to even) as text; "n/a" when there is none.
QString ConnectionRatioText(const Cls_DuvOutPlacement& pSystem);

// The selection table of air-cooled systems: Name, Model, Comb, Tmp C, CC, [EER], Tmp H, HC,
// [COP], Piping, Refrig, [Ex Refr]; EER and COP with the report preference, Ex Refr when a
// system has manual lengths. Two title rows (captions, units), one row per system.
void FillSelectionTable(Cls_DuvProject& pProject, CTDocTable& pDocTab, const ObjectList& pSystems);
// The electrical and physical table: the system row, a "* " row per module, the function
// unit, and a row per BS box below the system (not below another box).
void FillElectricalTable(CTDocTable& pDocTab, const ObjectList& pSystems);
// The efficiency table with the rated values in use; false (table untouched) when the
// catalogue does not rate its units or no system has a value.
bool FillEfficiencyTable(CTDocTable& pDocTab, const ObjectList& pSystems);
// The abbreviations of the three tables above for air-cooled systems.
void FillAbbreviationTable(CTDocTable& pDocTab, const ObjectList& pSystems);

// The abbreviation heading and table (the project's own variant of the table).
void DoOutdoorUnitsAbbrev(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                          const ObjectList& pSystems);
// With bAddOUTable the heading, the tables and notes; with bAddMaterialList or
// bAddPipingLimitations each system's material list (priced with bAddPricesToMatList) and
// limitations on a page of its own.
void DoOutdoorUnitsReport(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                          const ObjectList& pSystems, bool bAddOUTable, bool bAddMaterialList,
                          bool bAddPricesToMatList, bool bAddPipingLimitations);

}  // namespace OutdoorUnitReport
