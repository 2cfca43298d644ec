#include "project/PipingUnitText.h"

#include "base/Units.h"
#include "project/Project.h"

QString PipingLengthStr(bool bAddUnit, bool bZeroAsEmpty, double nMetres) {
  return Cls_DuvProject::LengthStr(nMetres, bAddUnit, bZeroAsEmpty);
}

// Unit 1 of the piping-diameter quantity is the inch (Cls_DuvProject::DefineAdditionalUnits).
int PipingDiameterUnitIndex() { return TU_Form::GetNewIndex(U_Appl1); }
