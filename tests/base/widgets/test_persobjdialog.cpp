// The dialog on persistent objects: the edited objects, the editing flow on a working copy for
// one object and for several, read-only mode; and the object references it keeps selections by.
#include "test_persobjdialog_fixture.h"

#include "tests/support/GTestQt.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/widgets/PersObjDialog.h"

using namespace podlg;

namespace {

// A room dialog as the placement dialogs are written: the name is checked on a working copy
// and goes into the room only when every check passed.
class RoomDialog : public TPersObjDialog {
public:
  RoomDialog(CTDbObject* pObj, bool bReadOnly) : TPersObjDialog(nullptr, pObj, bReadOnly) {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("Room name", this);
    // The name check reports a refused name by this label's text: the object name ties the label
    // to the field, so an empty name gives the parameter "Room name".
    label->setObjectName("Lbl_Name");
    layout->addWidget(label);
    Txt_Name = new QLineEdit(this);
    layout->addWidget(Txt_Name);
  }
  QLineEdit* Txt_Name;

protected:
  // Reached through Prepare(). The edit field gets the room's name before the base class does its
  // part of the initialisation.
  void InitDialog() override {
    Txt_Name->setText(v_obj->GetName());
    TPersObjDialog::InitDialog();
  }
  // accept() depends on this answer: true ends with return code 1, false with 2. A read-only
  // dialog answers true at once, so it can be closed without anything being checked or changed.
  bool CanAccept() override {
    if (v_readOnly) return true;
    std::unique_ptr<CTDbObject> copy = CreateWorkingCopy();
    // Trimming turns "  Scullery " into "Scullery" and a name of blanks into an empty one, which
    // the check below refuses.
    copy->SetName(Txt_Name->text().trimmed());
    if (!copy->ChkName(this)) return false;
    return CommitWorkingCopy(copy.get());
  }
};

// The shared editing steps, callable from a test.
struct Steps : TPersObjDialog {
  using TPersObjDialog::ApplyToEdited;
  using TPersObjDialog::CommitWorkingCopy;
  using TPersObjDialog::CreateWorkingCopy;
  using TPersObjDialog::TPersObjDialog;
};

// Reads values back from the engine's rows, not from the objects, so a test can tell a change in
// memory from one that was written.
class PersObjDialogTest : public PersObjFixture {
protected:
  // The row is found by the object's table and ID and used without a null check, so the object
  // must be stored.
  QString StoredName(const CTDbObject& o) const {
    return e0->Row(o.TableIndex(), o.GetID())->GetUnicodeStringValue(1);
  }
  double StoredWeight(const CTDbObject& o) const {
    return e0->Row(kItem, o.GetID())->GetDoubleValue(ItemFld::Weight);
  }
};

TEST_F(PersObjDialogTest, EditedObjectsOfOneOrSeveral) {
  auto a = Room(1, "A"), b = Room(2, "B");
  TPersObjDialog one(nullptr, a.get(), true);
  EXPECT_EQ(one.Object(), a.get());
  EXPECT_EQ(one.Objects(), nullptr);
  EXPECT_EQ(one.EditedCount(), 1);
  EXPECT_FALSE(one.IsMultiEdit());
  EXPECT_TRUE(one.IsReadOnly());

  ObjectList both;
  // B goes in before A, so the order of the list and not the ID decides which object is the first.
  both.Add(b.get());
  both.Add(a.get());
  TPersObjDialog several(nullptr, &both);
  EXPECT_EQ(several.Object(), b.get());  // the first of the list
  EXPECT_EQ(several.Objects(), &both);
  EXPECT_EQ(several.EditedCount(), 2);
  EXPECT_EQ(several.EditedObject(1), a.get());
  // Indexes start at 0: with two objects, 2 is one past the end and gives null.
  EXPECT_EQ(several.EditedObject(2), nullptr);
  EXPECT_TRUE(several.IsMultiEdit());
  EXPECT_FALSE(several.IsReadOnly());

  ObjectList none;
  TPersObjDialog empty(nullptr, &none);
  EXPECT_EQ(empty.Object(), nullptr);
  EXPECT_EQ(empty.EditedCount(), 0);
  // The cast chooses the constructor for one object; a bare nullptr would fit the one for a list
  // as well.
  TPersObjDialog nothing(nullptr, static_cast<CTDbObject*>(nullptr));
  EXPECT_EQ(nothing.EditedCount(), 0);
}

TEST_F(PersObjDialogTest, AcceptedNameGoesIntoTheStoredRoom) {
  auto room = StoredRoom("Kitchen");
  const int id = room->GetID();
  RoomDialog dlg(room.get(), false);
  dlg.Prepare();
  EXPECT_EQ(dlg.Txt_Name->text(), "Kitchen");

  dlg.Txt_Name->setText("  Scullery ");
  dlg.accept();
  EXPECT_EQ(dlg.ReturnCode(), 1);
  EXPECT_EQ(room->GetName(), "Scullery");
  // The commit changes the room in place, so it keeps its ID and its row.
  EXPECT_EQ(room->GetID(), id);
  EXPECT_EQ(StoredName(*room), "Scullery");
  EXPECT_TRUE(sink.Entries().empty());
}

TEST_F(PersObjDialogTest, RefusedCheckLeavesTheRoomAsItWas) {
  auto room = StoredRoom("Kitchen");
  RoomDialog dlg(room.get(), false);
  dlg.Prepare();
  // Three blanks are trimmed to an empty name, so CanAccept stops before the commit and both the
  // object and its row keep "Kitchen".
  dlg.Txt_Name->setText("   ");
  dlg.accept();
  EXPECT_EQ(dlg.ReturnCode(), 2);
  EXPECT_EQ(room->GetName(), "Kitchen");
  EXPECT_EQ(StoredName(*room), "Kitchen");
  ASSERT_NE(sink.Last(), nullptr);
  EXPECT_EQ(sink.Last()->nMsg, DbMsg::ValueRequired);
  EXPECT_EQ(sink.Last()->params, QStringList{"Room name"});  // the caption on the dialog
}

TEST_F(PersObjDialogTest, ReadOnlyDialogChangesNothing) {
  auto room = StoredRoom("Kitchen");
  RoomDialog dlg(room.get(), true);
  dlg.Prepare();
  dlg.Txt_Name->setText("Scullery");
  dlg.accept();
  EXPECT_EQ(dlg.ReturnCode(), 1);
  EXPECT_EQ(room->GetName(), "Kitchen");
  EXPECT_EQ(StoredName(*room), "Kitchen");

  // The shared steps refuse too, whatever a dialog calls.
  Steps steps(nullptr, room.get(), true);
  // A copy can still be made in read-only mode, since it leaves the edited object alone. Only the
  // steps that would change that object refuse: the commit returns false and ApplyToEdited reports
  // 0 objects.
  auto copy = steps.CreateWorkingCopy();
  copy->SetName("Scullery");
  EXPECT_FALSE(steps.CommitWorkingCopy(copy.get()));
  EXPECT_EQ(steps.ApplyToEdited([](CTDbObject& o) { o.SetName("Scullery"); }), 0);
  EXPECT_EQ(room->GetName(), "Kitchen");
}

TEST_F(PersObjDialogTest, WorkingCopyHasTheValuesButNoReferences) {
  auto room = StoredRoom("Kitchen");
  auto item = StoredItem(room.get(), 4.5);
  item->SetTag("shelf");
  Steps dlg(nullptr, item.get());

  std::unique_ptr<CTDbObject> copy = dlg.CreateWorkingCopy();
  ASSERT_NE(dynamic_cast<Cls_Item*>(copy.get()), nullptr);  // the class of the edited object
  EXPECT_FALSE(copy->IsStored());
  EXPECT_EQ(copy->GetID(), item->GetID());
  EXPECT_EQ(copy->GetDoubleValue(ItemFld::Weight), 4.5);
  EXPECT_EQ(copy->GetStringValue(ItemFld::Tag), "shelf");
  // Starting from -1 shows that the zeros checked below were written by GetRefValues and are not
  // left over.
  int cls = -1, id = -1;
  copy->GetRefValues(ItemFld::Room, cls, id);
  EXPECT_EQ(cls, 0);
  EXPECT_EQ(id, 0);

  // The commit takes the values, not the copy's empty reference, and writes the item.
  copy->SetDoubleValue(ItemFld::Weight, 7);
  // The ID is no value to be taken over: if 999 reached the item, it would stand for another row
  // and the write would miss its own.
  copy->SetID(999);
  EXPECT_TRUE(dlg.CommitWorkingCopy(copy.get()));
  EXPECT_EQ(item->GetWeight(), 7);
  EXPECT_NE(item->GetID(), 999);
  item->GetRoom_REF(cls, id);
  EXPECT_EQ(cls, kRoom);
  EXPECT_EQ(id, room->GetID());
  EXPECT_EQ(StoredWeight(*item), 7);
  // The object ID of the reference is in the column after ItemFld::Room, so this checks that the
  // written row still points to the room.
  EXPECT_EQ(e0->Row(kItem, item->GetID())->GetIntegerValue(ItemFld::Room + 1), room->GetID());
}

TEST_F(PersObjDialogTest, NewObjectIsChangedButNotWritten) {
  auto item = std::make_unique<Cls_Item>(0, f.get());
  Steps dlg(nullptr, item.get());
  auto copy = dlg.CreateWorkingCopy();
  copy->SetDoubleValue(ItemFld::Weight, 3);
  // The commit succeeds for an object without a row, but changes it only in memory. Nothing is
  // inserted, so storing a new object remains a separate step.
  EXPECT_TRUE(dlg.CommitWorkingCopy(copy.get()));
  EXPECT_EQ(item->GetWeight(), 3);
  EXPECT_FALSE(item->IsStored());
  EXPECT_EQ(e0->inserts, 0);
  // Without a copy there is nothing to commit, and the result is false.
  EXPECT_FALSE(dlg.CommitWorkingCopy(nullptr));
}

TEST_F(PersObjDialogTest, SeveralObjectsGetTheChangedValue) {
  auto room = StoredRoom("Kitchen");
  auto first = StoredItem(room.get(), 1), second = StoredItem(room.get(), 2);
  auto unsaved = std::make_unique<Cls_Item>(0, f.get());
  // Set on the second item only, to show later that applying a weight does not copy other values
  // from the first item to the rest.
  second->SetTag("kept");
  ObjectList items;
  for (CTDbObject* o :
       {static_cast<CTDbObject*>(first.get()), static_cast<CTDbObject*>(second.get()),
        static_cast<CTDbObject*>(unsaved.get())})
    items.Add(o);
  Steps dlg(nullptr, &items);

  // The result counts changed objects, not written rows: it is 3 here, although the unsaved item
  // has no row and only two are written.
  EXPECT_EQ(dlg.ApplyToEdited([](CTDbObject& o) { o.SetDoubleValue(ItemFld::Weight, 9); }), 3);
  for (const Cls_Item* i : {first.get(), second.get(), unsaved.get()}) EXPECT_EQ(i->GetWeight(), 9);
  EXPECT_EQ(StoredWeight(*first), 9);
  EXPECT_EQ(StoredWeight(*second), 9);
  EXPECT_EQ(second->GetTag(), "kept");  // values not changed stay each object's own
  EXPECT_FALSE(unsaved->IsStored());

  // One object alone goes through the same step.
  Steps single(nullptr, first.get());
  EXPECT_EQ(single.ApplyToEdited([](CTDbObject& o) { o.SetDoubleValue(ItemFld::Weight, 5); }), 1);
  EXPECT_EQ(StoredWeight(*first), 5);
}

// ---------------------------------------------------------------------------------------------
// Object references

class ObjectReferenceOfObjects : public PersObjFixture {};

TEST_F(ObjectReferenceOfObjects, IdentityOfAnObjectAndFoundInAList) {
  // Kitchen and Hall share ID 1 and differ only in their class, so a comparison by ID alone would
  // mix them up.
  auto kitchen = Room(1, "Kitchen"), hall = Room(1, "Hall", kHall), bath = Room(2, "Bath");
  const CTObjectReference ref(hall.get());
  EXPECT_EQ(ref, CTObjectReference(kHall, 1));  // the object's own class, not its parent's
  EXPECT_TRUE(ref.Refers(hall.get()));
  EXPECT_FALSE(ref.Refers(kitchen.get()));
  EXPECT_FALSE(ref.Refers(nullptr));
  EXPECT_TRUE(CTObjectReference(static_cast<const CTDbObject*>(nullptr)).IsEmpty());

  // Has the very class and ID looked for but is not a database object. FindIn must pass over it,
  // and over the null entry before it, to reach the hall at the end of the list.
  CTObjectReference notAnObject(kHall, 1);
  ObjectList mixed;
  for (CTObject* o : std::initializer_list<CTObject*>{nullptr, &notAnObject, kitchen.get(),
                                                      bath.get(), hall.get()})
    mixed.Add(o);
  EXPECT_EQ(ref.FindIn(mixed), hall.get());
  EXPECT_EQ(CTObjectReference(kRoom, 2).FindIn(&mixed), bath.get());
  EXPECT_EQ(CTObjectReference(kRoom, 3).FindIn(mixed), nullptr);
  EXPECT_EQ(ref.FindIn(nullptr), nullptr);
}

TEST_F(ObjectReferenceOfObjects, ResolvedWhileStoredAndGoneAfterRemoval) {
  auto room = StoredRoom("Kitchen");
  const CTObjectReference ref(room.get());

  // Resolve() hands over a new object that the caller owns, loaded with the class that the
  // reference names.
  std::unique_ptr<CTDbObject> again = ref.Resolve();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again.get(), room.get());
  EXPECT_EQ(again->GetName(), "Kitchen");
  EXPECT_NE(dynamic_cast<Cls_Room*>(again.get()), nullptr);

