/*
 * Supplies the rank order for outdoor module combinations and the display text for outdoor option
 * types.
 */
#include "catalog/ModuleCombination.h"

#include "db/DbMessages.h"

// ---------------------------------------------------------------------------------------------
// Cls_OMCombination

bool Cls_OMCombination::SortByRank(CTObject* a, CTObject* b) {
  // Strictly less, so equal ranks count as equivalent, as a sort needs. Both objects must really
  // be combinations, since the cast is unchecked.
  return static_cast<Cls_OMCombination*>(a)->GetRank() <
         static_cast<Cls_OMCombination*>(b)->GetRank();
}

// ---------------------------------------------------------------------------------------------
// Cls_OutOption

QString Cls_OutOption::TypeString(int nType) {
  static const int table[][2] = {
      {otElectronicCircuit, 10008}, {otPiping, 10099},           {otOther, 10009},
      {otStrainer, 10100},          {otHeightDifference, 10098}, {otFunctionUnit, 10097},
  };
  // A listed type gives its message alone; an unlisted one, say 42, gives message 10009 followed
  // by " (42)".
  for (const auto& e : table)
    if (e[0] == nType) return CTDbMessages::Text(e[1]);
  // The general device-option caption: "Other (<type>)".
  return CTDbMessages::Text(10009) + QStringLiteral(" (") + QString::number(nType) +
         QLatin1Char(')');
}
