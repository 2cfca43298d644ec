/*
 * Turns a control group's memberships into list rows, where a split row marks the start of a new
 * line, and turns edited rows back into stored memberships. FillSystemRows builds the rows, and
 * the button, split, move and drag rules then work on them by index. AddSplit and RemoveSplit
 * store a flag but leave the rows as they are, so the rows must be filled again to show it. The
 * moves change only the rows, until StoreSystemOrder writes them back.
 */
#include "control/ControlWiringRules.h"

#include <algorithm>
#include <cmath>

#include "control/ControlRecords.h"
#include "project/OutPlacement.h"

namespace ControlSplits {

namespace {

Cls_DuvOutPlacement* SystemOf(const Cls_CenCoOutdoorInGroup* m, const ObjectList* pAllSystems) {
  if (!pAllSystems) return nullptr;
  int cls = 0, obj = 0;
  m->GetDuvOutPlacement_REF(cls, obj);
  for (Cls_DuvOutPlacement* s : pAllSystems->As<Cls_DuvOutPlacement>())
    if (s && s->TableIndex() == cls && s->GetID() == obj) return s;
  return nullptr;
}

// False for an index out of range, so callers can pass nRow - 1 or nRow + 1 unchecked.
bool IsSystemRow(const CenCoSystemRows& rows, int i) {
  return i >= 0 && i < static_cast<int>(rows.size()) && !rows[i].IsSplit();
}

// The nearest split row above (step -1) or below (step 1) a row; -1 when none.
int NearestSplit(const CenCoSystemRows& rows, int nRow, int nStep) {
  for (int i = nRow + nStep; i >= 0 && i < static_cast<int>(rows.size()); i += nStep)
    if (rows[i].IsSplit()) return i;
  return -1;
}

}  // namespace

QString SplitCaption() { return QString(10, QLatin1Char('-')); }

CenCoSystemRows FillSystemRows(Cls_CenCoControllerGroup* pGroup, const ObjectList* pAllSystems) {
  CenCoSystemRows rows;
  if (!pGroup) return rows;
  bool first = true;
  for (Cls_CenCoOutdoorInGroup* m :
       pGroup->GetCachedOutdoorAssocs()->As<Cls_CenCoOutdoorInGroup>()) {
    Cls_DuvOutPlacement* s = m ? SystemOf(m, pAllSystems) : nullptr;
    if (!s) continue;
    // The flag of the first shown system draws no split, as there is no line above it. A
    // membership whose system is not found was skipped before this, along with its flag.
    if (m->GetStartNewF1F2Group() && !first) rows.push_back({});
    rows.push_back({m, s});
    first = false;
  }
  return rows;
}

QStringList RowTexts(const SCenCoSystemRow& row) {
  if (row.IsSplit()) return {SplitCaption(), QString(), QString()};
  return {row.system->GetName(), QString::number(row.system->NumberOfIndoors()),
          QString::number(row.system->v_nbOfAddressedIndoorsForCC)};
}

SCenCoSplitButtons UpdateButtons(const CenCoSystemRows& rows, int nSelected, bool bHasGroup) {
  SCenCoSplitButtons b;
  if (!bHasGroup || nSelected < 0 || nSelected >= static_cast<int>(rows.size())) return b;
  if (rows[nSelected].IsSplit()) {
    b.removeSplit = true;
    return b;
  }
  b.addSplit = IsSystemRow(rows, nSelected - 1);
  b.up = NearestSplit(rows, nSelected, -1) >= 0;
  b.down = NearestSplit(rows, nSelected, 1) >= 0;
  return b;
}

bool AddSplit(const CenCoSystemRows& rows, int nRow) {
  if (!IsSystemRow(rows, nRow) || !IsSystemRow(rows, nRow - 1)) return false;
  rows[nRow].membership->SetStartNewF1F2Group(true);
  rows[nRow].membership->Update();
  return true;
}

bool RemoveSplit(const CenCoSystemRows& rows, int nRow) {
  if (nRow < 0 || nRow >= static_cast<int>(rows.size()) || !rows[nRow].IsSplit() ||
      !IsSystemRow(rows, nRow + 1))
    return false;
  rows[nRow + 1].membership->SetStartNewF1F2Group(false);
  rows[nRow + 1].membership->Update();
  return true;
}

bool MoveUp(CenCoSystemRows& rows, int nRow) {
  if (!IsSystemRow(rows, nRow)) return false;
  const int split = NearestSplit(rows, nRow, -1);
  if (split < 0) return false;
  const SCenCoSystemRow moved = rows[nRow];
  // The erase is below the split, so the split's index still holds: in A, split, B, C, moving C
  // gives A, C, split, B.
  rows.erase(rows.begin() + nRow);
  rows.insert(rows.begin() + split, moved);
  return true;
}

bool MoveDown(CenCoSystemRows& rows, int nRow) {
  if (!IsSystemRow(rows, nRow)) return false;
  const int split = NearestSplit(rows, nRow, 1);
  if (split < 0) return false;
  const SCenCoSystemRow moved = rows[nRow];
  // In A, B, split, C, moving A finds the split at 2; the erase leaves B, split, C and the insert
  // at 2 gives B, split, A, C.
  rows.erase(rows.begin() + nRow);
  // The split moved up by one with the erased row: just after it is its old index.
  rows.insert(rows.begin() + split, moved);
  return true;
}

bool CanDragTo(const CenCoSystemRows& rows, int nFrom, int nTo) {
  if (!IsSystemRow(rows, nFrom) || !IsSystemRow(rows, nTo) || nFrom == nTo) return false;
  const int lo = std::min(nFrom, nTo), hi = std::max(nFrom, nTo);
  for (int i = lo + 1; i < hi; ++i)
    if (rows[i].IsSplit()) return true;
  return false;
}

bool DragTo(CenCoSystemRows& rows, int nFrom, int nTo) {
  if (!CanDragTo(rows, nFrom, nTo)) return false;
  // In A, split, B, split, C, dragging C onto A gives A, split, B, C, split.
  return nTo > nFrom ? MoveDown(rows, nFrom) : MoveUp(rows, nFrom);
}

void StoreSystemOrder(Cls_CenCoControllerGroup* pGroup, const CenCoSystemRows& rows) {
  ObjectList* assocs = pGroup->GetCachedOutdoorAssocs();
  ObjectList ordered;
  // Carried to the next stored membership: two splits in a row count as one, and a split with no
  // system after it is lost.
  bool splitAbove = false;
  for (const SCenCoSystemRow& r : rows) {
    if (r.IsSplit()) {
      splitAbove = true;
      continue;
    }
    // Tested before the membership is used: one the group no longer holds, or a repeated one, is
    // skipped, and a split above it passes to the next row.
    if (!assocs->Contains(r.membership) || ordered.Contains(r.membership)) continue;
    r.membership->SetStartNewF1F2Group(splitAbove);
    r.membership->Update();
    ordered.Add(r.membership);
    splitAbove = false;
  }
  for (CTObject* m : *assocs)
    if (!ordered.Contains(m)) ordered.Add(m);
  assocs->Clear();
  for (CTObject* m : ordered) assocs->Add(m);
  ordered.Clear();
  Cls_CenCoControllerGroup::ReorderCenCoOutdoorInGroup(assocs);
}

}  // namespace ControlSplits
