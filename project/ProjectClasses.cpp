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
  static const std::vector<int> kIndexes = {22,  35,  42,  43,  45,  173, 175, 176, 177, 181, 196,
                                            197, 227, 228, 241, 256, 257, 275, 277, 301, 336};
  return kIndexes;
}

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
