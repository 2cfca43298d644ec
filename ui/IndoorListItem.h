#pragma once
// The indoor list's rows in a list widget: the model's row record (project/IndoorListRow.h)
// shown in a tree-widget item, and the main window's row fill made from it.

#include "project/IndoorListRow.h"
#include "ui/MainWindow.h"

class QTreeWidgetItem;

// The row's texts in the columns the item's list has, its placement as the item's data
// (Qt::UserRole, as CTNolraTamberMainImpl::RowPlacement reads it).
void FillIndoorListItem(QTreeWidgetItem* pItem, const SIndoorListRow& row);

// The main window's row fill from the model's row of an indoor-side placement of the current
// project (bCapForMan: a unit chosen by hand shows its requirements); other placements show
// their name.
CTIndoorRowFill ModelIndoorRowFill();
