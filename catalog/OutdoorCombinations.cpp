/*
 * Runs the catalogue side of a multi-module outdoor device and filters the connection-ratio rows.
 * The device builds its module list, piping option and capacity-correction tables on first
 * request, keeps them in members and gives them up in ClearCache, so references handed out earlier
 * must not be used after that call. The piping option search depends on the module list, which it
 * loads itself. Rows read from the database belong to the reader until they are handed to another
 * list, while objects taken from the factory's cache are only borrowed.
 */
#include "catalog/OutdoorCombinations.h"

#include <QLocale>

#include "catalog/CapacityCorrection.h"
#include "catalog/DeviceOption.h"
#include "catalog/ModuleCombination.h"
#include "db/BaseFactory.h"

// ---------------------------------------------------------------------------------------------
// Cls_ConnectedOutdoorDevice

Cls_ConnectedOutdoorDevice::~Cls_ConnectedOutdoorDevice() {
  // The qualified call frees just this class's caches; by now any derived part is already
  // destroyed, so a derived class has to free its own.
  Cls_ConnectedOutdoorDevice::ClearCache();
}

void Cls_ConnectedOutdoorDevice::ClearCache() {
  v_CoolCapCorrection.reset();
  v_HeatCapCorrection.reset();
  // The module rows are owned and go with their list, whereas the piping option below is borrowed
  // and is only forgotten.
  ObjectList::ReleaseList(v_subUnits);
  v_pipingOption = nullptr;
}

// A device already marked as removed is left alone, so a second call does nothing. The module rows
// are read afresh instead of through GetSubUnits, and they go before the device because they refer
// to it.
void Cls_ConnectedOutdoorDevice::Remove() {
  if (GetStatus() == dosRemoved) return;
  std::unique_ptr<ObjectList> modules = GetAllOMCombination();
  for (CTDbObject* row : modules->As<CTDbObject>()) row->Remove();
  ObjectList::ReleaseList(modules);
  Cls_OutdoorDevice::Remove();
}

bool Cls_ConnectedOutdoorDevice::ChkExtraCharge(QObject* pRsc) const {
  if (GetExtraCharge() >= 0) return true;
  return ConstraintFailed(pRsc, msgPositiveOrZero, QStringLiteral("ExtraCharge"));
}

Cls_RefChargeScheme* Cls_ConnectedOutdoorDevice::GetCachedRefChargeScheme() {
  int nClsID = 0, nObjID = 0;
  GetRefChargeScheme_REF(nClsID, nObjID);
  // An object id of 0 or less means that no scheme is referenced, so the cache is not asked.
  if (nObjID <= 0) return nullptr;
  CTBaseFactory* factory = GetFactory();
  return factory ? dynamic_cast<Cls_RefChargeScheme*>(factory->GetCachedObject(nClsID, nObjID))
                 : nullptr;
}

const ObjectList& Cls_ConnectedOutdoorDevice::GetSubUnits() {
  if (!v_subUnits) {
    // A device that is not stored yet has no rows to read and gets an empty list, which is kept
    // like a filled one until ClearCache.
    v_subUnits = IsStored() ? GetAllOMCombination() : std::make_unique<ObjectList>();
    CTBaseFactory* factory = GetFactory();
    for (Cls_OMCombination* row : v_subUnits->As<Cls_OMCombination>()) {
      int nClsID = 0, nObjID = 0;
      row->GetConnectedOutdoorDevice2_REF(nClsID, nObjID);
      // The row stays in the list even when its module device cannot be resolved, so GetModel
      // users must expect null and GetNbModules still counts it.
      row->SetModel(factory ? dynamic_cast<Cls_ConnectedOutdoorDevice*>(
                                  factory->GetCachedObject(nClsID, nObjID))
                            : nullptr);
    }
    v_subUnits->Sort(&Cls_OMCombination::SortByRank);
  }
  return *v_subUnits;
}

int Cls_ConnectedOutdoorDevice::GetNbModules() {
  const int n = GetSubUnits().Count();
  return n > 0 ? n : 1;
}

CTDbObject* Cls_ConnectedOutdoorDevice::GetPipingOption() {
  // Answers both the cached option and the single unit, for which the member is still null.
  // Calling GetSubUnits here may load the module rows.
  if (v_pipingOption || GetSubUnits().IsEmpty()) return v_pipingOption;
  CTBaseFactory* factory = GetFactory();
  if (!factory) return nullptr;
  std::unique_ptr<ObjectList> rows = GetAllDevOptCombination();
  for (Cls_DevOptCombination* row : rows->As<Cls_DevOptCombination>()) {
    int nClsID = 0, nObjID = 0;
    row->GetDeviceOption_REF(nClsID, nObjID);
    auto* option = dynamic_cast<Cls_DeviceOption*>(factory->GetCachedObject(nClsID, nObjID));
    if (option && option->GetType() == Cls_OutOption::otPiping) {
      v_pipingOption = option;
      break;
    }
  }
  // Frees only the combination rows; the option found belongs to the factory's cache and stays
  // valid.
  ObjectList::ReleaseList(rows);
  return v_pipingOption;
}

