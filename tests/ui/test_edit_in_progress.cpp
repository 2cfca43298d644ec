// A project field still being typed in when a command closes the project: its text is taken
// into the project (which is then modified) before the save question, whether the command
// comes by its shortcut, by closing the window or by Save As from the tool bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>

#include "base/BaseMsg.h"
#include "base/ScriptedMessagePresenter.h"
#include "tests/project/ProjectTestDb.h"
#include "ui/FileChooser.h"
#include "ui/MainWindow.h"

using prjtest::FileSettings;
using prjtest::ProjectDb;

namespace {

class EditInProgress : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(db.connected);
    ASSERT_TRUE(dir.isValid());
    win = std::make_unique<CTNolraTamberMainImpl>();
    win->StartWithFactory(db.factory.get(), QString());
    ASSERT_NE(win->Project(), nullptr);
    win->show();
    QApplication::setActiveWindow(win.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
  }
  void TearDown() override { win.reset(); }

  // Types szText into the edit as the user does, leaving the focus in it.
  void Type(QLineEdit* pEdit, const QString& szText) {
    pEdit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([pEdit] { return pEdit->hasFocus(); }));
    QTest::keyClicks(pEdit, szText);
    ASSERT_TRUE(pEdit->hasFocus());
  }

  FileSettings files{true};
  ProjectDb db;
  QTemporaryDir dir;
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  CTScriptedFileChooser chooser;
  std::unique_ptr<CTNolraTamberMainImpl> win;
};

}  // namespace

TEST_F(EditInProgress, CommandsThatCloseTheProjectAskFirstAndCancelKeepsTheText) {
  const struct {
    const char* command;
    std::function<void(CTNolraTamberMainImpl&)> give;
  } cases[] = {
      {"Ctrl+N",
       [](CTNolraTamberMainImpl& w) { QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier); }},
      {"Ctrl+O",
       [](CTNolraTamberMainImpl& w) { QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier); }},
      {"closing the window", [](CTNolraTamberMainImpl& w) { w.close(); }},
  };
  for (const auto& c : cases) {
    Cls_DuvProject* before = win->Project();
    ASSERT_FALSE(win->IsProjectModified()) << c.command;
    const QString name = QStringLiteral("Depot ") + QString::fromLatin1(c.command);
    win->Txt_MainProjectName->clear();
    Type(win->Txt_MainProjectName, name);
    presenter.Clear();
    presenter.QueueResult(TBaseMsg::idCancel);
    c.give(*win);
    EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{-5}) << c.command;
    EXPECT_TRUE(chooser.requests.empty()) << c.command;
    ASSERT_EQ(win->Project(), before) << c.command;
    EXPECT_EQ(win->Project()->GetName(), name) << c.command;
    EXPECT_TRUE(win->IsProjectModified()) << c.command;
    EXPECT_TRUE(win->isVisible()) << c.command;
    win->SetProjectModified(false);
  }
}

// Yes saves what was typed, the field still being edited when the command came.
TEST_F(EditInProgress, YesSavesTheTypedText) {
  Cls_DuvProject* p = win->Project();
  p->SetName(QStringLiteral("Depot"));
  p->SetClientName(QStringLiteral("Client"));
  p->Update();
  win->DisplayProjectHeader();
  win->SetProjectModified(false);
  Type(win->Txt_MainProjectReference, QStringLiteral("R-7"));
  const QString file = dir.filePath(QStringLiteral("depot.nolra"));
  presenter.QueueResult(TBaseMsg::idYes);
  chooser.Answer(file);
  QTest::keyClick(win.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{-5});
  ASSERT_EQ(chooser.requests.size(), 1u);
  EXPECT_TRUE(chooser.requests[0].save);
  // The new project is open; the file holds the typed reference.
  EXPECT_EQ(win->Project()->GetProjectReference(), QString());
  chooser.Answer(file);
  win->Btn_OpenClick();
  ASSERT_NE(win->Project(), nullptr);
  EXPECT_EQ(win->Project()->GetProjectReference(), QStringLiteral("R-7"));
}

// Save As from the tool bar, the reference still being typed: no "Value required".
TEST_F(EditInProgress, SaveAsFromTheToolBarTakesTheTypedText) {
  Cls_DuvProject* p = win->Project();
  p->SetName(QStringLiteral("Depot"));
  p->SetClientName(QStringLiteral("Client"));
  p->Update();
  win->DisplayProjectHeader();
  Type(win->Txt_MainProjectReference, QStringLiteral("R-8"));
  QToolButton* save = nullptr;
  for (QToolBar* bar : win->findChildren<QToolBar*>())
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(win->Act_FileSaveAs))) save = b;
  ASSERT_NE(save, nullptr);
  chooser.Answer(dir.filePath(QStringLiteral("depot.nolra")));
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_TRUE(presenter.ShownBoxes().empty())
      << (presenter.ShownBoxes().empty() ? std::string() : presenter.Last().text.toStdString());
  EXPECT_EQ(win->Project()->GetProjectReference(), QStringLiteral("R-8"));
  EXPECT_FALSE(win->IsProjectModified());
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("depot.nolra"))));
}
