// The selection on the sample catalogue: heat-pump and heat-recovery systems with the
// catalogue's own models, conditions and limits.

#include <gtest/gtest.h>

#include "ProjectTestDb.h"
#include "catalog/BSBox.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "project/BSBPlacement.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Room.h"

#include <vector>

using prjtest::ProjectDb;

namespace {

// The first cached unit of the family that is selectable (and, for heat recovery, has boxes).
Cls_OutdoorUnit* FirstOfFamily(int nFamily, const Cls_OutdoorUnit* pLike = nullptr) {
  for (auto* o : CachedOutdoorUnits.As<Cls_OutdoorUnit>()) {
    if (!o || o->TableIndex() != 119 || o->GetFamily() != nFamily || !o->IsSelectable()) continue;
    if (nFamily == 0 && o->GetAllowedBS().IsEmpty()) continue;
    if (pLike) {
      int c1 = 0, i1 = 0, c2 = 0, i2 = 0;
      o->GetRefrigerant_REF(c1, i1);
      pLike->GetRefrigerant_REF(c2, i2);
      if (c1 != c2 || i1 != i2 || o->GetOuGroupName() != pLike->GetOuGroupName()) continue;
    }
    return o;
  }
  return nullptr;
}

// The cached outdoor model of that name.
Cls_OutdoorUnit* CachedOutdoor(const char* szName) {
  for (auto* o : CachedOutdoorUnits.As<Cls_OutdoorUnit>())
    if (o && o->GetName() == QLatin1String(szName)) return o;
  ADD_FAILURE() << "no outdoor model " << szName;
  return nullptr;
}

// The indoor model of that name among those pOutdoor allows.
Cls_IndoorUnit* AllowedIndoor(Cls_OutdoorUnit* pOutdoor, const char* szName) {
  for (auto* u : pOutdoor->GetAllowedIUSortedOnCapIx().As<Cls_IndoorUnit>())
    if (u && u->GetName() == QLatin1String(szName)) return u;
  ADD_FAILURE() << "no indoor model " << szName;
  return nullptr;
}

// A new project on the refrigerant and group of pLike.
Cls_DuvProject* ProjectLike(ProjectDb& db, Cls_OutdoorUnit* pLike) {
  Cls_DuvProject* p = db.NewProject();
  p->SetRefrigerant(pLike->GetRefrigerant().get());
  p->SetOuGroup(pLike->GetOuGroupName());
  p->Update();
  p->CalculateDeviceSeries(CachedOutdoorUnits);
  return p;
}

// A system of pLike's series and family at 100 % selection, without manual lengths.
Cls_DuvOutPlacement* SystemLike(Cls_DuvProject* p, Cls_OutdoorUnit* pLike, double nHeightDiff = 0) {
  Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
  p->AddToCache(s);
  s->SetSeries(pLike->GetSeries());
  s->SetFamily(pLike->GetFamily());
  s->SetSelCombination(100);
  s->SetManualLengths(false);
  if (nHeightDiff != 0) s->SetPipingHeightDiff(nHeightDiff);
  s->Update();
  return s;
}

// An indoor unit of pModel chosen by hand, connected below pParent.
Cls_DuvIndPlacement* ManualUnit(Cls_DuvProject* p, Cls_DuvDevicePlacement* pParent,
                                Cls_IndoorUnit* pModel) {
  Cls_DuvIndPlacement* u = prjtest::ConnectedIndoorUnit(p, pParent, pModel);
  u->SetIUManualSelect(true);
  u->Update();
  return u;
}

TEST(SampleSelection, HeatPumpAndHeatRecoverySystemsRecalculateWithoutErrors) {
  ProjectDb db{QString(), true};
  ClearCatalogCache();
  ASSERT_TRUE(db.connected);
  ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
  Cls_DuvProject* p = db.NewProject();
  Cls_OutdoorUnit* hr = FirstOfFamily(0);
  ASSERT_NE(hr, nullptr);
  Cls_OutdoorUnit* hp = FirstOfFamily(1, hr);
  ASSERT_NE(hp, nullptr);
  p->SetRefrigerant(hr->GetRefrigerant().get());
  p->SetOuGroup(hr->GetOuGroupName());
  p->Update();
  p->CalculateDeviceSeries(CachedOutdoorUnits);

  // A single box of the heat-recovery unit and an indoor model both it and the heat pump take.
  Cls_BSBox* box = nullptr;
  for (auto* b : hr->GetAllowedBS().As<Cls_BSBox>())
    if (b && b->GetNrOfBSBoxes() == 1) {
      box = b;
      break;
    }
  ASSERT_NE(box, nullptr);
  // A real indoor unit (no ventilation record) that the outdoor unit, and the box when given,
  // take at 100 %.
  auto indoorFor = [](Cls_OutdoorUnit* o, Cls_BSBox* b) -> Cls_IndoorUnit* {
    for (auto* u : o->GetAllowedIUSortedOnCapIx().As<Cls_IndoorUnit>())
      if (u && !u->HasHuxLink() && (!b || b->AllowsIndoorUnit(u)) &&
          (u->GetMaxConnRatio() == 0 || u->GetMaxConnRatio() >= 100))
        return u;
    return nullptr;
  };
  Cls_IndoorUnit* hpIU = indoorFor(hp, nullptr);
  Cls_IndoorUnit* hrIU = indoorFor(hr, box);
  ASSERT_NE(hpIU, nullptr);
  ASSERT_NE(hrIU, nullptr);

  auto unit = [&](Cls_DuvOutPlacement* s, Cls_DuvDevicePlacement* parent, double kW) {
    Cls_IndoorUnit* iu = parent ? hrIU : hpIU;
    Cls_DuvIndPlacement* u = p->CreateIndPlacement();
    p->AddToCache(u);
    u->SetSeries(iu->GetSeries());
    u->SetFamily(iu->GetFamily());
    u->Update();
    u->ConnectToDevice(parent ? parent : s, nullptr);
    Cls_DuvRoom* r = u->GetRoom();
    r->SetRoomManualSelect(false);
    r->SetRoomCoolCapReqTotal(kW);
    r->SetRoomCoolCapReqSensible(0);
    r->SetRoomHeatCapReq(kW);
    r->Update();
    return u;
  };
  auto system = [&](Cls_OutdoorUnit* like) {
    Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
    p->AddToCache(s);
    s->SetSeries(like->GetSeries());
    s->SetFamily(like->GetFamily());
    s->SetSelCombination(100);
    s->SetManualLengths(false);
    s->Update();
    return s;
  };
  std::vector<Cls_DuvOutPlacement*> systems;
  for (double kW : {4.0, 4.5, 5.0}) {
    Cls_DuvOutPlacement* s = system(hp);
    for (int i = 0; i < 4; ++i) unit(s, nullptr, kW);
    systems.push_back(s);
  }
  Cls_DuvOutPlacement* hrSys = system(hr);
  std::vector<Cls_DuvBSBPlacement*> boxes;
  for (int i = 0; i < 4; ++i) {
    Cls_DuvBSBPlacement* b = p->CreateBSBPlacement(hrSys, hrSys, 1);
    p->AddToCache(b);
    b->SetSeries(box->GetSeries());
    b->Update();
    unit(hrSys, b, 4.0);
    boxes.push_back(b);
  }
  systems.push_back(hrSys);

  for (Cls_DuvOutPlacement* s : systems) {
    s->CalculateOutdoorDevice(&CachedOutdoorUnits, nullptr, false);
    for (Cls_DuvBSBPlacement* b : boxes)
      if (b->GetTopLevelDevice() == s && !b->GetCachedModel()) {
        b->ClearError();
        b->CalculateBSBoxDevice(dynamic_cast<Cls_OutdoorUnit*>(s->GetCachedModel()));
      }
    SCOPED_TRACE(s->GetName().toStdString());
    EXPECT_NE(s->GetCachedModel(), nullptr);
    EXPECT_LT(s->GetErrorLevel(), 3) << s->GetErrorString().toStdString();
    EXPECT_TRUE(s->SystemOK(2)) << s->GetErrorString().toStdString();
    for (auto* d : p->GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>()) {
      if (!d || d->GetTopLevelDevice() != s || d == s) continue;
      EXPECT_LT(d->GetErrorLevel(), 3)
          << d->GetName().toStdString() << ": " << d->GetErrorString().toStdString();
      if (d->NeedsModel() && !d->IsOfClass(Cls_DuvBSBPlacement::kModuleClassIndex)) {
        EXPECT_NE(d->GetCachedModel(), nullptr) << d->GetName().toStdString();
      }
    }
  }

  // Recalculating the unchanged project gives every placement the same record and error.
  auto results = [&] {
    QList<QByteArray> out;
    for (auto* d : p->GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>()) {
      if (!d) continue;
      QByteArray r;
      d->Values().AppendTo(r);
      out.append(r + ' ' + d->GetErrorString().toUtf8());
    }
    return out;
  };
  p->RecalculateDevices(&CachedOutdoorUnits, nullptr);
  const QList<QByteArray> once = results();
  for (int run = 2; run <= 3; ++run) {
    p->RecalculateDevices(&CachedOutdoorUnits, nullptr);
    EXPECT_EQ(results(), once) << "run " << run;
  }
  ClearCatalogCache();
}

// The height limits of the sample rise with the connection ratio: with the outdoor unit 45 m
// above its indoor units (40 m are allowed from 50 %, 50 m from 90 %) AX4-08 carries indoor
// units of index 185 (92.5 %) and refuses index 143 (71.5 %), naming the ratio its rows need.
TEST(SampleSelection, AHeightAboveTheLowRowsLimitNeedsTheirRatio) {
  ProjectDb db{QString(), true};
  ClearCatalogCache();
  ASSERT_TRUE(db.connected);
  ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
  Cls_OutdoorUnit* ax408 = CachedOutdoor("AX4-08");
  ASSERT_NE(ax408, nullptr);
  const struct {
    std::vector<const char*> models;
    int error;
  } cases[] = {{{"CSA80", "CSA80", "CSA25"}, 0}, {{"CSA80", "CSA63"}, 10421}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    Cls_DuvProject* p = ProjectLike(db, ax408);
    Cls_DuvOutPlacement* s = SystemLike(p, ax408, 45);
    for (const char* m : c.models) ManualUnit(p, s, AllowedIndoor(ax408, m));
    s->CalculateOutdoorDevice(&CachedOutdoorUnits, nullptr, false);
    ASSERT_NE(s->GetCachedModel(), nullptr);
    EXPECT_EQ(s->GetCachedModel()->GetName(), QLatin1String("AX4-08"));
    EXPECT_EQ(s->GetErrorCode(), c.error) << s->GetErrorString().toStdString();
    if (c.error) {
      EXPECT_TRUE(s->GetErrorString().contains(QLatin1String("90%")));
    }
  }
  ClearCatalogCache();
}

// The sizes that close the sample's gaps: indoor units of index 425 take the 18 HP heat pump
// (index 450) rather than the 22 HP one, five boxes of index 100 the 20 HP heat-recovery unit
// (the 18 HP one carries 450 at most), and a wall unit for a room needing 7.1 kW of cooling
// is the index-71 class: index 63 gives 7.06 kW.
TEST(SampleSelection, TheRangeHasNoGapsBetweenItsSizes) {
  ProjectDb db{QString(), true};
  ClearCatalogCache();
  ASSERT_TRUE(db.connected);
  ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
  Cls_OutdoorUnit* hp = CachedOutdoor("AX4-08");
  Cls_OutdoorUnit* hr = CachedOutdoor("AR4-08");
  ASSERT_TRUE(hp && hr);
  auto indoor = [&](const char* name) { return AllowedIndoor(hp, name); };
  Cls_DuvProject* p = ProjectLike(db, hp);
  auto system = [&](Cls_OutdoorUnit* like) { return SystemLike(p, like); };
  auto manual = [&](Cls_DuvDevicePlacement* parent, const char* model) {
    ManualUnit(p, parent, indoor(model));
  };

  Cls_DuvOutPlacement* hpSys = system(hp);
  for (const char* m : {"CSA100", "CSA100", "CSA100", "CSA100", "CSA25"}) manual(hpSys, m);

  Cls_DuvOutPlacement* hrSys = system(hr);
  Cls_BSBox* single = nullptr;
  for (auto* b : hr->GetAllowedBS().As<Cls_BSBox>())
    if (b && b->GetNrOfBSBoxes() == 1 && b->AllowsIndoorUnit(indoor("CSA100"))) single = b;
  ASSERT_NE(single, nullptr);
  for (int i = 0; i < 5; ++i) {
    Cls_DuvBSBPlacement* b = p->CreateBSBPlacement(hrSys, hrSys, 1);
    p->AddToCache(b);
    b->SetSeries(single->GetSeries());
    b->Update();
    manual(b, "CSA100");
  }

  Cls_DuvOutPlacement* wallSys = system(hp);
  Cls_IndoorUnit* wall = indoor("WMA63");
  ASSERT_NE(wall, nullptr);
  Cls_DuvIndPlacement* w = p->CreateIndPlacement();
  p->AddToCache(w);
  w->SetSeries(wall->GetSeries());
  w->SetFamily(wall->GetFamily());
  w->Update();
  w->ConnectToDevice(wallSys, nullptr);
  Cls_DuvRoom* room = w->GetRoom();
  room->SetRoomManualSelect(false);
  room->SetRoomCoolCapReqTotal(7.1);
  room->SetRoomCoolCapReqSensible(0);
  room->SetRoomHeatCapReq(5.0);
  room->Update();

  const struct {
    Cls_DuvOutPlacement* sys;
    const char* model;
  } cases[] = {{hpSys, "AX4-18"}, {hrSys, "AR4-20"}, {wallSys, "AX4-08"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    c.sys->CalculateOutdoorDevice(&CachedOutdoorUnits, nullptr, false);
    ASSERT_NE(c.sys->GetCachedModel(), nullptr) << c.sys->GetErrorString().toStdString();
    EXPECT_EQ(c.sys->GetCachedModel()->GetName(), QLatin1String(c.model));
  }
  ASSERT_NE(w->GetCachedModel(), nullptr) << w->GetErrorString().toStdString();
  EXPECT_EQ(w->GetCachedModel()->GetName(), QLatin1String("WMA71"));
  ClearCatalogCache();
}

}  // namespace
