/*
 * Adds newly prepared placements to the project and to the main window's list, and discards those
 * that were never added. The project's cached list links the two: adding goes through the cache
 * first, and a placement found in that list is refused for removal.
 */
#include "ui/PlacementDialog.h"

#include "project/DevicePlacement.h"
#include "project/Room.h"
#include "ui/MainWindow.h"

void TPlacementDialogBase::AddNewPlacement(QObject* pFrom, Cls_DuvProject* pProject,
                                           Cls_DuvDevicePlacement* pPlac) {
  pProject->AddToCache(pPlac);
  AddToMainIndoorList(pFrom, pPlac);
}

void TPlacementDialogBase::ShowNextName(QLineEdit* pTxt, const QString& szName) {
  pTxt->setText(szName);
  SafeFocusControl(pTxt);
  pTxt->selectAll();
}

void TPlacementDialogBase::AddToMainIndoorList(QObject* pFrom, Cls_DuvDevicePlacement* pPlac) {
  for (QObject* o = pFrom; o; o = o->parent())
    if (auto* main = qobject_cast<CTNolraTamberMainImpl*>(o)) {
      main->AddIndoorListRow(pPlac);
      return;
    }
}

bool TPlacementDialogBase::RemoveUnaddedPlacement(Cls_DuvProject* pProject,
                                                  Cls_DuvIndPlacement* pPlac) {
  if (!pProject || !pPlac || pProject->GetCachedDevicePlacementList()->Contains(pPlac))
    return false;
  // The room is read before its placement is deleted, because the placement can't be asked
  // afterwards; without a room the work ends after the deletion.
  Cls_DuvRoom* room = pPlac->GetRoom();
  pProject->DeleteCachedPlacement(pPlac);
  // The room made for it goes too when nothing else is in it.
  ObjectList* rooms = pProject->GetCachedRoomList();
  if (!room || !rooms || !room->GetIndoorDevices()->IsEmpty() || room->HasRelations()) return true;
  const int ix = rooms->IndexOf(room);
  if (ix < 0) return true;
  room->Remove();
  rooms->Delete(ix);
  delete room;
  return true;
}
