/*
 * Connects database objects with the dialog that edits them and with the boxes and trees that show
 * them. Edits either go through a working copy that is copied back into the object on commit, or
 * are applied directly to each edited object; in both cases an object that is already stored is
 * then updated. Items carry a pointer to their object, and list and combo items also its identity,
 * so a box can be refilled and still find its former selection. Both kinds of box share one
 * filling algorithm, which reaches them through a set of callbacks. The items do not own their
 * objects, which must outlive them.
 */
#include "base/widgets/PersObjDialog.h"

#include "db/BaseFactory.h"
#include "db/DbObject.h"
#include "db/ObjectList.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <optional>

namespace {

// Repainting of a box stays off, and its signals silent, for the life of the guard.
class LTUpdateBracket {
public:
  // Remembers whether updates were enabled, so a box whose repainting was already off stays off
  // afterwards. The destructor body runs before the members are destroyed, so updates return while
  // the signals are still blocked.
  explicit LTUpdateBracket(QWidget* pCtl)
      : v_ctl(pCtl), v_blocker(pCtl), v_wasEnabled(pCtl->updatesEnabled()) {
    v_ctl->setUpdatesEnabled(false);
  }
  ~LTUpdateBracket() { v_ctl->setUpdatesEnabled(v_wasEnabled); }
  LTUpdateBracket(const LTUpdateBracket&) = delete;
  LTUpdateBracket& operator=(const LTUpdateBracket&) = delete;

private:
  QWidget* v_ctl;
  QSignalBlocker v_blocker;
  bool v_wasEnabled;
};

// The identity is kept as a value beside the object pointer, so it can be compared after a refill
// without touching the former object.
QVariant IdentityData(const CTDbObject* pObj) {
  return QVariant::fromValue(CTObjectReference(pObj));
}

// Data of another type, such as that of an item without an object, gives an empty reference.
CTObjectReference IdentityFrom(const QVariant& data) {
  return data.metaType() == QMetaType::fromType<CTObjectReference>()
             ? data.value<CTObjectReference>()
             : CTObjectReference();
}

// What a list or combo box offers to the shared filling algorithm.
struct LTFillTarget {
  std::function<int()> currentIndex;
  std::function<int()> count;
  std::function<QString(int)> text;
  std::function<CTObjectReference(int)> identity;
  std::function<CTDbObject*(int)> object;
  std::function<void()> clear;
  std::function<void(const QString&, CTDbObject*)> add;
  // Both boxes compare the whole text without regard to case and answer -1 when nothing matches.
  std::function<int(const QString&)> findExactText;
  std::function<void(int)> setCurrentIndex;
};

// Refills a box and chooses its current item. A given pSelObj decides alone: when it is not among
// the new items, nothing is selected, even with bKeepCurrSel. Without it, bKeepCurrSel looks for
// the former item, and otherwise the box ends without a selection.
void FillKeepingSelection(QWidget* pCtl, const LTFillTarget& t, const ObjectList* pObjects,
                          bool bUseDescriptiveName, const CTDbObject* pSelObj, bool bKeepCurrSel) {
  int nIx = t.currentIndex();
  QString szText;
  std::optional<CTObjectReference> ref;
  // The old text and identity must be read before the box is cleared. The index is then reset,
  // since the searches below take a negative nIx as not found yet.
  if (nIx >= 0) {
    szText = t.text(nIx);
    const CTObjectReference r = t.identity(nIx);
    if (!r.IsEmpty()) ref = r;
    nIx = -1;
  }
  {
    LTUpdateBracket bracket(pCtl);
    try {
      t.clear();
      if (pObjects) {
        for (CTObject* item : *pObjects) {
          auto* obj = dynamic_cast<CTDbObject*>(item);
          // Entries of another class are skipped, so a row need not equal the position in
          // pObjects: if the second of three entries is skipped, the third object is in row 1.
          if (!obj) continue;
          t.add(bUseDescriptiveName ? obj->GetDescriptiveName() : obj->GetName(), obj);
        }
      }
      const int n = t.count();
      if (pSelObj) {
        // Compares pointers, so another instance of the same record does not match.
        for (int i = 0; i < n && nIx < 0; ++i)
          if (t.object(i) == pSelObj) nIx = i;
      } else if (bKeepCurrSel) {
        if (ref)
          for (int i = 0; i < n && nIx < 0; ++i)
            if (t.identity(i) == *ref) nIx = i;
        // A text match replaces an identity match. The identity therefore decides when the old
        // text is empty or no longer in the box, for instance after the object was renamed.
        if (!szText.isEmpty()) {
          const int byText = t.findExactText(szText);
          if (byText >= 0) nIx = byText;
        }
      }
    } catch (...) {
      // A name that cannot be produced ends the filling; the box keeps what it got so far.
      nIx = -1;
    }
    // Set while the guard still lives, so the box emits no change signal; a caller whose other
    // controls depend on the selection has to refresh them itself.
    t.setCurrentIndex(nIx);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and the edited objects

TPersObjDialog::TPersObjDialog(QWidget* pOwner, CTDbObject* pObj, bool bReadOnly)
    : TBasicDialog(pOwner, bReadOnly), v_obj(pObj) {}

// The dialog keeps the list by pointer, so the list must stay valid as long as the dialog uses it.
// The first entry also serves as the single object from which the working copy is made.
TPersObjDialog::TPersObjDialog(QWidget* pOwner, const ObjectList* pObjects, bool bReadOnly)
    : TBasicDialog(pOwner, bReadOnly), v_objects(pObjects) {
  if (pObjects && pObjects->Count() > 0) v_obj = dynamic_cast<CTDbObject*>(pObjects->First());
}

TPersObjDialog::~TPersObjDialog() = default;

// A list takes precedence over the single object, and its count includes entries for which
// EditedObject answers null.
int TPersObjDialog::EditedCount() const {
  if (v_objects) return v_objects->Count();
  return v_obj ? 1 : 0;
}

CTDbObject* TPersObjDialog::EditedObject(int nIx) const {
  if (v_objects)
    return nIx >= 0 && nIx < v_objects->Count() ? dynamic_cast<CTDbObject*>(v_objects->Items(nIx))
                                                : nullptr;
  return nIx == 0 ? v_obj : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The editing flow

std::unique_ptr<CTDbObject> TPersObjDialog::CreateWorkingCopy() const {
  // The copy is a new object with id 0 that takes its values from v_obj; the caller owns it, and
  // changes to it do not reach v_obj before CommitWorkingCopy.
  if (!v_obj) return nullptr;
  std::unique_ptr<CTDbObject> copy;
  if (CTBaseFactory* f = v_obj->GetFactory()) copy = f->CreateObject(v_obj->TableIndex(), 0);
  // A table without a class of its own still gets a copy of its values.
  if (!copy) copy = std::make_unique<CTDbObject>(v_obj->GetTableInfo(), 0);
  copy->CopyData(v_obj, false, 0);
  return copy;
}

// Copies the values back into v_obj only, not into the other objects of a list. True means that
// the values were taken over, also when the object is not stored yet and nothing was updated.
bool TPersObjDialog::CommitWorkingCopy(const CTDbObject* pCopy) {
  if (v_readOnly || !v_obj || !pCopy) return false;
  if (!v_obj->CopyData(pCopy, false, 1)) return false;
  UpdateIfStored(v_obj);
  return true;
}

// Each object is changed and updated before the next one is touched, so an exception from pChange
// leaves the earlier objects changed. Entries of another class are not counted: a list of four
// with one such entry gives 3.
int TPersObjDialog::ApplyToEdited(const std::function<void(CTDbObject&)>& pChange) {
  if (v_readOnly || !pChange) return 0;
  int changed = 0;
  const int n = EditedCount();
  for (int i = 0; i < n; ++i) {
    CTDbObject* obj = EditedObject(i);
    if (!obj) continue;
    pChange(*obj);
    UpdateIfStored(obj);
    ++changed;
  }
  return changed;
}

// False means that nothing was updated, because there is no object or it is not stored yet; such
// an object keeps its changes in memory.
bool TPersObjDialog::UpdateIfStored(CTDbObject* pObj) {
  if (!pObj || !pObj->IsStored()) return false;
  pObj->Update();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Tree views

QTreeWidgetItem* TPersObjDialog::NodeLabelAt(QTreeWidget* pTreeView, const QPoint& pos) {
  if (!pTreeView) return nullptr;
  // The position is in viewport coordinates. itemAt finds the node anywhere in its row, also on
  // the indentation or in another column, so the hit is narrowed to the label below.
  QTreeWidgetItem* node = pTreeView->itemAt(pos);
  if (!node) return nullptr;
  // The first column's cell, which starts after the indentation and the expand button.
  const QRect cell = pTreeView->visualRect(pTreeView->indexFromItem(node, 0));
  if (!cell.contains(pos)) return nullptr;
  QStyle* style = pTreeView->style();
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, pTreeView) + 1;
  // The label's width is the icon and the text, each with a margin on both sides. With a margin of
  // 3, an icon of 16 and a text of 40 it is 22 + 46 = 68, so in a cell starting at 20 the
  // positions 20 to 87 hit.
  int width = 0;
  if (!node->icon(0).isNull()) {
    // The view's own icon size counts when it is set, else the style's small icon size; the height
    // stays 0 because only the width is used.
    const QSize iconSize =
        pTreeView->iconSize().isValid()
            ? pTreeView->iconSize()
            : QSize(style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, pTreeView), 0);
    width += iconSize.width() + 2 * margin;
  }
  const QString text = node->text(0);
  if (!text.isEmpty()) width += QFontMetrics(node->font(0)).horizontalAdvance(text) + 2 * margin;
  return pos.x() < cell.left() + width ? node : nullptr;
}

void TPersObjDialog::TreeViewMouseDown(QTreeWidget* pTreeView, Qt::MouseButton,
                                       Qt::KeyboardModifiers, int X, int Y) {
  if (!pTreeView || !pTreeView->currentItem()) return;
  // The button is not looked at, so a right click on a label makes its node current as well. A
  // click beside the label changes nothing here.
  if (QTreeWidgetItem* node = NodeLabelAt(pTreeView, QPoint(X, Y))) pTreeView->setCurrentItem(node);
}

QTreeWidgetItem* TPersObjDialog::FindTreeNodeFor(QTreeWidget* pTvw, const CTDbObject* pObj) {
  if (!pObj) return nullptr;
  // Searches by table and id rather than by pointer, so a node holding another instance of the
  // same record is found too.
  return FindTreeNodeFor(pTvw, pObj->TableIndex(), pObj->GetID());
}

QTreeWidgetItem* TPersObjDialog::FindTreeNodeFor(QTreeWidget* pTvw, int nClsID, int nObjID) {
  if (!pTvw) return nullptr;
  // Visits each parent before its children, collapsed branches included, and the first match wins.
  // The objects behind the nodes are read here, so they must still exist.
  for (QTreeWidgetItemIterator it(pTvw); *it; ++it) {
    const CTDbObject* obj = ObjectOf(*it);
    if (obj && obj->GetID() == nObjID && obj->TableIndex() == nClsID) return *it;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// List and combo boxes

void TPersObjDialog::FillListBox(QListWidget* pBx, const ObjectList* pObjects,
                                 bool bUseDescriptiveName, const CTDbObject* pSelObj,
                                 bool bKeepCurrSel) {
  if (!pBx) return;
  LTFillTarget t;
  t.currentIndex = [pBx] { return pBx->currentRow(); };
  t.count = [pBx] { return pBx->count(); };
  t.text = [pBx](int i) { return pBx->item(i)->text(); };
  t.identity = [pBx](int i) { return IdentityOf(pBx->item(i)); };
  t.object = [pBx](int i) { return ObjectOf(pBx->item(i)); };
  t.clear = [pBx] { pBx->clear(); };
  t.add = [pBx](const QString& text, CTDbObject* obj) {
    auto* item = new QListWidgetItem(text);
    SetItemObject(item, obj);
    pBx->addItem(item);
  };
  // Walks the rows because findItems would give items and not their row. Ignoring case matches
  // what the combo box does with MatchFixedString.
  t.findExactText = [pBx](const QString& text) {
    for (int i = 0; i < pBx->count(); ++i)
      if (pBx->item(i)->text().compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
  };
  t.setCurrentIndex = [pBx](int i) {
    pBx->setCurrentRow(i);
    // The selection is a state of its own beside the current row, so it is cleared too.
    if (i < 0) pBx->clearSelection();
  };
  FillKeepingSelection(pBx, t, pObjects, bUseDescriptiveName, pSelObj, bKeepCurrSel);
}

void TPersObjDialog::FillComboBox(QComboBox* pBx, const ObjectList* pObjects,
                                  bool bUseDescriptiveName, const CTDbObject* pSelObj,
                                  bool bKeepCurrSel) {
  if (!pBx) return;
  LTFillTarget t;
  t.currentIndex = [pBx] { return pBx->currentIndex(); };
  t.count = [pBx] { return pBx->count(); };
  t.text = [pBx](int i) { return pBx->itemText(i); };
  t.identity = [pBx](int i) { return IdentityOf(pBx, i); };
  t.object = [pBx](int i) { return ObjectOf(pBx, i); };
  t.clear = [pBx] { pBx->clear(); };
  t.add = [pBx](const QString& text, CTDbObject* obj) {
    pBx->addItem(text);
    // addItem has just appended the item, so the last index is the new one.
    SetItemObject(pBx, pBx->count() - 1, obj);
  };
  t.findExactText = [pBx](const QString& text) {
    return pBx->findText(text, Qt::MatchFixedString);
  };
  t.setCurrentIndex = [pBx](int i) { pBx->setCurrentIndex(i); };
  FillKeepingSelection(pBx, t, pObjects, bUseDescriptiveName, pSelObj, bKeepCurrSel);
}

// ---------------------------------------------------------------------------------------------
// Objects of items and nodes

QVariant TPersObjDialog::ObjectData(CTDbObject* pObj) { return QVariant::fromValue(pObj); }

CTDbObject* TPersObjDialog::ObjectOf(const QVariant& data) {
  // The stored type must be exactly CTDbObject*. A pointer stored as a derived class would read as
  // null, which is why the setters go through ObjectData.
  return data.metaType() == QMetaType::fromType<CTDbObject*>() ? data.value<CTDbObject*>()
                                                               : nullptr;
}

void TPersObjDialog::SetItemObject(QListWidgetItem* pItem, CTDbObject* pObj) {
  if (!pItem) return;
  // Both roles are written together, so an item reused for another object keeps no old identity; a
  // null object clears the identity.
  pItem->setData(ObjectRole, ObjectData(pObj));
  pItem->setData(IdentityRole, pObj ? IdentityData(pObj) : QVariant());
}

void TPersObjDialog::SetItemObject(QComboBox* pBx, int nIx, CTDbObject* pObj) {
  if (!pBx || nIx < 0 || nIx >= pBx->count()) return;
  pBx->setItemData(nIx, ObjectData(pObj), ObjectRole);
  pBx->setItemData(nIx, pObj ? IdentityData(pObj) : QVariant(), IdentityRole);
}

void TPersObjDialog::SetNodeObject(QTreeWidgetItem* pNode, CTDbObject* pObj) {
  // A node gets no identity of its own, since FindTreeNodeFor reads table and id from the object
  // itself.
  if (pNode) pNode->setData(0, ObjectRole, ObjectData(pObj));
}

CTDbObject* TPersObjDialog::ObjectOf(const QListWidgetItem* pItem) {
  return pItem ? ObjectOf(pItem->data(ObjectRole)) : nullptr;
}

CTDbObject* TPersObjDialog::ObjectOf(const QComboBox* pBx, int nIx) {
  // An index of -1, as a combo box without a selection reports it, gives null.
  return pBx && nIx >= 0 && nIx < pBx->count() ? ObjectOf(pBx->itemData(nIx, ObjectRole)) : nullptr;
}

CTDbObject* TPersObjDialog::ObjectOf(const QTreeWidgetItem* pNode) {
  return pNode ? ObjectOf(pNode->data(0, ObjectRole)) : nullptr;
}

CTObjectReference TPersObjDialog::IdentityOf(const QListWidgetItem* pItem) {
  // An item without an identity gives an empty reference, which FillKeepingSelection treats as
  // nothing to look for.
  return pItem ? IdentityFrom(pItem->data(IdentityRole)) : CTObjectReference();
}

CTObjectReference TPersObjDialog::IdentityOf(const QComboBox* pBx, int nIx) {
  return pBx && nIx >= 0 && nIx < pBx->count() ? IdentityFrom(pBx->itemData(nIx, IdentityRole))
                                               : CTObjectReference();
}
