#include "ui/IndoorListItem.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "project/IndPlacement.h"
#include "project/Project.h"

void FillIndoorListItem(QTreeWidgetItem* pItem, const SIndoorListRow& row) {
  if (!pItem) return;
  pItem->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(row.placement)));
  const int nColumns =
      pItem->treeWidget() ? pItem->treeWidget()->columnCount() : int(IndoorListColumn::Count);
  for (int c = 0; c < nColumns && c < IndoorListColumn::Count; ++c)
    pItem->setText(c, row.texts[std::size_t(c)]);
}

CTIndoorRowFill ModelIndoorRowFill() {
  return [](QTreeWidgetItem* pRow, Cls_DuvDevicePlacement* pPlac, bool bCapForMan) {
    auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(pPlac);
    if (!iu || !CurrentProject) {
      if (pRow && pPlac) pRow->setText(0, pPlac->GetName());
      return;
    }
    SIndoorListRow row;
    ShowIUData(*CurrentProject, *iu, row, false, bCapForMan);
    FillIndoorListItem(pRow, row);
  };
}
