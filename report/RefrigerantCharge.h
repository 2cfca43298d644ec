#pragma once
// The refrigerant-charge text of one outdoor system: the factory charge, then how the
// additional charge is made up from the liquid pipe per diameter.

#include <QStringList>

#include <vector>

class CTDocOutput;
class CTDocTable;
class Cls_DuvOutPlacement;

namespace RefrigerantCharge {

// Liquid pipe of one diameter with the charge per metre of the model's scheme (0: none).
struct SLiquidPipe {
  double nDiamMm = 0;
  double nLengthM = 0;
  double nCoefficient = 0;
};

// The two lines: the factory charge, then the extra charge = the model's charge nExtra, its
// charge for the capacity nCapExtra, plus multiplier x (length x coefficient per diameter) and
// the total, never below 0. Masses in kg, lengths in metres; written in the units in effect.
QStringList ChargeLines(double nBaseCharge, double nExtra, double nCapExtra, double nMultiplier,
                        const std::vector<SLiquidPipe>& pPipes);

// The system's lines written to pDocOut (each followed by a line end); nothing without a model.
void DoExtraCharge(CTDocOutput& pDocOut, Cls_DuvOutPlacement* pOutPlac);

// The system's piping limitations: the subtitle and the table of the model's length, height and
// connection-ratio limits, then the subtitle and the table of pipe diameters per capacity
// range. pDocTab is re-dimensioned for each. Nothing without a model.
void DoPipingLimitations(CTDocOutput& pDocOut, CTDocTable& pDocTab, Cls_DuvOutPlacement* pOutPlac);

// The two tables alone (re-dimensioned; false without a model).
bool FillLimitsTable(CTDocTable& pDocTab, Cls_DuvOutPlacement* pOutPlac);
bool FillPipeCapacitiesTable(CTDocTable& pDocTab, Cls_DuvOutPlacement* pOutPlac);

}  // namespace RefrigerantCharge
