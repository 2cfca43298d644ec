/*
 * Holds the set of concrete project database classes in two hand-kept forms: a list of class
 * indexes that other code can walk, and a function that registers each class by its type. Neither
 * is derived from the other, so a class added to or dropped from one must be changed in the other
 * as well.
 */
#include "project/ProjectClasses.h"

#include "db/Factory.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/LegacyTables.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "project/Room.h"
#include "project/WaterCooledProject.h"

const std::vector<int>& ProjectClassIndexes() {
  // Built on the first call and kept until the program ends, so callers may hold the reference;
  // later calls return the same vector.
  static const std::vector<int> kIndexes = {
      Cls_OUNotAllowed::kClassIndex,
      Cls_DuvRoom::kClassIndex,
      Cls_HuxNotAllowed::kClassIndex,
      Cls_HuxPlacement::kClassIndex,
      Cls_HuxUsage::kClassIndex,
      Cls_DuvProject::kClassIndex,
      Cls_DuvIndPlacement::kClassIndex,
      Cls_DuvOutPlacement::kClassIndex,
      Cls_DuvBSBPlacement::kClassIndex,
      Cls_DuvUsedOption::kClassIndex,
      Cls_DuvProjectWaterCooled::kClassIndex,
      Cls_DuvOutPlacementWaterCooled::kClassIndex,
      Cls_DuvHuxPlacement::kClassIndex,
      Cls_DuvRuxPlacement::kClassIndex,
      Cls_RuxPlacement::kClassIndex,
      Cls_DuvQelPlacement::kClassIndex,
      Cls_QelPlacement::kClassIndex,
      Cls_DuvTovoPlacement::kClassIndex,
      Cls_DuvVelantPlacement::kClassIndex,
      Cls_DuvDeviceNA::kClassIndex,
      Cls_DuvHydroboxPlacement::kClassIndex,
  };
  return kIndexes;
}

// Registers the same 21 classes as the index list, after the project fields. The abstract
// Cls_BaseProject is in neither.
void RegisterProjectClasses() {
  RegisterProjectFields();
  RegisterDbClass<Cls_OUNotAllowed>();
  RegisterDbClass<Cls_DuvRoom>();
  RegisterDbClass<Cls_HuxNotAllowed>();
  RegisterDbClass<Cls_HuxPlacement>();
  RegisterDbClass<Cls_HuxUsage>();
  RegisterDbClass<Cls_DuvProject>();
  RegisterDbClass<Cls_DuvIndPlacement>();
  RegisterDbClass<Cls_DuvOutPlacement>();
  RegisterDbClass<Cls_DuvBSBPlacement>();
  // From here the order differs from the index list, where Cls_DuvUsedOption precedes the two
  // water-cooled classes, so positions in the two must not be paired.
  RegisterDbClass<Cls_DuvProjectWaterCooled>();
  RegisterDbClass<Cls_DuvOutPlacementWaterCooled>();
  RegisterDbClass<Cls_DuvUsedOption>();
  RegisterDbClass<Cls_DuvHuxPlacement>();
  RegisterDbClass<Cls_DuvRuxPlacement>();
  RegisterDbClass<Cls_RuxPlacement>();
  RegisterDbClass<Cls_DuvQelPlacement>();
  RegisterDbClass<Cls_QelPlacement>();
  RegisterDbClass<Cls_DuvTovoPlacement>();
  RegisterDbClass<Cls_DuvVelantPlacement>();
  RegisterDbClass<Cls_DuvDeviceNA>();
  RegisterDbClass<Cls_DuvHydroboxPlacement>();
}
