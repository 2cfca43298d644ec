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
#include "base/Units.h"
#include "catalog/CatalogClasses.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "control/ControlClasses.h"
#include "control/ControlRecords.h"
#include "control/WiringLabels.h"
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
#include "tests/support/MemoryDb.h"
#include "tests/support/MessageCatalogues.h"

namespace matsample {

using tamber::test::EnsureMessageCatalogues;

// The message catalogues, units, preferences and diagram options the sample project starts
// from, set before its databases are opened and taken back after they are closed.
struct SampleSettings {
  SampleSettings() {
    EnsureMessageCatalogues();
    TU_Form::InitializeUnits();
    Cls_DuvProject::DefineAdditionalUnits();
    CTPreferences::Reset();
    CTPreferences::SetDataRegion(0);
    CTDiagramOptions::SetDefaultValues();
  }
  ~SampleSettings() {
    CTPreferences::SetDataRegion(-1);
    TU_Form::InitializeUnits();
  }
};

class SampleProject : private SampleSettings, public tamber::test::MemoryDb {
public:
  SampleProject() : MemoryDb(Options()) {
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
  }
  SampleProject(const SampleProject&) = delete;
  SampleProject& operator=(const SampleProject&) = delete;

  static tamber::test::MemoryDbOptions Options() {
    tamber::test::MemoryDbOptions o;
    o.catalogue = tamber::test::MemoryDbOptions::kStartUpCatalogue;
    o.registerClasses = [] {
      RegisterCatalogClasses();
      RegisterProjectClasses();
      RegisterPriceFileClasses();
      InitializePiping();
      InitializeControls();
      Cls_WiringLabels::ForgetLabels();
    };
    o.unregisterServices = [] {
      SetControlServices(nullptr);
      SetPipingServices(nullptr);
    };
    return o;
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
  // The catalogue's outdoor model of that name.
  Cls_OutdoorUnit* Outdoor(const char* sz) {
    return Model<Cls_OutdoorUnit>(QString::fromLatin1(sz));
  }
  // A new placement of the catalogue's indoor model of that name, with its model, below
  // pParent.
  Cls_DuvIndPlacement* Indoor(const char* sz, Cls_DuvDevicePlacement* pParent) {
    auto* m = Model<Cls_IndoorUnit>(QString::fromLatin1(sz));
    EXPECT_NE(m, nullptr) << sz;
    Cls_DuvIndPlacement* u = Unit(m, pParent);
    u->SetDeviceModel(m);
    u->Update();
    return u;
  }
  // A controller position of the project (a local one of pGroup) with the catalogue's
  // controller of that name, its options as preferred, stored.
  Cls_CenCoControllerModel* PlaceController(Cls_CenCoControllerModel* pModel, const char* sz,
                                            Cls_CenCoControllerGroup* pGroup = nullptr) {
    auto* cc = Model<Cls_CentralController>(QString::fromLatin1(sz));
    EXPECT_NE(cc, nullptr) << sz;
    if (auto* local = dynamic_cast<Cls_CenCoLocalControllerModel*>(pModel))
      local->SetCenCoControllerGroup(pGroup);
    pModel->SetDuvProject(project.get());
    pModel->SetDevice(cc);
    pModel->SetSelModelName(cc->GetName());
    pModel->SetSelSeries(cc->GetUntranslatedSeries());
    pModel->SetPrefOptionsAssigned(true);
    pModel->Insert();
    return pModel;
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
  bool cached = false;
  IPriceLookup* previousLookup = nullptr;
  Cls_PriceAndPrefsFile* prices = nullptr;
  std::unique_ptr<Cls_DuvProject> project;
};

}  // namespace matsample
