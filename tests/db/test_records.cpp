#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "db/ElemDbObject.h"
#include "db/ObjectDict.h"
#include "db/TransactionLayer.h"
#include "test_memengine_support.h"

using namespace memtest;

namespace {
struct Item : CTObject {
  explicit Item(int n, int* pFreed = nullptr) : id(n), freed(pFreed) {}
  ~Item() override {
    if (freed) ++*freed;
  }
  int id;
  int* freed;
};
int itemID(const CTObject* p) { return static_cast<const Item*>(p)->id; }

std::vector<int> listed(const CTObjectDict& d) {
  ObjectList lst;
  d.AppendElementsToList(lst);
  std::vector<int> ids;
  for (CTObject* o : lst) ids.push_back(itemID(o));
  return ids;
}

struct TableSizeGuard {
  unsigned prev = CTElemDbObjectMap::GetTableSize();
  ~TableSizeGuard() { CTElemDbObjectMap::SetTableSize(prev); }
};
}  // namespace

TEST(ObjectDict, SlotsOverflowPagesAndListingOrder) {
  int freed = 0;
  {
    CTObjectDict d(10, &itemID);
    EXPECT_EQ(d.TableSize(), 31u);
    EXPECT_EQ(CTObjectDict(31, &itemID).TableSize(), 31u);
    EXPECT_EQ(CTObjectDict(30, &itemID).TableSize(), 31u);
    EXPECT_EQ(CTObjectDict(5003, &itemID).TableSize(), 5003u);

    for (int id : {32, 1, 5, 63}) d.Add(new Item(id, &freed));
    // 32 took slot 1 first; 1 and 63 share it and go to overflow pages, listed after page one.
    EXPECT_EQ(d.PageCount(), 3);
    EXPECT_EQ(listed(d), (std::vector<int>{32, 5, 1, 63}));
    EXPECT_EQ(itemID(d.Lookup(63)), 63);
    EXPECT_EQ(d.Lookup(94), nullptr);

    // Removing empties only the slot; the freed slot is taken again by the next Add.
    CTObject* removed = d.Remove(32);
    ASSERT_NE(removed, nullptr);
    delete removed;
    EXPECT_EQ(d.Remove(32), nullptr);
    EXPECT_EQ(d.PageCount(), 3);
    d.Add(new Item(94, &freed));
    EXPECT_EQ(listed(d), (std::vector<int>{94, 5, 1, 63}));

    // The largest ID compares unsigned.
    EXPECT_EQ(d.GetLargestID(), 94u);
    d.Add(new Item(-1, &freed));
    EXPECT_EQ(d.GetLargestID(), 0xFFFFFFFFu);

    ObjectList keep;
    d.AppendElementsToList(keep);
    d.RemoveAll(false);  // the elements live on
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(d.PageCount(), 1);
    EXPECT_EQ(d.GetLargestID(), 0u);
    d.Add(keep.Items(0));
    d.Add(keep.Items(1));
    keep.Delete(0);
    keep.Delete(0);
    keep.ClearAndDestroy();
    EXPECT_EQ(freed, 4);
  }
  EXPECT_EQ(freed, 6);  // the dictionary frees what it still holds
}

namespace {
// The paged layout written out plainly: every page an array of slots, a new page for every
// element whose slot is taken in all of them. The dictionary must list and find as this does.
class PagedReference {
public:
  explicit PagedReference(unsigned n) : size(n) { pages.emplace_back(n, 0); }
  void Add(int id) {
    const unsigned s = static_cast<unsigned>(id) % size;
    for (auto& p : pages)
      if (!p[s]) {
        p[s] = id;
        return;
      }
    pages.emplace_back(size, 0);
    pages.back()[s] = id;
  }
  void Remove(int id) {
    const unsigned s = static_cast<unsigned>(id) % size;
    for (auto& p : pages)
      if (p[s] == id) {
        p[s] = 0;
        return;
      }
  }
  std::vector<int> Listed() const {
    std::vector<int> out;
    for (const auto& p : pages)
      for (int id : p)
        if (id) out.push_back(id);
    return out;
  }
  unsigned size;
  std::vector<std::vector<int>> pages;
};

int g_idCalls = 0;
int countedID(const CTObject* p) {
  ++g_idCalls;
  return static_cast<const Item*>(p)->id;
}
}  // namespace

