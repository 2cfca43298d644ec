// Water-cooled projects and their systems: the water side shared by the project, the
// water-flow capacities with the glycol corrections, the strainer lines, the water-side checks
// and the water connections on the piping diagram.

#include <gtest/gtest.h>

#include <QPainter>
#include <QSettings>
#include <cmath>
#include <limits>

#include "ProjectTestDb.h"
#include "base/RecordedDrawing.h"
#include "base/TAir.h"
#include "base/VirtualCanvas.h"
#include "catalog/DeviceOption.h"
#include "catalog/Glycol.h"
#include "catalog/IndoorUnit.h"
#include "catalog/ModuleCombination.h"
#include "catalog/WaterCooled.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/MaterialLines.h"
#include "project/WaterCooledProject.h"

using prjtest::ClearStoredPreferences;
using prjtest::ProjectDb;

namespace {

template <class T>
T* CachedByName(CTBaseFactory* f, int nClsID, const QString& szName) {
  std::unique_ptr<ObjectList> all = Cls_DuvProject::GetCachedRecords(f, nClsID, true);
  for (CTDbObject* o : all->As<CTDbObject>())
    if (o && o->GetName().trimmed() == szName) return dynamic_cast<T*>(o);
  return nullptr;
}

// A new water-cooled project of the database, made current.
Cls_DuvProjectWaterCooled* NewWaterProject(ProjectDb& db) {
  db.project = Cls_DuvProject::CreateNewProject(db.factory.get(), 196);
  CurrentProject = db.project.get();
  return dynamic_cast<Cls_DuvProjectWaterCooled*>(db.project.get());
}

// A water-cooled project on the sample catalogue, made current.
struct WaterProject : testing::Test {
  ProjectDb db{QString(), true};
  Cls_DuvProjectWaterCooled* p = nullptr;

  void SetUp() override {
    ASSERT_TRUE(db.connected);
    ClearStoredPreferences();
    p = NewWaterProject(db);
    ASSERT_NE(p, nullptr);
  }
  Cls_OutdoorUnitWaterCooled* Unit(const char* szName) {
    auto* u = CachedByName<Cls_OutdoorUnitWaterCooled>(db.factory.get(), 194, szName);
    EXPECT_NE(u, nullptr) << szName;
    return u;
  }
  Cls_Glycol* Glycol(const char* szName) {
    auto* g = CachedByName<Cls_Glycol>(db.factory.get(), 337, szName);
    EXPECT_NE(g, nullptr) << szName;
    return g;
  }
  // A system of the project's default class with a model, one indoor unit keeping it from
  // being empty.
  Cls_DuvOutPlacementWaterCooled* System(Cls_OutdoorUnit* pModel, int nSubClass = 0) {
    Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, nSubClass);
    p->AddToCache(s);
    s->SetDevice(pModel);
    s->Update();
    return dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(s);
  }
};

TEST_F(WaterProject, NewProjectAndSystemTakeTheWaterSidePreferences) {
  EXPECT_EQ(p->GetCoolInletWaterTemp(), 30);
  EXPECT_EQ(p->GetHeatInletWaterTemp(), 30);
  EXPECT_EQ(p->GetGlycolPercentage(), 5);
  EXPECT_EQ(p->GetDefaultOutPlacementClassID(), 197);
  Cls_DuvOutPlacementWaterCooled* s = System(nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetWfr(), 96);

  // Stored as default, the values come back in the next new project and system.
  Cls_Glycol* g = Glycol("Propylene glycol");
  p->SetGlycol(g);
  p->SetCoolInletWaterTemp(28);
  p->SetHeatInletWaterTemp(15);
  p->SetGlycolPercentage(20);
  p->StorePreferences();
  s->SetWfr(120);
  s->StoreDevicePreferences();
  std::unique_ptr<Cls_DuvProject> next = Cls_DuvProject::CreateNewProject(db.factory.get(), 196);
  auto* wc = dynamic_cast<Cls_DuvProjectWaterCooled*>(next.get());
  ASSERT_NE(wc, nullptr);
  EXPECT_EQ(wc->GetCoolInletWaterTemp(), 28);
  EXPECT_EQ(wc->GetHeatInletWaterTemp(), 15);
  EXPECT_EQ(wc->GetGlycolPercentage(), 20);
  EXPECT_EQ(wc->UsedGlycol(), g);
  EXPECT_EQ(System(nullptr)->GetWfr(), 120);
}

