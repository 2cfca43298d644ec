#pragma once
// The rules of the control wiring page: the systems list of one control group with the
// user's splits of the F1/F2 lines (stored as the "start a new line" flag of a membership),
// the moves of a system across a split, and the diagram's scale.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <vector>

#include "base/DiagramZoom.h"

class Cls_CenCoControllerGroup;
class Cls_CenCoOutdoorInGroup;
class Cls_DuvOutPlacement;
class ObjectList;

// One row of the systems list: a system row (its membership and system) or a split row.
struct SCenCoSystemRow {
  Cls_CenCoOutdoorInGroup* membership = nullptr;  // nullptr: a split row
  Cls_DuvOutPlacement* system = nullptr;
  bool IsSplit() const { return membership == nullptr; }
  bool operator==(const SCenCoSystemRow&) const = default;
};
using CenCoSystemRows = std::vector<SCenCoSystemRow>;

// Which of the list's buttons are enabled.
struct SCenCoSplitButtons {
  bool addSplit = false, removeSplit = false, up = false, down = false;
  bool operator==(const SCenCoSplitButtons&) const = default;
};

namespace ControlSplits {

// The caption of a split row: ten "-".
QString SplitCaption();

// The rows of a group: per membership in order whose system is in pAllSystems, a split row
// first when it starts a new line and is not the first, then its system row.
CenCoSystemRows FillSystemRows(Cls_CenCoControllerGroup* pGroup, const ObjectList* pAllSystems);
// The texts of a row's columns: the system's name, its indoor units, its addressed indoor
// units (as last counted); the split caption and two empty texts for a split row.
QStringList RowTexts(const SCenCoSystemRow& row);

// The buttons for the selected row (-1: none).
SCenCoSplitButtons UpdateButtons(const CenCoSystemRows& rows, int nSelected, bool bHasGroup);

// "Add Split" on a system row that follows a system row: its membership starts a new line.
// "Remove Split" on a split row followed by a system row: that system's membership no longer
// does. Both store the flag at once; false when the row does not qualify.
bool AddSplit(const CenCoSystemRows& rows, int nRow);
bool RemoveSplit(const CenCoSystemRows& rows, int nRow);

// Moves a system row to just before the nearest split row above it (up) or just after the
// nearest split row below it (down); false when there is none. The moves change the rows
// only; StoreSystemOrder stores them.
bool MoveUp(CenCoSystemRows& rows, int nRow);
bool MoveDown(CenCoSystemRows& rows, int nRow);
// A system row dragged onto another system row: accepted only with a split row strictly
// between the two, and moved across the nearest such split only, wherever it was dropped.
bool CanDragTo(const CenCoSystemRows& rows, int nFrom, int nTo);
bool DragTo(CenCoSystemRows& rows, int nFrom, int nTo);

// Stores the rows' order as the group's membership order: each membership starts a new line
// exactly when a split row stands above it; memberships without a row follow in their old
// order; the sequence numbers are stored.
void StoreSystemOrder(Cls_CenCoControllerGroup* pGroup, const CenCoSystemRows& rows);

}  // namespace ControlSplits

// The diagram's scale follows the rules every diagram view shares (base/DiagramZoom.h).
namespace CentralWiringScale = DiagramZoom;
