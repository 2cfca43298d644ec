// Saving and opening a project: every table comes back, plain and compressed, with the
// legacy, link and controls records; opening links the trees and mends what older or
// damaged files hold without losing records.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <new>
#include <cmath>
#include <map>

#include "ProjectTestDb.h"
#include "catalog/DeviceOption.h"
#include "catalog/IndoorUnit.h"
#include "db/DbObject.h"
#include "db/ElemDbObject.h"
#include "db/MemDbEngine.h"
#include "db/TableInfo.h"
#include "db/TransactionLayer.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/LegacyTables.h"
#include "project/OutPlacement.h"
#include "project/ProjectFile.h"
#include "project/ProjectMessages.h"
#include "project/Room.h"

using prjtest::FileSettings;
using prjtest::ProjectDb;

namespace {

// Every live record of the project database: its values and its referrers.
using Snapshot =
    std::map<std::pair<int, int>, std::pair<QByteArray, std::vector<std::tuple<int, int, int>>>>;
Snapshot SnapOf(ProjectDb& db) {
  auto* e = dynamic_cast<CTMemDbEngine*>(db.factory->GetDbEngine(kDbProject));
  Snapshot s;
  if (!e) return s;
  for (int c = 0; c < e->Tables().Count(); ++c) {
    if (!e->Tables().Items(c)) continue;
    ObjectList recs;
    e->TopLayer()->AddObjectsOfClass(c, recs);
    for (CTElemDbObject* r : recs.As<CTElemDbObject>()) {
      QByteArray line;
      r->Values().AppendTo(line);
      std::vector<std::tuple<int, int, int>> refs;
      for (CTDbRelation* rel : r->Referrers().As<CTDbRelation>())
        refs.emplace_back(rel->v_model->GetAssociationID(), rel->v_refClsID, rel->v_refObjID);
      std::sort(refs.begin(), refs.end());
      s[{c, r->GetID()}] = {line, refs};
    }
  }
  return s;
}

int CountOf(const Snapshot& s, int nClsID) {
  int n = 0;
  for (const auto& [key, v] : s)
    if (key.first == nClsID) ++n;
  return n;
}

// A generic record of a table whose class lives in another layer.
std::unique_ptr<CTDbObject> Record(ProjectDb& db, int nClsID) {
  return db.factory->CreateObject(nClsID, 0);
}

std::vector<QString> Names(const ObjectList* lst) {
  std::vector<QString> v;
  for (const CTDbObject* o : lst->As<CTDbObject>()) v.push_back(o->GetName());
  return v;
}

// A project with placements of every kind in two systems, used options, excluded devices,
// the older ventilation records and centralized-control records.
void BuildFullProject(ProjectDb& db) {
  CTPreferences::ReadRegistry();
  Cls_DuvProject* p = db.NewProject();
  p->SetName(QStringLiteral("Full"));
  p->SetClientName(QStringLiteral("Client \u00e9"));
  p->Update();
  // Catalogue rows the project refers to.
  Cls_IndoorUnit model;
  model.SetName(QStringLiteral("IU-M"));
  model.SetCapIndex(25);
  model.Insert();
  Cls_IndOption remote;
  remote.SetName(QStringLiteral("Remote"));
  remote.Insert();

  Cls_DuvOutPlacement* hr = p->CreateOutPlacement(0, 0);
  hr->SetFamily(0);
  hr->SetCoolOutdoorTemp(35);
  hr->Update();
  p->AddToCache(hr);
  Cls_DuvBSBPlacement* multi = p->CreateBSBPlacement(hr, hr, 2);
  p->AddToCache(multi);
  auto* port = multi->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(0);
  Cls_DuvIndPlacement* iu = p->CreateIndPlacement();
  p->AddToCache(iu);
  iu->ConnectToDevice(port, nullptr);
  iu->SetDeviceModel(&model);
  iu->Update();
  Cls_DuvUsedOption used;
  used.SetDuvDevicePlacement(iu);
  used.SetDeviceOption(&remote);
  used.Insert();
  Cls_DuvRuxPlacement* rux = p->CreateRuxPlacement();
  p->AddToCache(rux);
  rux->ConnectToDevice(multi->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(1), nullptr);

  Cls_DuvOutPlacement* hp = p->CreateOutPlacement(0, 0);
  p->AddToCache(hp);
  Cls_DuvDevicePlacement* header = p->CreateHeaderPlacement(hp, hp, 3);
  if (header) p->AddToCache(header);
  Cls_DuvDevicePlacement* below = header ? header : hp;
  for (Cls_DuvIndPlacement* u : std::initializer_list<Cls_DuvIndPlacement*>{
           p->CreateQelPlacement(), p->CreateTovoPlacement(), p->CreateVelantPlacement(),
           p->CreateHydroboxPlacement(), p->CreateHuxPlacement()}) {
    p->AddToCache(u);
    u->ConnectToDevice(below, nullptr);
  }
  p->AddToCache(p->CreateIndPlacement());  // unattached

  Cls_DuvDeviceNA na;
  na.SetDuvProject(p);
  na.SetDevice(&model);
  na.Insert();
  Cls_OUNotAllowed ouna;
  ouna.SetDuvOutPlacement(hp);
  ouna.Insert();

  // Older ventilation records.
  Cls_HuxPlacement hux;
  hux.SetName(QStringLiteral("Old Hux"));
  hux.SetDuvProject(p);
  hux.SetESPE(80);
  hux.Insert();
  Cls_RuxPlacement oldRux;
  oldRux.SetName(QStringLiteral("Old Rux"));
  oldRux.SetDuvProject(p);
  oldRux.Insert();
  Cls_QelPlacement oldQel;
  oldQel.SetName(QStringLiteral("Old Qel"));
  oldQel.SetDuvProject(p);
  oldQel.Insert();
  rux->SetRuxPlacement(&oldRux);
  rux->Update();
  Cls_HuxUsage usage;
  usage.SetIsMaster(true);
  usage.SetHuxPlacement(&hux);
  usage.SetDuvRoom(iu->GetRoom());
  usage.Insert();
  Cls_HuxNotAllowed hna;
  hna.SetHuxPlacement(&hux);
  hna.Insert();

  // Centralized control: a group with a system, a controller model and a control point.
  auto group = Record(db, 345);
  group->SetName(QStringLiteral("Control group 1"));
  group->SetRelationByIx(2, p);
  group->Insert();
  auto member = Record(db, 348);
  member->SetRelationByIx(2, group.get());
  member->SetRelationByIx(5, hr);
  member->Insert();
  auto global = Record(db, 346);
  global->SetName(QStringLiteral("Central"));
  global->SetRelationByIx(DuvDevicePlacementFld::DuvProject_CLS_REF, p);
  global->SetUnicodeStringValue(12, QStringLiteral("CC-1"));
  global->Insert();
  auto point = Record(db, 351);
  point->SetRelationByIx(1, global.get());
  point->Insert();
}

}  // namespace

