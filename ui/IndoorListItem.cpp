/*
 * Fills the rows of the indoor list and sizes its columns. A row carries its placement pointer
 * under Qt::UserRole of column 0, and refilling reads it back from there, so the pointer must be
 * set before FillRows runs and the placement must outlive its row. A fill registered through
 * SetIndoorRowFill goes first; without one, the model is asked for the records of the whole list
 * in one call. Columns are fitted after filling, because their widths are measured from the row
 * texts.
 */
#include "ui/IndoorListItem.h"

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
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
  // Two negative indexes return before the image list is asked for, so a row without pictures
  // needs no registered list.
  if (nImage < 0 && nState < 0) return QIcon();
  IProjectImageList* images = ProjectImageList();
  // The list's address is part of the key, so another registered list gets icons of its own.
  // Entries stay until the program ends, hence the picture behind an index must not change once it
  // has been shown.
  static std::map<std::tuple<IProjectImageList*, int, int>, QIcon> s_icons;
  const auto key = std::make_tuple(images, nImage, nState);
  const auto it = s_icons.find(key);
  if (it != s_icons.end()) return it->second;
  const QImage device = nImage >= 0 ? images->Image(nImage) : QImage();
  const QImage state = nState >= 0 ? images->Image(nState) : QImage();
  QIcon icon;
  if (!device.isNull() && !state.isNull()) {
    // A state picture of 16 x 16 and a device picture of 24 x 20 make a pixmap of 40 x 20: the
    // state at x 0, the device at x 16, both at the top.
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

// The previous fill is handed back so that the caller can restore it later. An empty function
// switches back to the model's rows.
CTIndoorRowFill SetIndoorRowFill(CTIndoorRowFill fn) {
  CTIndoorRowFill previous = std::move(IndoorRowFill());
  IndoorRowFill() = std::move(fn);
  return previous;
}

void FillIndoorListItem(QTreeWidgetItem* pItem, const SIndoorListRow& row) {
  if (!pItem) return;
  pItem->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(row.placement)));
  // A row that is not in a list yet has no tree widget; it then gets the texts of all the columns
  // of the record.
  const int nColumns =
      pItem->treeWidget() ? pItem->treeWidget()->columnCount() : int(IndoorListColumn::Count);
  for (int c = 0; c < nColumns && c < IndoorListColumn::Count; ++c)
    pItem->setText(c, row.texts[std::size_t(c)]);
  pItem->setIcon(0, RowIcon(row.imageIndex, row.stateIndex));
}

// The function reads CurrentProject at each call and not when it is made, so it stays valid when
// another project is opened.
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
  // Stored before the registered fill is called, so a row has its placement even when that fill
  // sets texts only.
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

namespace {

// Every row from the placement it carries: the registered fill row by row, else the model's
// rows made together. The rows may still be outside the list (filled before they are added,
// the list hears of them once).
void FillRows(const QList<QTreeWidgetItem*>& rows, Cls_DuvProject& project, bool bCapForMan) {
  const qsizetype n = rows.size();
  if (IndoorRowFill()) {
    for (QTreeWidgetItem* row : rows)
      FillIndoorListRow(row, project, CTNolraTamberMainImpl::RowPlacement(row), bCapForMan);
    return;
  }
  // A row without an indoor-side placement leaves null in its slot, which keeps index i the same
  // in rows, placements and filled.
  std::vector<Cls_DuvIndPlacement*> placements(std::size_t(n), nullptr);
  for (qsizetype i = 0; i < n; ++i)
    placements[std::size_t(i)] =
        dynamic_cast<Cls_DuvIndPlacement*>(CTNolraTamberMainImpl::RowPlacement(rows[i]));
  const std::vector<SIndoorListRow> filled = IndoorListRowsFor(project, placements, bCapForMan);
  for (qsizetype i = 0; i < n; ++i) {
    if (placements[std::size_t(i)])
      FillIndoorListItem(rows[i], filled[std::size_t(i)]);
    else if (Cls_DuvDevicePlacement* plac = CTNolraTamberMainImpl::RowPlacement(rows[i]))
      rows[i]->setText(0, plac->GetName());
  }
}

QList<QTreeWidgetItem*> ListRows(const QTreeWidget* pList) {
  QList<QTreeWidgetItem*> rows;
  rows.reserve(pList->topLevelItemCount());
  for (int i = 0; i < pList->topLevelItemCount(); ++i) rows << pList->topLevelItem(i);
  return rows;
}

}  // namespace

