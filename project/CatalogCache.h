#pragma once
// The catalogue lists the whole program works from, made once at start-up by
// Cls_DuvProject::CacheDeviceDbData. Every item is an object of the catalogue factory's object
// cache: the lists never own their items, and ClearCatalogCache empties them before that
// factory goes away.

#include <QString>
#include <functional>

#include "db/ObjectList.h"

// Every catalogue outdoor unit (water-cooled ones too) that can be used singly, in catalogue
// order.
extern ObjectList CachedOutdoorUnits;
// The refrigerants at least one cached outdoor unit uses, by rank ascending.
extern ObjectList CachedRefrigerants;
// Whether the catalogue has a heat-reclaim ventilation unit (ventilation type 0).
extern bool HeatReclaimUnitsExist;
// The largest equivalent lengths of a BS box, of a branch joint (two connections) and of a
// header (any other branch kit); what the length estimate of a system adds per such node.
extern double MaxBSBoxEqLength;
extern double MaxJointEqLength;
extern double MaxHeaderEqLength;

// The steps of the caching, in their order; a failed one is named by its caption.
enum class ECatalogCacheStep : int {
  lengths = 1,
  indoorUnits,
  bsBoxes,
  branchKits,
  outdoorUnits,
  refrigerants,
  centralControllers,
  ventilationUnits,
  diametersAndFamilies,
};
QString CatalogCacheStepCaption(ECatalogCacheStep nStep);

// Told the start of every step (a busy window may show it). Whatever it raises fails that
// step as the catalogue's own errors do. Answers the previous observer.
using CatalogCacheStepObserver = std::function<void(ECatalogCacheStep)>;
CatalogCacheStepObserver SetCatalogCacheStepObserver(CatalogCacheStepObserver fn);

// Empties the lists and sets the flags and lengths back to their start values.
void ClearCatalogCache();
