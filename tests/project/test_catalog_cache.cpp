// The start-up catalogue cache and the series, groups and models a project may use, with the
// change of refrigerant or group, on the sample catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ProjectTestDb.h"
#include "catalog/BSBox.h"
#include "catalog/BranchKit.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/Refrigerant.h"
#include "catalog/Ventilation.h"
#include "catalog/WaterCooled.h"
#include "db/DbException.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/BSBPlacement.h"

using prjtest::ProjectDb;

namespace {

QStringList Names(const ObjectList& lst) {
  QStringList v;
  for (const CTDbObject* o : lst.As<CTDbObject>()) v << o->GetName();
  return v;
}

// The sample catalogue cached, with a new project of the first-run preferences.
struct Sample : prjtest::SampleCatalogueProject {
  Cls_Refrigerant* Refrigerant(const QString& szName) {
    for (Cls_Refrigerant* r : CachedRefrigerants.As<Cls_Refrigerant>())
      if (r->GetName() == szName) return r;
    return nullptr;
  }
  // The project on a refrigerant and group, its series worked out.
  void Use(const QString& szRefrigerant, const QString& szGroup) {
    p->SetRefrigerant(Refrigerant(szRefrigerant));
    p->SetOuGroup(szGroup);
    p->Update();
    p->CalculateDeviceSeries(CachedOutdoorUnits);
  }
  Cls_IndoorUnit* Indoor(const QString& szName) {
    for (CTObject* o : *db.factory->GetCachedObjects(Cls_IndoorUnit::kClassIndex))
      if (auto* iu = static_cast<Cls_IndoorUnit*>(o); iu->GetName() == szName) return iu;
    return nullptr;
  }
};

}  // namespace

TEST(CatalogCache, HoldsTheSingleUsableOutdoorUnitsTheUsedRefrigerantsAndTheLargestLengths) {
  Sample s;
  // Every outdoor unit that can be used singly, water-cooled ones too, in catalogue order.
  std::unique_ptr<ObjectList> all = CTDbObject::GetAllRecordsOf(Cls_OutdoorUnit::kClassIndex, true);
  QStringList expected;
  for (Cls_OutdoorUnit* u : all->As<Cls_OutdoorUnit>())
    if (u->GetSingleUseable()) expected << u->GetName();
  ObjectList::ReleaseList(all);
  EXPECT_EQ(Names(CachedOutdoorUnits), expected);
  EXPECT_FALSE(Names(CachedOutdoorUnits).contains(QStringLiteral("AX4-M14")));  // module only
  EXPECT_TRUE(Names(CachedOutdoorUnits).contains(QStringLiteral("AW3G-10")));
  // The items are the catalogue's cached objects.
  for (Cls_OutdoorUnit* u : CachedOutdoorUnits.As<Cls_OutdoorUnit>())
    EXPECT_EQ(s.db.factory->GetCachedObject(u->TableIndex(), u->GetID()), u);
  EXPECT_EQ(Names(CachedRefrigerants),
            (QStringList{QStringLiteral("R410A"), QStringLiteral("R32")}));
  // Every indoor unit is in the catalogue's cache.
  EXPECT_EQ(s.db.factory->GetCachedObjects(Cls_IndoorUnit::kClassIndex)->Count(),
            Cls_IndoorUnit::CountAllRecords(false));
  // The largest equivalent lengths, worked out here from the records.
  double nBox = 0, nJoint = 0, nHeader = 0;
  std::unique_ptr<ObjectList> boxes = Cls_BSBox::GetAllRecords(false);
  for (Cls_BSBox* b : boxes->As<Cls_BSBox>()) nBox = std::max(nBox, b->GetEquivalentLength());
  std::unique_ptr<ObjectList> kits = Cls_HeaderJoint::GetAllRecords(false);
  for (Cls_HeaderJoint* k : kits->As<Cls_HeaderJoint>())
    (k->GetConnections() == 2 ? nJoint : nHeader) =
        std::max(k->GetConnections() == 2 ? nJoint : nHeader, k->GetEquivalentLength());
  EXPECT_GT(nBox, 0);
  EXPECT_GT(nJoint, 0);
  EXPECT_GT(nHeader, 0);
  EXPECT_EQ(MaxBSBoxEqLength, nBox);
  EXPECT_EQ(MaxJointEqLength, nJoint);
  EXPECT_EQ(MaxHeaderEqLength, nHeader);
  EXPECT_TRUE(HeatReclaimUnitsExist);
  ObjectList::ReleaseList(boxes);
  ObjectList::ReleaseList(kits);
}

