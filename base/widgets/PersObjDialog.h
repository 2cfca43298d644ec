#pragma once

// Base of every dialog that edits persistent objects: the placement dialogs of the device
// kinds, the piping-node dialogs and the controller dialogs.
//
// The dialog edits one object (v_obj) or several objects of one kind together (v_objects,
// whose first object is v_obj). Neither the object nor the list belongs to the dialog: the
// caller keeps them and frees them after the dialog is gone.
//
// The class operations fill list and combo boxes with persistent objects while keeping the
// selection, find the tree node of an object and select the tree node under the mouse. An item
// or node carries its object as a CTDbObject pointer in ObjectRole; list and combo items filled
// here also keep the object's identity (class index and ID, as a CTObjectReference) in
// IdentityRole, taken when the item was filled. A refill remembers the selected item by that
// identity, never through the pointer: the list the items were filled from has often been
// released by the time the box is refilled.

#include "base/widgets/BasicDialog.h"
#include "base/ObjectReference.h"

#include <QVariant>

#include <functional>
#include <memory>

class CTDbObject;
class ObjectList;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

class TPersObjDialog : public TBasicDialog {
  Q_OBJECT

public:
  static constexpr int ObjectRole = Qt::UserRole;  // CTDbObject* of an item or tree node
  static constexpr int IdentityRole =
      Qt::UserRole + 1;  // CTObjectReference of a list or combo item

  // A dialog on one object (nullptr allowed for a dialog that has none yet).
  TPersObjDialog(QWidget* pOwner, CTDbObject* pObj, bool bReadOnly = false);
  // A dialog on several objects edited together; v_obj is the list's first object (nullptr for
  // an empty or nullptr list).
  TPersObjDialog(QWidget* pOwner, const ObjectList* pObjects, bool bReadOnly = false);
  ~TPersObjDialog() override;

  CTDbObject* Object() const { return v_obj; }
  // The list of a dialog on several objects; nullptr for a dialog on one object.
  const ObjectList* Objects() const { return v_objects; }
  // The objects the dialog edits: the list's objects, or v_obj alone (none without object).
  int EditedCount() const;
  CTDbObject* EditedObject(int nIx) const;
  // True when more than one object is edited at once.
  bool IsMultiEdit() const { return EditedCount() > 1; }

  // --- Class operations ---

  // The mouse-down handler of tree views (X, Y in viewport coordinates). When the tree has a
  // selected node and the point lies on a node's label or icon, that node becomes the selected
  // node. Button and shift state are not looked at, so a right click selects the node under
  // the mouse before its popup menu opens.
  static void TreeViewMouseDown(QTreeWidget* pTreeView, Qt::MouseButton Button,
                                Qt::KeyboardModifiers Shift, int X, int Y);
  // Whether a point of the viewport lies on the label or the icon of a node (nullptr if not).
  static QTreeWidgetItem* NodeLabelAt(QTreeWidget* pTreeView, const QPoint& pos);

  // Refill the items from pObjects, in list order, with each object's descriptive name
  // (bUseDescriptiveName) or name and the object attached, and set the item index: the item
  // of pSelObj when given (-1 when it is not listed); else with bKeepCurrSel the item that was
  // selected before, found again by its text (exact, ignoring letter case), or failing that by
  // its object's class index and ID; else -1. Items that are not persistent objects are passed
  // over. An error while filling ends the filling and is discarded: the items added until then
  // stay and no item is selected. The box's own signals stay silent while it is refilled, as
  // for any programmatic change of its items.
  static void FillListBox(QListWidget* pBx, const ObjectList* pObjects, bool bUseDescriptiveName,
                          const CTDbObject* pSelObj, bool bKeepCurrSel);
  static void FillComboBox(QComboBox* pBx, const ObjectList* pObjects, bool bUseDescriptiveName,
                           const CTDbObject* pSelObj, bool bKeepCurrSel);

  // The first node, in the tree's own order (depth first, parents before children), whose
  // object has that class index and ID; nullptr when none (or for a nullptr object).
  static QTreeWidgetItem* FindTreeNodeFor(QTreeWidget* pTvw, const CTDbObject* pObj);
  static QTreeWidgetItem* FindTreeNodeFor(QTreeWidget* pTvw, int nClsID, int nObjID);

  // Attaching objects to items and reading them back. ObjectOf answers nullptr for data that
  // is not a persistent object.
  static QVariant ObjectData(CTDbObject* pObj);
  static CTDbObject* ObjectOf(const QVariant& data);
  static void SetItemObject(QListWidgetItem* pItem, CTDbObject* pObj);
  static void SetItemObject(QComboBox* pBx, int nIx, CTDbObject* pObj);
  static void SetNodeObject(QTreeWidgetItem* pNode, CTDbObject* pObj);
  static CTDbObject* ObjectOf(const QListWidgetItem* pItem);
  static CTDbObject* ObjectOf(const QComboBox* pBx, int nIx);
  static CTDbObject* ObjectOf(const QTreeWidgetItem* pNode);
  // The identity an item was filled with; the empty reference when it carries no object.
  static CTObjectReference IdentityOf(const QListWidgetItem* pItem);
  static CTObjectReference IdentityOf(const QComboBox* pBx, int nIx);

protected:
  // --- The editing flow shared by the dialogs ---
  //
  // A dialog checks what the user entered on a working copy and changes the edited object only
  // once every check has passed:
  //   auto copy = CreateWorkingCopy();        // in CanAccept
  //   copy->SetName(...); if (!copy->ChkName(this)) return false;
  //   return CommitWorkingCopy(copy.get());
  // A dialog on several objects writes only the values the user changed, to every object:
  //   ApplyToEdited([&](CTDbObject &o) { if (heightChanged) o.SetDoubleValue(ix, height); });

  // A new object of v_obj's class, made by its factory, with all of v_obj's values (the ID
  // too) and no references; it is not stored and belongs to the caller. nullptr without v_obj.
  std::unique_ptr<CTDbObject> CreateWorkingCopy() const;
  // The copy's values from field 1 on (v_obj keeps its ID), references excluded, go into v_obj,
  // which is then written to its database when stored. Nothing changes in a read-only dialog,
  // without v_obj or without copy; the answer is whether v_obj was changed.
  bool CommitWorkingCopy(const CTDbObject* pCopy);
  // Runs pChange on every edited object and writes each stored one to its database. Nothing
  // in a read-only dialog. Answers the number of objects changed.
  int ApplyToEdited(const std::function<void(CTDbObject&)>& pChange);
  // Writes a stored object to its database; an object that was never stored is left alone.
  static bool UpdateIfStored(CTDbObject* pObj);

  CTDbObject* v_obj = nullptr;            // not owned
  const ObjectList* v_objects = nullptr;  // not owned; nullptr for one object
};