TEST(ProjectFile, SavedProjectOpensWithEveryRecord) {
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "compressed" : "plain");
    FileSettings settings(compress);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.nolra"));
    Snapshot saved;
    std::vector<QString> hrChildren;
    {
      ProjectDb db;
      BuildFullProject(db);
      db.project->PrepareForSave(QStringLiteral("0.1.0"));
      ASSERT_TRUE(db.Save(path));
      saved = SnapOf(db);
      auto* hr = db.project->GetAllTopLevelDevicesSorted(true)->ItemAs<Cls_DuvDevicePlacement>(0);
      hrChildren = Names(hr->GetConnectedDevices());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(3) == "Bq7", compress);
    f.close();

    ProjectDb back(path);
    ASSERT_TRUE(back.connected);
    EXPECT_EQ(SnapOf(back), saved);
    for (int cls : {22,  35,  42,  43,  45,  173, 175, 176, 177, 181, 227, 228,
                    241, 247, 256, 257, 275, 277, 301, 336, 345, 346, 348, 351})
      EXPECT_GT(CountOf(saved, cls), 0) << cls;
    // Opening links the trees and changes nothing in the database.
    Cls_DuvProject* p = back.OpenedProject();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(SnapOf(back), saved);
    EXPECT_EQ(p->GetName(), QStringLiteral("Full"));
    EXPECT_EQ(p->GetClientName(), QStringLiteral("Client \u00e9"));
    EXPECT_EQ(p->GetToolVersion(), QStringLiteral("0.1.0"));
    std::unique_ptr<ObjectList> systems = p->GetAllTopLevelDevicesSorted(true);
    ASSERT_EQ(systems->Count(), 2);
    auto* hr = systems->ItemAs<Cls_DuvOutPlacement>(0);
    EXPECT_EQ(Names(hr->GetConnectedDevices()), hrChildren);
    EXPECT_EQ(hr->GetCoolOutdoorTemp(), 35);
    std::unique_ptr<ObjectList> iu = hr->GetAllIUInSequence();
    ASSERT_EQ(iu->Count(), 2);
    auto* first = iu->ItemAs<Cls_DuvIndPlacement>(0);
    ASSERT_NE(first->GetRoom(), nullptr);
    EXPECT_EQ(first->GetRoom()->GetIndoorDevices()->IndexOf(first), 0);
    // The model reference (the catalogue itself is not part of the file).
    int mc = 0, mo = 0;
    first->GetModelRef(mc, mo);
    EXPECT_EQ(mc, 109);
    EXPECT_GT(mo, 0);
    EXPECT_EQ(first->GetSelectedCapIx(), 25);
    // Controller-model records are not placements of the tree.
    for (CTDbObject* o : p->GetCachedDevicePlacementList()->As<CTDbObject>())
      EXPECT_FALSE(o->IsOfClass(349));
    EXPECT_TRUE(p->GetInputProblems().isEmpty());
  }
}

