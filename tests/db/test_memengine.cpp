#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "db/DbMessages.h"
#include "db/FileIO.h"
#include "test_memengine_support.h"
#include "tests/support/TestEnv.h"

using namespace memtest;

namespace {
struct Notice {
  bool b;
  int cls, id;
  QString name;
  int code;
  bool operator==(const Notice& o) const {
    return b == o.b && cls == o.cls && id == o.id && name == o.name && code == o.code;
  }
};
std::ostream& operator<<(std::ostream& os, const Notice& n) {
  return os << n.b << "/" << n.cls << "/" << n.id << "/" << n.name.toStdString() << "/" << n.code;
}

struct Recorder {
  std::vector<Notice> seen;
  explicit Recorder(CTDbEngine& e) {
    e.SetModifiedProc([this](bool b, int c, int i, const QString& n, int code) {
      seen.push_back({b, c, i, n, code});
    });
    e.EnableModifiedProc(true);
  }
};

std::vector<int> idsOf(const ObjectList& lst) {
  std::vector<int> ids;
  for (CTDbObject* o : lst.As<CTDbObject>()) ids.push_back(o->GetID());
  return ids;
}
std::vector<int> take(std::unique_ptr<ObjectList> lst) {
  std::vector<int> ids = idsOf(*lst);
  ObjectList::ReleaseList(lst);
  return ids;
}
}  // namespace

TEST(MemDbEngine, CreationCapabilitiesAndEmptyConnect) {
  MemDb db;
  EXPECT_EQ(db.prj.GetCapabilities(), 829);
  EXPECT_TRUE(db.prj.IsConnected());
  EXPECT_EQ(db.prj.GetTypeString(), QStringLiteral("Text file"));
  // A map for every concrete table of its own database, none for the others.
  EXPECT_NE(db.prj.TopLayer()->Map(kProject), nullptr);
  EXPECT_EQ(db.prj.TopLayer()->Map(kDevice), nullptr);
  EXPECT_EQ(db.prj.TopLayer()->Map(kModel), nullptr);
  EXPECT_NE(db.cat.TopLayer()->Map(kModel), nullptr);
  EXPECT_EQ(db.Count(kProject), 0);
}

TEST(MemDbEngine, ClassSettings) {
  const bool prevC = CTMemDbEngine::UseCompression(true);
  EXPECT_TRUE(CTMemDbEngine::UseCompression(prevC));
  for (auto [in, out] :
       std::vector<std::pair<int, int>>{{0, 0}, {20, 20}, {21, 5}, {-1, 5}, {7, 7}}) {
    CTMemDbEngine::SetMaxUndoDepth(in);
    EXPECT_EQ(CTMemDbEngine::GetMaxUndoDepth(), out) << in;
  }
  CTMemDbEngine::SetMaxUndoDepth(5);
  CTMemDbEngine::SetCompressionSignature("Bq7");
  EXPECT_EQ(CTMemDbEngine::GetCompressionSignature(), QByteArray("Bq7"));
  CTMemDbEngine::SetCompressionSignature(QByteArray());
  EXPECT_FALSE(CTMemDbEngine::GetReadExtendedStructure());
}

TEST(MemDbEngine, InsertReadUpdateRemove) {
  MemDb db;
  Recorder rec(db.prj);
  auto p = db.New(kProject);
  p->Values().SetUnicodeStringValue(fx::Name, QStringLiteral("Alpha"));
  p->Values().SetIntegerValue(fx::Count, 3);
  db.prj.InsertObjectValues(p.get());
  EXPECT_EQ(p->GetID(), 1);  // written back into the object
  EXPECT_EQ(db.AddProject("Beta"), 2);

  auto back = db.Get(kProject, 1);
  EXPECT_EQ(back->Values().GetUnicodeStringValue(fx::Name), QStringLiteral("Alpha"));
  EXPECT_EQ(back->Values().GetIntegerValue(fx::Count), 3);
  EXPECT_TRUE(db.prj.ObjectExists(kProject, 2));
  EXPECT_FALSE(db.prj.ObjectExists(kProject, 3));
  EXPECT_FALSE(db.prj.ObjectExists(kModel, 1));

  // A used ID is refused with the ID; a free one is taken as it is.
  auto dup = db.New(kProject);
  dup->SetID(2);
  QString msg;
  EXPECT_EQ(CodeOf([&] { db.prj.InsertObjectValues(dup.get()); }, &msg), excIDUsed);
  EXPECT_EQ(msg, QStringLiteral("CTDbException: ID 2 is already used"));
  dup->SetID(40);
  db.prj.InsertObjectValues(dup.get());
  EXPECT_EQ(dup->GetID(), 40);

  p->Values().SetUnicodeStringValue(fx::Name, QStringLiteral("Alpha 2"));
  db.prj.UpdateObjectValues(p.get());
  EXPECT_EQ(db.NameOf(kProject, 1), QStringLiteral("Alpha 2"));

  // Binary values go their own way: not with updates or reads.
  QByteArray bytes("\x00\x01\x02", 3);
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  db.prj.SetBinaryValue(p.get(), fx::Data, &in);
  p->Values().SetBinaryBytes(fx::Data, "other");
  db.prj.UpdateObjectValues(p.get());
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  db.prj.GetBinaryValue(p.get(), fx::Data, &out);
  EXPECT_EQ(out.data(), bytes);
  EXPECT_TRUE(db.Get(kProject, 1)->Values().GetBinaryBytes(fx::Data).isEmpty());

  db.prj.RemoveObjectCascade(p.get());
  EXPECT_FALSE(db.prj.ObjectExists(kProject, 1));
  db.prj.RemoveObjectCascade(p.get());  // gone already: nothing happens
  EXPECT_EQ(CodeOf([&] { db.prj.UpdateObjectValues(p.get()); }), excRecNotFound);
  EXPECT_EQ(CodeOf([&] { db.prj.ReadObjectValues(p.get()); }), excRecNotFound);
  EXPECT_EQ(CodeOf([&] { db.prj.SetBinaryValue(p.get(), fx::Data, &in); }), excRecNotFound);

  // IDs continue after the largest ever given, removed ones included.
  db.prj.RemoveObjectCascade(dup.get());
  EXPECT_EQ(db.AddProject("Gamma"), 41);

  EXPECT_EQ(rec.seen, (std::vector<Notice>{{true, kProject, 1, "Alpha", 11},
                                           {true, kProject, 2, "Beta", 11},
                                           {true, kProject, 40, "", 11},
                                           {true, kProject, 1, "Alpha 2", 3},
                                           {true, kProject, 1, "Alpha 2", 3},
                                           {true, kProject, 1, "Alpha 2", 3},
                                           {true, kProject, 1, "", 23},
                                           {true, kProject, 40, "", 23},
                                           {true, kProject, 41, "Gamma", 11}}));
}