namespace {

// Text widths from the advances of the characters, each measured once: never less than the
// shaped width (shaping only draws characters closer), so a column sized by it shows every
// text whole.
class CTTextWidths {
public:
  explicit CTTextWidths(const QFont& font) : v_fm(font) {}
  // With advances of 7 for "A" and 8 for "B", "AAB" gives 22 and "A" is measured once. The cache
  // holds for one font, so each fitting makes a new object.
  int Width(const QString& szText) {
    int w = 0;
    for (QChar ch : szText) {
      // Half of a surrogate pair has no width of its own, so such a text is measured whole.
      if (ch.isSurrogate()) return v_fm.horizontalAdvance(szText);
      auto it = v_advances.constFind(ch.unicode());
      if (it == v_advances.constEnd())
        it = v_advances.insert(ch.unicode(), v_fm.horizontalAdvance(ch));
      w += it.value();
    }
    return w;
  }
  int Exact(const QString& szText) const { return v_fm.horizontalAdvance(szText); }

private:
  QFontMetrics v_fm;
  QHash<char16_t, int> v_advances;
};

}  // namespace

void FitIndoorListColumns(QTreeWidget* pList, const Cls_DuvProject& project) {
  if (!pList) return;
  // Each column as wide as its widest text needs (the view would shape every text of every
  // row), at least as wide as its caption.
  CTTextWidths widths(pList->font());
  const int nRows = pList->topLevelItemCount();
  for (int c = 0; c < pList->columnCount(); ++c) {
    if (!IndoorListColumnShown(project, c)) {
      pList->setColumnWidth(c, 0);
      continue;
    }
    // Starting at -1 lets a text of width 0 count too; widestRow stays -1 only when the column has
    // no text. Among equal widths the first row wins.
    int widest = -1, widestRow = -1;
    for (int r = 0; r < nRows; ++r) {
      const QString text = pList->topLevelItem(r)->text(c);
      if (text.isEmpty()) continue;
      const int w = widths.Width(text);
      if (w > widest) {
        widest = w;
        widestRow = r;
      }
    }
    int width = pList->header()->sectionSizeHint(c);
    if (widestRow >= 0) {
      // The widest row's size hint (icon, margins), its text at the measured width.
      const QModelIndex ix = pList->model()->index(widestRow, c);
      // Characters summing to 60 where the shaped text takes 57 give 3 extra: a size hint of 75
      // becomes 78, unless the caption needs more.
      const int extra = widest - widths.Exact(pList->topLevelItem(widestRow)->text(c));
      width = qMax(width, pList->sizeHintForIndex(ix).width() + qMax(0, extra));
    }
    pList->setColumnWidth(c, width);
  }
}

void ShowIndoorList(QTreeWidget* pList, Cls_DuvProject& project, bool bCapForMan) {
  if (!pList) return;
  const std::unique_ptr<ObjectList> placements = project.GetAllIndPlacementSorted();
  pList->setUpdatesEnabled(false);
  // With an unchanged count the items are reused, so selection and scroll position stay with the
  // row number, even when another placement now stands there.
  const bool bNewRows = pList->topLevelItemCount() != placements->Count();
  QList<QTreeWidgetItem*> rows;
  if (bNewRows) {
    pList->clear();
    rows.reserve(placements->Count());
    for (int i = 0; i < placements->Count(); ++i) rows << new QTreeWidgetItem;
  } else {
    rows = ListRows(pList);
  }
  for (int i = 0; i < placements->Count(); ++i)
    rows[i]->setData(0, Qt::UserRole,
                     QVariant::fromValue(quintptr(placements->ItemAs<Cls_DuvDevicePlacement>(i))));
  FillRows(rows, project, bCapForMan);
  // Until here the new items belong to no list; this call hands them over, and only then can the
  // fitting below measure them.
  if (bNewRows) pList->addTopLevelItems(rows);
  FitIndoorListColumns(pList, project);
  pList->setUpdatesEnabled(true);
}

void RefillIndoorList(QTreeWidget* pList, Cls_DuvProject& project, bool bCapForMan) {
  if (!pList) return;
  pList->setUpdatesEnabled(false);
  // Reads the pointer of every row, so the row of a deleted placement must be gone before this is
  // called.
  FillRows(ListRows(pList), project, bCapForMan);
  FitIndoorListColumns(pList, project);
  pList->setUpdatesEnabled(true);
}
