/*
 * Checks the form fields of ventilation records and filters freshly loaded records by type code.
 */
#include "catalog/Ventilation.h"

#include "catalog/ConstraintMessages.h"

Cls_Hux::THuxKind Cls_Hux::KindOfType(int nType) {
  return nType >= hkHeatReclaim && nType <= hkHydrobox ? static_cast<THuxKind>(nType)
                                                       : hkHeatReclaim;
}

bool Cls_Hux::ChkMaxAirflow(QObject* pRsc) const {
  // Equal airflows pass. The message names MaxAirflow even when the minimum is the value out of
  // line.
  return GetMinAirflow() <= GetMaxAirflow() ||
         CatalogConstraint::Fail(pRsc, CatalogConstraint::kNotBelowMinAirflow,
                                 QStringLiteral("MaxAirflow"));
}

bool Cls_Hux::ChkDuctDiam(QObject* pRsc) const {
  return CatalogConstraint::GreaterThanZero(pRsc, GetDuctDiam(), QStringLiteral("DuctDiam"));
}

bool Cls_Hux::ChkSeries(QObject* pRsc) const {
  return CatalogConstraint::NonEmpty(pRsc, GetSeries(), QStringLiteral("Series"));
}

bool Cls_Hux::ChkTempHigh(QObject* pRsc) const {
  // Strict, unlike the airflow check: two equal limits fail.
  return GetTempLow() < GetTempHigh() ||
         CatalogConstraint::Fail(pRsc, CatalogConstraint::kAboveMinTemperature,
                                 QStringLiteral("TempHigh"));
}

std::unique_ptr<ObjectList> Cls_Hux::GetHuxesOfType(int nType) {
  std::unique_ptr<ObjectList> all = GetAllRecords(false);
  auto result = std::make_unique<ObjectList>();
  for (int i = 0; i < all->Count(); ++i) {
    auto* h = all->ItemAs<Cls_Hux>(i);
    // Compares the raw code, so a record of type 9, which KindOfType reads as heat reclaim, is not
    // found under type 0.
    if (h->GetType() == nType) {
      result->Add(h);
      // Emptying the slot keeps the object alive for result when the rest of the list is released
      // below.
      all->SetItems(i, nullptr);
    }
  }
  ObjectList::ReleaseList(all);
  return result;
}

bool Cls_Hux::HasHeatReclaimUnits() {
  std::unique_ptr<ObjectList> list = GetHuxesOfType(hkHeatReclaim);
  const bool any = !list->IsEmpty();
  ObjectList::ReleaseList(list);
  return any;
}