TEST(MemDbEngine, ReadOnlyDatabaseRefusesEveryChange) {
  MemDb db(true);
  auto p = db.New(kProject);
  const std::vector<std::pair<const char*, std::function<void()>>> ops = {
      {"insert", [&] { db.prj.InsertObjectValues(p.get()); }},
      {"update", [&] { db.prj.UpdateObjectValues(p.get()); }},
      {"remove", [&] { db.prj.RemoveObjectCascade(p.get()); }},
      {"reference", [&] { db.prj.SetReference(p.get(), 2, 0, 0); }},
      {"binary", [&] { db.prj.SetBinaryValue(p.get(), fx::Data, nullptr); }},
      {"by example", [&] { db.prj.RemoveObjectsByExample(p.get()); }},
      {"purge", [&] { db.prj.PurgeTable(kProject); }},
  };
  for (const auto& [name, op] : ops) {
    QString msg;
    EXPECT_EQ(CodeOf(op, &msg), excReadOnly) << name;
    EXPECT_EQ(msg, QStringLiteral("CTDbException: Database table 'Tbl_DuvProject' is read-only"))
        << name;
  }
  int m = 0;
  EXPECT_FALSE(db.prj.CanUndo(m));
  EXPECT_EQ(db.prj.Undo(), 0);
}

TEST(MemDbEngine, ReferentialIntegrityIsEnforcedAndLeavesTheCallerAlone) {
  MemDb db;
  const bool prevAuto = CTMemDbEngine::GetAutoCorrect();
  const int p = db.AddProject("P");
  const int r = db.AddRoom("R", p);
  for (bool autoCorrect : {false, true}) {
    // Automatic correction is for reading files: a change the program makes always hears of it.
    CTMemDbEngine::SetAutoCorrect(autoCorrect);
    auto room = db.New(kRoom);
    room->Values().SetIntegerValue(2, kProject);
    room->Values().SetIntegerValue(3, 99);
    QString msg;
    EXPECT_EQ(CodeOf([&] { db.prj.InsertObjectValues(room.get()); }, &msg), excRelRequired);
    EXPECT_EQ(msg,
              QStringLiteral("CTDbException: Related record required in table Tbl_DuvProject"));
    EXPECT_EQ(room->GetID(), 0);
    EXPECT_EQ(room->Values().GetIntegerValue(3), 99);
    EXPECT_EQ(db.Count(kRoom), 1);

    auto stored = db.Get(kRoom, r);
    stored->Values().SetIntegerValue(3, 99);
    stored->Values().SetUnicodeStringValue(fx::Name, QStringLiteral("R2"));
    EXPECT_EQ(CodeOf([&] { db.prj.UpdateObjectValues(stored.get()); }), excRelRequired);
    EXPECT_EQ(CodeOf([&] { db.prj.SetReference(stored.get(), 2, kProject, 98); }), excRelRequired);
    auto after = db.Get(kRoom, r);
    EXPECT_EQ(after->Values().GetIntegerValue(3), p);
    EXPECT_EQ(after->Values().GetUnicodeStringValue(fx::Name), QStringLiteral("R"));
  }
  CTMemDbEngine::SetAutoCorrect(prevAuto);
  // The failed inserts handed out no ID.
  EXPECT_EQ(db.AddRoom("R3", p), r + 1);
  // The empty reference and references into another database pass unchecked.
  const int node = db.Add(kNode, QString(), {{5, kModel}, {6, 77}});
  EXPECT_TRUE(db.prj.ObjectExists(kNode, node));
  // A field without link has no reference to set.
  auto proj = db.Get(kProject, p);
  EXPECT_EQ(CodeOf([&] { db.prj.SetReference(proj.get(), fx::Count, kProject, 1); }),
            excDbStructure);
}

// An update spares the check of a reference only when the stored record already holds it: an
// out-of-date copy that still names a removed target is refused, whatever the copy held when
// it was read.
TEST(MemDbEngine, AnOutOfDateCopyCannotRestoreAReferenceToARemovedRecord) {
  MemDb db;
  const int p1 = db.AddProject("P1");
  const int p2 = db.AddProject("P2");
  const int r = db.AddRoom("R", p1);
  auto stale = db.Get(kRoom, r);
  auto fresh = db.Get(kRoom, r);
  fresh->Values().SetIntegerValue(3, p2);
  db.prj.UpdateObjectValues(fresh.get());
  db.prj.RemoveObjectCascade(db.Get(kProject, p1).get());
  ASSERT_TRUE(db.prj.ObjectExists(kRoom, r));  // it refers to P2 now
  stale->Values().SetUnicodeStringValue(fx::Name, QStringLiteral("stale"));
  EXPECT_EQ(CodeOf([&] { db.prj.UpdateObjectValues(stale.get()); }), excRelRequired);
  auto after = db.Get(kRoom, r);
  EXPECT_EQ(after->Values().GetIntegerValue(3), p2);
  EXPECT_EQ(after->Values().GetUnicodeStringValue(fx::Name), QStringLiteral("R"));
  // With the reference it holds, any other change passes.
  fresh->Values().SetUnicodeStringValue(fx::Name, QStringLiteral("renamed"));
  db.prj.UpdateObjectValues(fresh.get());
  EXPECT_EQ(db.Get(kRoom, r)->Values().GetUnicodeStringValue(fx::Name), QStringLiteral("renamed"));
}