// Random adds and removals of IDs that mostly share a few slots, checked against the plain
// paged layout after every step: same listing order, same page count, same look-ups. First
// without, then after consecutive IDs that fill a few pages, and so many pages that the later
// ones are kept otherwise than the first.
TEST(ObjectDict, CollidingIDsKeepThePagedListingOrder) {
  for (int consecutive : {0, 31 * 3, 31 * 70}) {
    SCOPED_TRACE(consecutive);
    std::mt19937 rng(11);
    CTObjectDict d(31, &itemID);
    PagedReference ref(31);
    std::vector<int> live;
    for (int id = 1; id <= consecutive; ++id) {
      d.Add(new Item(id));
      ref.Add(id);
      live.push_back(id);
    }
    ASSERT_EQ(listed(d), ref.Listed());
    for (int step = 0; step < 3000; ++step) {
      if (live.empty() || rng() % 3 != 0) {
        // Slots 0, 1 and 2 of pages of 31, or anywhere now and then.
        int id = rng() % 8 == 0 ? static_cast<int>(rng() % 100000) + 1
                                : static_cast<int>(31 * (rng() % 2000) + rng() % 3) + 1;
        if (std::find(live.begin(), live.end(), id) != live.end()) continue;
        d.Add(new Item(id));
        ref.Add(id);
        live.push_back(id);
      } else {
        const std::size_t k = rng() % live.size();
        delete d.Remove(live[k]);
        ref.Remove(live[k]);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
      }
      if (step % 50 == 0 || step > 2950) {
        ASSERT_EQ(listed(d), ref.Listed()) << "step " << step;
        ASSERT_EQ(d.PageCount(), static_cast<int>(ref.pages.size())) << "step " << step;
      }
    }
    EXPECT_EQ(d.Count(), static_cast<int>(live.size()));
    for (int id : live) ASSERT_NE(d.Lookup(id), nullptr) << id;
    EXPECT_EQ(d.Lookup(31 * 5000 + 1), nullptr);
    d.RemoveAll(true);
    EXPECT_EQ(d.PageCount(), 1);
    EXPECT_TRUE(listed(d).empty());
  }
}

// IDs a file may choose all in one slot: finding, replacing and removing each of them asks for
// a bounded number of IDs, not one per colliding element.
TEST(ObjectDict, CollidingIDsAreFoundInConstantTime) {
  constexpr int n = 4000;
  CTObjectDict d(5003, &countedID);
  for (int i = 0; i < n; ++i) d.Add(new Item(1 + 5003 * i));
  g_idCalls = 0;
  for (int i = 0; i < n; ++i) ASSERT_NE(d.Lookup(1 + 5003 * i), nullptr);
  Item replacement(1 + 5003 * (n - 1));
  CTObject* old = d.Replace(&replacement);
  ASSERT_NE(old, nullptr);
  for (int i = 0; i < n - 1; ++i) delete d.Remove(1 + 5003 * i);
  EXPECT_LT(g_idCalls, 10 * n);
  EXPECT_EQ(d.Remove(1 + 5003 * (n - 1)), &replacement);
  delete old;
  EXPECT_EQ(d.Count(), 0);
}

TEST(ElemDbObjectMap, TableSizeAndNewIDs) {
  TableSizeGuard guard;
  SchemaFactory f;
  CTElemDbObjectMap::SetTableSize(8);
  EXPECT_EQ(CTElemDbObjectMap::GetTableSize(), guard.prev);
  CTElemDbObjectMap::SetTableSize(9);
  EXPECT_EQ(CTElemDbObjectMap::GetTableSize(), 9u);
  CTElemDbObjectMap::SetTableSize(5003);

  CTElemDbObjectMap m(f.GetTableInfo(kProject));
  EXPECT_EQ(m.TableSize(), 5003u);
  m.SetMaxID(41);
  EXPECT_EQ(m.NewObject(0)->GetID(), 42);
  EXPECT_EQ(m.GetMaxID(), 42);
  CTElemDbObject* r100 = m.NewObject(100);
  EXPECT_EQ(r100->GetID(), 100);
  EXPECT_EQ(r100->Values().GetIntegerValue(0), 100);
  EXPECT_EQ(m.NewObject(7)->GetID(), 7);
  EXPECT_EQ(m.GetMaxID(), 100);
  EXPECT_EQ(m.FindObject(7)->GetStatus(), 0);
  EXPECT_EQ(m.Count(), 3);
  m.RemoveAll(true);
  EXPECT_EQ(m.GetMaxID(), 0);
  EXPECT_EQ(m.FindObject(42), nullptr);
}

