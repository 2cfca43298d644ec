// List, combo and tree boxes filled with persistent objects: the items, the selection kept
// across a refill, the tree lookups and the tree's mouse-down selection.
#include "test_persobjdialog_fixture.h"

#include "tests/support/GTestQt.h"

#include <QComboBox>
#include <QListWidget>
#include <QPixmap>
#include <QSignalSpy>
#include <QTreeWidget>

#include <vector>

#include "base/widgets/PersObjDialog.h"

using namespace podlg;

namespace {

// Fills list and combo boxes with persistent objects, and finds and selects such objects in trees.
// ListBox and ComboBox give both widgets the same methods, so each FillBox test is written once
// and run for both; Spec rows describe the objects that its lists are built from. Boxes and tree
// nodes only refer to the objects, while the lists hold them until a test destroys them
// explicitly. A selection that has to survive a reload is therefore found again by text or by
// class and ID, not by pointer.
struct Spec {
  int cls;
  int id;
  const char* name;
};

// The two kinds of boxes behind one face, so every case runs on both.
struct ListBox {
  QListWidget box;
  void Fill(const ObjectList* l, bool descr, const CTDbObject* sel, bool keep) {
    TPersObjDialog::FillListBox(&box, l, descr, sel, keep);
  }
  int Current() const { return box.currentRow(); }
  void Select(int i) { box.setCurrentRow(i); }
  QStringList Texts() const {
    QStringList t;
    for (int i = 0; i < box.count(); ++i) t << box.item(i)->text();
    return t;
  }
  CTDbObject* Object(int i) const { return TPersObjDialog::ObjectOf(box.item(i)); }
  void AddPlain(const QString& text) { box.addItem(text); }
  // The signal in its string form lets one test watch either widget with QSignalSpy without naming
  // the widget's type.
  const char* signal() const { return SIGNAL(currentRowChanged(int)); }
};

// The items of a combo box are no objects of their own, so texts and database objects are read
// through the box by index.
struct ComboBox {
  QComboBox box;
  void Fill(const ObjectList* l, bool descr, const CTDbObject* sel, bool keep) {
    TPersObjDialog::FillComboBox(&box, l, descr, sel, keep);
  }
  int Current() const { return box.currentIndex(); }
  void Select(int i) { box.setCurrentIndex(i); }
  QStringList Texts() const {
    QStringList t;
    for (int i = 0; i < box.count(); ++i) t << box.itemText(i);
    return t;
  }
  CTDbObject* Object(int i) const { return TPersObjDialog::ObjectOf(&box, i); }
  void AddPlain(const QString& text) { box.addItem(text); }
  const char* signal() const { return SIGNAL(currentIndexChanged(int)); }
};

// The tests reach these members through this->, because the fixture is a base class that depends
// on the box type and its names are not found otherwise.
template <class Box>
class FillBox : public PersObjFixture {
protected:
  // A new list (owning its objects) of rooms and halls.
  std::unique_ptr<ObjectList> Objects(const std::vector<Spec>& specs) {
    auto l = std::make_unique<ObjectList>();
    // The list stores plain pointers, so release() gives up each room to it. The test has to call
    // ReleaseList, or the rooms leak.
    for (const Spec& s : specs) l->Add(Room(s.id, QString::fromLatin1(s.name), s.cls).release());
    return l;
  }
  Box b;
};

using BoxKinds = ::testing::Types<ListBox, ComboBox>;
TYPED_TEST_SUITE(FillBox, BoxKinds);

TYPED_TEST(FillBox, ItemsFollowTheListWithTheirObjects) {
  auto rooms = this->Objects({{kRoom, 1, "Kitchen"}, {kHall, 2, "Entrance"}});
  auto described = std::make_unique<DescribedRoom>(0, this->f.get());
  described->SetName("Attic");
  // The list now refers to a room that the unique_ptr still owns, so this entry must be taken out
  // before the list is released.
  rooms->Insert(1, described.get());
  rooms->Add(nullptr);
  CTObjectReference notAnObject(kRoom, 9);
  // The list has five entries now, but the null and the reference get no item: three texts follow,
  // and the item indexes still match the first three entries.
  rooms->Add(&notAnObject);

  this->b.Fill(rooms.get(), false, nullptr, false);
  EXPECT_EQ(this->b.Texts(), (QStringList{"Kitchen", "Attic", "Entrance"}));
  EXPECT_EQ(this->b.Object(0), rooms->Items(0));
  EXPECT_EQ(this->b.Object(1), described.get());
  EXPECT_EQ(this->b.Object(2), rooms->Items(2));
  // A combo box would select its first item by itself: the fill leaves none selected.
  EXPECT_EQ(this->b.Current(), -1);

  // Only Attic overrides its descriptive name, so it alone changes, to "Room Attic".
  this->b.Fill(rooms.get(), true, nullptr, false);
  EXPECT_EQ(this->b.Texts(), (QStringList{"Kitchen", "Room Attic", "Entrance"}));

  // Entries that the list does not own must go before ReleaseList destroys the rest: the reference
  // and the null from the end, then Attic at index 1. Otherwise objects owned elsewhere would be
  // deleted.
  rooms->Delete(rooms->Count() - 1);
  rooms->Delete(rooms->Count() - 1);
  rooms->Delete(1);
  ObjectList::ReleaseList(rooms);
}

TYPED_TEST(FillBox, GivenObjectIsSelectedOrNothing) {
  auto rooms = this->Objects({{kRoom, 1, "Kitchen"}, {kRoom, 2, "Bath"}, {kRoom, 3, "Hall"}});
  auto other = this->Room(2, "Bath");  // same identity and name, but not an item of the list

  this->b.Fill(rooms.get(), false, nullptr, false);
  this->b.Select(0);
  this->b.Fill(rooms.get(), false, static_cast<CTDbObject*>(rooms->Items(2)),
               true);  // the given object wins over the kept one
  EXPECT_EQ(this->b.Current(), 2);
  // A given object is looked for by pointer, so its twin is not found. The box ends without a
  // selection even though keeping is on and item 2 was selected: the kept selection does not stand
  // in for a given object that is missing.
  this->b.Fill(rooms.get(), false, other.get(), true);
  EXPECT_EQ(this->b.Current(), -1);
  this->b.Select(1);
  this->b.Fill(rooms.get(), false, nullptr, false);  // neither given nor kept
  EXPECT_EQ(this->b.Current(), -1);
  ObjectList::ReleaseList(rooms);
}

// The selection kept across a refill: the items of the old list are gone (released before the
// refill, as callers do) and a reloaded list holds other objects.
TYPED_TEST(FillBox, KeptSelectionFoundAgainByTextThenIdentity) {
  struct Case {
    const char* what;
    std::vector<Spec> before;
    int selected;
    std::vector<Spec> after;
    int expected;
  };
  // The text is tried first, ignoring case, and then class and ID. In the third case "Kitchen"
  // matches "KITCHEN" at 1, although room 1 itself is at 0. An empty text would match the wrong
  // room at 0, so it is skipped and the identity finds room 1 at 1.
  const std::vector<Case> cases = {
      {"same object elsewhere",
       {{kRoom, 1, "Kitchen"}, {kRoom, 2, "Bath"}},
       1,
       {{kRoom, 2, "Bath"}, {kRoom, 1, "Kitchen"}, {kRoom, 3, "Hall"}},
       0},
      {"renamed object by its identity",
       {{kRoom, 1, "Kitchen"}, {kRoom, 2, "Bath"}},
       0,
       {{kRoom, 2, "Bath"}, {kRoom, 1, "Scullery"}},
       1},
      {"text wins over the same object",
       {{kRoom, 1, "Kitchen"}, {kRoom, 2, "Bath"}},
       0,
       {{kRoom, 1, "Scullery"}, {kRoom, 2, "KITCHEN"}},
       1},
      {"same ID of another class is another object",
       {{kRoom, 1, "Kitchen"}},
       0,
       {{kHall, 1, "Hall"}, {kRoom, 1, "Lounge"}},
       1},
      {"empty text is not looked for", {{kRoom, 1, ""}}, 0, {{kRoom, 2, ""}, {kRoom, 1, ""}}, 1},
      {"object and text gone", {{kRoom, 1, "Kitchen"}}, 0, {{kRoom, 2, "Bath"}}, -1},
      {"nothing selected before", {{kRoom, 1, "Kitchen"}}, -1, {{kRoom, 1, "Kitchen"}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto before = this->Objects(c.before);
    this->b.Fill(before.get(), false, nullptr, false);
    this->b.Select(c.selected);
    // The box still has its items, but their objects are deleted now. The next fill must work from
    // the identity kept with the item, since reading the old object would touch freed memory.
    ObjectList::ReleaseList(before);
    auto after = this->Objects(c.after);
    this->b.Fill(after.get(), false, nullptr, true);
    EXPECT_EQ(this->b.Current(), c.expected);
    ObjectList::ReleaseList(after);
  }
}

TYPED_TEST(FillBox, ItemWithoutObjectIsKeptByItsText) {
  // A plain item has no object and so no identity; "bath" can only be matched by its text, which
  // finds "Bath" at index 1.
  this->b.AddPlain("bath");
  this->b.Select(0);
  auto rooms = this->Objects({{kRoom, 1, "Kitchen"}, {kRoom, 2, "Bath"}});
  this->b.Fill(rooms.get(), false, nullptr, true);
  EXPECT_EQ(this->b.Current(), 1);
  ObjectList::ReleaseList(rooms);
}

TYPED_TEST(FillBox, ErrorEndsTheFillingQuietly) {
  auto rooms = this->Objects({{kRoom, 1, "Kitchen"}, {kRoom, 2, "Bath"}});
  this->b.Fill(rooms.get(), false, nullptr, false);
  this->b.Select(0);
  auto broken = std::make_unique<BrokenRoom>(0, this->f.get());
  // The list is now Kitchen, the broken room, Bath. The first item is added, the second throws
  // when its name is read, and so Bath is never reached and the kept selection is not restored.
  rooms->Insert(1, broken.get());

  // Created after the first fill and the selection, so only changes caused by the later fills
  // would be counted.
  QSignalSpy changes(&this->b.box, this->b.signal());
  EXPECT_NO_THROW(this->b.Fill(rooms.get(), false, nullptr, true));
  EXPECT_EQ(this->b.Texts(), QStringList{"Kitchen"});
  EXPECT_EQ(this->b.Current(), -1);
  // Updates must be on again even when the filling ends early, or the box would no longer repaint.
  EXPECT_TRUE(this->b.box.updatesEnabled());

  // Without the broken room Bath is back at index 1, and the next fill shows that the box still
  // works after the error.
  rooms->Delete(1);
  this->b.Fill(rooms.get(), false, static_cast<CTDbObject*>(rooms->Items(1)), false);
  EXPECT_EQ(this->b.Current(), 1);
  // Programmatic refills never run the box's change handlers.
  EXPECT_EQ(changes.count(), 0);

  // A null list empties the box instead of leaving the old items.
  this->b.Fill(nullptr, false, nullptr, true);
  EXPECT_TRUE(this->b.Texts().isEmpty());
  EXPECT_EQ(this->b.Current(), -1);
  ObjectList::ReleaseList(rooms);
}

// ---------------------------------------------------------------------------------------------
// Trees

class TreeOfObjects : public PersObjFixture {
protected:
  // The item's constructor attaches it to its parent or, without one, to the tree as a top-level
  // node. The tree then owns the node, but not the object set on it.
  QTreeWidgetItem* Node(QTreeWidgetItem* parent, const QString& text, CTDbObject* obj) {
    auto* n = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    n->setText(0, text);
    TPersObjDialog::SetNodeObject(n, obj);
    return n;
  }
  // project
  //   Kitchen (room 1)
  //     Hall 1 (hall 1)
  //   "label" (an integer as data)
  //   Kitchen again (room 1, a second node of the same object)
  // Bath (room 2)
  void Build(ObjectList& objs) {
    // Build can run twice in one test. Nodes left from the first run would refer to destroyed
    // objects and be met first by a search.
    tree.clear();
    objs.Add(Room(1, "Kitchen").release());
    objs.Add(Room(1, "Hall 1", kHall).release());
    objs.Add(Room(1, "Kitchen").release());
    objs.Add(Room(2, "Bath").release());
    QTreeWidgetItem* project = Node(nullptr, "project", nullptr);
    QTreeWidgetItem* kitchen = Node(project, "Kitchen", objs.ItemAs<CTDbObject>(0));
    Node(kitchen, "Hall 1", objs.ItemAs<CTDbObject>(1));
    // Puts an integer under the role used for objects, so a lookup has to pass over data of
    // another type instead of treating it as a pointer.
    Node(project, "label", nullptr)->setData(0, TPersObjDialog::ObjectRole, 1);
    Node(project, "Kitchen again", objs.ItemAs<CTDbObject>(2));
    Node(nullptr, "Bath", objs.ItemAs<CTDbObject>(3));
    // Nodes under a collapsed parent have no visible rectangle, and the mouse test takes its
    // positions from those rectangles.
    tree.expandAll();
  }
  QTreeWidget tree;
};

TEST_F(TreeOfObjects, NodeFoundByClassIndexAndID) {
  ObjectList objs;
  Build(objs);
  EXPECT_EQ(TPersObjDialog::FindTreeNodeFor(&tree, kRoom, 1)->text(0),
            "Kitchen");  // the first in tree order
  EXPECT_EQ(TPersObjDialog::FindTreeNodeFor(&tree, kHall, 1)->text(0), "Hall 1");
  EXPECT_EQ(TPersObjDialog::FindTreeNodeFor(&tree, objs.ItemAs<CTDbObject>(3))->text(0), "Bath");
  EXPECT_EQ(TPersObjDialog::FindTreeNodeFor(&tree, kRoom, 3), nullptr);
  EXPECT_EQ(TPersObjDialog::FindTreeNodeFor(&tree, kHall, 2), nullptr);
  EXPECT_EQ(TPersObjDialog::FindTreeNodeFor(&tree, nullptr), nullptr);
  EXPECT_EQ(TPersObjDialog::ObjectOf(TPersObjDialog::FindTreeNodeFor(&tree, kHall, 1)),
            objs.Items(1));
  objs.ClearAndDestroy();
}

TEST_F(TreeOfObjects, SelectionKeptAcrossARebuildByReference) {
  ObjectList objs;
  Build(objs);
  tree.setCurrentItem(TPersObjDialog::FindTreeNodeFor(&tree, kHall, 1));
  // Copies class and ID out of the object, so it stays usable after the objects are destroyed in
  // the next step.
  const CTObjectReference kept(TPersObjDialog::ObjectOf(tree.currentItem()));
  objs.ClearAndDestroy();

  ObjectList reloaded;
  Build(reloaded);
  tree.setCurrentItem(TPersObjDialog::FindTreeNodeFor(&tree, kept.ClsID(), kept.ObjID()));
  ASSERT_NE(tree.currentItem(), nullptr);
  EXPECT_EQ(tree.currentItem()->text(0), "Hall 1");
  EXPECT_EQ(TPersObjDialog::ObjectOf(tree.currentItem()), reloaded.Items(1));
  reloaded.ClearAndDestroy();
}

TEST_F(TreeOfObjects, MouseDownSelectsOnlyOnALabelOrIcon) {
  ObjectList objs;
  Build(objs);
  QPixmap icon(16, 16);
  icon.fill(Qt::red);
  QTreeWidgetItem* bath = TPersObjDialog::FindTreeNodeFor(&tree, kRoom, 2);
  bath->setIcon(0, icon);
  tree.resize(400, 300);
  tree.show();

  QTreeWidgetItem* kitchen = TPersObjDialog::FindTreeNodeFor(&tree, kRoom, 1);
  QTreeWidgetItem* hall = TPersObjDialog::FindTreeNodeFor(&tree, kHall, 1);
  const QRect hallCell = tree.visualRect(tree.indexFromItem(hall));
  const QRect bathCell = tree.visualRect(tree.indexFromItem(bath));
  // The cell starts where the label starts, after the indentation, and runs on past the text. The
  // label's width is needed to tell a point on the text from one further right in the same cell.
  const int textW = tree.fontMetrics().horizontalAdvance("Hall 1");

  struct Case {
    const char* what;
    QPoint at;
    Qt::MouseButton button;
    QTreeWidgetItem* expected;
  };
  // Half the text width lies on the label, while textW + 40 is beyond it in the same row. Left - 4
  // falls into the indentation, and 40 below the last row there is no node.
  const std::vector<Case> cases = {
      {"another node's label", hallCell.topLeft() + QPoint(textW / 2, 2), Qt::LeftButton, hall},
      {"a label with the right button", hallCell.topLeft() + QPoint(textW / 2, 2), Qt::RightButton,
       hall},
      {"a node's icon", bathCell.topLeft() + QPoint(4, bathCell.height() / 2), Qt::RightButton,
       bath},
      {"right of the label in its row", QPoint(hallCell.left() + textW + 40, hallCell.center().y()),
       Qt::RightButton, kitchen},
      {"the indentation before a node", QPoint(hallCell.left() - 4, hallCell.center().y()),
       Qt::LeftButton, kitchen},
      {"empty space below the nodes", QPoint(20, bathCell.bottom() + 40), Qt::RightButton, kitchen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from Kitchen, so Kitchen as the expected node means that the click left the
    // selection alone.
    tree.setCurrentItem(kitchen);
    TPersObjDialog::TreeViewMouseDown(&tree, c.button, Qt::ShiftModifier, c.at.x(), c.at.y());
    EXPECT_EQ(tree.currentItem(), c.expected);
  }

  // A tree without selected node keeps it so.
  tree.setCurrentItem(nullptr);
  // The point is on Hall's label, yet nothing gets selected: the call moves an existing selection
  // but does not start one.
  TPersObjDialog::TreeViewMouseDown(&tree, Qt::RightButton, {}, hallCell.left() + textW / 2,
                                    hallCell.top() + 2);
  EXPECT_EQ(tree.currentItem(), nullptr);
  objs.ClearAndDestroy();
}

}  // namespace