TEST(MemDbEngine, CascadeDeleteRemovesEveryDependentAnnouncedFirst) {
  MemDb db;
  const int p = db.AddProject("P");
  const int other = db.AddProject("Other");
  const int r1 = db.AddRoom("R1", p), r2 = db.AddRoom("R2", p), r3 = db.AddRoom("R3", other);
  const int i1 = db.AddDevice(kIndoor, "I1", r1, 1);
  const int o1 = db.AddDevice(kOutdoor, "O1", r2, 1);
  const int i2 = db.AddDevice(kIndoor, "I2", r2, 2);
  const int keep = db.AddDevice(kIndoor, "I3", r3, 1);
  // A node needs a removed device (integrity without cascade): it goes as well, last, being of
  // the highest class index.
  const int n = db.AddNode(i1);
  Recorder rec(db.prj);
  std::vector<std::pair<int, int>> existedAtNotice;
  db.prj.SetModifiedProc([&](bool, int c, int i, const QString&, int code) {
    rec.seen.push_back({true, c, i, QString(), code});
    existedAtNotice.push_back({c, db.prj.ObjectExists(c, i)});
  });
  db.prj.EnableModifiedProc(true);

  db.prj.RemoveObjectCascade(db.Get(kProject, p).get());
  // Class by class in ascending index, each class in the order the records were found.
  EXPECT_EQ(rec.seen, (std::vector<Notice>{{true, kProject, p, "", 23},
                                           {true, kRoom, r1, "", 23},
                                           {true, kRoom, r2, "", 23},
                                           {true, kIndoor, i1, "", 23},
                                           {true, kIndoor, i2, "", 23},
                                           {true, kOutdoor, o1, "", 23},
                                           {true, kNode, n, "", 23}}));
  for (auto [c, existed] : existedAtNotice) EXPECT_TRUE(existed) << c;
  EXPECT_EQ(db.Count(kRoom), 1);
  EXPECT_EQ(db.Count(kIndoor), 1);
  EXPECT_TRUE(db.prj.ObjectExists(kIndoor, keep));
  EXPECT_FALSE(db.prj.ObjectExists(kNode, n));
  // The removed referrers are gone from the lists of what they referred to.
  EXPECT_EQ(db.prj.TopLayer()->FindObject(kProject, other)->Referrers().Count(), 1);
}

TEST(MemDbEngine, CascadeThroughAVeryLongChain) {
  MemDb db;
  constexpr int kChain = 100000;
  int parent = 0;
  for (int i = 0; i < kChain; ++i) parent = db.AddNode(0, parent);
  EXPECT_EQ(db.Count(kNode), kChain);
  db.prj.RemoveObjectCascade(db.Get(kNode, 1).get());
  EXPECT_EQ(db.Count(kNode), 0);
}

TEST(MemDbEngine, OneToOneLinkRefusesASecondReferrer) {
  MemDb db;
  const int room = db.AddRoom("R", db.AddProject("P"));
  const int dev = db.AddDevice(kIndoor, "I", room, 1);
  const int n1 = db.AddNode(dev);
  QString msg;
  EXPECT_EQ(CodeOf([&] { db.AddNode(dev); }, &msg), excOneToOne);
  EXPECT_EQ(msg, QStringLiteral("CTDbException: 1-to-1 relation with table Tbl_DuvDevice"));
  const int n2 = db.AddNode(0);
  auto second = db.Get(kNode, n2);
  EXPECT_EQ(CodeOf([&] { db.prj.SetReference(second.get(), fx::NodeDevice, kIndoor, dev); }),
            excOneToOne);
  // The referrer itself may set it again.
  auto first = db.Get(kNode, n1);
  db.prj.UpdateObjectValues(first.get());
  db.prj.SetReference(first.get(), fx::NodeDevice, kIndoor, dev);
  // Once the first lets go, the second may take it.
  db.prj.SetReference(first.get(), fx::NodeDevice, 0, 0);
  db.prj.SetReference(second.get(), fx::NodeDevice, kIndoor, dev);
  EXPECT_EQ(db.Get(kNode, n2)->Values().GetIntegerValue(fx::NodeDevice + 1), dev);
}