// An older file: a room without indoor units that an outdoor system, a BS box and a
// ventilation usage refer to, a room nothing refers to, and an indoor unit whose
// requirements are still on the placement.
TEST(ProjectFile, OpeningKeepsRoomsThatRecordsReferTo) {
  FileSettings settings(false);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("old.nolra"));
  {
    ProjectDb db;
    Cls_DuvProject* p = db.NewProject();
    Cls_DuvRoom used;
    used.SetName(QStringLiteral("Plant room"));
    used.SetDuvProject(p);
    used.Insert();
    Cls_DuvRoom unused;
    unused.SetName(QStringLiteral("Nothing"));
    unused.SetDuvProject(p);
    unused.Insert();
    Cls_DuvOutPlacement out;
    out.SetName(QStringLiteral("Out 1"));
    out.SetDuvProject(p);
    out.SetDuvRoom(&used);
    out.Insert();
    Cls_DuvBSBPlacement box;
    box.SetName(QStringLiteral("BS 1"));
    box.SetDuvProject(p);
    box.SetDuvRoom(&used);
    box.SetDuvDevicePlacement(&out);
    box.Insert();
    Cls_HuxPlacement hux;
    hux.SetName(QStringLiteral("Old"));
    hux.SetDuvProject(p);
    hux.Insert();
    Cls_HuxUsage usage;
    usage.SetHuxPlacement(&hux);
    usage.SetDuvRoom(&used);
    usage.Insert();
    Cls_DuvIndPlacement iu;
    iu.SetName(QStringLiteral("Ind 1"));
    iu.SetDuvProject(p);
    iu.SetDuvDevicePlacement(&box);
    iu.SetCoolIndoorTemp(26);
    iu.SetCoolIndoorRH(45);
    iu.SetHeatIndoorTemp(21);
    iu.SetCoolCapReqTotal(3.5);
    iu.SetManualSelect(true);
    iu.SetUseDeviations(false);
    iu.Insert();
    ASSERT_TRUE(db.Save(path));
  }
  ProjectDb back(path);
  Cls_DuvProject* p = back.OpenedProject();
  ASSERT_NE(p, nullptr);
  const Snapshot s = SnapOf(back);
  EXPECT_EQ(CountOf(s, 176), 1);
  EXPECT_EQ(CountOf(s, 177), 1);
  EXPECT_EQ(CountOf(s, 45), 1);
  EXPECT_EQ(CountOf(s, 43), 1);
  // The referred room stays, the unused one goes, the unit gets a room of its own values.
  std::vector<QString> rooms = Names(p->GetCachedRoomList());
  EXPECT_NE(std::find(rooms.begin(), rooms.end(), QStringLiteral("Plant room")), rooms.end());
  EXPECT_EQ(std::find(rooms.begin(), rooms.end(), QStringLiteral("Nothing")), rooms.end());
  EXPECT_EQ(CountOf(s, 35), 2);
  std::unique_ptr<ObjectList> units = p->GetAllIndPlacementSorted();
  ASSERT_EQ(units->Count(), 1);
  auto* iu = units->ItemAs<Cls_DuvIndPlacement>(0);
  ASSERT_NE(iu->GetRoom(), nullptr);
  EXPECT_EQ(iu->GetIUCoolIndoorTemp(), 26);
  EXPECT_EQ(iu->GetIUCoolIndoorRH(), 45);
  EXPECT_EQ(iu->GetIUHeatIndoorTemp(), 21);
  EXPECT_EQ(iu->GetIUCoolCapReqTotal(), 3.5);
  EXPECT_TRUE(iu->GetRoom()->GetRoomManualSelect());
  EXPECT_FALSE(iu->GetIUUseDeviations());
  int cls = 0, obj = 0;
  iu->GetRoomRef(cls, obj);
  EXPECT_EQ(obj, iu->GetRoom()->GetID());
  // The tree: the system, its box, the unit.
  EXPECT_EQ(iu->GetTopLevelDevice()->GetName(), QStringLiteral("Out 1"));
  EXPECT_EQ(iu->GetParentDevice()->GetName(), QStringLiteral("BS 1"));
}

