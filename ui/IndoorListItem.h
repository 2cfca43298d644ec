#pragma once
// The indoor list's rows in a list widget: the model's row record (project/IndoorListRow.h)
// shown in a tree-widget item, the main window's row fill made from it, and the whole list as
// the indoor tab shows it.

#include "project/IndoorListRow.h"
#include "ui/MainWindow.h"

class QTreeWidget;
class QTreeWidgetItem;

// The row's texts in the columns the item's list has, its placement as the item's data
// (Qt::UserRole, as CTNolraTamberMainImpl::RowPlacement reads it), and the placement's picture
// with its state picture (error or warning) in front of the name.
void FillIndoorListItem(QTreeWidgetItem* pItem, const SIndoorListRow& row);

// The main window's row fill from the model's row of an indoor-side placement of the current
// project (bCapForMan: a unit chosen by hand shows its requirements); other placements show
// their name.
CTIndoorRowFill ModelIndoorRowFill();

// One row from its placement of project: the registered row fill (SetIndoorRowFill) when there
// is one, else the model's row.
void FillIndoorListRow(QTreeWidgetItem* pRow, Cls_DuvProject& project,
                       Cls_DuvDevicePlacement* pPlac, bool bCapForMan);

// The project's indoor-side placements in list order: with another number of rows the list is
// made anew with one row per placement, then row i shows placement i; the columns fitted.
void ShowIndoorList(QTreeWidget* pList, Cls_DuvProject& project, bool bCapForMan);
// Every row filled again from the placement it carries, the columns fitted (after an edit).
void RefillIndoorList(QTreeWidget* pList, Cls_DuvProject& project, bool bCapForMan);
// The column widths fit their contents; "Addr" gets none when the project declares every
// indoor unit addressed.
void FitIndoorListColumns(QTreeWidget* pList, const Cls_DuvProject& project);