TEST(MemDbEngine, RelatedObjectsAndSequenceNumbers) {
  MemDb db;
  const int p = db.AddProject("P");
  const int room = db.AddRoom("R", p);
  const int empty = db.AddRoom("Empty", p);
  const int a = db.AddDevice(kIndoor, "A", room, 3);
  const int b = db.AddDevice(kOutdoor, "B", room, 7);
  const int c = db.AddDevice(kIndoor, "C", room, 5);
  auto r = db.Get(kRoom, room);
  bool unsorted = false;

  // Through the referrer list, in its order; descendants of the asked class included.
  auto all =
      db.prj.GetRelatedObjects(r.get(), kDevice, fx::DevRoom, nullptr, nullptr, false, unsorted);
  EXPECT_TRUE(unsorted);
  EXPECT_EQ(idsOf(*all), (std::vector<int>{a, b, c}));
  EXPECT_EQ(all->ItemAs<CTDbObject>(1)->TableIndex(), kOutdoor);
  ObjectList::ReleaseList(all);
  EXPECT_EQ(take(db.prj.GetRelatedObjects(r.get(), kIndoor, fx::DevRoom, nullptr, nullptr, false,
                                          unsorted)),
            (std::vector<int>{a, c}));
  EXPECT_EQ(take(db.prj.GetRelatedObjects(r.get(), kDevice, fx::DevRoom, nullptr, nullptr, true,
                                          unsorted)),
            (std::vector<int>{a}));
  struct BigSeq : CTDbObjectFilter {
    bool Accepts(const CTValueList& v) override { return v.GetIntegerValue(fx::DevSeq) > 4; }
  } filter;
  EXPECT_EQ(take(db.prj.GetRelatedObjects(r.get(), kDevice, fx::DevRoom, nullptr, &filter, false,
                                          unsorted)),
            (std::vector<int>{b, c}));
  EXPECT_EQ(CodeOf([&] {
              db.prj.GetRelatedObjects(r.get(), kDevice, 3, nullptr, nullptr, false, unsorted);
            }),
            excDbStructure);

  EXPECT_EQ(db.prj.GetMaxSequenceNr(r.get(), kDevice, fx::DevRoom), 7);
  EXPECT_EQ(db.prj.GetMaxSequenceNr(r.get(), kIndoor, fx::DevRoom), 5);
  EXPECT_EQ(db.prj.GetMaxSequenceNr(db.Get(kRoom, empty).get(), kDevice, fx::DevRoom), -1);
  db.prj.RemoveObjectCascade(db.Get(kOutdoor, b).get());
  EXPECT_EQ(db.prj.GetMaxSequenceNr(r.get(), kDevice, fx::DevRoom), 5);

  auto one = db.prj.GetSingleRelatedObject(db.Get(kProject, p).get(), kRoom, fx::RoomProject);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->GetID(), room);

  // The other way: the object a reference names.
  auto dev = db.Get(kIndoor, a);
  auto target = db.prj.GetRelatedObject(dev.get(), fx::DevRoom);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetID(), room);
  EXPECT_EQ(CodeOf([&] { db.prj.GetRelatedObject(db.Get(kProject, p).get(), fx::Count); }),
            excDbStructure);
  const int loose = db.AddNode(0);
  EXPECT_EQ(db.prj.GetRelatedObject(db.Get(kNode, loose).get(), fx::NodeParent), nullptr);

  // References into the catalogue: the target comes from the other engine; a missing one on a
  // link with integrity is an error. The catalogue asks this engine by scanning its tables.
  const int model = db.Add(kModel, QStringLiteral("M"));
  const int n1 = db.Add(kNode, QString(), {{5, kModel}, {6, model}});
  const int n2 = db.Add(kNode, QString(), {{5, kModel}, {6, 99}});
  auto m = db.prj.GetRelatedObject(db.Get(kNode, n1).get(), fx::NodeModel);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->TableIndex(), kModel);
  EXPECT_EQ(CodeOf([&] { db.prj.GetRelatedObject(db.Get(kNode, n2).get(), fx::NodeModel); }),
            excRecNotFound);
  EXPECT_EQ(take(db.prj.GetRelatedObjects(db.Get(kModel, model).get(), kNode, fx::NodeModel,
                                          nullptr, nullptr, false, unsorted)),
            (std::vector<int>{n1}));
  // The tables to scan are found once; the records in them are read at every look-up.
  const int n3 = db.Add(kNode, QString(), {{5, kModel}, {6, model}});
  EXPECT_EQ(take(db.prj.GetRelatedObjects(db.Get(kModel, model).get(), kNode, fx::NodeModel,
                                          nullptr, nullptr, false, unsorted)),
            (std::vector<int>{n1, n3}));
  EXPECT_EQ(take(db.prj.GetRelatedObjects(db.Get(kModel, model).get(), 100000, fx::NodeModel,
                                          nullptr, nullptr, false, unsorted)),
            std::vector<int>{});
}

// A room that many devices refer to: its referrer entries are counted and its largest sequence
// number is kept with it, and both must follow every way a referrer comes, goes or is numbered.
TEST(MemDbEngine, LongReferrerListsAndKeptSequenceNumbersFollowEveryChange) {
  MemDb db;
  const int p = db.AddProject("P");
  const int room = db.AddRoom("R", p);
  const int other = db.AddRoom("O", p);
  std::vector<int> ids;
  for (int i = 0; i < 40; ++i) ids.push_back(db.AddDevice(kIndoor, "D", room, i));
  // Asked for the devices' own class (kept across newcomers, renumbering and removals below
  // the largest number) and for their abstract class (worked out again after each change):
  // both must agree.
  auto maxSeq = [&](int r) {
    const int own = db.prj.GetMaxSequenceNr(db.Get(kRoom, r).get(), kIndoor, fx::DevRoom);
    EXPECT_EQ(own, db.prj.GetMaxSequenceNr(db.Get(kRoom, r).get(), kDevice, fx::DevRoom));
    return own;
  };
  auto place = [&](int id, int toRoom, int seq) {
    auto d = db.Get(kIndoor, id);
    d->Values().SetIntegerValue(fx::DevRoom + 1, toRoom);
    d->Values().SetIntegerValue(fx::DevSeq, seq);
    db.prj.UpdateObjectValues(d.get());
  };
  auto listed = [&](int id, int r) {
    return db.prj.TopLayer()->FindObject(kRoom, r)->HasReferrer(db.f.deviceRoom, kIndoor, id);
  };
  EXPECT_EQ(maxSeq(room), 39);
  ids.push_back(db.AddDevice(kIndoor, "D", room, 40));  // a newcomer with its number
  EXPECT_EQ(maxSeq(room), 40);
  place(ids[40], room, 2);  // renumbered in place
  EXPECT_EQ(maxSeq(room), 39);
  place(ids[5], room, 39);  // a second carrier of the largest number
  place(ids[39], room, 3);
  EXPECT_EQ(maxSeq(room), 39);
  place(ids[5], room, 5);
  EXPECT_EQ(maxSeq(room), 38);
  place(ids[39], room, 39);
  place(ids[7], room, 45);  // below the largest number, to above it
  EXPECT_EQ(maxSeq(room), 45);
  place(ids[7], room, 7);
  EXPECT_EQ(maxSeq(room), 39);
  db.prj.RemoveObjectCascade(db.Get(kIndoor, ids[6]).get());  // below the largest number
  EXPECT_EQ(maxSeq(room), 39);
  place(ids[39], other, 50);  // moved, with a larger number
  EXPECT_EQ(maxSeq(room), 38);
  EXPECT_EQ(maxSeq(other), 50);
  EXPECT_FALSE(listed(ids[39], room));
  EXPECT_TRUE(listed(ids[39], other));
  db.prj.RemoveObjectCascade(db.Get(kIndoor, ids[38]).get());
  EXPECT_EQ(maxSeq(room), 37);
  EXPECT_FALSE(listed(ids[38], room));
  EXPECT_TRUE(listed(ids[37], room));

  // Undone and redone layers, and a null transaction whose changes are dropped.
  db.prj.StartTransaction(1, 0, true, 0, 0);
  const int late = db.AddDevice(kIndoor, "D", room, 60);
  place(ids[0], room, 70);
  db.prj.EndTransaction();
  EXPECT_EQ(maxSeq(room), 70);
  db.prj.Undo();
  EXPECT_EQ(maxSeq(room), 37);
  EXPECT_FALSE(listed(late, room));
  db.prj.Redo();
  EXPECT_EQ(maxSeq(room), 70);
  EXPECT_TRUE(listed(late, room));
  db.prj.StartNullTransaction();
  place(ids[1], room, 90);
  EXPECT_EQ(maxSeq(room), 90);
  db.prj.EndNullTransaction();
  EXPECT_EQ(maxSeq(room), 70);
}