// Parents that name the placement itself or close a cycle, and references whose class id is
// not a class of the schema: the file opens, every record stays, the placements are unattached.
// The reader clears a reference of a record to itself, as it clears one to a class outside the
// schema; a cycle through several placements is the project's to break.
TEST(ProjectFile, DamagedReferencesOpenAsUnattachedPlacements) {
  FileSettings settings(false);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("damaged.nolra"));
  {
    ProjectDb db;
    Cls_DuvProject* p = db.NewProject();
    auto make = [&](const char* name) {
      auto b = std::make_unique<Cls_DuvBSBPlacement>();
      b->SetName(QString::fromLatin1(name));
      b->SetDuvProject(p);
      b->Insert();
      return b;
    };
    auto self = make("Self");
    auto a = make("A");
    auto b = make("B");
    auto c = make("C");
    auto badCls = make("BadClass");
    self->SetDuvDevicePlacement(self.get());
    a->SetDuvDevicePlacement(b.get());
    b->SetDuvDevicePlacement(c.get());
    c->SetDuvDevicePlacement(a.get());
    for (auto* o : {self.get(), a.get(), b.get(), c.get()}) o->Update();
    // Class ids outside the schema, written as a damaged file holds them.
    badCls->SetIntegerValue(DuvDevicePlacementFld::DuvDevicePlacement_CLS_REF, 9999);
    badCls->SetIntegerValue(DuvDevicePlacementFld::DuvDevicePlacement_OBJ_REF, self->GetID());
    badCls->SetIntegerValue(DuvDevicePlacementFld::Device_CLS_REF, -7);
    badCls->SetIntegerValue(DuvDevicePlacementFld::Device_OBJ_REF, 1);
    badCls->Update();
    // An indoor unit whose room reference names no class of the schema.
    Cls_DuvIndPlacement iu;
    iu.SetName(QStringLiteral("Lost room"));
    iu.SetDuvProject(p);
    iu.SetCoolIndoorTemp(23);
    iu.Insert();
    iu.SetIntegerValue(DuvIndPlacementFld::DuvRoom_CLS_REF, 4000);
    iu.SetIntegerValue(DuvIndPlacementFld::DuvRoom_OBJ_REF, 1);
    iu.Cls_DuvDevicePlacement::Update();
    ASSERT_TRUE(db.Save(path));
  }
  ProjectDb back(path);
  ASSERT_TRUE(back.connected);
  Cls_DuvProject* p = back.OpenedProject();
  ASSERT_NE(p, nullptr);
  ObjectList* cache = p->GetCachedDevicePlacementList();
  ASSERT_EQ(cache->Count(), 6);
  // The unit is kept and gets a room of its own older values.
  std::unique_ptr<ObjectList> units = p->GetAllIndPlacementSorted();
  ASSERT_EQ(units->Count(), 1);
  auto* lost = units->ItemAs<Cls_DuvIndPlacement>(0);
  ASSERT_NE(lost->GetRoom(), nullptr);
  EXPECT_EQ(lost->GetIUCoolIndoorTemp(), 23);
  units->Delete(0);
  cache = p->GetCachedDevicePlacementList();
  int attached = 0;
  for (Cls_DuvDevicePlacement* d : cache->As<Cls_DuvDevicePlacement>()) {
    if (d == lost) continue;
    // No walk up the tree can loop.
    EXPECT_EQ(d->GetTopLevelDevice(), nullptr);
    if (d->GetImmediateParent()) ++attached;
    EXPECT_EQ(d->GetCachedModel(), nullptr);
  }
  // Of the cycle A-B-C two links are kept; the one that would close it is not.
  EXPECT_EQ(attached, 2);
  int unattachedWithError = 0;
  for (Cls_DuvDevicePlacement* d : cache->As<Cls_DuvDevicePlacement>())
    if (d != lost && d->GetErrorCode() == ProjectMsg::MustBeConnected) {
      ++unattachedWithError;
      EXPECT_EQ(d->GetImmediateParent(), nullptr);
      EXPECT_EQ(d->GetErrorLevel(), 3);
    }
  EXPECT_EQ(unattachedWithError, 1);  // the placement that closed the cycle
  for (Cls_DuvDevicePlacement* d : cache->As<Cls_DuvDevicePlacement>()) {
    int cls = -1, obj = -1;
    d->GetParentRef(cls, obj);
    if (d->GetName() == QStringLiteral("Self")) {
      EXPECT_EQ(cls, 0);
      EXPECT_EQ(obj, 0);
    }
    if (d->GetName() == QStringLiteral("BadClass")) {
      EXPECT_EQ(cls, 0);
      EXPECT_EQ(obj, 0);
      d->GetModelRef(cls, obj);
      EXPECT_EQ(cls, 0);
    }
  }
}

