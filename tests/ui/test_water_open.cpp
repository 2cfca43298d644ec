// A water-cooled project file is never opened as the current project: Open refuses it as a file
// of another version and starts a new project.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "base/ScriptedMessagePresenter.h"
#include "project/WaterCooledProject.h"
#include "tests/project/ProjectTestDb.h"
#include "ui/FileChooser.h"
#include "ui/MainWindow.h"

TEST(WaterCooledFile, OpenRefusesIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  prjtest::FileSettings files{true};
  const QString file = dir.filePath(QStringLiteral("water.nolra"));
  {
    // The inner scope ends this database before the second one is set up, so only the saved file
    // carries the project over.
    prjtest::ProjectDb db;
    ASSERT_TRUE(db.connected);
    // The cast below confirms that 196 yields a water-cooled project; otherwise the refusal could
    // not be tied to that kind.
    db.project = Cls_DuvProject::CreateNewProject(db.factory.get(), 196);
    ASSERT_NE(dynamic_cast<Cls_DuvProjectWaterCooled*>(db.project.get()), nullptr);
    db.project->SetName(QStringLiteral("Water"));
    db.project->Update();
    ASSERT_TRUE(db.Save(file));
  }
  prjtest::ProjectDb db;
  ASSERT_TRUE(db.connected);
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  CTScriptedFileChooser chooser;
  auto win = std::make_unique<CTNolraTamberMainImpl>();
  win->StartWithFactory(db.factory.get(), QString());
  ASSERT_NE(win->Project(), nullptr);
  // Drops anything shown during start, so the exact match with {16} covers Open alone.
  presenter.Clear();
  chooser.Answer(file);
  win->Btn_OpenClick();
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{16});
  ASSERT_NE(win->Project(), nullptr);
  // The new project has index 173, not the file's 196, and the name "Water" has not come across.
  EXPECT_EQ(win->Project()->TableIndex(), 173);
  EXPECT_TRUE(win->Project()->GetName().isEmpty());
  EXPECT_TRUE(win->ProjectFileName().isEmpty());
  // The window goes while the factory it was started with still exists.
  win.reset();
}