TEST(MemDbEngine, QueriesByExampleAndUniqueValues) {
  MemDb db;
  const int p = db.AddProject("P");
  const int room = db.AddRoom("R", p);
  const int room2 = db.AddRoom("R2", p);
  const int a = db.AddDevice(kIndoor, "Same", room, 1);
  const int b = db.AddDevice(kOutdoor, "Same", room, 2);
  const int c = db.AddDevice(kIndoor, "Other", room2, 1);
  bool unsorted = false;

  // An example of the abstract class finds the records of every descendant; fields at their
  // defaults take no part.
  Obj example(db.f.GetTableInfo(kDevice));
  example.Values().SetUnicodeStringValue(fx::Name, QStringLiteral("Same"));
  EXPECT_EQ(take(db.prj.SelectObjectsByExample(&example, nullptr, unsorted)),
            (std::vector<int>{a, b}));
  EXPECT_TRUE(unsorted);
  example.Values().SetUnicodeStringValue(fx::Name, QString());
  example.Values().SetIntegerValue(fx::DevRoom, kRoom);
  example.Values().SetIntegerValue(fx::DevRoom + 1, room2);
  int calls = 0;
  EXPECT_EQ(take(db.prj.SelectObjectsByExample(&example, nullptr, unsorted, [&] { ++calls; })),
            (std::vector<int>{c}));
  EXPECT_EQ(calls, 1);
  Obj none(db.f.GetTableInfo(kOutdoor));
  none.Values().SetIntegerValue(fx::Modules, 4);
  EXPECT_EQ(db.prj.CountObjectsByExample(&none), 0);
  none.Values().SetIntegerValue(fx::Modules, 1);  // the default: everything matches
  EXPECT_EQ(db.prj.CountObjectsByExample(&none), 1);
  Obj same(db.f.GetTableInfo(kIndoor));
  same.Values().SetUnicodeStringValue(fx::Name, QStringLiteral("same"));  // case counts
  EXPECT_EQ(db.prj.CountObjectsByExample(&same), 0);

  auto dev = db.Get(kIndoor, a);
  EXPECT_TRUE(db.prj.IsUniqueValue(dev.get(), fx::Name, QStringLiteral("Same"),
                                   false));  // only itself here
  EXPECT_FALSE(db.prj.IsUniqueValue(dev.get(), fx::Name, QStringLiteral("Other"), false));
  EXPECT_TRUE(db.prj.IsUniqueValue(dev.get(), fx::Name, QStringLiteral("OTHER"), false));
  EXPECT_FALSE(db.prj.IsUniqueValue(dev.get(), fx::Name, QStringLiteral("OTHER"), true));

  // Removing by example takes the cascade along.
  Obj byRoom(db.f.GetTableInfo(kRoom));
  byRoom.Values().SetUnicodeStringValue(fx::Name, QStringLiteral("R"));
  db.prj.RemoveObjectsByExample(&byRoom);
  EXPECT_EQ(db.Count(kRoom), 1);
  EXPECT_EQ(db.Count(kIndoor), 1);
  EXPECT_EQ(db.Count(kOutdoor), 0);
}