TEST(CatalogCache, AFailedStepIsNamedAndWhatWasCachedBeforeItStays) {
  ProjectDb db{QString(), true};
  CTRecordingDbMessageSink sink;
  IDbMessageSink* previous = CTDbMessages::SetSink(&sink);
  ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
  const int nOutdoors = CachedOutdoorUnits.Count();
  ASSERT_GT(nOutdoors, 0);
  struct Case {
    ECatalogCacheStep failing;
    int outdoors;  // units cached before the failure
    int refrigerants;
  } cases[] = {
      {ECatalogCacheStep::outdoorUnits, 0, 0},
      {ECatalogCacheStep::refrigerants, nOutdoors, 0},
      {ECatalogCacheStep::ventilationUnits, nOutdoors, 2},
  };
  for (const Case& c : cases) {
    sink.ClearEntries();
    SetCatalogCacheStepObserver([&c](ECatalogCacheStep step) {
      if (step == c.failing) CTDbException::RaiseExc(excRecNotFound);
    });
    EXPECT_FALSE(Cls_DuvProject::CacheDeviceDbData());
    EXPECT_EQ(CachedOutdoorUnits.Count(), c.outdoors);
    EXPECT_EQ(CachedRefrigerants.Count(), c.refrigerants);
    ASSERT_NE(sink.Last(), nullptr);
    EXPECT_EQ(sink.Last()->kind, IDbMessageSink::kWarning);
    EXPECT_EQ(sink.Last()->nMsg, 10527);
    ASSERT_EQ(sink.Last()->params.size(), 2);
    EXPECT_EQ(sink.Last()->params[0], CatalogCacheStepCaption(c.failing));
    EXPECT_TRUE(
        db.bridge.Text(10527, sink.Last()->params).contains(CatalogCacheStepCaption(c.failing)));
  }
  // A caching without failure shows nothing.
  SetCatalogCacheStepObserver(nullptr);
  sink.ClearEntries();
  EXPECT_TRUE(Cls_DuvProject::CacheDeviceDbData());
  EXPECT_TRUE(sink.Entries().empty());
  CTDbMessages::SetSink(previous);
  ClearCatalogCache();
}

