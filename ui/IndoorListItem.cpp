#include "ui/IndoorListItem.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <map>
#include <memory>
#include <tuple>

#include "db/ObjectList.h"
#include "project/IndPlacement.h"
#include "project/Project.h"
#include "project/ProjectTree.h"

namespace {

CTIndoorRowFill& IndoorRowFill() {
  static CTIndoorRowFill s_fill;
  return s_fill;
}

// The picture of a row: the state picture (when there is one) beside the device's picture,
// made once per pair of the registered image list.
QIcon RowIcon(int nImage, int nState) {
  if (nImage < 0 && nState < 0) return QIcon();
  IProjectImageList* images = ProjectImageList();
  static std::map<std::tuple<IProjectImageList*, int, int>, QIcon> s_icons;
  const auto key = std::make_tuple(images, nImage, nState);
  const auto it = s_icons.find(key);
  if (it != s_icons.end()) return it->second;
  const QImage device = nImage >= 0 ? images->Image(nImage) : QImage();
  const QImage state = nState >= 0 ? images->Image(nState) : QImage();
  QIcon icon;
  if (!device.isNull() && !state.isNull()) {
    const int h = qMax(device.height(), state.height());
    QPixmap both(state.width() + device.width(), h);
    both.fill(Qt::transparent);
    QPainter painter(&both);
    painter.drawImage(0, 0, state);
    painter.drawImage(state.width(), 0, device);
    painter.end();
    icon = QIcon(both);
  } else if (!device.isNull()) {
    icon = QIcon(QPixmap::fromImage(device));
  } else if (!state.isNull()) {
    icon = QIcon(QPixmap::fromImage(state));
  }
  s_icons.emplace(key, icon);
  return icon;
}

}  // namespace

CTIndoorRowFill SetIndoorRowFill(CTIndoorRowFill fn) {
  CTIndoorRowFill previous = std::move(IndoorRowFill());
  IndoorRowFill() = std::move(fn);
  return previous;
}

void FillIndoorListItem(QTreeWidgetItem* pItem, const SIndoorListRow& row) {
  if (!pItem) return;
  pItem->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(row.placement)));
  const int nColumns =
      pItem->treeWidget() ? pItem->treeWidget()->columnCount() : int(IndoorListColumn::Count);
  for (int c = 0; c < nColumns && c < IndoorListColumn::Count; ++c)
    pItem->setText(c, row.texts[std::size_t(c)]);
  pItem->setIcon(0, RowIcon(row.imageIndex, row.stateIndex));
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

void FillIndoorListRow(QTreeWidgetItem* pRow, Cls_DuvProject& project,
                       Cls_DuvDevicePlacement* pPlac, bool bCapForMan) {
  if (!pRow || !pPlac) return;
  pRow->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(pPlac)));
  if (const CTIndoorRowFill& fill = IndoorRowFill()) {
    fill(pRow, pPlac, bCapForMan);
    return;
  }
  auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(pPlac);
  if (!iu) {
    pRow->setText(0, pPlac->GetName());
    return;
  }
  SIndoorListRow row;
  ShowIUData(project, *iu, row, false, bCapForMan);
  FillIndoorListItem(pRow, row);
}

void FitIndoorListColumns(QTreeWidget* pList, const Cls_DuvProject& project) {
  if (!pList) return;
  for (int c = 0; c < pList->columnCount(); ++c) {
    if (IndoorListColumnShown(project, c))
      pList->resizeColumnToContents(c);
    else
      pList->setColumnWidth(c, 0);
  }
}

void ShowIndoorList(QTreeWidget* pList, Cls_DuvProject& project, bool bCapForMan) {
  if (!pList) return;
  const std::unique_ptr<ObjectList> placements = project.GetAllIndPlacementSorted();
  pList->setUpdatesEnabled(false);
  if (pList->topLevelItemCount() != placements->Count()) {
    pList->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(placements->Count());
    for (int i = 0; i < placements->Count(); ++i) rows << new QTreeWidgetItem;
    pList->addTopLevelItems(rows);
  }
  int i = 0;
  for (Cls_DuvDevicePlacement* p : placements->As<Cls_DuvDevicePlacement>())
    FillIndoorListRow(pList->topLevelItem(i++), project, p, bCapForMan);
  FitIndoorListColumns(pList, project);
  pList->setUpdatesEnabled(true);
}

void RefillIndoorList(QTreeWidget* pList, Cls_DuvProject& project, bool bCapForMan) {
  if (!pList) return;
  pList->setUpdatesEnabled(false);
  for (int i = 0; i < pList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = pList->topLevelItem(i);
    FillIndoorListRow(row, project, CTNolraTamberMainImpl::RowPlacement(row), bCapForMan);
  }
  FitIndoorListColumns(pList, project);
  pList->setUpdatesEnabled(true);
}