TEST(ElemDbObject, CopyKeepsValuesStatusAndReferrers) {
  SchemaFactory f;
  CTElemDbObject r(f.GetTableInfo(kProject));
  EXPECT_EQ(r.GetID(), -1);
  r.SetID(3);
  r.SetStatus(CTElemDbObject::UPDATED);
  r.Values().SetUnicodeStringValue(fx::Name, QStringLiteral("P"));
  r.Values().SetBinaryBytes(fx::Data, QByteArray("\x01\x02", 2));
  r.AddReferrer(f.roomProject, kRoom, 9);
  r.AddReferrer(f.roomProject, kRoom, 9);  // no duplicate
  r.AddReferrer(f.noteAbout, kNote, 2);
  std::unique_ptr<CTElemDbObject> c = CTElemDbObject::Copy(r);
  EXPECT_EQ(c->GetID(), 3);
  EXPECT_EQ(c->GetStatus(), CTElemDbObject::UPDATED);
  EXPECT_EQ(c->Values().GetUnicodeStringValue(fx::Name), QStringLiteral("P"));
  EXPECT_EQ(c->Values().GetBinaryBytes(fx::Data), QByteArray("\x01\x02", 2));
  ASSERT_EQ(c->Referrers().Count(), 2);
  EXPECT_NE(c->Referrers().Items(0), r.Referrers().Items(0));  // entries of its own
  r.RemoveReferrer(f.roomProject, kRoom, 9);
  EXPECT_EQ(r.Referrers().Count(), 1);
  EXPECT_TRUE(c->HasReferrer(f.roomProject, kRoom, 9));
}

// The bookkeeping the layers and the file reader rely on, driven on a base layer directly.
class MapBookkeeping : public ::testing::Test {
protected:
  MapBookkeeping() : tables(db.prj.Tables()), layer(CTTransactionLayer::CreateSimple(tables)) {}
  CTElemDbObject* put(int cls, int id, std::vector<std::pair<int, int>> ints = {}) {
    CTValueList v(&db.f.GetTableInfo(cls)->GetFieldInfo());
    v.SetIntegerValue(0, id);
    for (auto [ix, n] : ints) v.SetIntegerValue(ix, n);
    return layer->InsertObject(cls, v);
  }
  MemDb db;
  const ObjectList& tables;
  std::unique_ptr<CTTransactionLayer> layer;
};

TEST_F(MapBookkeeping, ReferrerListsFollowReferenceChanges) {
  CTElemDbObject* p1 = put(kProject, 1);
  CTElemDbObject* p2 = put(kProject, 2);
  CTElemDbObject* room = put(kRoom, 1, {{2, kProject}, {3, 1}});
  EXPECT_TRUE(p1->HasReferrer(db.f.roomProject, kRoom, 1));
  CTElemDbObjectMap* rooms = layer->Map(kRoom);

  // The same reference again changes nothing.
  CTValueList same(room->Values().Model());
  same.CopyValues(room->Values(), 0, true, true);
  rooms->StoreReferences(layer.get(), same, &room->Values());
  EXPECT_EQ(p1->Referrers().Count(), 1);

  // Moving it takes the entry from the old target to the new one.
  CTValueList moved(room->Values().Model());
  moved.CopyValues(room->Values(), 0, true, true);
  moved.SetIntegerValue(3, 2);
  rooms->StoreReferences(layer.get(), moved, &room->Values());
  EXPECT_EQ(p1->Referrers().Count(), 0);
  EXPECT_TRUE(p2->HasReferrer(db.f.roomProject, kRoom, 1));

  // Removing the referring record takes it out of every target's list.
  room->Values().CopyValues(moved, 1, true, false);
  room->RemoveReferences(layer.get());
  EXPECT_EQ(p2->Referrers().Count(), 0);
}

