/*
 * Makes the catalogue's concrete classes known to the factory and lists their class indexes.
 * RegisterCatalogClasses registers the field tables first and then one creator per class.
 * CatalogClassIndexes is a separate list kept by hand, so a class added to or removed from one
 * must be changed in the other as well.
 */
#include "catalog/CatalogClasses.h"

#include "catalog/DevicePicture.h"
#include "catalog/Device.h"
#include "catalog/PowerSupply.h"
#include "catalog/Refrigerant.h"
#include "catalog/OutdoorDevice.h"
#include "catalog/OutdoorCombinations.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/Polynomial.h"
#include "catalog/CapacityTable.h"
#include "catalog/CapacityCorrection.h"
#include "catalog/PipeDiameter.h"
#include "catalog/BranchKit.h"
#include "catalog/BSBox.h"
#include "catalog/ModuleCombination.h"
#include "catalog/WaterCooled.h"
#include "catalog/Glycol.h"
#include "catalog/DeviceOption.h"
#include "catalog/Ventilation.h"
#include "catalog/IndoorUnit.h"
#include "catalog/DdbVersionInfo.h"
#include "db/Factory.h"

// The list is built on the first call, and the returned reference stays valid until the program
// ends. Some indexes that have a field table are absent, such as 331 for the abstract Cls_Tabular,
// because no creator is registered for them.
const std::vector<int>& CatalogClassIndexes() {
  static const std::vector<int> kIndexes = {
      66,  74,  76,  77,  78,  79,  85,  101, 102, 103, 104, 105, 106, 107, 108, 109,
      110, 112, 113, 114, 117, 118, 119, 120, 122, 127, 128, 144, 145, 146, 164, 170,
      184, 191, 194, 211, 212, 237, 314, 330, 332, 333, 334, 335, 337, 341, 342,
  };
  return kIndexes;
}

void RegisterCatalogClasses() {
  // This also covers the tables of base classes that get no creator below, such as 331, whose
  // fields 1 to 11 the rows of 332 and 335 inherit.
  RegisterCatalogFields();
  // The calls follow the index order of CatalogClassIndexes, from 66 to 342, so the two can be
  // compared entry by entry.
  RegisterDbClass<Cls_PipeDefinition>();
  RegisterDbClass<Cls_BHJCombination>();
  RegisterDbClass<Cls_BSBox>();
  RegisterDbClass<Cls_BSDocumentation>();
  RegisterDbClass<Cls_BSOption>();
  RegisterDbClass<Cls_CapVariation>();
  RegisterDbClass<Cls_ChGlyPolynomial>();
  RegisterDbClass<Cls_DdbVersionInfo>();
  RegisterDbClass<Cls_DiameterCapacity>();
  RegisterDbClass<Cls_Diameter>();
  RegisterDbClass<Cls_FreezeUp>();
  RegisterDbClass<Cls_HeaderJoint>();
  RegisterDbClass<Cls_IBCombination>();
  RegisterDbClass<Cls_IndDocumentation>();
  RegisterDbClass<Cls_IndFamily>();
  RegisterDbClass<Cls_IndoorUnit>();
  RegisterDbClass<Cls_IndOption>();
  RegisterDbClass<Cls_OBCombination>();
  RegisterDbClass<Cls_OHJCombination>();
  RegisterDbClass<Cls_OICombination>();
  RegisterDbClass<Cls_OutCombination>();
  RegisterDbClass<Cls_OutDocumentation>();
  RegisterDbClass<Cls_OutdoorUnit>();
  RegisterDbClass<Cls_OutOption>();
  RegisterDbClass<Cls_PowerSupply>();
  RegisterDbClass<Cls_RefChargeCoefficient>();
  RegisterDbClass<Cls_Refrigerant>();
  RegisterDbClass<Cls_Hux>();
  RegisterDbClass<Cls_HuxDocumentation>();
  RegisterDbClass<Cls_HuxOption>();
  RegisterDbClass<Cls_DevOptCombination>();
  RegisterDbClass<Cls_NolraPSAllowed>();
  RegisterDbClass<Cls_OMCombination>();
  RegisterDbClass<Cls_Visualization>();
  // A water-cooled unit takes over fields 1 to 92 of Cls_OutdoorUnit but has its own index, 194,
  // and so needs its own creator beside that of its base. The same holds for
  // Cls_OutTabularCapWaterCooled and Cls_OutTabularCap.
  RegisterDbClass<Cls_OutdoorUnitWaterCooled>();
  RegisterDbClass<Cls_WaterFlowHeadLoss>();
  RegisterDbClass<Cls_StrainerPressureDrop>();
  RegisterDbClass<Cls_RefChargeScheme>();
  RegisterDbClass<Cls_PipeHeatLoss>();
  RegisterDbClass<Cls_GeoCorrection>();
  RegisterDbClass<Cls_OutTabularCap>();
  RegisterDbClass<Cls_OutTabularCapWaterCooled>();
  RegisterDbClass<Cls_OutLengthCorrection>();
  RegisterDbClass<Cls_IndTabularCap>();
  RegisterDbClass<Cls_Glycol>();
  RegisterDbClass<Cls_CentralOption>();
  RegisterDbClass<Cls_CentralDocumentation>();
}
