// The main window's indoor list filled from the model's rows.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "base/ScriptedMessagePresenter.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/Room.h"
#include "tests/project/ProjectTestDb.h"
#include "ui/IndoorListItem.h"
#include "ui/MainWindow.h"

namespace {

// Fills one indoor unit and its room by hand and reads the row the main window makes of them. The
// unit goes into the project's cache, the room values are stored with Update, and
// DisplayProjectHeader then fills the list that the checks read cell by cell. Catalogue cache and
// row fill outlive the window, so both are put back at the end, after the inner block has
// destroyed it.
TEST(IndoorListItem, MainWindowListShowsTheModelsRows) {
  prjtest::ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  ClearCatalogCache();
  ASSERT_TRUE(db.connected);
  ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
  // The setter hands back the fill that was in effect. It is kept so that tests running later in
  // the same process get the same one as before.
  const CTIndoorRowFill previous = SetIndoorRowFill(ModelIndoorRowFill());
  {
    CTNolraTamberMainImpl win;
    win.StartWithFactory(db.factory.get(), QString());
    Cls_DuvProject* p = win.Project();
    ASSERT_NE(p, nullptr);
    Cls_DuvIndPlacement* iu = p->CreateIndPlacement();
    p->AddToCache(iu);
    iu->SetName(QStringLiteral("Office"));
    iu->SetFamily(QStringLiteral("CS"));
    iu->Update();
    Cls_DuvRoom* room = iu->GetRoom();
    room->SetName(QStringLiteral("North"));
    room->SetRoomCoolCapReqTotal(3);
    room->SetRoomDesignTempCooling(26);
    room->SetRoomDesignRHCooling(50);
    room->SetRoomManualSelect(false);
    room->Update();
    p->SetDeviationCT(0);
    p->Update();
    win.DisplayProjectHeader();
    ASSERT_EQ(win.Lvw_IU->topLevelItemCount(), 1);
    QTreeWidgetItem* row = win.Lvw_IU->topLevelItem(0);
    EXPECT_EQ(CTNolraTamberMainImpl::RowPlacement(row), iu);
    EXPECT_EQ(row->text(IndoorListColumn::Name), QStringLiteral("Office"));
    EXPECT_EQ(row->text(IndoorListColumn::FCU), QStringLiteral("CS"));  // no model yet
    EXPECT_EQ(row->text(IndoorListColumn::TmpC), QString::fromUtf8("26.0°C / 50%"));
    EXPECT_EQ(row->text(IndoorListColumn::RqTC), QStringLiteral("3.0kW"));
    EXPECT_EQ(row->text(IndoorListColumn::Room), QStringLiteral("North"));
  }
  SetIndoorRowFill(previous);
  ClearCatalogCache();
}

}  // namespace