TEST(ProjectSeries, GroupsAndSeriesOfEachRefrigerant) {
  Sample s;
  struct Case {
    const char* refrigerant;
    const char* group;
    QStringList groups, series0, series1;
    bool ventilationKinds;  // Rux, Qel, Tovo, air curtain and hydrobox series found
    bool bsBoxes;
  } cases[] = {
      {"R410A",
       "Aster",
       {"Aster", "Aster Water"},
       {"KX4", "KQ4", "KR4", "KC4", "KH4"},
       {},
       true,
       true},
      {"R410A", "aster water", {"Aster", "Aster Water"}, {"KW3"}, {"KW3G"}, false, false},
      {"R32", "Borea", {"Borea"}, {"KM2", "KR2", "KC2", "KH2"}, {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    s.Use(QString::fromUtf8(c.refrigerant), QString::fromUtf8(c.group));
    EXPECT_EQ(s.p->GetOuGroup(), QString::fromUtf8(c.group));
    EXPECT_EQ(s.p->GetAllowedOUGroups(), c.groups);
    EXPECT_EQ(s.p->GetAllowedOUSeries(0), c.series0);
    EXPECT_EQ(s.p->GetAllowedOUSeries(1), c.series1);
    EXPECT_EQ(s.p->v_iuSeries, QStringLiteral("AI"));
    for (const QString* pSeries : {&s.p->v_ruxSeries, &s.p->v_qelSeries, &s.p->v_tovoSeries,
                                   &s.p->v_velantSeries, &s.p->v_hydroboxSeries})
      EXPECT_EQ(pSeries->isEmpty(), !c.ventilationKinds);
    EXPECT_EQ(s.p->HaveRuxDevices(), c.ventilationKinds);
    EXPECT_EQ(s.p->HaveHydroboxes(), c.ventilationKinds);
    EXPECT_EQ(s.p->v_bsSeries.isEmpty(), !c.bsBoxes);
    // The preferences follow the series of the group.
    if (!c.series0.isEmpty()) {
      EXPECT_EQ(CTPreferences::Values().ouSeries, c.series0.first());
    }
    if (!c.series1.isEmpty()) {
      EXPECT_EQ(CTPreferences::Values().ouSeriesAlt, c.series1.first());
    }
  }
  s.p->v_qelSeries = QStringLiteral("   ");
  EXPECT_FALSE(s.p->HaveQelDevices());
}

TEST(ProjectSeries, GroupOfTheProjectAgainstTheCatalogueAndThePreference) {
  Sample s;
  SPreferenceValues& prefs = CTPreferences::Values();
  // An empty group becomes the first group of the refrigerant, and the series follow it.
  s.Use(QStringLiteral("R410A"), QString());
  EXPECT_EQ(s.p->GetOuGroup(), QStringLiteral("Aster"));
  EXPECT_EQ(s.p->GetAllowedOUSeries(0).first(), QStringLiteral("KX4"));
  EXPECT_EQ(Cls_DuvProject::GetUniqueRecord(false)->GetOuGroup(),
            QStringLiteral("Aster"));  // stored
  // A stale preference follows the catalogue; the project keeps its own valid group.
  prefs.ouGroup = QStringLiteral("Gone");
  s.Use(QStringLiteral("R410A"), QStringLiteral("Aster Water"));
  EXPECT_EQ(prefs.ouGroup, QStringLiteral("Aster"));
  EXPECT_EQ(s.p->GetOuGroup(), QStringLiteral("Aster Water"));
  EXPECT_EQ(s.p->GetAllowedOUSeries(1), QStringList{QStringLiteral("KW3G")});
  // A group the catalogue does not have is replaced by the first, a valid preference kept.
  prefs.ouGroup = QStringLiteral("Aster Water");
  s.Use(QStringLiteral("R410A"), QStringLiteral("Gone"));
  EXPECT_EQ(s.p->GetOuGroup(), QStringLiteral("Aster"));
  EXPECT_EQ(prefs.ouGroup, QStringLiteral("Aster Water"));
  // A refrigerant no unit uses: nothing to offer, the group stays.
  s.p->DropRefrigerant();
  s.p->SetOuGroup(QStringLiteral("Aster"));
  s.p->CalculateDeviceSeries(CachedOutdoorUnits);
  EXPECT_TRUE(s.p->GetAllowedOUGroups().isEmpty());
  EXPECT_TRUE(s.p->GetAllowedOUSeries(0).isEmpty());
  EXPECT_TRUE(s.p->v_iuSeries.isEmpty());
  EXPECT_TRUE(s.p->v_bsSeries.isEmpty());
  EXPECT_EQ(s.p->GetOuGroup(), QStringLiteral("Aster"));
}

TEST(ProjectSeries, AllowedModelsFollowRefrigerantGroupAndSubClass) {
  Sample s;
  s.Use(QStringLiteral("R410A"), QStringLiteral("Aster Water"));
  EXPECT_EQ(Names(*s.p->GetAllowedCachedOUModels(0)),
            (QStringList{QStringLiteral("AW3-08"), QStringLiteral("AW3-10")}));
  EXPECT_EQ(Names(*s.p->GetAllowedCachedOUModels(1)), QStringList{QStringLiteral("AW3G-10")});
  s.Use(QStringLiteral("R410A"), QStringLiteral("Aster"));
  // Air-cooled units of the group that can be used singly, whatever the sub class.
  QStringList expected;
  std::unique_ptr<ObjectList> plain = Cls_OutdoorUnit::GetAllRecords(false);
  for (Cls_OutdoorUnit* u : plain->As<Cls_OutdoorUnit>())
    if (u->GetSingleUseable() && u->GetOuGroupName() == QStringLiteral("Aster"))
      expected << u->GetName();
  ObjectList::ReleaseList(plain);
  const QStringList air = Names(*s.p->GetAllowedCachedOUModels(0));
  EXPECT_EQ(air, expected);
  EXPECT_EQ(Names(*s.p->GetAllowedCachedOUModels(1)), air);
  EXPECT_FALSE(air.contains(QStringLiteral("AX4-M14")));
  // The indoor units some allowed outdoor unit takes, in the order of the catalogue's cache.
  std::unique_ptr<ObjectList> iu = s.p->GetAllowedCachedIUModels();
  EXPECT_EQ(iu->Count(),
            Cls_IndoorUnit::CountAllRecords(false));  // every indoor unit fits some unit
  s.Use(QStringLiteral("R32"), QStringLiteral("Borea"));
  iu = s.p->GetAllowedCachedIUModels();
  const QStringList borea = Names(*iu);
  // Only what some unit of the group takes.
  std::unique_ptr<ObjectList> boreaUnits = s.p->GetAllowedCachedOUModels(0);
  for (CTObject* o : *iu)
    EXPECT_TRUE(boreaUnits->SearchIf([o](CTObject* u) {
      return static_cast<Cls_OutdoorUnit*>(u)->GetAllowedIUSortedOnCapIx().Contains(o);
    }) != nullptr);
  EXPECT_TRUE(borea.contains(QStringLiteral("CSA63")));
  EXPECT_FALSE(borea.contains(QStringLiteral("CSA80")));
  EXPECT_FALSE(borea.contains(QStringLiteral("RUX-080")));
  const ObjectList* cache = s.db.factory->GetCachedObjects(Cls_IndoorUnit::kClassIndex);
  int last = -1;
  for (CTObject* o : *iu) {
    EXPECT_GT(cache->IndexOf(o), last);
    last = cache->IndexOf(o);
  }
  // The default model: the default heat pump of the preferred series, else the first default.
  CTPreferences::Values().ouSeries = QStringLiteral("KM2");
  EXPECT_EQ(Cls_DuvProject::GetDefaultOutdoorModel(CachedOutdoorUnits)->GetName(),
            QStringLiteral("BM2-04"));
  CTPreferences::Values().ouSeries = QStringLiteral("none");
  EXPECT_EQ(Cls_DuvProject::GetDefaultOutdoorModel(CachedOutdoorUnits)->GetName(),
            QStringLiteral("AX4-08"));
}

TEST(ProjectSeries, ChangingTheRefrigerantMovesAndReselectsThePlacements) {
  Sample s;
  s.Use(QStringLiteral("R410A"), QStringLiteral("Aster"));
  Cls_DuvProject* p = s.p;
  Cls_DuvOutPlacement* sys = p->CreateOutPlacement(0, 0);
  sys->SetSeries(QStringLiteral("KR4"));
  sys->Update();
  p->AddToCache(sys);
  Cls_DuvBSBPlacement* box = p->CreateBSBPlacement(sys, sys, 1);
  p->AddToCache(box);
  // Manual units: one with a model the new group allows, one with a model it does not, one
  // without model; an automatic unit without model.
  auto unit = [&](const char* szModel, double nCapIx, bool bManual) {
    Cls_DuvIndPlacement* u = p->CreateIndPlacement();
    p->AddToCache(u);
    u->SetFamily(QStringLiteral("CS"));
    if (szModel) u->SetDeviceModel(s.Indoor(QString::fromUtf8(szModel)));
    u->SetSelectedCapIx(nCapIx);
    u->SetIUManualSelect(bManual);
    u->Update();
    return u;
  };
  Cls_DuvIndPlacement* kept = unit("CSA50", 50, true);
  Cls_DuvIndPlacement* notAllowed = unit("CSA80", 80, true);
  Cls_DuvIndPlacement* noModel = unit(nullptr, 40, true);
  Cls_DuvIndPlacement* automatic = unit(nullptr, 40, false);
  Cls_DuvHuxPlacement* hux = p->CreateHuxPlacement();
  hux->SetSeries(QStringLiteral("HX"));
  hux->Update();
  p->AddToCache(hux);

  p->ChangeRefrigerant(s.Refrigerant(QStringLiteral("R32")), CachedOutdoorUnits);
  EXPECT_EQ(p->GetOuGroup(), QStringLiteral("Borea"));  // the only group of R32
  // Stored: the refrigerant, the group and the preferences.
  std::unique_ptr<Cls_DuvProject> stored = Cls_DuvProject::GetUniqueRecord(false);
  int nCls = 0, nObj = 0;
  stored->GetRefrigerant_REF(nCls, nObj);
  EXPECT_EQ(nObj, s.Refrigerant(QStringLiteral("R32"))->GetID());
  EXPECT_EQ(stored->GetOuGroup(), QStringLiteral("Borea"));
  EXPECT_EQ(CTPreferences::Values().ouGroup, QStringLiteral("Borea"));
  // The system takes the preferred series of the group (its own is not in it).
  EXPECT_EQ(sys->GetSeries(), QStringLiteral("KM2"));
  EXPECT_EQ(CTPreferences::Values().ouSeries, QStringLiteral("KM2"));
  EXPECT_EQ(box->GetSeries(), p->v_bsSeries);
  EXPECT_FALSE(p->v_bsSeries.isEmpty());
  EXPECT_EQ(kept->GetCachedModel(), s.Indoor(QStringLiteral("CSA50")));
  EXPECT_EQ(notAllowed->GetCachedModel(),
            s.Indoor(QStringLiteral("CSA80")));  // nothing fits: stays
  EXPECT_EQ(noModel->GetCachedModel(), s.Indoor(QStringLiteral("CSA40")));
  EXPECT_EQ(automatic->GetCachedModel(), nullptr);
  for (Cls_DuvIndPlacement* u : {kept, notAllowed, noModel, automatic})
    EXPECT_EQ(u->GetSeries(), QStringLiteral("AI"));
  EXPECT_EQ(hux->GetSeries(), QStringLiteral("HX"));
  // Every placement was written.
  std::unique_ptr<CTDbObject> rec =
      s.db.factory->CreateObject(noModel->TableIndex(), noModel->GetID());
  int nDevCls = 0, nDevObj = 0;
  static_cast<Cls_DuvIndPlacement*>(rec.get())->GetDevice_REF(nDevCls, nDevObj);
  EXPECT_EQ(nDevObj, s.Indoor(QStringLiteral("CSA40"))->GetID());
  EXPECT_EQ(static_cast<Cls_DuvDevicePlacement*>(
                s.db.factory->CreateObject(sys->TableIndex(), sys->GetID()).get())
                ->GetSeries(),
            QStringLiteral("KM2"));

  // Back to the first refrigerant: the group becomes the first of its sorted groups; a system
  // whose series the group has keeps it.
  sys->SetSeries(QStringLiteral("KR4"));
  p->ChangeRefrigerant(s.Refrigerant(QStringLiteral("R410A")), CachedOutdoorUnits);
  EXPECT_EQ(p->GetOuGroup(), QStringLiteral("Aster"));
  EXPECT_EQ(sys->GetSeries(), QStringLiteral("KR4"));
  EXPECT_EQ(p->GetAllowedOUGroups(),
            (QStringList{QStringLiteral("Aster"), QStringLiteral("Aster Water")}));
}

TEST(ProjectSeries, ChangingTheGroupMovesGeothermalSystemsToTheirOwnSeries) {
  Sample s;
  s.Use(QStringLiteral("R410A"), QStringLiteral("Aster"));
  Cls_DuvOutPlacement* plain = s.p->CreateOutPlacement(0, 0);
  Cls_DuvOutPlacement* geo = s.p->CreateOutPlacement(0, 1);
  s.p->AddToCache(plain);
  s.p->AddToCache(geo);
  CTPreferences::Values().ouSeriesAlt = QStringLiteral("elsewhere");
  s.p->ChangeOUGroup(QStringLiteral("Aster Water"), CachedOutdoorUnits);
  EXPECT_EQ(plain->GetSeries(), QStringLiteral("KW3"));
  EXPECT_EQ(geo->GetSeries(), QStringLiteral("KW3G"));
  EXPECT_EQ(CTPreferences::Values().ouSeriesAlt, QStringLiteral("KW3G"));
  // The water group has no BS boxes.
  EXPECT_TRUE(s.p->v_bsSeries.isEmpty());
}
