// The controls of the sample catalogue as the program loads it: the wiring labels, the
// controllers with their points, options and combinations, and a control group of two
// systems calculated against them.

#include <QPainter>
#include <gtest/gtest.h>

#include <map>

#include "control/ControlClasses.h"
#include "control/ControlRecords.h"
#include "control/ControllerCalculation.h"
#include "control/WiringDiagram.h"
#include "control/WiringLabels.h"
#include "catalog/CatalogClasses.h"
#include "catalog/DeviceOption.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "base/RecordedDrawing.h"
#include "base/VirtualCanvas.h"
#include "db/DbMessages.h"
#include "db/Factory.h"
#include "db/FieldRegistry.h"
#include "db/MemDbEngine.h"
#include "db/MemDbTextFile.h"
#include "db/ResDbEngine.h"
#include "piping/PipingServicesImpl.h"
#include "project/ControlServices.h"
#include "project/DiagramOptions.h"
#include "project/IndPlacement.h"
#include "project/MaterialLines.h"
#include "project/OutPlacement.h"
#include "project/PipingServices.h"
#include "project/Project.h"
#include "project/ProjectClasses.h"
#include "tests/support/GTestQt.h"

namespace {

// Loads the sample catalogue through the database engines and checks that its control records work
// together: labels, controllers, material quantities and the wiring diagram. Each test gets a
// freshly connected factory, and the engines, class creators, services and default factory it
// relies on are shared by the process, so they are set before the test and withdrawn after it.
// Catalogue records are looked up by name and come from the factory's cache, while project records
// are inserted by the tests and held by the fixture. These records must go before the factory
// disconnects.
class SampleControls : public ::testing::Test {
protected:
  void SetUp() override {
    // Registration is process-wide, so engines left by an earlier test are dropped before this one
    // registers its own.
    CTBaseFactory::UnregisterAllEngines();
    CTMemDbTextFile::Install();
    CTResDbEngine::RegisterEngine();
    CTMemDbEngine::RegisterEngine();
    wasCompressing = CTMemDbEngine::UseCompression(true);
    CTMemDbEngine::SetCompressionSignature("Bq7");
    CTMemDbEngine::SetAutoCorrect(true);
    RegisterCatalogClasses();
    RegisterProjectClasses();
    InitializePiping();
    InitializeControls();
    Cls_WiringLabels::ForgetLabels();
    // The factory comes after the engines, class creators and services, because connecting and
    // loading records draw on those registrations.
    factory = std::make_unique<CTFactory>();
    factory->ApplyStartUpSettings();
    CTMemDbEngine::CreateMinimalODBCEntry(false, factory->GetLogicalName(kDbProject));
    CTMemDbEngine::CreateMinimalODBCEntry(false, factory->GetLogicalName(kDbPricing));
    // Objects built by New name no factory, and some GetAllRecords calls leave it out too; the
    // default one has to be in place before a test body runs.
    CTDbObject::SetDefaultFactory(factory.get());
    // A failure here skips the test body, but TearDown still runs, so it has to cope with a
    // fixture that is only partly set up.
    ASSERT_TRUE(factory->Connect(false));
  }
  void TearDown() override {
    // The records go first, while the factory is still connected and still the default; the later
    // steps take away what they depend on.
    owned.clear();
    Cls_WiringLabels::ForgetLabels();
    CTDbObject::SetDefaultFactory(nullptr);
    if (factory) factory->Disconnect();
    factory.reset();
    SetControlServices(nullptr);
    SetPipingServices(nullptr);
    ClearRegisteredClassCreators();
    ClearRegisteredTableFields();
    CTMemDbEngine::UseCompression(wasCompressing);
    // The entries are deleted by literal name, although SetUp creates them under the factory's
    // logical names; a changed logical name has to be changed here as well.
    CTMemDbEngine::DeleteMinimalODBCEntry(false, QStringLiteral("Nolra_Programs"));
    CTMemDbEngine::DeleteMinimalODBCEntry(false, QStringLiteral("Pricing_And_Prefs"));
    CTBaseFactory::UnregisterAllEngines();
  }