TEST_F(MapBookkeeping, OneToOneAllowsOnlyOneReferrer) {
  put(kIndoor, 5);
  put(kNode, 1, {{1, kIndoor}, {2, 5}});
  CTValueList again(&db.f.GetTableInfo(kNode)->GetFieldInfo());
  again.SetIntegerValue(0, 1);
  again.SetIntegerValue(1, kIndoor);
  again.SetIntegerValue(2, 5);
  EXPECT_TRUE(layer->Map(kNode)->CheckIntegrity(layer.get(), again, nullptr));  // the same referrer
  again.SetIntegerValue(0, 2);
  QString msg;
  EXPECT_EQ(CodeOf([&] { layer->Map(kNode)->CheckIntegrity(layer.get(), again, nullptr); }, &msg),
            excOneToOne);
  EXPECT_EQ(msg, QStringLiteral("CTDbException: 1-to-1 relation with table Tbl_DuvDevice"));
  EXPECT_EQ(CodeOf([&] { put(kNode, 2, {{1, kIndoor}, {2, 5}}); }), excOneToOne);
  EXPECT_EQ(layer->Map(kNode)->Count(), 1);
}

// The checks the file reader runs on every record after the population section.
TEST_F(MapBookkeeping, ReadingMapsFileClassIndexesAndRangeChecksReferences) {
  const bool prevAuto = CTMemDbEngine::GetAutoCorrect();
  put(kProject, 1);
  put(kIndoor, 4);
  // The file numbered the project table 3 and the indoor table 7.
  ObjectList tmp;
  tmp.SetCount(8);
  CTElemDbObjectMap fileProject(db.f.GetTableInfo(kProject)),
      fileIndoor(db.f.GetTableInfo(kIndoor));
  tmp.SetItems(3, &fileProject);
  tmp.SetItems(7, &fileIndoor);

  CTElemDbObjectMap* notes = layer->Map(kNote);
  CTElemDbObjectMap* nodes = layer->Map(kNode);
  struct Case {
    int cls, id;          // as in the file
    int wantCls, wantID;  // after the check
  };
  // A reference without integrity: mapped, or emptied when it cannot name a live record here.
  for (const Case& c : std::vector<Case>{{3, 1, kProject, 1},
                                         {3, 2, 0, 0},    // missing record of this database
                                         {400, 1, 0, 0},  // class index beyond any table
                                         {-5, 1, 0, 0},   // negative class index
                                         {3, -2, 0, 0},   // negative ID
                                         {kModel, 8, kModel, 8}}) {  // another database: kept
    CTValueList v(&db.f.GetTableInfo(kNote)->GetFieldInfo());
    v.SetIntegerValue(0, 1);
    v.SetIntegerValue(2, c.cls);
    v.SetIntegerValue(3, c.id);
    EXPECT_TRUE(notes->CheckIntegrity(layer.get(), v, &tmp)) << c.cls << "," << c.id;
    EXPECT_EQ(v.GetIntegerValue(2), c.wantCls) << c.cls << "," << c.id;
    EXPECT_EQ(v.GetIntegerValue(3), c.wantID) << c.cls << "," << c.id;
  }

  // With integrity: a missing target drops the record under automatic correction (the values
  // stay as read), and fails the reading without it.
  CTValueList node(&db.f.GetTableInfo(kNode)->GetFieldInfo());
  node.SetIntegerValue(0, 1);
  node.SetIntegerValue(1, 7);
  node.SetIntegerValue(2, 4);
  node.SetIntegerValue(3, 3);  // the parent names the project table: no node 9 there
  node.SetIntegerValue(4, 9);
  CTMemDbEngine::SetAutoCorrect(true);
  EXPECT_FALSE(nodes->CheckIntegrity(layer.get(), node, &tmp));
  EXPECT_EQ(node.GetIntegerValue(1), 7);
  CTMemDbEngine::SetAutoCorrect(false);
  EXPECT_EQ(CodeOf([&] { nodes->CheckIntegrity(layer.get(), node, &tmp); }), excRelRequired);
  EXPECT_EQ(node.GetIntegerValue(1), 7);

  node.SetIntegerValue(3, 0);
  node.SetIntegerValue(4, 0);
  ASSERT_TRUE(nodes->CheckIntegrity(layer.get(), node, &tmp));
  EXPECT_EQ(node.GetIntegerValue(1), kIndoor);
  nodes->StoreReferencesAtRead(layer.get(), node);
  EXPECT_TRUE(layer->FindObject(kIndoor, 4)->HasReferrer(db.f.nodeDevice, kNode, 1));

  // A record whose required reference names a table without map is an orphan.
  EXPECT_FALSE(nodes->IsOrphan(layer.get(), node));
  node.SetIntegerValue(3, 2);  // index 2 has no table here
  node.SetIntegerValue(4, 5);
  EXPECT_TRUE(nodes->IsOrphan(layer.get(), node));
  tmp.Clear();
  CTMemDbEngine::SetAutoCorrect(prevAuto);
}
