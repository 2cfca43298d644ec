#pragma once
// The user played on the project's dialogs in the window tests: a dialog shown by the dialog
// runner with a play on it, text typed into a value, buttons clicked and the catalogue's indoor
// models looked up by name.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

#include "base/widgets/BasicDialog.h"
#include "base/widgets/BottomPanel.h"
#include "base/widgets/DimValue.h"
#include "catalog/IndoorUnit.h"
#include "project/IndPlacement.h"
#include "project/Project.h"
#include "project/Room.h"

namespace dialogplay {

// Shows the dialog the runner hands over as the active window and plays pPlay on it. Answers
// its return code, or -1 when it is still open afterwards (then bStillOpen is set and the
// dialog cancelled); 2 when the dialog is not of class D.
template <class D>
int Play(TBasicDialog& d, const std::function<void(D&)>& pPlay, bool& bStillOpen) {
  auto* dlg = dynamic_cast<D*>(&d);
  EXPECT_NE(dlg, nullptr);
  if (!dlg) return 2;
  dlg->show();
  QApplication::setActiveWindow(dlg);
  EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
  pPlay(*dlg);
  bStillOpen = dlg->isVisible();
  const int code = bStillOpen ? -1 : dlg->ReturnCode();
  if (bStillOpen) dlg->reject();
  return code;
}

// Replaces the text of an edit box by typing.
inline void Type(QLineEdit* pEdit, const QString& szText) {
  pEdit->setFocus();
  pEdit->selectAll();
  QTest::keyClick(pEdit, Qt::Key_Delete);
  QTest::keyClicks(pEdit, szText);
}
inline void Type(CTDimValue* pValue, const QString& szText) { Type(pValue->EditField(), szText); }

// A check box toggled with the space bar.
inline void Toggle(QCheckBox* pBox) {
  pBox->setFocus();
  QTest::keyClick(pBox, Qt::Key_Space);
}

// The dialog's OK and Cancel of its bottom panel, clicked with the mouse.
template <class D>
void ClickOK(D& d) {
  QTest::mouseClick(d.BottomPanel()->Btn_OK(), Qt::LeftButton);
}
template <class D>
void ClickCancel(D& d) {
  QTest::mouseClick(d.BottomPanel()->Btn_Cancel(), Qt::LeftButton);
}

// The texts of a drop-down list's items in order.
inline QStringList Items(const QComboBox* pCmb) {
  QStringList items;
  for (int i = 0; i < pCmb->count(); ++i) items << pCmb->itemText(i);
  return items;
}

// An indoor model the project allows, by name (nullptr: none).
inline Cls_IndoorUnit* IndoorModel(const Cls_DuvProject* pPrj, const char* szName) {
  const std::unique_ptr<ObjectList> models = pPrj->GetAllowedCachedIUModels();
  for (CTObject* o : *models)
    if (auto* iu = dynamic_cast<Cls_IndoorUnit*>(o); iu && iu->GetName() == QLatin1String(szName))
      return iu;
  return nullptr;
}

// An indoor unit of the project in a room of its own at 26 °C, 50 % and 20 °C, needing nTotal
// kW of cooling and of heating, connected below pParent (nullptr: unattached).
inline Cls_DuvIndPlacement* SystemUnit(Cls_DuvProject* pPrj, const QString& szName, double nTotal,
                                       Cls_DuvDevicePlacement* pParent) {
  Cls_DuvIndPlacement* u = pPrj->CreateIndPlacement();
  pPrj->AddToCache(u);
  u->SetName(szName);
  u->SetFamily(QStringLiteral("CS"));
  Cls_DuvRoom* r = u->GetRoom();
  r->SetRoomDesignTempCooling(26);
  r->SetRoomDesignRHCooling(50);
  r->SetRoomDesignTempHeating(20);
  r->SetRoomCoolCapReqTotal(nTotal);
  r->SetRoomHeatCapReq(nTotal);
  r->SetRoomManualSelect(false);
  u->Update();
  if (pParent) u->ConnectToDevice(pParent, nullptr);
  return u;
}

// Puts a unit into another room, leaving its own.
inline void MoveToRoom(Cls_DuvIndPlacement* pUnit, Cls_DuvRoom* pRoom) {
  ObjectList* old = pUnit->GetRoom()->GetIndoorDevices();
  old->Delete(old->IndexOf(pUnit));
  pRoom->GetIndoorDevices()->Add(pUnit);
  pUnit->SetRoom(pRoom);
  pUnit->SetDuvRoom(pRoom);
  pUnit->Update();
}

}  // namespace dialogplay
