/*
 * Runs a condition and, through short-circuit evaluation, calls Fail only when it does not hold.
 */
#include "catalog/ConstraintMessages.h"

#include "db/DbMessages.h"
#include "db/DbObject.h"

namespace CatalogConstraint {

bool Fail(QObject* pRsc, int nMsg, const QString& szField) {
  CTDbMessages::Error(nMsg, QStringList{CTDbObject::CaptionForValue(pRsc, szField)});
  return false;
}

bool GreaterThanZero(QObject* pRsc, double nValue, const QString& szField) {
  // The comparison is also false for NaN, so NaN is reported like 0 or a negative.
  return nValue > 0 || Fail(pRsc, kGreaterThanZero, szField);
}

bool NonEmpty(QObject* pRsc, const QString& szValue, const QString& szField) {
  return !szValue.isEmpty() || Fail(pRsc, kNonEmpty, szField);
}

}  // namespace CatalogConstraint
