// The project root: a new project from the preferences and the catalogue's version stamps,
// header edits, the exchange of preferences, and the caches.
#include <gtest/gtest.h>

#include "ProjectTestDb.h"
#include "catalog/DdbVersionInfo.h"
#include "catalog/Glycol.h"
#include "catalog/Refrigerant.h"
#include "project/IndPlacement.h"
#include "project/LegacyTables.h"

using prjtest::ProjectDb;

namespace {

// Inserts a named refrigerant into the connected database and hands ownership to the caller. The
// insert comes before the return because the tests use the record's id, and a record has to be
// stored before a reference to it can resolve.
std::unique_ptr<Cls_Refrigerant> AddRefrigerant(const QString& szName) {
  auto r = std::make_unique<Cls_Refrigerant>();
  r->SetName(szName);
  r->Insert();
  return r;
}

}  // namespace

TEST(ProjectRoot, NewProjectTakesThePreferenceDefaultsAndTheVersionStamps) {
  ProjectDb db;
  ASSERT_TRUE(db.connected);
  Cls_DdbVersionInfo version;
  // The blanks around the version are deliberate: the project is expected to hold "2026.3", so the
  // stamp must be trimmed on its way from the catalogue row. The row has to be inserted before
  // NewProject, which reads it while creating the project.
  version.SetDataVersion(QStringLiteral(" 2026.3 "));
  version.Insert();
  Cls_DuvProject* p = db.NewProject();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->IsStored());
  EXPECT_EQ(p->GetName(), QString());
  EXPECT_EQ(p->GetDbVersion(), QStringLiteral("1.9"));
  EXPECT_EQ(p->GetCorvaneDefinedVersion(), QStringLiteral("2026.3"));
  // Preferences before any registry value: families 0 (the read gives 1), tolerances 0.
  EXPECT_EQ(p->GetOuFamily(), 0);
  EXPECT_TRUE(p->GetAllIndoorsHaveGroupAddress());
  EXPECT_FALSE(p->GetCanUseTechCooling());
  EXPECT_EQ(p->GetDeviationCT(), 0);
  // Starting at -1 shows that the call writes the id: an untouched variable would fail the
  // comparison with 0.
  int cls = -1, obj = -1;
  p->GetRefrigerant_REF(cls, obj);
  EXPECT_EQ(obj, 0);
  // After a first read of an empty registry the defaults are those of the table.
  CTPreferences::ReadRegistry();
  Cls_DuvProject* q = db.NewProject();
  EXPECT_EQ(q->GetOuFamily(), 1);
  EXPECT_EQ(q->GetOuFamilyAlt(), 1);
  EXPECT_TRUE(q->GetSelectOnCoolTotal());
  EXPECT_TRUE(q->GetSelectOnHeat());
  EXPECT_FALSE(q->GetSelectOnCoolSensible());
}

