#pragma once
// The fixture of the Piping tab's tests: the main window with the piping windows installed,
// on the sample catalogue with the sample project (three heat-pump systems and one
// heat-recovery system with BS boxes), scripted message boxes and dialogs.

#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "base/ScriptedMessagePresenter.h"
#include "piping/PipingDialogSeam.h"
#include "piping/PipingNode.h"
#include "piping/widgets/FrmPiping.h"
#include "piping/widgets/PipingWidgets.h"
#include "project/CatalogCache.h"
#include "project/MainTabHost.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/ui/DialogPlay.h"
#include "tools/tamber-project/SampleProjects.h"
#include "ui/DialogRunner.h"
#include "ui/MainWindow.h"

namespace piptab {

using Win = CTNolraTamberMainImpl;

class PipingTabTest : public ::testing::Test {
protected:
  void SetUp() override {
    ClearCatalogCache();
    ASSERT_TRUE(db.connected);
    ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
    prjtest::ClearStoredPreferences();
    InstallPipingWidgets();
    win = std::make_unique<Win>();
    win->StartWithFactory(db.factory.get(), QString());
    prj = win->Project();
    ASSERT_NE(prj, nullptr);
    frame = win->findChild<TFrmPiping*>();
    ASSERT_NE(frame, nullptr);
    win->resize(1300, 900);
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    BuildSampleProject(prj, shape);
    win->RecalculateProject();
    win->DisplayProjectData();
  }
  void TearDown() override {
    if (win) win->ReleaseFactory();
    win.reset();
    ClearCatalogCache();
    SetMainTabFrameMaker(IMainTabHost::TabPiping, {});
    SetPipingDialogs({});
  }

  void ShowPipingTab() {
    win->Tabs()->setCurrentIndex(Win::TabPiping);
    ASSERT_EQ(win->Tabs()->currentIndex(), Win::TabPiping);
  }
  std::vector<Cls_DuvOutPlacement*> Systems() const {
    std::vector<Cls_DuvOutPlacement*> v;
    for (CTObject* o : *prj->GetCachedDevicePlacementList())
      if (auto* s = dynamic_cast<Cls_DuvOutPlacement*>(o)) v.push_back(s);
    return v;
  }
  // The first system of a family (0 heat recovery, 1 heat pump).
  Cls_DuvOutPlacement* SystemOfFamily(int nFamily) const {
    for (Cls_DuvOutPlacement* s : Systems())
      if (s->GetFamily() == nFamily) return s;
    return nullptr;
  }
  static std::vector<Cls_DuvPipingNode*> Nodes(Cls_DuvOutPlacement* pSystem) {
    std::vector<Cls_DuvPipingNode*> v;
    if (ObjectList* nodes = pSystem->GetPipingNodes())
      for (CTObject* o : *nodes)
        if (auto* n = dynamic_cast<Cls_DuvPipingNode*>(o)) v.push_back(n);
    return v;
  }
  // The piping nodes of a system below its own node that stand for a device (indoor units,
  // boxes) or for a joint or header.
  static std::vector<Cls_DuvPipingNode*> Branches(Cls_DuvOutPlacement* pSystem, bool bJoints) {
    std::vector<Cls_DuvPipingNode*> v;
    for (Cls_DuvPipingNode* n : Nodes(pSystem))
      if (n->GetParentNode() && n->IsJointOrHeaderNode() == bJoints) v.push_back(n);
    return v;
  }
  // The placements of the project of a class (the cache's order).
  template <class T>
  std::vector<T*> Placements() const {
    std::vector<T*> v;
    for (CTObject* o : *prj->GetCachedDevicePlacementList())
      if (auto* t = dynamic_cast<T*>(o)) v.push_back(t);
    return v;
  }
  // Plays the user on the next dialog of class D the program shows.
  template <class D>
  CTDialogRunner Playing(std::function<void(D&)> play) {
    return [this, play](TBasicDialog& d) { return dialogplay::Play<D>(d, play, stillOpen); };
  }

  SSampleProjectShape shape;
  prjtest::ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  std::unique_ptr<Win> win;
  Cls_DuvProject* prj = nullptr;
  TFrmPiping* frame = nullptr;
  bool stillOpen = false;  // whether the last dialog played was still open afterwards
};

// The user's check of the piping windows (every picture test of the folder shares it).
class UserCheckPipingTab : public PipingTabTest {};

}  // namespace piptab