// The capacities are the unit's water-flow table values times the glycol's capacity factor,
// the power inputs times its power-input factor (the sample's ethylene glycol: 1 - 0.0011 p
// - 1.2e-5 p^2 and 1 + 0.0006 p + 4e-6 p^2).
TEST_F(WaterProject, GlycolCorrectsCapacityAndPowerInput) {
  Cls_OutdoorUnitWaterCooled* u = Unit("AW3-08");
  Cls_DuvOutPlacementWaterCooled* s = System(u);
  ASSERT_TRUE(u && s);
  const double ix100 = u->GetCombCapIndex(100);
  TAir air(0.0);
  int err = -1;
  const double plainCap = s->CoolingCapacity(u, 27, 50, &air, ix100, true, err);
  EXPECT_EQ(err, 0);
  EXPECT_GT(plainCap, 0);
  const double plainPI = s->CoolingPI(u, 27, 50, &air, ix100);
  const double plainHeat = s->HeatingCapacity(u, 20, ix100, true, err);
  EXPECT_GT(plainHeat, 0);
  // The table value itself, at the project's entering water and the system's flow rate.
  int unitErr = 0;
  EXPECT_DOUBLE_EQ(plainCap, u->CalcUsedCoolCap(s->GetEvaporatingTemp(), 27.0, 50.0, 30.0, 96.0,
                                                &air, ix100, true, unitErr));

  p->SetGlycol(Glycol("Ethylene glycol"));
  p->SetGlycolPercentage(20);
  const double capFactor = 1 - 0.0011 * 20 - 1.2e-5 * 400;
  const double piFactor = 1 + 0.0006 * 20 + 4e-6 * 400;
  EXPECT_NEAR(s->CoolingCapacity(u, 27, 50, &air, ix100, true, err), plainCap * capFactor, 1e-9);
  EXPECT_NEAR(s->HeatingCapacity(u, 20, ix100, true, err), plainHeat * capFactor, 1e-9);
  EXPECT_NEAR(s->CoolingPI(u, 27, 50, &air, ix100), plainPI * piFactor, 1e-9);
  // The outdoor temperature plays no part in a water-cooled system.
  EXPECT_NEAR(s->CoolingCapacityAt(u, -20, 27, 50, &air, ix100, true, err), plainCap * capFactor,
              1e-9);
}

TEST_F(WaterProject, CapacityUsesAtLeastTheFullIndexPowerInputTheGivenOne) {
  Cls_OutdoorUnitWaterCooled* u = Unit("AW3-08");
  Cls_DuvOutPlacementWaterCooled* s = System(u);
  ASSERT_TRUE(u && s);
  const double ix100 = u->GetCombCapIndex(100);
  TAir air(0.0);
  int err = 0;
  EXPECT_DOUBLE_EQ(s->CoolingCapacity(u, 27, 50, &air, ix100 * 0.6, true, err),
                   s->CoolingCapacity(u, 27, 50, &air, ix100, true, err));
  EXPECT_DOUBLE_EQ(s->HeatingCapacity(u, 20, ix100 * 0.6, true, err),
                   s->HeatingCapacity(u, 20, ix100, true, err));
  EXPECT_DOUBLE_EQ(s->CoolingPI(u, 27, 50, &air, ix100 * 0.6),
                   u->CalcWaterPIForCoolCapIx(s->GetEvaporatingTemp(), 27.0, 50.0, 30.0, 96.0, &air,
                                              ix100 * 0.6, false));
  EXPECT_LT(s->CoolingPI(u, 27, 50, &air, ix100 * 0.6), s->CoolingPI(u, 27, 50, &air, ix100));
  // Without a model everything is 0.
  EXPECT_EQ(s->CoolingCapacity(nullptr, 27, 50, &air, ix100, true, err), 0);
  EXPECT_EQ(s->HeatingPI(nullptr, 20, 50, nullptr, ix100), 0);
  EXPECT_EQ(s->CoolingOutletT(nullptr, 27, 50, &air, ix100), 0);
}

