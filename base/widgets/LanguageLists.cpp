// The language and charset pickers: filling, selecting and reading list and combo boxes.
#include "base/Language.h"

#include <QComboBox>
#include <QListWidget>

namespace {

// The primary template has no body, so a control type without a specialisation below fails to link
// instead of reading its id from the wrong place.
template <class Control>
quint32 itemId(const Control* pCtl, int row);

template <>
quint32 itemId(const QComboBox* pCtl, int row) {
  // Without a role argument itemData reads Qt::UserRole, which is also where addItem puts the user
  // data in appendItems.
  return pCtl->itemData(row).toUInt();
}

template <>
quint32 itemId(const QListWidget* pCtl, int row) {
  // The row must exist, because item(row) is null outside the list; the callers pass a row below
  // count() or a current row that is not negative.
  return pCtl->item(row)->data(Qt::UserRole).toUInt();
}

// Makes the first item with the given id current. An id that no item has leaves the box without a
// current item, and selectedCombo then answers its default.
void selectCombo(QComboBox* pCtl, quint32 id) {
  if (!pCtl) return;
  for (int i = 0; i < pCtl->count(); ++i)
    if (itemId(pCtl, i) == id) {
      pCtl->setCurrentIndex(i);
      return;
    }
  pCtl->setCurrentIndex(-1);
}

void selectList(QListWidget* pCtl, quint32 id) {
  if (!pCtl) return;
  for (int i = 0; i < pCtl->count(); ++i)
    if (itemId(pCtl, i) == id) {
      pCtl->setCurrentRow(i);
      return;
    }
  pCtl->setCurrentRow(-1);
  // A list widget keeps its current row and its selection as separate states, so both are reset.
  pCtl->clearSelection();
}

quint32 selectedCombo(const QComboBox* pCtl, quint32 dft) {
  if (!pCtl || pCtl->currentIndex() < 0) return dft;
  return itemId(pCtl, pCtl->currentIndex());
}

quint32 selectedList(const QListWidget* pCtl, quint32 dft) {
  // A row can be current without being selected; such a row counts as no choice and gives the
  // default.
  if (!pCtl || pCtl->currentRow() < 0 || !pCtl->item(pCtl->currentRow())->isSelected()) return dft;
  return itemId(pCtl, pCtl->currentRow());
}

void appendItems(QComboBox* pCtl, const CTIdStrings& items) {
  for (const auto& item : items) pCtl->addItem(item.first, item.second);
}

void appendItems(QListWidget* pCtl, const CTIdStrings& items) {
  for (const auto& item : items) {
    // Constructing the item with the list as parent appends it and gives the list its ownership,
    // so neither addItem nor a delete follows.
    auto* entry = new QListWidgetItem(item.first, pCtl);
    entry->setData(Qt::UserRole, item.second);
  }
}

// The charset list has the same entry type as the languages, so v_langID is the id that the
// charset pickers compare with nCurrID.
CTIdStrings charsetItems() {
  CTIdStrings items;
  for (const CTLangMap& entry : CTCharsetSupport::EnsureCharsetList())
    items.append({entry.v_cleanStr, entry.v_langID});
  return items;
}

}  // namespace

void CTLangSupport::FillComboBox(QComboBox* pCtl, quint32 nCurrID, bool bIncludeSubLanguages) {
  if (!pCtl) return;
  CTIdStrings items;
  FillStrings(items, bIncludeSubLanguages, false);
  appendItems(pCtl, items);
  // Selecting comes last: a combo box makes the first item added to an empty box current by
  // itself, and this call replaces that choice, with none when nCurrID is not in the list.
  SelectInComboBox(pCtl, nCurrID);
}

void CTLangSupport::FillListBox(QListWidget* pCtl, quint32 nCurrID, bool bIncludeSubLanguages) {
  if (!pCtl) return;
  CTIdStrings items;
  FillStrings(items, bIncludeSubLanguages, false);
  appendItems(pCtl, items);
  SelectInListBox(pCtl, nCurrID);
}

void CTLangSupport::SelectInComboBox(QComboBox* pCtl, quint32 nCurrID) {
  selectCombo(pCtl, nCurrID);
}

void CTLangSupport::SelectInListBox(QListWidget* pCtl, quint32 nCurrID) {
  selectList(pCtl, nCurrID);
}

quint32 CTLangSupport::SelectedInComboBox(const QComboBox* pCtl, quint32 nDefaultValue) {
  return selectedCombo(pCtl, nDefaultValue);
}

quint32 CTLangSupport::SelectedInListBox(const QListWidget* pCtl, quint32 nDefaultValue) {
  return selectedList(pCtl, nDefaultValue);
}

void CTCharsetSupport::FillComboBox(QComboBox* pCtl, quint32 nCurrID) {
  if (!pCtl) return;
  appendItems(pCtl, charsetItems());
  selectCombo(pCtl, nCurrID);
}

void CTCharsetSupport::FillListBox(QListWidget* pCtl, quint32 nCurrID) {
  if (!pCtl) return;
  appendItems(pCtl, charsetItems());
  selectList(pCtl, nCurrID);
}

void CTCharsetSupport::SelectInComboBox(QComboBox* pCtl, quint32 nCurrID) {
  selectCombo(pCtl, nCurrID);
}

void CTCharsetSupport::SelectInListBox(QListWidget* pCtl, quint32 nCurrID) {
  selectList(pCtl, nCurrID);
}

quint32 CTCharsetSupport::SelectedInComboBox(const QComboBox* pCtl, quint32 nDefaultValue) {
  return selectedCombo(pCtl, nDefaultValue);
}

quint32 CTCharsetSupport::SelectedInListBox(const QListWidget* pCtl, quint32 nDefaultValue) {
  return selectedList(pCtl, nDefaultValue);
}
