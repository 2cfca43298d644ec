#pragma once
// The indoor-unit section of the report: one table of abbreviations, then per outdoor system
// its indoor units with design conditions, required and available capacities (the rows of the
// indoor list, so that the report shows what the user sees there), suction and discharge
// temperatures, electrical and physical data, optionally the capacities at 100 % connection
// ratio, the notes on evaporating temperature, tolerances and discharge temperatures, the
// height of the outdoor unit against its indoor units, and the tables of the special devices.
// Writing it never changes the project.

#include <vector>

#include "project/IndoorListRow.h"

class CTDocOutput;
class CTDocTable;
class CTDocGraphic;
class ObjectList;
class Cls_DuvIndPlacement;
class Cls_DuvOutPlacement;
class Cls_DuvProject;

namespace IndoorUnitReport {

using Units = std::vector<Cls_DuvIndPlacement*>;
// The rows of the indoor list (IndoorListRows); every unit asked for must have one.
using Rows = std::vector<SIndoorListRow>;

// The units of a system's capacity tables: its hydroboxes and the Nolra indoor units with
// capacity, in connection order.
Units CapacityUnits(Cls_DuvOutPlacement& pSystem);

// The capacity table: the list's columns Name to HC without "Rv TC" (and without the required
// capacities unless the report shows them), then "Suct" and "Disch" when the report shows
// discharge temperatures, then "Airflow"; a row per unit and the "Total" row. bHaveDevC and
// bHaveDevH tell whether a unit shows a tolerance-raised cooling or heating requirement.
void FillCapacityTable(Cls_DuvProject& pProject, CTDocTable& pDocTab, const Rows& pRows,
                       const Units& pIU, bool bReqCapForManual, bool bMarkDeviated, bool& bHaveDevC,
                       bool& bHaveDevH);
// Sound, power supply, MCA, fuses, dimensions, weight and, in data region 0, power inputs.
void FillElectricalTable(CTDocTable& pDocTab, const Rows& pRows, const Units& pIU);
// Name, TC, SC and HC at 100 % connection ratio.
void FillDiversifiedTable(CTDocTable& pDocTab, const Rows& pRows, const Units& pIU);

// The discharge temperature of air leaving a unit: the suction temperature plus the heating
// capacity (kW) over the mass flow of dry air (airflow m3/h at the suction temperature's
// density) times its specific heat.
double DischargeTemperature(double nSuction, double nHeatingKW, double nAirflowM3h,
                            double nDryAirDensity);

// The pictures of an outdoor unit above (nSign 1), level with (0) or below (-1) its indoor
// units.
CTDocGraphic HeightPicture(int nSign);

void DoIndoorUnitsAbbrev(CTDocOutput& pDocOut, CTDocTable& pDocTab, const ObjectList& pSystems);
void DoIndoorUnitsReport(Cls_DuvProject& pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                         const Rows& pRows, Cls_DuvOutPlacement& pPlac);

}  // namespace IndoorUnitReport