// The numbers that end names and the unique-name check come from what the engine keeps of a
// table's names once asked: every way a name arrives, changes or goes must reach it.
TEST(MemDbEngine, NameNumbersAndUniqueNamesFollowEveryChange) {
  MemDb db;
  const int p = db.AddProject("P 500");  // another table
  auto largest = [&](int except = -1) {
    return QString::fromLatin1(db.prj.LargestNameNumber(kRoom, except));
  };
  auto unique = [&](int id, const char* name) {
    auto o = db.Get(kRoom, id);
    return db.prj.IsUniqueValue(o.get(), fx::Name, QString::fromUtf8(name), false);
  };
  auto rename = [&](int id, const char* name) {
    auto o = db.Get(kRoom, id);
    o->Values().SetUnicodeStringValue(fx::Name, QString::fromUtf8(name));
    db.prj.UpdateObjectValues(o.get());
  };
  EXPECT_EQ(largest(), QString());
  const int a = db.AddRoom("Ind 3", p);
  EXPECT_EQ(largest(), "3");  // asked once: kept from here on
  const int b = db.AddRoom("Ind 012", p);
  const int c = db.AddRoom("Ind 12", p);
  EXPECT_EQ(largest(), "12");
  EXPECT_EQ(largest(b), "12");  // c carries it as well
  EXPECT_FALSE(unique(a, "Ind 12"));
  EXPECT_TRUE(unique(c, "Ind 12"));  // only itself
  rename(c, "Kitchen");
  EXPECT_EQ(largest(b), "3");
  EXPECT_TRUE(unique(a, "Ind 12"));
  EXPECT_FALSE(unique(a, "Kitchen"));
  EXPECT_TRUE(unique(a, "kitchen"));
  rename(c, "Kitchen");  // unchanged: counted once
  rename(b, "Hall");
  EXPECT_FALSE(unique(a, "Kitchen"));
  db.prj.RemoveObjectCascade(db.Get(kRoom, c).get());
  EXPECT_TRUE(unique(a, "Kitchen"));
  EXPECT_EQ(largest(), "3");
  EXPECT_EQ(largest(a), QString());

  // Undo and redo bring whole layers back; a null transaction drops what it changed.
  db.prj.StartTransaction(1, 0, true, 0, 0);
  const int d = db.AddRoom("Ind 40", p);
  db.prj.EndTransaction();
  EXPECT_EQ(largest(), "40");
  db.prj.Undo();
  EXPECT_EQ(largest(), "3");
  db.prj.Redo();
  EXPECT_EQ(largest(), "40");
  db.prj.StartNullTransaction();
  rename(d, "Ind 77");
  rename(a, "Ind 100");
  EXPECT_EQ(largest(), "100");
  db.prj.EndNullTransaction();
  EXPECT_EQ(largest(), "40");
  EXPECT_FALSE(unique(d, "Ind 3"));

  // A cascade from the project takes every room's name along.
  db.prj.RemoveObjectCascade(db.Get(kProject, p).get());
  EXPECT_EQ(largest(), QString());
}

TEST(MemDbEngine, AllObjectsCountsAndPurge) {
  MemDb db;
  const int p = db.AddProject("P");
  for (int i = 0; i < 5; ++i) db.AddRoom(QStringLiteral("R%1").arg(i), p);
  const int n = db.Add(kNote, QStringLiteral("about"), {{2, kProject}, {3, p}});
  db.prj.RemoveObjectCascade(db.Get(kRoom, 2).get());
  int calls = 0;
  EXPECT_EQ(take(db.prj.AllObjects(kRoom, [&] { ++calls; })), (std::vector<int>{1, 3, 4, 5}));
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(db.prj.CountObjects(kRoom), 4);
  EXPECT_EQ(db.prj.CountObjects(kDevice), 0);  // abstract: no records of exactly that table

  // Purging a table inside a transaction is refused: it would bring older versions back.
  db.prj.StartTransaction(1, 7, true, 0, 0);
  EXPECT_EQ(CodeOf([&] { db.prj.PurgeTable(kProject); }), excNotCapable);
  db.prj.EndTransaction();
  EXPECT_EQ(db.Count(kProject), 1);

  Recorder rec(db.prj);
  db.prj.PurgeTable(kProject);
  EXPECT_EQ(db.Count(kProject), 0);
  EXPECT_EQ(db.Count(kRoom), 0);
  EXPECT_EQ(rec.seen.size(), 5u);              // the project and its four rooms
  EXPECT_TRUE(db.prj.ObjectExists(kNote, n));  // no cascade on that link
  EXPECT_EQ(db.AddProject("Again"), 1);        // the largest ID left is 0
  // Rooms keep counting from their largest ID ever given.
  EXPECT_EQ(db.AddRoom("R", 1), 6);
  db.prj.PurgeTable(kRoom);
  EXPECT_EQ(db.AddRoom("R", 1), 1);
}

TEST(MemDbEngine, RecordValuesComeInTheOrderOfTheObjects) {
  MemDb db;
  const int p = db.AddProject("P");
  for (int i = 0; i < 5; ++i) db.AddRoom(QStringLiteral("R%1").arg(i), p);
  db.prj.RemoveObjectCascade(db.Get(kRoom, 2).get());
  // The stored values come in the same order as the objects, also through a transaction
  // that changes, removes and adds records.
  auto walked = [&] {
    std::vector<int> ids;
    db.prj.ForEachRecordValues(kRoom,
                               [&](const CTValueList& v) { ids.push_back(v.GetIntegerValue(0)); });
    return ids;
  };
  EXPECT_EQ(walked(), (std::vector<int>{1, 3, 4, 5}));
  db.prj.StartTransaction(1, 7, true, 0, 0);
  db.prj.RemoveObjectCascade(db.Get(kRoom, 3).get());
  const int added = db.AddRoom(QStringLiteral("R9"), p);
  std::unique_ptr<CTDbObject> r4 = db.Get(kRoom, 4);
  r4->Values().SetUnicodeStringValue(fx::Name, QStringLiteral("renamed"));
  db.prj.UpdateObjectValues(r4.get());
  EXPECT_EQ(walked(), take(db.prj.AllObjects(kRoom)));
  EXPECT_EQ(walked(), (std::vector<int>{1, 4, 5, added}));
  QStringList names;
  db.prj.ForEachRecordValues(
      kRoom, [&](const CTValueList& v) { names << v.GetUnicodeStringValue(fx::Name); });
  EXPECT_EQ(names, (QStringList{"R0", "renamed", "R4", "R9"}));
  db.prj.EndTransaction();
  db.prj.Undo();
  EXPECT_EQ(walked(), (std::vector<int>{1, 3, 4, 5}));
}

// ---------------------------------------------------------------------------------------------
// Data-source entries, the registry and the file seam

namespace {
// The user's own settings, without falling back to the machine's.
std::unique_ptr<QSettings> userSettings() {
  auto s = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Corvane"));
  s->setFallbacksEnabled(false);
  return s;
}
}  // namespace