// The refrigerant preference is taken only when it names an existing refrigerant.
TEST(ProjectRoot, RefrigerantPreferenceMustNameAnExistingRefrigerant) {
  ProjectDb db;
  auto r = AddRefrigerant(QStringLiteral("RA"));
  Cls_Glycol glycol;
  glycol.SetName(QStringLiteral("G"));
  glycol.Insert();
  // Each refused row breaks one condition. With a single refrigerant stored, its id plus 5 matches
  // no record; the glycol row names a record that does exist, so only its class can be the reason
  // for refusal.
  struct Case {
    const char* what;
    int cls, obj;
    bool taken;
  } cases[] = {
      {"the refrigerant", 128, r->GetID(), true},
      {"no preference yet", 0, 0, false},
      {"a removed record", 128, r->GetID() + 5, false},
      {"another class", 337, glycol.GetID(), false},
      {"a class id outside the schema", 9999, 1, false},
      {"a negative class id", -4, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The preferences are shared static values that a project reads once, at creation, so they are
    // set before NewProject and each case gets a project of its own.
    CTPreferences::Values().refrigerantClsID = c.cls;
    CTPreferences::Values().refrigerantObjID = c.obj;
    Cls_DuvProject* p = db.NewProject();
    int cls = 0, obj = 0;
    p->GetRefrigerant_REF(cls, obj);
    EXPECT_EQ(obj != 0, c.taken);
    if (c.taken) {
      EXPECT_EQ(cls, 128);
    }
  }
}

TEST(ProjectRoot, PreferencesGoBothWaysThroughTheRegistry) {
  ProjectDb db;
  auto r = AddRefrigerant(QStringLiteral("RB"));
  Cls_DuvProject* p = db.NewProject();
  p->SetRefrigerant(r.get());
  p->SetOuGroup(QStringLiteral("Group B"));
  p->SetOuFamily(2);
  p->SetOuFamilyAlt(4);
  p->SetIuFamily(QStringLiteral("W"));
  p->SetDeviationCT(-5);
  p->SetDeviationH(-3);
  // The outdoor tolerances get values other than 0 so that the 0 read back further down proves
  // they were not carried over.
  p->SetOutDeviationC(7);
  p->SetOutDeviationH(8);
  p->SetAllIndoorsHaveGroupAddress(false);
  p->SetCanUseTechCooling(true);
  p->Update();
  p->StorePreferences();
  // A new run: initial values, then the registry.
  CTPreferences::Reset();
  // After the reset, values such as family 2 and deviation -5 can only have come from what
  // StorePreferences wrote.
  CTPreferences::ReadRegistry();
  const SPreferenceValues& v = CTPreferences::Values();
  EXPECT_EQ(v.refrigerantClsID, 128);
  EXPECT_EQ(v.refrigerantObjID, r->GetID());
  EXPECT_EQ(v.ouGroup, QStringLiteral("Group B"));
  EXPECT_EQ(v.ouFamily, 2);
  EXPECT_EQ(v.ouFamilyAlt, 4);
  EXPECT_EQ(v.deviationIUCool, -5);
  EXPECT_FALSE(v.allIUAddressed);
  EXPECT_TRUE(v.canUseTechCool);
  // The outdoor tolerances have no registry value.
  EXPECT_EQ(v.outDeviationCool, 0);
  // A second project closes the circle: the indoor family and the heating deviation, not compared
  // above, are checked through the project that takes them over.
  Cls_DuvProject* q = db.NewProject();
  int cls = 0, obj = 0;
  q->GetRefrigerant_REF(cls, obj);
  EXPECT_EQ(obj, r->GetID());
  EXPECT_EQ(q->GetIuFamily(), QStringLiteral("W"));
  EXPECT_EQ(q->GetDeviationH(), -3);
}

TEST(ProjectRoot, HeaderEditsAreStoredAndSavingStampsOnlyTheToolVersion) {
  ProjectDb db;
  Cls_DuvProject* p = db.NewProject();
  p->SetName(QStringLiteral("Town hall"));
  p->SetProjectReference(QStringLiteral("R-17"));
  p->SetClientAddress(QStringLiteral("Main street 1\nTown"));
  p->Update();
  p->PrepareForSave(QStringLiteral("0.1.0"));
  // Reads the project into a second object, so the checks see what is stored and not the fields of
  // p. No Update follows PrepareForSave, which therefore has to store the tool version itself.
  auto again = Cls_DuvProject::GetUniqueRecord(true, db.factory.get());
  EXPECT_EQ(again->GetName(), QStringLiteral("Town hall"));
  EXPECT_EQ(again->GetProjectReference(), QStringLiteral("R-17"));
  EXPECT_EQ(again->GetClientAddress(), QStringLiteral("Main street 1\nTown"));
  EXPECT_EQ(again->GetToolVersion(), QStringLiteral("0.1.0"));
  EXPECT_EQ(again->GetDbVersion(), QStringLiteral("1.9"));
  // An older file's version becomes the current one when opened.
  again->SetDbVersion(QStringLiteral("1.4"));
  again->Update();
  // StampOpenedProject must write to the database on its own: the next check reads a fresh record,
  // and 1.4 would still be there if only this object had changed.
  again->StampOpenedProject();
  EXPECT_EQ(Cls_DuvProject::GetUniqueRecord(true, db.factory.get())->GetDbVersion(),
            QStringLiteral("1.9"));
  EXPECT_EQ(p->GetQualifier(), QStringLiteral("Project"));
}

TEST(ProjectRoot, PlacementCacheLoadsOnce) {
  ProjectDb db;
  Cls_DuvProject* p = db.NewProject();
  ObjectList* cache = p->GetCachedDevicePlacementList();
  ASSERT_NE(cache, nullptr);
  EXPECT_TRUE(cache->IsEmpty());
  Cls_DuvIndPlacement* iu = p->CreateIndPlacement();
  p->AddToCache(iu);
  // The same list object is returned and already holds the added unit, so pointers to the cache
  // stay usable across AddToCache.
  EXPECT_EQ(p->GetCachedDevicePlacementList(), cache);
  EXPECT_EQ(cache->Count(), 1);
  // The test makes no room itself; the one counted here comes with the indoor unit.
  EXPECT_EQ(p->GetCachedRoomList()->Count(), 1);
}

TEST(ProjectRoot, UsedGlycolReadsOnlyAGlycolReference) {
  ProjectDb db;
  Cls_Glycol glycol;
  glycol.SetName(QStringLiteral("G"));
  glycol.Insert();
  Cls_DuvProject* p = db.NewProject();
  // The id alone is not enough: the glycol's own id under class 128, 400 or -1 must find nothing,
  // and neither must the right class with id 0.
  struct Case {
    int cls, obj;
    bool found;
  } cases[] = {{337, glycol.GetID(), true},
               {337, 0, false},
               {128, glycol.GetID(), false},
               {400, glycol.GetID(), false},
               {-1, glycol.GetID(), false}};
  for (const Case& c : cases) {
    // The two halves of the reference are written as raw integers because a typed setter could not
    // produce these mismatched pairs. Without an Update in between, UsedGlycol has to work from
    // the values in memory.
    p->SetIntegerValue(DuvProjectFld::Glycol_CLS_REF, c.cls);
    p->SetIntegerValue(DuvProjectFld::Glycol_OBJ_REF, c.obj);
    EXPECT_EQ(p->UsedGlycol() != nullptr, c.found) << c.cls << "/" << c.obj;
  }
}

TEST(ProjectRoot, DevicesNotAllowedDropRecordsOfRemovedDevices) {
  ProjectDb db;
  Cls_DuvProject* p = db.NewProject();
  auto kept = AddRefrigerant(QStringLiteral("kept"));  // any catalogue record will do
  auto gone = AddRefrigerant(QStringLiteral("gone"));
  for (CTDbObject* d :
       {static_cast<CTDbObject*>(kept.get()), static_cast<CTDbObject*>(gone.get())}) {
    Cls_DuvDeviceNA na;
    na.SetDuvProject(p);
    na.SetDevice(d);
    na.InsertTemp();
  }
  // Removed only after both exclusion records exist, which leaves one of them pointing at a device
  // that is gone.
  gone->Remove();
  ObjectList* na = p->GetDevicesNotAllowed(false);
  ASSERT_EQ(na->Count(), 1);
  // The list holds the devices themselves, not the exclusion records, which were never given a
  // name.
  EXPECT_EQ(na->ItemAs<CTDbObject>(0)->GetName(), QStringLiteral("kept"));
  // Reading the list also cleans the table: two records went in, and the one for the removed
  // device has been deleted, not merely skipped.
  EXPECT_EQ(Cls_DuvDeviceNA::CountAllRecords(false, db.factory.get()), 1);
  // A repeated call returns the same list object, so the caller must not delete it.
  EXPECT_EQ(p->GetDevicesNotAllowed(false), na);
}
