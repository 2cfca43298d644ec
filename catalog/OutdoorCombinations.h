#pragma once
// The outdoor device that heads a refrigerant system, and the connection-ratio rows of an outdoor unit.

#include <memory>

#include "catalog/CatalogFields.h"
#include "catalog/CorrectionLists.h"
#include "catalog/OutdoorDevice.h"
#include "catalog/Refrigerant.h"

class Cls_OMCombination;

// An outdoor device that heads a refrigerant system.
class Cls_ConnectedOutdoorDevice : public Cls_OutdoorDevice {
  TAMBER_DB_ABSTRACT_CLASS(Cls_ConnectedOutdoorDevice, Cls_OutdoorDevice, 298)
  TAMBER_DB_DOUBLE(ExtraCharge, ConnectedOutdoorDeviceFld::ExtraCharge)
  TAMBER_DB_REFERENCE_AS(RefChargeScheme, ConnectedOutdoorDeviceFld::RefChargeScheme_CLS_REF,
                         Cls_RefChargeScheme)
  TAMBER_DB_REFERENCE_DROP(RefChargeScheme, ConnectedOutdoorDeviceFld::RefChargeScheme_CLS_REF)
  TAMBER_DB_GETALL(OHJCombination, 113, OHJCombinationFld::ConnectedOutdoorDevice_CLS_REF)
  TAMBER_DB_GETALL(OICombination, 114, OICombinationFld::ConnectedOutdoorDevice_CLS_REF)
  TAMBER_DB_GETALL(DiameterCapacity, 102, DiameterCapacityFld::ConnectedOutdoorDevice_CLS_REF)
  TAMBER_DB_GETALL(CapVariation, 79, CapVariationFld::ConnectedOutdoorDevice_CLS_REF)
  TAMBER_DB_GETALL(OMCombination, 184, OMCombinationFld::ConnectedOutdoorDevice_CLS_REF)
  TAMBER_DB_GETALL(OMCombination2, 184, OMCombinationFld::ConnectedOutdoorDevice2_CLS_REF)

  // --- Record: charge, modules, piping option ------------------------------------------------

  ~Cls_ConnectedOutdoorDevice() override;

  // Frees both capacity-variation lists, releases the module list with its rows and forgets
  // the piping option. The outdoor unit extends it with its own caches.
  virtual void ClearCache();

  // Removes the device's module rows, then the device.
  void Remove() override;

  // The extra charge must be 0 or more (message 20002).
  bool ChkExtraCharge(QObject* pRsc) const;

  // The device's charge scheme from the catalogue's object cache of its class; nullptr
  // without one. It belongs to the cache.
  Cls_RefChargeScheme* GetCachedRefChargeScheme();

  // The module rows of a multi-module unit, sorted by rank, each with its module device
  // resolved from the object cache; built on first use and kept (the device owns the list and
  // its rows). Empty for a single unit.
  const ObjectList& GetSubUnits();
  // The number of module rows, 1 for a single unit.
  int GetNbModules();
  // The option that joins the modules: the first option of type 1 among the device's option
  // combinations (a cached catalogue object). nullptr for a single unit, and while no such
  // option exists (then the search is repeated on the next call).
  CTDbObject* GetPipingOption();

  // The device's capacity-variation rows sorted by type and then length, ascending: the rows
  // of type 5 (cooling) into pCool, those of any other type into pHeat, each in that order.
  // Both lists are new and own their rows, and are empty (never null) without rows. The
  // capacity corrections wrap them as the device's variation tables.
  void LoadCapVariationRows(std::unique_ptr<ObjectList>& pCool, std::unique_ptr<ObjectList>& pHeat);
  // The capacity-variation list of correction type 5 (cooling) for PolType 5, of type 6
  // (heating) for any other value: the rows of LoadCapVariationRows, loaded once for both and
  // kept until ClearCache. A device without rows has two empty lists (factor 1 at any length).
  const TVarCapList& GetVarTable(int PolType);

protected:
  std::unique_ptr<TVarCapList> v_CoolCapCorrection;  // owned
  std::unique_ptr<TVarCapList> v_HeatCapCorrection;  // owned
  std::unique_ptr<ObjectList> v_subUnits;            // Cls_OMCombination rows, owned
  CTDbObject* v_pipingOption = nullptr;              // borrowed from the option table's cache
};

// One connection-ratio row of an outdoor unit.
class Cls_OutCombination : public CTDbObject {
  TAMBER_DB_CLASS(Cls_OutCombination, CTDbObject, 117)
  TAMBER_DB_DOUBLE(MaxHeightDiffOUBelow, OutCombinationFld::MaxHeightDiffOUBelow)
  TAMBER_DB_DOUBLE(CapIndex, OutCombinationFld::CapIndex)
  TAMBER_DB_DOUBLE(Combination, OutCombinationFld::Combination)
  TAMBER_DB_DOUBLE(ExtraRefrigerantCharge, OutCombinationFld::ExtraRefrigerantCharge)
  TAMBER_DB_DOUBLE(MaxHeightDiffOUAbove, OutCombinationFld::MaxHeightDiffOUAbove)
  TAMBER_DB_REFERENCE(OutdoorUnit, OutCombinationFld::OutdoorUnit_CLS_REF)

  // The combination percentage as text: general format, up to 15 significant digits, with the
  // user's decimal separator ("100", "112.5").
  QString GetName() const override;

  // Sort predicate: a stands before b when its combination is lower (ascending order).
  static bool SortByCombination(CTObject* a, CTObject* b);

  // Of all connection-ratio rows of the catalogue, those with a combination of at least
  // nMinPerc, the first row of each distinct combination, ascending. The caller owns the list
  // and its rows.
  static std::unique_ptr<ObjectList> GetUniquePercentages(double nMinPerc,
                                                          CTBaseFactory* pFactory = nullptr);
};