namespace {

// A reader that fails the way the program can fail, not the way a file can be damaged.
class LTFailingFormat : public CTMemDbFileFormat {
public:
  int ReadStream(CTMemDbEngine&, QIODevice*) override { throw std::bad_alloc(); }
  void WriteStream(CTMemDbEngine&, QIODevice*) override {}
};

}  // namespace

// An exception while a file is read is reported as what it is (5010, with the exception's text
// as the reason), neither as a damaged file (5004) nor as a file of another version (16); the
// project database is left connected and empty for the new project that follows.
TEST(ProjectFile, AFailureOfTheProgramIsNotAnotherVersion) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("sound.nolra"));
  FileSettings settings(false);
  ProjectDb db;
  ASSERT_TRUE(db.connected);
  db.NewProject()->SetName(QStringLiteral("Sound"));
  db.project->Update();
  ASSERT_TRUE(db.Save(file));
  CurrentProject = nullptr;
  db.project.reset();

  LTFailingFormat failing;
  CTMemDbFileFormat* const installed = CTMemDbEngine::GetFileFormat();
  CTMemDbEngine::SetFileFormat(&failing);
  CTRecordingDbMessageSink shown;
  IDbMessageSink* previous = CTDbMessages::SetSink(&shown);
  const SProjectFileResult r = CTProjectFile::OpenProject(db.factory.get(), file, false, false);
  CTDbMessages::SetSink(previous);
  CTMemDbEngine::SetFileFormat(installed);

  EXPECT_EQ(r.project, nullptr);
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.nRefusal, 5010);
  EXPECT_TRUE(r.report.unexpected);
  EXPECT_TRUE(r.reason.contains(QStringLiteral("bad_alloc"))) << r.reason.toStdString();
  // One message, shown once, naming the file.
  ASSERT_EQ(shown.Entries().size(), 1u);
  EXPECT_EQ(shown.Entries()[0].nMsg, 5010);
  EXPECT_EQ(shown.Entries()[0].params, QStringList{file});
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].nMsg, 5010);
  EXPECT_EQ(CurrentProject, nullptr);
  EXPECT_TRUE(db.factory->DatabaseConnected(kDbProject));
  EXPECT_TRUE(CTProjectFile::ProjectFileName(db.factory.get()).isEmpty());

  // With the reader back, the same file opens.
  const SProjectFileResult again = CTProjectFile::OpenProject(db.factory.get(), file, false, false);
  ASSERT_NE(again.project, nullptr);
  EXPECT_TRUE(again.messages.empty());
  EXPECT_EQ(again.project->GetName(), QStringLiteral("Sound"));
  EXPECT_EQ(CurrentProject, again.project.get());
  CurrentProject = nullptr;
}
