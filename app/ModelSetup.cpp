#include "app/ModelSetup.h"

#include "catalog/CatalogClasses.h"
#include "control/ControlClasses.h"
#include "db/Factory.h"
#include "db/FieldRegistry.h"
#include "online/PriceFile.h"
#include "online/ProjectPriceLookup.h"
#include "piping/PipingServicesImpl.h"
#include "project/ControlServices.h"
#include "project/PipingServices.h"
#include "project/PriceLookup.h"
#include "project/ProjectClasses.h"
#include "project/ReportServices.h"
#include "report/ProjectReportServices.h"

void RegisterModelClassesAndServices() {
  // The catalogue's classes with their fields: a catalogue record must be read as its own
  // class (an outdoor unit as Cls_OutdoorUnit), or no selection finds a model.
  RegisterCatalogClasses();
  RegisterProjectClasses();
  InitializePiping();
  InitializeControls();
  // Material lines of the project take their prices from the loaded price file.
  RegisterPriceFileClasses();
  RegisterPriceFileLookup();
  // The report tables the project hands over (abbreviations, water-side outdoor tables).
  RegisterProjectReportServices();
}

void UnregisterModelClassesAndServices() {
  SetPipingServices(nullptr);
  SetControlServices(nullptr);
  SetPriceLookup(nullptr);
  SetReportServices(nullptr);
  ClearRegisteredClassCreators();
  ClearRegisteredTableFields();
}
