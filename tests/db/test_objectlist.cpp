/*
 * Exercises ObjectList, a list of CTObject pointers, through small integer items. The tests cover
 * indexing, ownership, searching and filtering, iteration, appending and sorting. Most items live
 * on the stack and are only borrowed by the lists; where ownership matters, heap items report
 * their destruction through a shared counter. The callbacks at the top receive their arguments as
 * untyped pointers, so each test must pass the type that its callback casts to.
 */
#include <gtest/gtest.h>

#include "db/ObjectList.h"

namespace {

// An item that counts its destruction.
struct Item : CTObject {
  // A null counter means that the destruction goes unrecorded.
  Item(int v, int* freed = nullptr) : value(v), freed(freed) {}
  ~Item() override {
    if (freed) ++*freed;
  }
  int value;
  int* freed;
};

// The cast is unchecked and the pointer is dereferenced, so lists used with these callbacks must
// hold non-null Items only.
int val(CTObject* o) { return static_cast<Item*>(o)->value; }
bool lessThan(CTObject* a, CTObject* b) { return val(a) < val(b); }
// Counts its calls through data, which lets the sort test see whether anything was compared.
bool greaterThan(CTObject* a, CTObject* b, void* data) {
  ++*static_cast<int*>(data);
  return val(a) > val(b);
}
bool equalsData(CTObject* o, void* data) { return val(o) == *static_cast<int*>(data); }
bool inRange(CTObject* o, void* lo, void* hi) {
  return val(o) >= *static_cast<int*>(lo) && val(o) <= *static_cast<int*>(hi);
}
// Rejects each item but counts it, showing how many items a search or filter looked at.
bool never(CTObject*, void* calls) {
  ++*static_cast<int*>(calls);
  return false;
}

std::vector<int> values(const ObjectList& l) {
  std::vector<int> v;
  for (Item* i : l.As<Item>()) v.push_back(i->value);
  return v;
}

}  // namespace

TEST(ObjectList, PlainListOperationsAndIndexErrors) {
  Item a(1), b(2), c(3);
  ObjectList l;
  EXPECT_EQ(l.Add(&a), 0);
  EXPECT_EQ(l.Add(&c), 1);
  l.Insert(1, &b);
  EXPECT_EQ(values(l), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(l.IndexOf(&c), 2);
  Item other(9);
  EXPECT_EQ(l.IndexOf(&other), -1);
  EXPECT_FALSE(l.Contains(&other));
  l.Exchange(0, 2);
  EXPECT_EQ(values(l), (std::vector<int>{3, 2, 1}));
  l.Delete(1);
  EXPECT_EQ(values(l), (std::vector<int>{3, 1}));
  // Growing from 2 to 4 entries fills the new ones with null. Index 3 is then valid and index 4,
  // equal to the count, is the first one out of range.
  l.SetCount(4);
  EXPECT_EQ(l.Items(3), nullptr);
  EXPECT_THROW(l.Items(4), EListError);
  EXPECT_THROW(l.Items(-1), EListError);
  EXPECT_THROW(l.SetItems(4, &a), EListError);
  EXPECT_THROW(l.Exchange(0, 7), EListError);
  l.Clear();
  EXPECT_EQ(l.Count(), 0);
}

TEST(ObjectList, OwnershipFollowsHowTheListIsReleased) {
  int freed = 0;
  {
    // Clearing or dropping a list leaves its items alive.
    Item* a = new Item(1, &freed);
    auto borrowing = std::make_unique<ObjectList>();
    borrowing->Add(a);
    borrowing->Clear();
    // The same item goes in again, so that it is tested against both Clear and the destruction of
    // the list.
    borrowing->Add(a);
    borrowing.reset();
    EXPECT_EQ(freed, 0);
    delete a;
    EXPECT_EQ(freed, 1);
  }
  freed = 0;
  // ReleaseList frees the items (skipping nil entries), frees the list and clears the variable.
  ObjectList* owning = new ObjectList;
  owning->Add(new Item(1, &freed));
  owning->Add(nullptr);
  owning->Add(new Item(2, &freed));
  ObjectList::ReleaseList(owning);
  EXPECT_EQ(owning, nullptr);
  EXPECT_EQ(freed, 2);
  ObjectList::ReleaseList(owning);  // a nil variable: nothing happens

  std::unique_ptr<ObjectList> up = std::make_unique<ObjectList>();
  up->Add(new Item(3, &freed));
  // The unique_ptr overload frees the item too, whereas a plain reset would drop just the list.
  // The counter goes on from 2.
  ObjectList::ReleaseList(up);
  EXPECT_EQ(up, nullptr);
  EXPECT_EQ(freed, 3);

  ObjectList kept;
  kept.Add(new Item(4, &freed));
  // Frees the items but keeps the list object, which is a local variable here.
  kept.ClearAndDestroy();
  EXPECT_EQ(kept.Count(), 0);
  EXPECT_EQ(freed, 4);
}

TEST(ObjectList, SearchAndFilterTakeCallbacksWithData) {
  Item a(1), b(2), c(3), d(2);
  ObjectList l;
  for (Item* i : {&a, &b, &c, &d}) l.Add(i);
  int two = 2, lo = 2, hi = 3, calls = 0;
  EXPECT_EQ(l.Search(equalsData, &two), &b);  // the first match
  EXPECT_EQ(l.SearchIndex(equalsData, &two), 1);
  EXPECT_EQ(l.Search2(inRange, &lo, &hi), &b);

  std::unique_ptr<ObjectList> f = l.Filter2(inRange, &lo, &hi);
  // The matches b, c and d keep their order in the list.
  EXPECT_EQ(values(*f), (std::vector<int>{2, 3, 2}));
  EXPECT_EQ(f->Items(0), &b);  // items shared

  // Without a match the result is an empty list, not null, and all four items have been offered to
  // the callback.
  std::unique_ptr<ObjectList> none = l.Filter(never, &calls);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Count(), 0);
  EXPECT_EQ(calls, 4);

  ObjectList empty;
  calls = 0;
  EXPECT_EQ(empty.Search(never, &calls), nullptr);
  EXPECT_EQ(empty.SearchIndex(never, &calls), -1);
  EXPECT_EQ(calls, 0);

  EXPECT_EQ(l.SearchIf([](CTObject* o) { return val(o) == 3; }), &c);
  EXPECT_EQ(l.FilterIf([](CTObject* o) { return val(o) == 2; })->Count(), 2);
}