  // The cached catalogue controller named szName.
  Cls_CentralController* Controller(const QString& szName) {
    // The list only serves to find the name. The result is fetched again by table index and ID
    // from the factory's cache, so it outlives the list. It is null when no record has the name or
    // the cached object is of another class, and with duplicate names the last one wins.
    std::unique_ptr<ObjectList> all = Cls_CentralController::GetAllRecords(false, factory.get());
    Cls_CentralController* found = nullptr;
    for (CTDbObject* o : all->As<CTDbObject>())
      if (o && o->GetName() == szName)
        found = dynamic_cast<Cls_CentralController*>(
            factory->GetCachedObject(o->TableIndex(), o->GetID()));
    ObjectList::ReleaseList(all);
    return found;
  }
  // The cached catalogue record of class T named szName.
  template <class T>
  T* Record(const QString& szName) {
    // Works as Controller does, for a class T that offers GetAllRecords; a missing name gives
    // null, so callers assert before using the result.
    std::unique_ptr<ObjectList> all = T::GetAllRecords(false, factory.get());
    T* found = nullptr;
    for (CTDbObject* o : all->As<CTDbObject>())
      if (o && o->GetName() == szName)
        found = dynamic_cast<T*>(factory->GetCachedObject(o->TableIndex(), o->GetID()));
    ObjectList::ReleaseList(all);
    return found;
  }
  // The record is inserted before the caller sees it, so fields set afterwards need an Update to
  // reach the database. The fixture keeps ownership and the returned pointer is valid until
  // TearDown.
  template <class T>
  T* New(const QString& szName = QString()) {
    auto o = std::make_unique<T>();
    if (!szName.isEmpty()) o->SetName(szName);
    o->Insert();
    // The raw pointer is taken before the move, which leaves o empty.
    T* p = o.get();
    owned.push_back(std::move(o));
    return p;
  }

  std::unique_ptr<CTFactory> factory;
  // Declared after the factory, so even without the explicit clear these records would be
  // destroyed before it.
  std::vector<std::unique_ptr<CTDbObject>> owned;
  // The compression setting found by SetUp, which TearDown puts back so that the switch does not
  // leak into other tests.
  bool wasCompressing = false;
};

}  // namespace

TEST_F(SampleControls, WiringLabelsOfTheCatalogue) {
  EXPECT_EQ(Cls_WiringLabels::GetControlLabel(), QStringLiteral("F1 F2"));
  EXPECT_EQ(Cls_WiringLabels::GetControlInLabel(), QStringLiteral("F1 F2 (in)"));
  EXPECT_EQ(Cls_WiringLabels::GetControlOutLabel(), QStringLiteral("F1 F2 (out)"));
  EXPECT_EQ(Cls_WiringLabels::GetOutdoorModulesLabel(), QStringLiteral("Q1 Q2"));
  // This label is read through the services interface, unlike the four above, so it also needs the
  // control services to be installed.
  EXPECT_EQ(ControlServices()->GetRemoteControllerLabel(), QStringLiteral("P1 P2"));
}

TEST_F(SampleControls, ControllersWithTheirPointsOptionsAndCombinations) {
  Cls_CentralController* big = Controller(QStringLiteral("CC-128"));
  Cls_CentralController* small = Controller(QStringLiteral("CC-64"));
  Cls_CentralController* timer = Controller(QStringLiteral("CCT-16"));
  // All three are dereferenced below, so a missing catalogue name has to stop the test here.
  ASSERT_TRUE(big && small && timer);
  QStringList points;
  for (CTDbObject* o : big->GetCachedControlPoints().As<CTDbObject>()) points << o->GetName();
  // The comparison is sensitive to order: the cached points must come in this sequence, not merely
  // be the same five.
  EXPECT_EQ(points,
            QStringList({"nviOnOff", "nviSetpoint", "nvoOnOff", "nvoSpaceTemp", "nvoAlarm"}));
  EXPECT_EQ(big->GetMaxNrOfPorts(), 4);
  EXPECT_EQ(small->GetMaxNrOfPorts(), 1);
  ASSERT_NE(small->OtherTypeOfConnectionOption(), nullptr);
  EXPECT_EQ(small->OtherTypeOfConnectionOption()->GetName(), QStringLiteral("CEXP-64"));
  std::unique_ptr<ObjectList> combos = Cls_CentralCombination::GetAllRecords(false);
  EXPECT_TRUE(Cls_CentralCombination::CanBeCombined(combos.get(), small, big));
  EXPECT_TRUE(Cls_CentralCombination::CanBeCombined(combos.get(), timer, small));
  ObjectList::ReleaseList(combos);
}

