#pragma once
// The units the piping texts are written in: lengths in the length unit in effect and pipe
// diameters in millimetres or, when the piping-diameter unit is inch, in inches.

#include <QString>

// A length given in metres in the length unit in effect (Cls_DuvProject::LengthStr), with the
// unit when asked; with bZeroAsEmpty exactly 0 gives an empty text.
QString PipingLengthStr(bool bAddUnit, bool bZeroAsEmpty, double nMetres);
// The index of the piping-diameter unit in effect (0 millimetres, 1 inch).
int PipingDiameterUnitIndex();