  CTDbObject* cached = ref.GetCached(f.get());
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(ref.GetCached(), cached);  // the table's own object, the same each time

  // Once the row is gone the reference still holds its class and ID, but resolving it gives null.
  // A caller has to test the result even for a reference that is not empty.
  room->Remove();
  EXPECT_EQ(ref.Resolve(f.get()), nullptr);
  EXPECT_EQ(CTObjectReference().Resolve(), nullptr);
  EXPECT_EQ(CTObjectReference().GetCached(), nullptr);
  EXPECT_EQ(CTObjectReference(kThing, 1).Resolve(), nullptr);  // abstract class
  EXPECT_EQ(CTObjectReference(77, 1).GetCached(), nullptr);    // no such class
}

TEST_F(ObjectReferenceOfObjects, SelectionsKeptAsAListOfReferences) {
  auto selections = std::make_unique<ObjectList>();
  selections->Add(new CTObjectReference(kRoom, 1));
  selections->Add(new CTObjectReference(kHall, 1));
  // Entries are compared by value, so a temporary with the same class and ID finds the second
  // entry at index 1. A reference that is not in the list gives -1.
  EXPECT_EQ(CTObjectReference::IndexIn(selections.get(), CTObjectReference(kHall, 1)), 1);
  EXPECT_EQ(CTObjectReference::IndexIn(selections.get(), CTObjectReference(kRoom, 2)), -1);
  EXPECT_EQ(CTObjectReference::FindReference(selections.get(), {kRoom, 1}), selections->Items(0));
  EXPECT_EQ(CTObjectReference::FindReference(nullptr, {kRoom, 1}), nullptr);
  // Destroys the references together with the list and sets the pointer to null, so the entries
  // must not be used afterwards.
  ObjectList::ReleaseList(selections);  // the references belong to the list
  EXPECT_EQ(selections, nullptr);
}

}  // namespace