// A flow rate beyond the unit's tables gives code 10, which an indoor unit reports as 10452.
TEST_F(WaterProject, WaterFlowBeyondTheTablesIsReported) {
  Cls_OutdoorUnitWaterCooled* u = Unit("AW3-08");
  Cls_DuvOutPlacementWaterCooled* s = System(u);
  ASSERT_TRUE(u && s);
  s->SetWfr(u->GetMaxWfr() * 3);
  TAir air(0.0);
  int err = 0;
  EXPECT_EQ(s->CoolingCapacity(u, 27, 50, &air, u->GetCombCapIndex(100), true, err), 0);
  EXPECT_EQ(err, 10);
  err = 0;
  EXPECT_EQ(s->HeatingCapacity(u, 20, u->GetCombCapIndex(100), true, err), 0);
  EXPECT_EQ(err, 10);
  Cls_DuvIndPlacement* iu = p->CreateIndPlacement();
  p->AddToCache(iu);
  EXPECT_TRUE(iu->SetCapacityCalcError(err, false));
  EXPECT_EQ(iu->GetErrorCode(), 10452);
  EXPECT_EQ(iu->GetErrorString(),
            QStringLiteral("The water flow rate is outside the range for this outdoor unit"));
}

// Cooling warms the water, heating cools it; a mode the family lacks has no leaving water.
TEST_F(WaterProject, LeavingWaterTemperatures) {
  Cls_OutdoorUnitWaterCooled* u = Unit("AW3-08");
  Cls_DuvOutPlacementWaterCooled* s = System(u);
  ASSERT_TRUE(u && s);
  p->SetHeatInletWaterTemp(20);
  TAir air(0.0);
  const double ix = u->GetCombCapIndex(100);
  EXPECT_GT(s->CoolingOutletT(u, 27, 50, &air, ix), 30);
  EXPECT_LT(s->HeatingOutletT(u, 20, ix), 20);
  EXPECT_GT(s->CalculateOutletT(u, true), 0);
  s->SetFamily(2);
  EXPECT_EQ(s->CalculateOutletT(u, false), 0);
  EXPECT_GT(s->CalculateOutletT(u, true), 0);
  s->SetFamily(3);
  EXPECT_EQ(s->CalculateOutletT(u, true), 0);
  EXPECT_EQ(s->CalculateOutletT(nullptr, false), 0);
}

// The sample's water-cooled units need a strainer and have STR-25 only; its curve is
// 0.004 w + 0.00045 w^2 from 40 to 160 l/min.
TEST_F(WaterProject, UsedStrainerAndItsPressureDrop) {
  Cls_OutdoorUnitWaterCooled* u = Unit("AW3-08");
  Cls_DuvOutPlacementWaterCooled* s = System(u);
  ASSERT_TRUE(u && s);
  Cls_DeviceOption* strainer = s->UsedStrainer();
  ASSERT_NE(strainer, nullptr);
  EXPECT_EQ(strainer->GetName().trimmed(), QStringLiteral("STR-25"));
  EXPECT_NEAR(s->StrainerPressureDrop(), 0.004 * 96 + 0.00045 * 96 * 96, 1e-9);
  s->SetWfr(250);  // read at the top of the curve's range
  EXPECT_NEAR(s->StrainerPressureDrop(), 0.004 * 160 + 0.00045 * 160 * 160, 1e-9);
  s->SetWfr(10);
  EXPECT_NEAR(s->StrainerPressureDrop(), 0.004 * 40 + 0.00045 * 40 * 40, 1e-9);

  // A model without strainer option, and no model: no strainer.
  s->SetDevice(CachedByName<Cls_OutdoorUnit>(db.factory.get(), 119, QStringLiteral("AX4-08")));
  ASSERT_NE(s->GetCachedModel(), nullptr);
  EXPECT_EQ(s->UsedStrainer(), nullptr);
  EXPECT_EQ(s->StrainerPressureDrop(), 0);
  EXPECT_EQ(System(nullptr)->UsedStrainer(), nullptr);
}

