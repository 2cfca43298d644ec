#pragma once
// Pipe diameters as text: millimetres in the general number format, inches with the common
// fractions of pipe sizes where the value allows ("1 1/8\"").

#include <QString>

// The general decimal text of a value: at most 15 significant digits, no trailing zeros,
// '.' as the decimal separator (9.52 gives "9.52").
QString DiameterGeneralText(double nValue);
// A diameter given in millimetres as its millimetre text.
QString DiameterMmText(double nDiamInMm);
// A diameter given in millimetres as its inch text, from the hundredths of an inch it rounds
// to (halves to even): a whole-inch prefix and one of the fractions 1/8 .. 7/8, or the plain
// decimal value for any other hundredths; always followed by the inch mark.
QString DiameterInchText(double nDiamInMm);
