// Opening a project file recalculates its devices before the window shows them: what the
// window shows is the result of that recalculation, not what the file last stored.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "base/ScriptedMessagePresenter.h"
#include "project/IndPlacement.h"
#include "tests/project/ProjectTestDb.h"
#include "ui/FileChooser.h"
#include "ui/MainWindow.h"

using prjtest::FileSettings;
using prjtest::ProjectDb;

TEST(WindowRecalculation, OpeningAFileRecalculatesItsDevices) {
  FileSettings files{true};
  ProjectDb db;
  ASSERT_TRUE(db.connected);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  CTScriptedFileChooser chooser;
  CTNolraTamberMainImpl win;
  win.StartWithFactory(db.factory.get(), QString());
  ASSERT_NE(win.Project(), nullptr);

  // A file with an indoor unit connected to nothing, stored without any error.
  Cls_DuvIndPlacement* loose = win.Project()->CreateIndPlacement();
  win.Project()->AddToCache(loose);
  ASSERT_EQ(loose->GetErrorCode(), 0);
  const QString file = dir.filePath(QStringLiteral("loose.nolra"));
  ASSERT_TRUE(win.SaveProjectTo(file));

  chooser.Answer(file);
  win.Btn_OpenClick();
  ASSERT_NE(win.Project(), nullptr);
  const std::unique_ptr<ObjectList> units = win.Project()->GetAllIndPlacementSorted();
  ASSERT_EQ(units->Count(), 1);
  EXPECT_EQ(units->ItemAs<Cls_DuvIndPlacement>(0)->GetErrorCode(), 10385);
  // Opened and recalculated, the project is not modified.
  EXPECT_FALSE(win.IsProjectModified());
  win.ReleaseFactory();
}