TEST_F(SampleControls, GroupOfTwoSystemsOnTheMaterialList) {
  auto* project = New<Cls_DuvProject>(QStringLiteral("P"));
  ObjectList systems;
  // Two systems of 20 units give the 40 addressed units on which the expected quantities rest.
  for (int s = 0; s < 2; ++s) {
    auto* sys = New<Cls_DuvOutPlacement>(QStringLiteral("System %1").arg(s + 1));
    sys->SetDuvProject(project);
    sys->Update();
    // The system's piping node is created before any unit connects to the system.
    if (IPipingServices* ps = PipingServices()) ps->CreateSystemNode(sys);
    for (int u = 0; u < 20; ++u) {
      auto* iu = New<Cls_DuvIndPlacement>(QStringLiteral("S%1-%2").arg(s).arg(u));
      iu->SetDuvProject(project);
      iu->Update();
      iu->ConnectToDevice(sys, nullptr);
    }
    systems.Add(sys);
  }
  auto* group = New<Cls_CenCoControllerGroup>(QStringLiteral("Control group 1"));
  group->SetDuvProject(project);
  group->Update();
  for (CTDbObject* sys : systems.As<CTDbObject>()) {
    // Built by hand instead of with New, so that the group and the system are both set before the
    // insert and no Update is needed.
    auto m = std::make_unique<Cls_CenCoOutdoorInGroup>();
    m->SetCenCoControllerGroup(group);
    m->SetDuvOutPlacement(sys);
    m->Insert();
    owned.push_back(std::move(m));
  }
  Cls_CentralController* big = Controller(QStringLiteral("CC-128"));
  Cls_CentralController* timer = Controller(QStringLiteral("CCT-16"));
  for (Cls_CentralController* c : {big, timer}) {
    auto* model = New<Cls_CenCoLocalControllerModel>();
    model->SetCenCoControllerGroup(group);
    model->SetDuvProject(project);
    model->SetDevice(c);
    model->SetSelModelName(c->GetName());
    model->SetSelSeries(c->GetUntranslatedSeries());
    model->SetPrefOptionsAssigned(true);
    model->Update();
  }
  // Members and models were written as records that point at the group, not added through it, so
  // anything the group cached earlier is dropped before the calculation.
  group->ClearCachedData();
  ObjectList mat;
  AddAllToMatList(group, &mat, &systems, nullptr);
  // CC-128 offers 4 default points: 293 div 4 = 73, clamped to 64 addressed units a line;
  // 40 addressed units fit one line on one CC-128, with three CCT-16 (16 each).
  EXPECT_TRUE(group->Messages().isEmpty()) << group->Messages().join(';').toStdString();
  // Quantities are summed by model name, so the result does not depend on how many lines a model
  // is spread over. The whole map is compared, so an unexpected material fails the test too. For
  // the timers, 40 units at 16 each make 2.5, rounded up to 3.
  std::map<QString, double> qty;
  for (CTModelAndQty* l : mat.As<CTModelAndQty>()) qty[l->v_model->GetName()] += l->v_qty;
  EXPECT_EQ(qty, (std::map<QString, double>{{"CC-128", 1}, {"CCT-16", 3}}));
  // The material lines are destroyed here; the systems list gets no such call because the fixture
  // owns its placements.
  mat.ClearAndDestroy();
}

TEST_F(SampleControls, EverySampleRowPassesItsChecks) {
  std::unique_ptr<ObjectList> controllers =
      Cls_CentralController::GetAllRecords(false, factory.get());
  // Without this an empty catalogue would pass the loop below unchecked.
  ASSERT_GT(controllers->Count(), 0);
  for (Cls_CentralController* c : controllers->As<Cls_CentralController>()) {
    SCOPED_TRACE(c->GetName().toStdString());
    // The checks are chained and stop at the first that fails; the trace names the controller, not
    // the check.
    EXPECT_TRUE(c->ChkMaxOutdoors(nullptr) && c->ChkMaxGroups(nullptr) &&
                c->ChkNrOfPorts(nullptr) && c->ChkSeries(nullptr) && c->ChkName(nullptr));
  }
  ObjectList::ReleaseList(controllers);
  std::unique_ptr<Cls_WiringLabels> labels = Cls_WiringLabels::GetUniqueRecord(true, factory.get());
  EXPECT_TRUE(labels->ChkRemoteController(nullptr) && labels->ChkOutdoorModules(nullptr) &&
              labels->ChkControl(nullptr) && labels->ChkControlIn(nullptr) &&
              labels->ChkControlOut(nullptr));
  std::unique_ptr<ObjectList> points = Cls_SNVT::GetAllRecords(false, factory.get());
  for (Cls_SNVT* s : points->As<Cls_SNVT>()) {
    // The reference comes back as a table index and an object ID, the same pair that addresses the
    // factory's cache. A point whose controller does not exist finds nothing there and fails.
    int cls = 0, obj = 0;
    s->GetCentralController_REF(cls, obj);
    EXPECT_NE(factory->GetCachedObject(cls, obj), nullptr) << s->GetName().toStdString();
  }
  ObjectList::ReleaseList(points);
}