// Systems with a model and without strainer option get a field-supplied strainer per module,
// all on one line. (The sample's water-cooled units all need their strainer option; the
// air-cooled models AX4-36 of 3 modules and AX4-08 stand for units without one.)
TEST_F(WaterProject, FieldSuppliedStrainersOnOneMaterialLine) {
  auto model = [&](const char* szName) {
    auto* m = CachedByName<Cls_OutdoorUnit>(db.factory.get(), 119, QString::fromLatin1(szName));
    EXPECT_NE(m, nullptr) << szName;
    return m;
  };
  Cls_DuvOutPlacementWaterCooled* three = System(model("AX4-36"));
  Cls_DuvOutPlacementWaterCooled* one = System(model("AX4-08"));
  Cls_DuvOutPlacementWaterCooled* withStrainer = System(Unit("AW3-08"));
  System(nullptr);
  ASSERT_NE(withStrainer->UsedStrainer(), nullptr);
  ASSERT_EQ(three->GetNbOutdoorModules(), 3);

  ObjectList lines;
  p->AddAdditionalMaterial(nullptr, &lines);
  ASSERT_EQ(lines.Count(), 1);
  auto* line = lines.ItemAs<CTModelAndQty>(0);
  EXPECT_EQ(line->v_qty, 4);
  ASSERT_NE(line->v_model, nullptr);
  EXPECT_EQ(line->v_model->GetName(), QStringLiteral("Strainer"));
  EXPECT_EQ(line->v_description, QStringLiteral("Strainer, field supply"));
  EXPECT_EQ(line->v_sortOrder, MaterialCategory::Other(120));
  EXPECT_TRUE(line->v_mustFreeModels);
  lines.ClearAndDestroy();

  // Only the systems given; an air-cooled project adds nothing.
  ObjectList only;
  only.Add(one);
  only.Add(withStrainer);
  p->AddAdditionalMaterial(&only, &lines);
  ASSERT_EQ(lines.Count(), 1);
  EXPECT_EQ(lines.ItemAs<CTModelAndQty>(0)->v_qty, 1);
  lines.ClearAndDestroy();
  only.Clear();
  only.Add(withStrainer);
  p->AddAdditionalMaterial(&only, &lines);
  EXPECT_EQ(lines.Count(), 0);
  Cls_DuvProject plain(0, db.factory.get());
  plain.AddAdditionalMaterial(nullptr, &lines);
  EXPECT_EQ(lines.Count(), 0);
}

// Merging material lines: the same objects, then the same records; objects handed over that
// join another line's objects are freed, never the line's own.
TEST_F(WaterProject, AddToMaterialListMergesAndClassifies) {
  Cls_OutdoorUnitWaterCooled* u = Unit("AW3-08");
  ASSERT_NE(u, nullptr);
  ObjectList lines;
  Cls_DuvProject::AddToMaterialList(&lines, u, nullptr, false, false, 1);
  Cls_DuvProject::AddToMaterialList(&lines, u, nullptr, false, false, 2);
  ASSERT_EQ(lines.Count(), 1);
  auto* line = lines.ItemAs<CTModelAndQty>(0);
  EXPECT_EQ(line->v_qty, 3);
  EXPECT_EQ(line->v_sortOrder, MaterialCategory::OutdoorUnits);
  EXPECT_TRUE(line->v_description.endsWith(QStringLiteral(" KW3")))
      << line->v_description.toStdString();
  // A copy of the same record joins the line and is freed with the hand-over.
  std::unique_ptr<CTDbObject> copy = db.factory->SafeCreateObject(u->TableIndex(), u->GetID());
  ASSERT_NE(copy, nullptr);
  Cls_DuvProject::AddToMaterialList(&lines, copy.release(), nullptr, true, false, 1);
  EXPECT_EQ(lines.Count(), 1);
  EXPECT_EQ(line->v_qty, 4);
  EXPECT_EQ(line->v_model, u);
  // The same model with an auxiliary object is a line of its own; a null model adds nothing.
  Cls_DuvProject::AddToMaterialList(&lines, u, u, false, false, 1);
  Cls_DuvProject::AddToMaterialList(&lines, nullptr, nullptr, false, false, 1);
  EXPECT_EQ(lines.Count(), 2);
  // Objects the list owns, passed again, stay with their line.
  auto* option = new Cls_OutOption(0, db.factory.get());
  option->SetName(QStringLiteral("X"));
  Cls_DuvProject::AddToMaterialList(&lines, option, nullptr, true, false, 1);
  Cls_DuvProject::AddToMaterialList(&lines, option, nullptr, true, false, 1);
  ASSERT_EQ(lines.Count(), 3);
  EXPECT_EQ(lines.ItemAs<CTModelAndQty>(2)->v_model, option);
  EXPECT_EQ(lines.ItemAs<CTModelAndQty>(2)->v_qty, 2);
  lines.ClearAndDestroy();
}