TEST(MemDbEngineRegistration, DataSourceEntriesDecideAcceptance) {
  SchemaFactory f;
  const QString name = QStringLiteral("Test_Programs");
  CTMemDbEngine::DeleteMinimalODBCEntry(true, name);
  auto ask = [&](QString& file, bool update) {
    std::unique_ptr<CTDbEngine> e;
    const bool ok =
        CTMemDbEngine::CreateMemDbEngineForDsn(&f, name, file, false, 1, false, update, e);
    EXPECT_EQ(ok, e != nullptr);
    return ok;
  };
  QString file = QStringLiteral("a.kzj");
  EXPECT_FALSE(ask(file, true));  // no entry

  CTMemDbEngine::CreateMinimalODBCEntry(false, name);
  {
    auto s = userSettings();
    EXPECT_EQ(s->value(QStringLiteral("ODBC/ODBC.INI/Test_Programs/Driver")).toString(),
              QStringLiteral("odbcjt32.dll"));
    s->setValue(QStringLiteral("ODBC/ODBC.INI/Test_Programs/Driver"),
                QStringLiteral("C:\\Windows\\System32\\ODBCJT32.DLL"));
  }
  // An existing entry is left alone.
  CTMemDbEngine::CreateMinimalODBCEntry(false, name);
  EXPECT_EQ(userSettings()->value(QStringLiteral("ODBC/ODBC.INI/Test_Programs/Driver")).toString(),
            QStringLiteral("C:\\Windows\\System32\\ODBCJT32.DLL"));

  // With the update flag a new name is recorded, an empty one takes the recorded one.
  EXPECT_TRUE(ask(file, true));
  EXPECT_EQ(file, QStringLiteral("a.kzj"));
  EXPECT_EQ(userSettings()->value(QStringLiteral("ODBC/ODBC.INI/Test_Programs/DBQ")).toString(),
            QStringLiteral("a.kzj"));
  file.clear();
  EXPECT_TRUE(ask(file, true));
  EXPECT_EQ(file, QStringLiteral("a.kzj"));
  file = QStringLiteral("b.kzj");
  EXPECT_TRUE(ask(file, false));  // without it the name stays as given and nothing is written
  EXPECT_EQ(file, QStringLiteral("b.kzj"));
  EXPECT_EQ(userSettings()->value(QStringLiteral("ODBC/ODBC.INI/Test_Programs/DBQ")).toString(),
            QStringLiteral("a.kzj"));

  userSettings()->setValue(QStringLiteral("ODBC/ODBC.INI/Test_Programs/Driver"),
                           QStringLiteral("other.dll"));
  EXPECT_FALSE(ask(file, false));

  // The machine's entry serves when the user has none.
  CTMemDbEngine::DeleteMinimalODBCEntry(false, name);
  EXPECT_FALSE(userSettings()->contains(QStringLiteral("ODBC/ODBC.INI/Test_Programs/Driver")));
  CTMemDbEngine::CreateMinimalODBCEntry(true, name);
  EXPECT_FALSE(userSettings()->contains(QStringLiteral("ODBC/ODBC.INI/Test_Programs/Driver")));
  EXPECT_TRUE(ask(file, false));
  CTMemDbEngine::DeleteMinimalODBCEntry(true, name);
  EXPECT_FALSE(ask(file, false));
}

// Two runs at once in one home: one opens project files (the entry made at its start, then
// the file name recorded), the other uninstalls (the entry removed). The settings remove only
// the values they have read, so their writes crossing may leave the entry with a file name and
// no driver; whatever they leave, the next start repairs the entry and accepts the database.
// Each run is a process of this executable (the disabled test below) writing the settings
// folder of this one.
namespace {
const char kRaceName[] = "Race_Programs";
const char kRaceRole[] = "TAMBER_DSN_RACE_ROLE";
const char kRaceSettings[] = "TAMBER_DSN_RACE_SETTINGS";
constexpr int kRaceRounds = 60;

// The driver of the entry as the settings file holds it now.
QString RaceDriver(const QString& szFile) {
  const QSettings s(szFile, QSettings::IniFormat);
  return s
      .value(QStringLiteral("ODBC/ODBC.INI/") + QLatin1String(kRaceName) +
             QStringLiteral("/Driver"))
      .toString();
}
}  // namespace

TEST(MemDbEngineRegistration, DISABLED_RaceWriter) {
  const QString role = qEnvironmentVariable(kRaceRole);
  ASSERT_FALSE(role.isEmpty());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     qEnvironmentVariable(kRaceSettings));
  SchemaFactory f;
  const QString name = QLatin1String(kRaceName);
  for (int i = 0; i < kRaceRounds; ++i) {
    if (role == QStringLiteral("uninstall")) {
      CTMemDbEngine::DeleteMinimalODBCEntry(false, name);
      continue;
    }
    CTMemDbEngine::CreateMinimalODBCEntry(false, name);
    QString file = QStringLiteral("/projects/hall-%1.nolra").arg(i);
    std::unique_ptr<CTDbEngine> e;
    CTMemDbEngine::CreateMemDbEngineForDsn(&f, name, file, false, 1, false, true, e);
  }
}

TEST(MemDbEngineRegistration, RunsWritingTheEntryAtOnceLeaveItToTheNextStart) {
  const QString settingsDir = tamber::test::isolatedRoot() + QStringLiteral("/settings/user");
  const QString file = userSettings()->fileName();
  ASSERT_TRUE(file.startsWith(settingsDir)) << file.toStdString();
  SchemaFactory f;
  const QString name = QLatin1String(kRaceName);
  for (int pair = 0; pair < 4; ++pair) {
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const char* role : {"open", "uninstall"}) {
      auto p = std::make_unique<QProcess>();
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QLatin1String(kRaceRole), QLatin1String(role));
      env.insert(QLatin1String(kRaceSettings), settingsDir);
      p->setProcessEnvironment(env);
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=MemDbEngineRegistration.DISABLED_RaceWriter")});
      runs.push_back(std::move(p));
    }
    for (auto& p : runs) {
      ASSERT_TRUE(p->state() == QProcess::NotRunning || p->waitForFinished(30000));
      EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
    }
    // The next start makes (or repairs) the entry and the database is accepted.
    CTMemDbEngine::CreateMinimalODBCEntry(false, name);
    QString dbFile;
    std::unique_ptr<CTDbEngine> e;
    EXPECT_TRUE(CTMemDbEngine::CreateMemDbEngineForDsn(&f, name, dbFile, false, 1, false, false, e))
        << "pair " << pair;
    EXPECT_EQ(RaceDriver(file), QStringLiteral("odbcjt32.dll")) << "pair " << pair;
  }
  CTMemDbEngine::DeleteMinimalODBCEntry(false, name);
}

