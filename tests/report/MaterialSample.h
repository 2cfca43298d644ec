#pragma once
// A project on the sample catalogue as the program runs it (the embedded "Device_Database"
// resource, read only), with the project, piping, controls and price-file classes registered,
// the sample price file loaded on a fixed day and the project's prices looked up in it. Models
// are set by hand and the piping trees sized on the catalogue, so that the material list, the
// refrigerant charge and the piping limitations of a known project can be checked cell by cell.

#include <QDate>
#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/BaseMsg.h"
#include "base/MessageCatalogueData.h"
#include "base/Units.h"
#include "catalog/CatalogClasses.h"
#include "control/ControlClasses.h"
#include "control/WiringLabels.h"
#include "db/DbObject.h"
#include "db/Factory.h"
#include "db/FieldRegistry.h"
#include "db/MemDbEngine.h"
#include "db/MemDbTextFile.h"
#include "db/ResDbEngine.h"
#include "online/PriceFile.h"
#include "online/ProjectPriceLookup.h"
#include "piping/PipingClasses.h"
#include "piping/PipingNode.h"
#include "piping/PipingServicesImpl.h"
#include "piping/PipingTree.h"
#include "project/ControlServices.h"
#include "project/DiagramOptions.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/PipingServices.h"
#include "project/Preferences.h"
#include "project/PriceLookup.h"
#include "project/Project.h"
#include "project/ProjectClasses.h"
#include "report/DocTable.h"

namespace matsample {

inline void EnsureMessageCatalogues() {
  static const bool s_registered = [] {
    RegisterMessageCatalogues();
    return true;
  }();
  (void)s_registered;
}

class SampleProject {
public:
  SampleProject() {
    EnsureMessageCatalogues();
    TU_Form::InitializeUnits();
    Cls_DuvProject::DefineAdditionalUnits();
    CTPreferences::Reset();
    CTPreferences::SetDataRegion(0);
    CTDiagramOptions::SetDefaultValues();
    CTBaseFactory::UnregisterAllEngines();
    CTMemDbTextFile::Install();
    CTResDbEngine::RegisterEngine();
    CTMemDbEngine::RegisterEngine();
    wasCompressing = CTMemDbEngine::UseCompression(true);
    CTMemDbEngine::SetCompressionSignature("Bq7");
    CTMemDbEngine::SetAutoCorrect(true);
    RegisterCatalogClasses();
    RegisterProjectClasses();
    RegisterPriceFileClasses();
    InitializePiping();
    InitializeControls();
    Cls_WiringLabels::ForgetLabels();
    factory = std::make_unique<CTFactory>();
    factory->ApplyStartUpSettings();
    for (int db : {kDbProject, kDbPricing}) {
      logicalNames.push_back(factory->GetLogicalName(db));
      CTMemDbEngine::CreateMinimalODBCEntry(false, factory->GetLogicalName(db));
      factory->SetDatabaseName(db, QString());
    }
    CTDbObject::SetDefaultFactory(factory.get());
    connected = factory->Connect(false);
    // The catalogue caches as the program fills them at start-up.
    cached = Cls_DuvProject::CacheDeviceDbData();
    previousLookup = RegisterPriceFileLookup();
    Cls_PriceAndPrefsFile::SetClock([] { return QDate(2026, 12, 19); });
    Cls_PriceAndPrefsFile::SetFileName(kPriceKey, false, QStringLiteral(TAMBER_SAMPLE_PRICES));
    prices = Cls_PriceAndPrefsFile::LoadFile(kPriceKey, false);
    project = Cls_DuvProject::CreateNewProject(factory.get());
    CurrentProject = project.get();
  }
  ~SampleProject() {
    CurrentProject = nullptr;
    project.reset();
    Cls_PriceAndPrefsFile::UnloadFile();
    Cls_PriceAndPrefsFile::SetClock(nullptr);
    SetPriceLookup(previousLookup);
    Cls_WiringLabels::ForgetLabels();
    CTDbObject::SetDefaultFactory(nullptr);
    factory->Disconnect();
    factory.reset();
    SetControlServices(nullptr);
    SetPipingServices(nullptr);
    ClearRegisteredClassCreators();
    ClearRegisteredTableFields();
    for (const QString& name : logicalNames) CTMemDbEngine::DeleteMinimalODBCEntry(false, name);
    CTMemDbEngine::UseCompression(wasCompressing);
    CTBaseFactory::UnregisterAllEngines();
    CTPreferences::SetDataRegion(-1);
    TU_Form::InitializeUnits();
  }
  SampleProject(const SampleProject&) = delete;
  SampleProject& operator=(const SampleProject&) = delete;

  // The cached catalogue record of class T named szName, nullptr when none.
  template <class T>
  T* Model(const QString& szName) {
    std::unique_ptr<ObjectList> all = T::GetAllRecords(true, factory.get());
    T* cached = nullptr;
    for (int i = 0; i < all->Count() && !cached; ++i)
      if (auto* o = dynamic_cast<T*>(all->Items(i)); o && o->GetName().trimmed() == szName)
        cached = dynamic_cast<T*>(factory->GetCachedObject(o->TableIndex(), o->GetID()));
    all->ClearAndDestroy();  // the list holds new copies
    return cached;
  }

  // A new outdoor system of the project with its model.
  Cls_DuvOutPlacement* System(const QString& szName, CTDbObject* pModel) {
    Cls_DuvOutPlacement* s = project->CreateOutPlacement(0, 0);
    s->SetName(szName);
    s->SetDevice(pModel);
    if (auto* ou = dynamic_cast<Cls_OutdoorDevice*>(pModel)) s->SetFamily(ou->GetFamily());
    s->Update();
    project->AddToCache(s);
    return s;
  }
  // A new indoor placement of the model connected below pParent.
  Cls_DuvIndPlacement* Unit(CTDbObject* pModel, Cls_DuvDevicePlacement* pParent) {
    Cls_DuvIndPlacement* u = project->CreateIndPlacement();
    u->SetDevice(pModel);
    u->Update();
    project->AddToCache(u);
    if (pParent) u->ConnectToDevice(pParent, nullptr);
    return u;
  }
  // Sizes the system's piping tree on its model and answers its top node.
  static Cls_DuvPipingNode* Size(Cls_DuvOutPlacement* pSys) {
    return CTPipingTree::GetTopPipingNode(pSys);
  }

  static std::vector<QString> Row(const CTDocTable& t, int r) {
    std::vector<QString> res;
    for (int c = 0; c < t.GetNbColumns(); ++c) res.push_back(t.GetText(c, r));
    return res;
  }

  inline static const QString kPriceKey = QStringLiteral("Software\\Corvane");
  std::unique_ptr<CTFactory> factory;
  std::vector<QString> logicalNames;
  bool connected = false;
  bool cached = false;
  bool wasCompressing = false;
  IPriceLookup* previousLookup = nullptr;
  Cls_PriceAndPrefsFile* prices = nullptr;
  std::unique_ptr<Cls_DuvProject> project;
};

}  // namespace matsample