// The geothermal unit AW3G-10 at 25 °C entering water: no limit up to 20 m height, the
// piping length falling from 165 m to 120 m up to 50 m, no piping above.
TEST_F(WaterProject, GeothermalLimits) {
  Cls_OutdoorUnitWaterCooled* u = Unit("AW3G-10");
  Cls_DuvOutPlacementWaterCooled* s = System(u, 1);
  ASSERT_TRUE(u && s);
  p->SetCoolInletWaterTemp(25);
  const QString t = Cls_DuvProject::TemperatureStr(25, true);
  auto len = [](double m) { return Cls_DuvProject::LengthStr(m, true); };
  const struct {
    double height, eqLen;
    QString error;  // empty: none
  } cases[] = {
      {0, 1000, {}},
      {15, 1000, {}},
      {-30, 150, {}},
      {30, 151,
       QStringLiteral("The equivalent length (%1) exceeds the maximum (%2) for the geothermal unit "
                      "used with a height difference of %3 and cooling inlet T %4")
           .arg(len(151), len(150), len(30), t)},
      {-30, 151,
       QStringLiteral("The equivalent length (%1) exceeds the maximum (%2) for the geothermal unit "
                      "used with a height difference of %3 and cooling inlet T %4")
           .arg(len(151), len(150), len(30), t)},
      {60, 0,
       QStringLiteral("The geothermal unit cannot be used with a height difference of %1 and "
                      "cooling inlet T %2")
           .arg(len(60), t)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    s->ClearError();
    s->SetPipingHeightDiff(c.height);
    EXPECT_EQ(s->CheckGeothermalLimits(c.eqLen), !c.error.isEmpty());
    EXPECT_EQ(s->GetErrorString(), c.error);
    if (!c.error.isEmpty()) {
      EXPECT_EQ(s->GetErrorLevel(), 2);
    }
  }
  // A system of sub class 0 is not geothermal.
  s->ClearError();
  s->SetSubClass(0);
  s->SetPipingHeightDiff(60);
  EXPECT_FALSE(s->CheckGeothermalLimits(0));
  EXPECT_FALSE(s->HasError());
}

// The water-side checks after the air-side calculation; the geothermal error needs a height
// difference.
TEST_F(WaterProject, CalculationAppliesTheGeothermalCheck) {
  Cls_OutdoorUnitWaterCooled* u = Unit("AW3G-10");
  Cls_DuvOutPlacementWaterCooled* s = System(u, 1);
  ASSERT_TRUE(u && s);
  p->SetCoolInletWaterTemp(25);
  s->SetPipingHeightDiff(0);
  s->CheckWaterSide();
  EXPECT_FALSE(s->HasError());
  s->SetPipingHeightDiff(70);
  s->CheckWaterSide();
  EXPECT_EQ(s->GetErrorLevel(), 2);
  EXPECT_TRUE(s->GetErrorString().startsWith(QStringLiteral("The geothermal unit cannot")));
}

// The fresh-air units' limit of the entering water, on a writable catalogue.
struct WaterInletCheck : testing::Test {
  ProjectDb db;
  Cls_DuvProjectWaterCooled* p = nullptr;
  Cls_IndoorUnit limited, unlimited, warmer;

  void SetUp() override {
    ASSERT_TRUE(db.connected);
    ClearStoredPreferences();
    p = NewWaterProject(db);
    ASSERT_NE(p, nullptr);
    for (auto [unit, name, max] :
         {std::tuple{&limited, "QEL-A", 25.0}, std::tuple{&unlimited, "QEL-B", 0.0},
          std::tuple{&warmer, "QEL-C", 28.0}}) {
      unit->SetName(QString::fromLatin1(name));
      unit->SetMaxInletWaterTemp(max);
      unit->Insert();
    }
  }
  Cls_DuvQelPlacement* Qel(Cls_DuvDevicePlacement* pParent, Cls_IndoorUnit* pModel) {
    Cls_DuvQelPlacement* q = p->CreateQelPlacement();
    p->AddToCache(q);
    q->ConnectToDevice(pParent, nullptr);
    q->SetDeviceModel(pModel);
    q->Update();
    return q;
  }
};

TEST_F(WaterInletCheck, LowestLimitOfTheFreshAirUnitsBelowTheSystem) {
  auto* s = dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(p->CreateOutPlacement(0, 0));
  ASSERT_NE(s, nullptr);
  p->AddToCache(s);
  Qel(s, &unlimited);
  Qel(s, &warmer);
  EXPECT_TRUE(s->CheckMaxInletWaterTemp()) << "28 limits, 30 is warmer";
  EXPECT_EQ(s->GetErrorString(),
            QStringLiteral("The maximum inlet water temperature cannot exceed %1 when using fresh "
                           "air treatment units")
                .arg(Cls_DuvProject::TemperatureStr(28, true)));
  s->ClearError();
  p->SetCoolInletWaterTemp(28);
  EXPECT_FALSE(s->CheckMaxInletWaterTemp()) << "at the limit is allowed";
  EXPECT_FALSE(s->HasError());

  // One further down (below a BS box) lowers the limit.
  Cls_DuvBSBPlacement* box = p->CreateBSBPlacement(s, s, 1);
  p->AddToCache(box);
  Qel(box, &limited);
  s->CheckWaterSide();
  EXPECT_EQ(s->GetErrorCode(), 15);
  EXPECT_EQ(s->GetErrorLevel(), 3);
  EXPECT_EQ(s->GetErrorString(),
            QStringLiteral("The maximum inlet water temperature cannot exceed %1 when using fresh "
                           "air treatment units")
                .arg(Cls_DuvProject::TemperatureStr(25, true)));
}

TEST_F(WaterInletCheck, UnitsWithoutLimitAreIgnored) {
  auto* s = dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(p->CreateOutPlacement(0, 0));
  ASSERT_NE(s, nullptr);
  p->AddToCache(s);
  Qel(s, &unlimited);
  Qel(s, nullptr);
  p->SetCoolInletWaterTemp(60);
  EXPECT_FALSE(s->CheckMaxInletWaterTemp());
  EXPECT_FALSE(s->HasError());
}

// --- The water connections on the piping diagram ---

QFont DiagramFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSize(8);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

CTRecordedDrawing Draw(Cls_DuvOutPlacementWaterCooled* s, int nX, int nY, int nW, int nH,
                       int& nTextH) {
  CTDrawingRecorder rec(QSize(600, 400));
  {
    QPainter painter(&rec);
    painter.setFont(DiagramFont());
    CTVirtualCanvas vc(&painter);
    nTextH = CTVirtualCanvas::RoundHalfEven(vc.TextHeight());
    s->DrawPipingDiagramShape(&vc, nX, nY, nW, nH, true, true);
  }
  return rec.TakeDrawing();
}

const CTDrawingItem* TextItem(const CTRecordedDrawing& d, const QString& szText) {
  for (const CTDrawingItem& it : d.Items())
    if (it.kind == CTDrawingItem::Kind::Text && it.text == szText) return &it;
  return nullptr;
}

// Whether a line from (x1, y1) to (x2, y2) was drawn (either way round).
bool HasLine(const CTRecordedDrawing& d, QPointF a, QPointF b) {
  for (const CTDrawingItem& it : d.Items()) {
    if (it.kind != CTDrawingItem::Kind::Lines && it.kind != CTDrawingItem::Kind::Polyline) continue;
    for (int i = 0; i + 1 < it.points.size(); ++i) {
      const QPointF p = it.points[i], q = it.points[i + 1];
      auto near = [](QPointF u, QPointF v) {
        return std::abs(u.x() - v.x()) <= 1 && std::abs(u.y() - v.y()) <= 1;
      };
      if ((near(p, a) && near(q, b)) || (near(p, b) && near(q, a))) return true;
    }
  }
  return false;
}

TEST_F(WaterProject, WaterConnectionsOnTheDiagram) {
  Cls_OutdoorUnitWaterCooled* u = Unit("AW3-08");
  Cls_DuvOutPlacementWaterCooled* s = System(u);
  ASSERT_TRUE(u && s);
  // The shape away from the origin, with x and y apart, so that a legend placed from the
  // shape's y would show.
  const int x = 150, y = 130, w = 76, h = 114;
  int th = 0;
  const CTRecordedDrawing d = Draw(s, x, y, w, h, th);
  ASSERT_GT(th, 0);
  const QString legend = QStringLiteral("* Obligatory field supplied flow switch");
  const CTDrawingItem* l = TextItem(d, legend);
  ASSERT_NE(l, nullptr);
  EXPECT_NEAR(l->position.x(), x + w, 0.5);
  EXPECT_EQ(l->font.pointSize(), 9);  // one point larger than the diagram font
  EXPECT_EQ(d.StateOf(*l).pen.color(),
            CTDiagramOptions::ToColor(CTDiagramOptions::Values().clrShapeDraw));

  // A single unit: its water lines around the shape's centre.
  const int c = x + w / 2;
  const int top = y + 2 * th;
  EXPECT_TRUE(HasLine(d, QPointF(c - 24, top), QPointF(c - 24, 38)));
  EXPECT_TRUE(HasLine(d, QPointF(c, top), QPointF(c, 70)));
  EXPECT_TRUE(HasLine(d, QPointF(c + 24, top), QPointF(c + 24, 102)));
  // Headers to the left, the drain to the right.
  EXPECT_TRUE(HasLine(d, QPointF(c - 24, 38), QPointF(th + 4, 38)));
  EXPECT_TRUE(HasLine(d, QPointF(c, 70), QPointF(th + 4, 70)));
  EXPECT_TRUE(HasLine(d, QPointF(c + 24, 102), QPointF(c + 128, 102)));
  for (const char* t : {"Inlet", "Outlet", "Drain", "STR-25", "*"})
    EXPECT_NE(TextItem(d, QString::fromLatin1(t)), nullptr) << t;
  const CTDrawingItem* inlet = TextItem(d, QStringLiteral("Inlet"));
  ASSERT_NE(inlet, nullptr);
  EXPECT_NEAR(inlet->position.x(), 7, 0.5);
  // The flow the inlet carries, right-aligned before the inlet line.
  const QString flow = Cls_DuvProject::WaterFlowStr(96, true);
  const CTDrawingItem* f = TextItem(d, flow);
  ASSERT_NE(f, nullptr) << flow.toStdString();
  EXPECT_LT(f->position.x(), c - 24);
  // The inlet and outlet lines in the water pen of the diagram options.
  bool inletPen = false;
  for (const CTDrawingItem& it : d.Items())
    if (it.kind == CTDrawingItem::Kind::Lines || it.kind == CTDrawingItem::Kind::Polyline)
      inletPen =
          inletPen || d.StateOf(it).pen.color() ==
                          CTDiagramOptions::ToColor(CTDiagramOptions::Values().clrPipingInlet);
  EXPECT_TRUE(inletPen);
}

TEST_F(WaterProject, NoWaterConnectionsWithoutAWaterCooledModel) {
  Cls_DuvOutPlacementWaterCooled* s = System(nullptr);
  ASSERT_NE(s, nullptr);
  int th = 0;
  const CTRecordedDrawing d = Draw(s, 150, 130, 76, 114, th);
  EXPECT_EQ(TextItem(d, QStringLiteral("Inlet")), nullptr);
  EXPECT_EQ(TextItem(d, QStringLiteral("* Obligatory field supplied flow switch")), nullptr);
}

}  // namespace

