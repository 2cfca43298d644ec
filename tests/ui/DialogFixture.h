#pragma once
// The fixture of the dialog tests: a factory of memory databases with the sample catalogue,
// scripted message boxes and the main window started on the factory, its project at hand.

#include <gtest/gtest.h>

#include <memory>

#include "base/ScriptedMessagePresenter.h"
#include "catalog/IndoorUnit.h"
#include "project/CatalogCache.h"
#include "project/Project.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/ui/DialogPlay.h"
#include "ui/MainWindow.h"

namespace dialogplay {

class DialogWindowTest : public ::testing::Test {
protected:
  // The catalogue's records cached afresh from the factory, on the preferences of a new user:
  // what an earlier test of the same run chose does not carry over.
  void LoadCatalogue() {
    prjtest::ClearStoredPreferences();
    ClearCatalogCache();
    ASSERT_TRUE(db.connected);
    ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
  }
  // The main window started on the factory with a new project.
  void StartWindow() {
    win = std::make_unique<CTNolraTamberMainImpl>();
    win->StartWithFactory(db.factory.get(), QString());
    prj = win->Project();
    ASSERT_NE(prj, nullptr);
  }
  void TearDown() override {
    win.reset();
    ClearCatalogCache();
  }

  // An allowed catalogue indoor model by name.
  Cls_IndoorUnit* Model(const char* szName) const { return IndoorModel(prj, szName); }

  prjtest::ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  std::unique_ptr<CTNolraTamberMainImpl> win;
  Cls_DuvProject* prj = nullptr;
  bool stillOpen = false;  // whether the last dialog played was still open afterwards
};

}  // namespace dialogplay