TEST(ObjectList, IterationTakesTheCountOnce) {
  Item a(1), b(2), extra(9);
  ObjectList l;
  l.Add(&a);
  l.Add(&b);
  int visits = 0;
  struct Ctx {
    ObjectList* l;
    Item* extra;
    int* visits;
  } ctx{&l, &extra, &visits};
  l.Apply(
      [](CTObject*, void* data) {
        auto* c = static_cast<Ctx*>(data);
        ++*c->visits;
        c->l->Add(c->extra);
      },
      &ctx);
  EXPECT_EQ(visits, 2);  // items appended meanwhile are not visited
  // Two visits appended one item each: 2 + 2 = 4. The deleting pass below starts with these four;
  // after two visits only two remain, so fetching index 2 raises the error.
  EXPECT_EQ(l.Count(), 4);

  // Removing items from within the callback runs into the list-index error.
  EXPECT_THROW(
      l.Apply([](CTObject*, void* data) { static_cast<ObjectList*>(data)->Delete(0); }, &l),
      EListError);
}

TEST(ObjectList, AddObjectsAppendsInOrder) {
  Item a(1), b(2), c(3);
  ObjectList l, m;
  l.Add(&a);
  m.Add(&b);
  m.Add(&c);
  l.AddObjects(m);
  EXPECT_EQ(values(l), (std::vector<int>{1, 2, 3}));
  // Appending a list to itself must stop after the original three entries.
  l.AddObjects(l);
  EXPECT_EQ(values(l), (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST(ObjectList, GapSortOrdersByThePredicate) {
  // The inputs cover reversed, repeated, already sorted, single and empty lists.
  for (const auto& in : std::vector<std::vector<int>>{
           {3, 1, 2}, {5, 4, 3, 2, 1}, {2, 9, 1, 9, 0, 7, 3, 3, 8}, {1, 2, 3, 4}, {42}, {}}) {
    // Owns the items and is declared before the list, so they outlive the pointers in it.
    std::vector<std::unique_ptr<Item>> items;
    ObjectList l;
    for (int v : in) {
      items.push_back(std::make_unique<Item>(v));
      l.Add(items.back().get());
    }
    l.Sort(lessThan);
    std::vector<int> expect = in;
    std::sort(expect.begin(), expect.end());
    EXPECT_EQ(values(l), expect);

    int calls = 0;
    // The list is already ascending at this point, so this pass has to turn it round.
    l.Sort2(greaterThan, &calls);
    std::sort(expect.begin(), expect.end(), std::greater<>());
    EXPECT_EQ(values(l), expect);
    if (in.size() < 2) {
      EXPECT_EQ(calls, 0);  // nothing to compare
    }
  }
  // Equal items are left in place.
  Item x(5), y(5);
  ObjectList l;
  l.Add(&x);
  l.Add(&y);
  l.Sort(lessThan);
  EXPECT_EQ(l.Items(0), &x);
  EXPECT_EQ(l.Items(1), &y);
  // This orders by address, and the relative placement of x and y isn't fixed, so only the count
  // is checked.
  l.SortBy([](CTObject* a, CTObject* b) { return &*a > &*b; });
  EXPECT_EQ(l.Count(), 2);
}