namespace {

// A water-cooled file read back: the project record is of the water-cooled class (what the
// main window's Open refuses and Import reads as a project), its water side and its systems'
// flow rates kept.
TEST(WaterCooledFile, RoundTripKeepsTheClassesAndTheWaterSide) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("water.nolra"));
  prjtest::FileSettings settings(false);
  {
    ProjectDb db;
    ASSERT_TRUE(db.connected);
    db.project = Cls_DuvProject::CreateNewProject(db.factory.get(), 196);
    auto* p = dynamic_cast<Cls_DuvProjectWaterCooled*>(db.project.get());
    ASSERT_NE(p, nullptr);
    CurrentProject = p;
    p->SetCoolInletWaterTemp(27.5);
    p->SetHeatInletWaterTemp(12);
    p->SetGlycolPercentage(15);
    p->Update();
    auto* s = dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(p->CreateOutPlacement(0, 1));
    ASSERT_NE(s, nullptr);
    p->AddToCache(s);
    s->SetWfr(132);
    s->SetModulesAreStacked(true);
    s->Update();
    ASSERT_TRUE(db.Save(file));
  }
  ProjectDb db(file);
  ASSERT_TRUE(db.connected);
  std::unique_ptr<ObjectList> records = CTDbObject::GetAllRecordsOf(173, true, db.factory.get());
  ASSERT_EQ(records->Count(), 1);
  auto* p = dynamic_cast<Cls_DuvProjectWaterCooled*>(records->ItemAs<CTDbObject>(0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->TableIndex(), 196);
  EXPECT_EQ(p->GetCoolInletWaterTemp(), 27.5);
  EXPECT_EQ(p->GetHeatInletWaterTemp(), 12);
  EXPECT_EQ(p->GetGlycolPercentage(), 15);
  ObjectList* cache = p->GetCachedDevicePlacementList();
  ASSERT_EQ(cache->Count(), 1);
  auto* s = cache->ItemAs<Cls_DuvOutPlacementWaterCooled>(0);
  ASSERT_NE(dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(cache->ItemAs<CTDbObject>(0)), nullptr);
  EXPECT_EQ(s->GetWfr(), 132);
  EXPECT_TRUE(s->GetModulesAreStacked());
  EXPECT_EQ(s->GetSubClass(), 1);
  records->ClearAndDestroy();
}

}  // namespace

