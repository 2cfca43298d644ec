#pragma once
// The field constraint messages of the catalogue records' checks.
//
// A failing check reports its message through the database message seam (the application
// shows it as an error box), with the caption that the form pRsc shows for the field as "$1",
// and answers false. Without a form the caption is the field name.

#include <QString>

class QObject;

namespace CatalogConstraint {
// "\"$1\" must have a value greater than 0."
inline constexpr int kGreaterThanZero = 20001;
// "\"$1\" must have a non-empty value."
inline constexpr int kNonEmpty = 20004;
// "The value of \"$1\" must be larger than or equal to the minimum airflow."
inline constexpr int kNotBelowMinAirflow = 20008;
// "The value of \"$1\" must be larger than the minimum temperature."
inline constexpr int kAboveMinTemperature = 20009;

// Reports message nMsg for the field szField of the form pRsc; always false.
bool Fail(QObject* pRsc, int nMsg, const QString& szField);

// The usual checks: true when the condition holds, else the message and false.
bool GreaterThanZero(QObject* pRsc, double nValue, const QString& szField);
bool NonEmpty(QObject* pRsc, const QString& szValue, const QString& szField);
}  // namespace CatalogConstraint