// Sorts all rows once and then deals them out, so each list inherits the order. Rows of (type,
// length) (6, 20), (5, 30) and (5, 10) give 10, 30 for cooling and 20 for heating.
void Cls_ConnectedOutdoorDevice::LoadCapVariationRows(std::unique_ptr<ObjectList>& pCool,
                                                      std::unique_ptr<ObjectList>& pHeat) {
  pCool = std::make_unique<ObjectList>();
  pHeat = std::make_unique<ObjectList>();
  if (!IsStored()) return;
  std::unique_ptr<ObjectList> rows = GetAllCapVariation();
  // Ordered by type and then length; the order within equal keys does not matter.
  rows->SortBy([](CTObject* a, CTObject* b) {
    auto* x = static_cast<Cls_CapVariation*>(a);
    auto* y = static_cast<Cls_CapVariation*>(b);
    if (x->GetType() != y->GetType()) return x->GetType() < y->GetType();
    return x->GetLength() < y->GetLength();
  });
  for (Cls_CapVariation* row : rows->As<Cls_CapVariation>())
    (row->GetType() == 5 ? pCool : pHeat)->Add(row);
  // The rows now belong to pCool and pHeat, so this list is emptied without deleting them.
  rows->Clear();
}

const TVarCapList& Cls_ConnectedOutdoorDevice::GetVarTable(int PolType) {
  // The cooling table stands for both: the two are built and reset together, so one test is
  // enough.
  if (!v_CoolCapCorrection) {
    std::unique_ptr<ObjectList> cool, heat;
    LoadCapVariationRows(cool, heat);
    // The lists keep the rows' values; every row of the heating list is taken, whatever its
    // own type.
    auto points = [](const ObjectList& rows) {
      std::vector<TCorrectionPoint> p;
      for (Cls_CapVariation* r : rows.As<Cls_CapVariation>())
        p.push_back({r->GetLength(), r->GetCorr()});
      return p;
    };
    v_CoolCapCorrection = std::make_unique<TVarCapList>(this, points(*cool), TVarCapList::kCooling);
    v_HeatCapCorrection = std::make_unique<TVarCapList>(this, points(*heat), TVarCapList::kHeating);
    ObjectList::ReleaseList(cool);
    ObjectList::ReleaseList(heat);
  }
  return PolType == TVarCapList::kCooling ? *v_CoolCapCorrection : *v_HeatCapCorrection;
}

// ---------------------------------------------------------------------------------------------
// Cls_OutCombination

QString Cls_OutCombination::GetName() const {
  QLocale loc;
  // Without this option a value of 1000 could come out with a thousands separator.
  loc.setNumberOptions(QLocale::OmitGroupSeparator);
  return loc.toString(GetCombination(), 'g', 15);
}

bool Cls_OutCombination::SortByCombination(CTObject* a, CTObject* b) {
  return static_cast<Cls_OutCombination*>(a)->GetCombination() <
         static_cast<Cls_OutCombination*>(b)->GetCombination();
}

// Takes the full row list apart: a row either moves to the result or is deleted at once. With
// nMinPerc 80, rows 130, 100, 100 and 50 leave 100 and 130, and the second 100 is dropped.
std::unique_ptr<ObjectList> Cls_OutCombination::GetUniquePercentages(double nMinPerc,
                                                                     CTBaseFactory* pFactory) {
  std::unique_ptr<ObjectList> all = GetAllRecords(true, pFactory);
  auto result = std::make_unique<ObjectList>();
  for (Cls_OutCombination* row : all->As<Cls_OutCombination>()) {
    const double c = row->GetCombination();
    // Duplicates are found by exact comparison of the doubles, so values differing only by
    // rounding count as distinct.
    const bool known = result->SearchIf([c](CTObject* o) {
      return static_cast<Cls_OutCombination*>(o)->GetCombination() == c;
    }) != nullptr;
    if (c >= nMinPerc && !known)
      result->Add(row);
    else
      delete row;
  }
  // Each row has been moved or deleted by now, so the old list must let go of its pointers without
  // freeing them.
  all->Clear();
  result->Sort(&SortByCombination);
  return result;
}