namespace {

// A water-cooled unit of three modules on a writable catalogue: one set of water lines per
// module, 82 apart, the inlet flow falling from the header's three modules' worth to one.
TEST(WaterCooledDrawing, OneSetOfWaterLinesPerModule) {
  ProjectDb db;
  ASSERT_TRUE(db.connected);
  db.project = Cls_DuvProject::CreateNewProject(db.factory.get(), 196);
  Cls_DuvProject* p = db.project.get();
  CurrentProject = p;
  Cls_OutdoorUnitWaterCooled combined, module;
  combined.SetName(QStringLiteral("AWM-30"));
  combined.Insert();
  module.SetName(QStringLiteral("AWM-10"));
  module.Insert();
  for (int rank = 1; rank <= 3; ++rank) {
    Cls_OMCombination row;
    row.SetConnectedOutdoorDevice(&combined);
    row.SetConnectedOutdoorDevice2(&module);
    row.SetRank(rank);
    row.Insert();
  }
  auto* s = dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(p->CreateOutPlacement(0, 0));
  ASSERT_NE(s, nullptr);
  p->AddToCache(s);
  s->SetDevice(&combined);
  s->Update();
  ASSERT_EQ(s->GetNbOutdoorModules(), 3);
  int w = 0, h = 0;
  s->GetOutdoorShapeSize(w, h);
  const int x = 150, y = 130;
  int th = 0;
  const CTRecordedDrawing d = Draw(s, x, y, w, h, th);
  const int top = y + 18 + 2 * th;
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    const int c = x + 38 + 82 * j;
    EXPECT_TRUE(HasLine(d, QPointF(c - 24, top), QPointF(c - 24, 38)));
    EXPECT_TRUE(HasLine(d, QPointF(c, top), QPointF(c, 70)));
    EXPECT_TRUE(HasLine(d, QPointF(c + 24, top), QPointF(c + 24, 102)));
    const CTDrawingItem* flow = TextItem(d, Cls_DuvProject::WaterFlowStr(96.0 * (3 - j), true));
    ASSERT_NE(flow, nullptr);
    EXPECT_LT(flow->position.x(), c - 24);
    EXPECT_GT(flow->position.x(), c - 24 - 82);
  }
  const int last = x + 38 + 164;
  EXPECT_TRUE(HasLine(d, QPointF(last - 24, 38), QPointF(th + 4, 38)));
  EXPECT_TRUE(HasLine(d, QPointF(last, 70), QPointF(th + 4, 70)));
  EXPECT_TRUE(HasLine(d, QPointF(x + 38 + 24, 102), QPointF(last + 128, 102)));
  const CTDrawingItem* legend =
      TextItem(d, QStringLiteral("* Obligatory field supplied flow switch"));
  ASSERT_NE(legend, nullptr);
  EXPECT_NEAR(legend->position.x(), x + w, 0.5);
}

}  // namespace