TEST(MemDbEngineRegistration, FactoryConnectsAnEmptyDatabaseThroughTheRegistry) {
  CTBaseFactory::UnregisterAllEngines();
  CTMemDbEngine::RegisterEngine();
  CTMemDbEngine::CreateMinimalODBCEntry(false, QStringLiteral("Device_Database"));
  CTMemDbEngine::CreateMinimalODBCEntry(false, QStringLiteral("Nolra_Programs"));
  {
    SchemaFactory f;
    f.SetDatabaseName(0, QString());
    f.SetDatabaseName(1, QString());
    ASSERT_TRUE(f.Connect(false));
    auto* e = dynamic_cast<CTMemDbEngine*>(f.GetDbEngine(1));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(f.GetTableInfo(kRoom)->GetDbEngine(), e);
    auto o = f.CreateObject(kProject, 0);
    e->InsertObjectValues(o.get());
    EXPECT_NE(f.SafeCreateObject(kProject, o->GetID()), nullptr);
    f.Disconnect();
  }
  CTMemDbEngine::DeleteMinimalODBCEntry(false, QStringLiteral("Device_Database"));
  CTMemDbEngine::DeleteMinimalODBCEntry(false, QStringLiteral("Nolra_Programs"));
  CTBaseFactory::UnregisterAllEngines();
}

namespace {
// A stand-in for the text format: reads a record count, writes one line per project.
struct FakeFormat : CTMemDbFileFormat {
  int reads = 0, writes = 0;
  bool fail = false;
  int ReadStream(CTMemDbEngine& e, QIODevice* s) override {
    ++reads;
    if (fail) throw CTDbException(excDbStructure, QStringLiteral("bad"));
    const int n = s->readAll().trimmed().toInt();
    for (int i = 0; i < n; ++i) {
      CTValueList v(&e.Tables().ItemAs<CTTableInfo>(kProject)->GetFieldInfo());
      e.TopLayer()->InsertObject(kProject, v);
    }
    return 0;
  }
  void WriteStream(CTMemDbEngine& e, QIODevice* s) override {
    ++writes;
    EXPECT_EQ(e.TopLayer()->GetParent(), nullptr);
    s->write(QByteArray::number(e.TopLayer()->CountObjectsOfClass(kProject)));
  }
};
}  // namespace

TEST(MemDbEngineFile, ConnectAndSaveGoThroughTheFileFormat) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p.kzj"));
  {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("3");
  }
  CTMyFileStream::SleepFunc prevSleep = CTMyFileStream::SetSleepFunction([](int) {});
  SchemaFactory f;
  CTDbMessages::DefaultSink().ClearEntries();
  {
    // Without a format nothing can be read: an invalid structure.
    CTMemDbEngine e(&f, QStringLiteral("Nolra_Programs"), path, false, 1);
    EXPECT_FALSE(e.Connect(QString(), QString(), true));
    ASSERT_NE(CTDbMessages::DefaultSink().Last(), nullptr);
    EXPECT_EQ(CTDbMessages::DefaultSink().Last()->nMsg, 5004);
    EXPECT_EQ(CTDbMessages::DefaultSink().Last()->params, QStringList{path});
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    EXPECT_EQ(CodeOf([&] { e.WriteToStream(&buf); }), excCapable);
  }
  {
    CTMemDbEngine e(&f, QStringLiteral("Nolra_Programs"),
                    dir.filePath(QStringLiteral("missing.kzj")), false, 1);
    EXPECT_FALSE(e.Connect(QString(), QString(), true));
    EXPECT_EQ(CTDbMessages::DefaultSink().Last()->nMsg, -2);
  }
  FakeFormat format;
  CTMemDbFileFormat* prev = CTMemDbEngine::SetFileFormat(&format);
  {
    CTMemDbEngine e(&f, QStringLiteral("Nolra_Programs"), path, false, 1);
    ASSERT_TRUE(e.Connect(QString(), QString(), true));
    EXPECT_EQ(e.CountObjects(kProject), 3);
    Recorder rec(e);
    for (CTTableInfo* t : f.GetTables().As<CTTableInfo>())
      if (t && t->GetDbID() == 1 && !t->IsAbstract()) t->SetDbEngine(&e);
    // Undo history and the redo stack end with a save. Writing the stream does not announce an
    // unmodified database: only a file that is complete (CTBaseFactory::SaveFile) does.
    for (int i = 0; i < 2; ++i) {
      e.StartTransaction(10473, 7, true, 0, 0);
      auto o = f.CreateObject(kProject, 0);
      e.InsertObjectValues(o.get());
      e.EndTransaction();
    }
    e.Undo();
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    rec.seen.clear();
    e.WriteToStream(&buf);
    EXPECT_EQ(buf.data(), QByteArray("4"));
    int m = 0;
    EXPECT_FALSE(e.CanUndo(m));
    EXPECT_FALSE(e.CanRedo(m));
    EXPECT_TRUE(rec.seen.empty());
    for (CTTableInfo* t : f.GetTables().As<CTTableInfo>())
      if (t) t->SetDbEngine(nullptr);
  }
  {
    format.fail = true;  // a reader that raises fails the connection without passing it on
    CTMemDbEngine e(&f, QStringLiteral("Nolra_Programs"), path, false, 1);
    EXPECT_FALSE(e.Connect(QString(), QString(), false));
  }
  CTMemDbEngine::SetFileFormat(prev);
  CTMyFileStream::SetSleepFunction(prevSleep);
}