// A wall unit with the catalogue's branch expansion-valve box among its used options: the
// wiring layout finds it, widens every indoor box of the system and steps the columns wider,
// and only that unit's box carries the mark.
TEST_F(SampleControls, ExpansionValveBoxOfTheCatalogueInTheWiringDiagram) {
  auto* outdoor = Record<Cls_OutdoorUnit>(QStringLiteral("AX4-08"));
  auto* wall = Record<Cls_IndoorUnit>(QStringLiteral("WMA25"));
  auto* valveBox = Record<Cls_IndOption>(QStringLiteral("PXB-1"));
  ASSERT_TRUE(outdoor && wall && valveBox);
  EXPECT_EQ(valveBox->GetType(), 7);
  auto* project = New<Cls_DuvProject>(QStringLiteral("P"));
  auto* sys = New<Cls_DuvOutPlacement>(QStringLiteral("System 1"));
  sys->SetDuvProject(project);
  sys->SetDevice(outdoor);
  sys->Update();
  if (IPipingServices* ps = PipingServices()) ps->CreateSystemNode(sys);
  std::vector<Cls_DuvIndPlacement*> units;
  for (int u = 0; u < 2; ++u) {
    auto* iu = New<Cls_DuvIndPlacement>(QStringLiteral("Room %1").arg(u + 1));
    iu->SetDuvProject(project);
    iu->SetDevice(wall);
    iu->SetPrefOptionsAssigned(true);
    iu->Update();
    iu->ConnectToDevice(sys, nullptr);
    units.push_back(iu);
  }
  // Only the second unit uses the box, so the first one shows what changes for the whole system
  // and what stays with the unit.
  auto* used = New<Cls_DuvUsedOption>();
  used->SetDuvDevicePlacement(units[1]);
  used->SetDeviceOption(valveBox);
  used->Update();

  int w = 0, h = 0;
  // Stores the positions in the placements and returns the picture size; the position checks, the
  // recorder and the drawing below all use its results.
  CTWiringDiagram::CalcWiringDiagramSize(sys, w, h, false);
  EXPECT_TRUE(units[1]->HasPexoBox(false));
  EXPECT_FALSE(units[0]->HasPexoBox(false));
  // The step is the plain 246 plus the 8 by which the boxes are widened.
  EXPECT_EQ(units[0]->v_wiringPosX, sys->v_wiringPosX + 254);
  int bw = 0, bh = 0;
  // Asked of the unit without the valve box on purpose: it is 84 wide as well, 76 plus 8, because
  // the widening applies to the whole system.
  CTWiringDiagram::GetWiringShapeSize(units[0], bw, bh);
  EXPECT_EQ(bw, 84);

  CTDrawingRecorder recorder(QSize(w, h));
  {
    // The inner block ends the painter before the drawing is taken from the recorder.
    QPainter painter(&recorder);
    CTVirtualCanvas vc(&painter);
    CTWiringDiagram::DrawWiringDiagram(sys, &vc, false, true);
  }
  const CTRecordedDrawing d = recorder.TakeDrawing();
  // The boxes and connectors are framed in the shape colour; only the mark is filled with its
  // mix of the shape colours.
  std::vector<QPointF> marks;
  for (const CTDrawingItem& it : d.Items())
    if (it.kind == CTDrawingItem::Kind::Rects && d.StateOf(it).brush.style() == Qt::SolidPattern &&
        d.StateOf(it).brush.color() !=
            CTDiagramOptions::ToColor(CTDiagramOptions::Values().clrShapeFill))
      for (const QRectF& r : it.rects) marks.push_back(r.topLeft());
  // Exactly one mark proves that the first unit has none, and it guards the front() call below.
  ASSERT_EQ(marks.size(), 1u);
  // The mark fills the last 8 units of the widened box: for a unit at x = 264 it starts at 264 +
  // 84 - 8 = 340, level with the top of the box.
  EXPECT_EQ(marks.front(), QPointF(units[1]->v_wiringPosX + 84 - 8, units[1]->v_wiringPosY));
}
