#pragma once
// Registration of every persistent class of the device catalogue with the system factory.
//
// The catalogue classes live in one header per family (Device.h, PowerSupply.h, OutdoorUnit.h,
// ...). The controller classes of the catalogue tables (Cls_CentralController, Cls_SNVT,
// Cls_CentralCombination, Cls_WiringLabels) belong to the controls and register there.

#include <vector>

// The class indexes of the concrete catalogue classes that RegisterCatalogClasses registers,
// ascending.
const std::vector<int>& CatalogClassIndexes();

// Registers the catalogue fields (RegisterCatalogFields) and the creator of every concrete
// catalogue class. Call it at start-up before the factory is created; calling it again is
// harmless.
void RegisterCatalogClasses();
