// The project file commands of the main window: the version test, Open, New, Import, Save As
// and closing, with the save question's answers honoured and failed saves keeping the project.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include "base/BaseMsg.h"
#include "base/ScriptedMessagePresenter.h"
#include "project/Award.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "tests/project/ProjectTestDb.h"
#include "ui/FileChooser.h"
#include "ui/MainWindow.h"

using prjtest::FileSettings;
using prjtest::ProjectDb;

TEST(ProjectVersion, CompatibleVersionsOfTheProgram) {
  // The file's version may not be above the program's, and program 1.9 takes files from 1.1 on.
  // File 1.0 is taken by program 1.0 but not by 1.1. Equal text is not enough, as "x" with "x" is
  // refused; a decimal comma is refused too, while blanks around the number are accepted.
  const struct {
    const char *program, *file;
    bool ok;
  } cases[] = {
      {"1.9", "1.0", false}, {"1.9", "1.1", true}, {"1.9", "1.5", true},  {"1.9", "1.9", true},
      {"1.9", "2.0", false}, {"1.9", "x", false},  {"1.9", "", false},    {"x", "x", false},
      {"1.1", "1.0", false}, {"1.0", "1.0", true}, {"1.9", "1,5", false}, {"1.9", " 1.1 ", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsCompatibleDbVersion(QString::fromLatin1(c.program), QString::fromLatin1(c.file)),
              c.ok)
        << c.program << " / " << c.file;
}

// Description and pattern pairs joined by pipes become Qt's list separated by ";;". The pattern
// "*.*" becomes "*", because as a plain wildcard it would leave out names without a dot.
TEST(ProjectVersion, PipeFiltersBecomeQtFilters) {
  EXPECT_EQ(QtFileFilter(QStringLiteral("Project files (*.nolra)|*.nolra|All files (*.*)|*.*")),
            QStringLiteral("Project files (*.nolra);;All files (*)"));
}

namespace {

// The members are destroyed in reverse order of declaration, so whatever is passed by pointer to
// another member has to be declared before it.
class FileCommands : public ::testing::Test {
protected:
  // A failed ASSERT here makes the framework skip the test body, so the tests can use the window
  // and its project without checking them again.
  void SetUp() override {
    ASSERT_TRUE(db.connected);
    ASSERT_TRUE(dir.isValid());
    win = std::make_unique<CTNolraTamberMainImpl>();
    // The empty name means that no file is to be opened, yet a project must exist afterwards.
    win->StartWithFactory(db.factory.get(), QString());
    ASSERT_NE(win->Project(), nullptr);
  }
  // The window works on the factory owned by db, so it goes first, while the database and the
  // scripted presenter still exist.
  void TearDown() override { win.reset(); }

  QString Path(const QString& szName) const { return dir.filePath(szName); }

  // Gives the open project the three values Save As requires.
  void NameProject(const QString& szName = QStringLiteral("Hall")) {
    Cls_DuvProject* p = win->Project();
    p->SetName(szName);
    p->SetProjectReference(QStringLiteral("R-1"));
    p->SetClientName(QStringLiteral("Client"));
    p->Update();
  }

  // A project file of data version szVersion (with an unattached indoor unit when bLoose, an
  // outdoor system otherwise when bSystem), written by the window; then a new project.
  QString WriteFile(const QString& szName, const QString& szVersion, bool bLoose = false,
                    bool bSystem = false) {
    NameProject(szName);
    Cls_DuvProject* p = win->Project();
    // The version is set after the naming and stored by a second Update, so the saved file carries
    // szVersion.
    p->SetDbVersion(szVersion);
    p->Update();
    // The unit is put in the project without being connected to any device, which is what makes it
    // loose.
    if (bLoose) p->AddToCache(p->CreateIndPlacement());
    if (bSystem) p->AddToCache(p->CreateOutPlacement(0, 0));
    const QString file = Path(szName + QStringLiteral(".nolra"));
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    EXPECT_TRUE(win->SaveProjectTo(file));
    // With the flag cleared, New does not put the save question, which would use up an answer
    // queued for the test itself.
    win->SetProjectModified(false);
    win->Btn_NewClick();
    presenter.Clear();
    return file;
  }

  // Marks the open project modified through a change of the database.
  void Change() {
    // The revision is not among the three values Save As requires, so a project named before stays
    // complete.
    win->Project()->SetProjectRevision(QStringLiteral("B"));
    win->Project()->Update();
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(win->IsProjectModified());
  }

  FileSettings files{true};
  ProjectDb db;
  QTemporaryDir dir;
  CTScriptedMessagePresenter presenter;
  // Holds the presenter's address, so it must come after the presenter and be destroyed before it.
  CTMessagePresenterGuard guard{&presenter};
  CTScriptedFileChooser chooser;
  // Declared last, so even without TearDown it would be destroyed before everything it uses.
  std::unique_ptr<CTNolraTamberMainImpl> win;
};

}  // namespace

TEST_F(FileCommands, OpeningStampsAcceptedVersionsAndRefusesOthers) {
  // Both ends of the accepted range, 1.1 and 1.9, are here with a version just outside each end
  // and one that is no number.
  const struct {
    const char* version;
    bool opens;
  } cases[] = {{"1.0", false}, {"1.1", true}, {"1.9", true}, {"2.0", false}, {"x", false}};
  for (const auto& c : cases) {
    const QString file = WriteFile(QStringLiteral("V") + QString::fromLatin1(c.version),
                                   QString::fromLatin1(c.version));
    chooser.Answer(file);
    win->Btn_OpenClick();
    // A refused file must still leave a project, and the lines below dereference it.
    ASSERT_NE(win->Project(), nullptr) << c.version;
    // Raising the stored version from 1.1 to 1.9 must not count as a change by the user, or
    // closing would ask to save.
    EXPECT_FALSE(win->IsProjectModified()) << c.version;
    if (c.opens) {
      EXPECT_TRUE(presenter.ShownBoxes().empty())
          << c.version << " "
          << (presenter.ShownBoxes().empty() ? std::string() : presenter.Last().text.toStdString());
      // Whatever accepted version the file had, the open project carries the program's: 1.1 has
      // become 1.9 here.
      EXPECT_EQ(win->Project()->GetDbVersion(), QStringLiteral("1.9")) << c.version;
      EXPECT_EQ(win->Project()->GetName(), QStringLiteral("V") + QString::fromLatin1(c.version));
      EXPECT_TRUE(win->windowTitle().endsWith(QFileInfo(file).fileName())) << c.version;
      EXPECT_EQ(win->Txt_MainProjectName->text(), win->Project()->GetName());
    } else {
      // Comparing the whole list also proves that no second box followed the refusal.
      ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{16}) << c.version;
      EXPECT_TRUE(presenter.Last().text.contains(QStringLiteral("Tamber Selection")));
      // A new, empty project instead, with no file.
      EXPECT_EQ(win->Project()->GetName(), QString()) << c.version;
      EXPECT_TRUE(win->ProjectFileName().isEmpty()) << c.version;
    }
    presenter.Clear();
  }
}

TEST_F(FileCommands, AnUnreadableFileGivesANewProject) {
  QFile junk(Path(QStringLiteral("junk.nolra")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a project\n");
  // Closing writes out the buffered bytes, so Open finds the text on disk.
  junk.close();
  chooser.Answer(junk.fileName());
  win->Btn_OpenClick();
  // Only the fact that a message appears is fixed here, not its number.
  EXPECT_FALSE(presenter.ShownBoxes().empty());
  ASSERT_NE(win->Project(), nullptr);
  EXPECT_TRUE(win->ProjectFileName().isEmpty());
  EXPECT_FALSE(win->IsProjectModified());
}

TEST_F(FileCommands, OpenKeepsTheChangesWhenTheQuestionSaysSo) {
  NameProject();
  Change();
  // Kept to compare addresses: the same pointer afterwards means that the project was not
  // replaced.
  Cls_DuvProject* before = win->Project();
  const QString other = Path(QStringLiteral("other.nolra"));

  // Cancel: no dialog, the project stays, still modified.
  presenter.QueueResult(TBaseMsg::idCancel);
  // An answer is ready although no dialog is expected, so the empty request list below comes from
  // the cancelled question and not from a lack of answers.
  chooser.Answer(other);
  win->Btn_OpenClick();
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{-5});
  EXPECT_TRUE(chooser.requests.empty());
  EXPECT_EQ(win->Project(), before);
  EXPECT_TRUE(win->IsProjectModified());

  // Yes, and the save fails: the changes stay as well.
  presenter.Clear();
  chooser.requests.clear();
  presenter.QueueResult(TBaseMsg::idYes);
  // A plain file named "blocker" makes every path below it impossible to create, whatever rights
  // the test runs with.
  QFile blocker(Path(QStringLiteral("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The chooser made last receives the requests, so the answer still unused in the fixture's
  // chooser cannot be served to the save dialog.
  CTScriptedFileChooser saveChooser;
  saveChooser.Answer(Path(QStringLiteral("blocker/in.nolra")));  // a folder that is a file
  win->Btn_OpenClick();
  // First the save question, -5, then the message of the failed save, -3.
  EXPECT_EQ(presenter.ShownNumbers(), (std::vector<int>{-5, -3}));
  EXPECT_EQ(saveChooser.requests.size(), 1u);  // the save dialog only, no open dialog
  EXPECT_EQ(win->Project(), before);
  EXPECT_TRUE(win->IsProjectModified());
  EXPECT_EQ(before->GetProjectRevision(), QStringLiteral("B"));
}

TEST_F(FileCommands, NewAsksOnce) {
  NameProject();
  Change();
  Cls_DuvProject* before = win->Project();
  presenter.QueueResult(TBaseMsg::idCancel);
  win->Btn_NewClick();
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{-5});
  EXPECT_EQ(win->Project(), before);

  // The refusal above left the project modified, so the second New must ask again; clearing the
  // list lets the next check count that question alone.
  presenter.Clear();
  presenter.QueueResult(TBaseMsg::idNo);
  win->Btn_NewClick();
  // A single entry shows that discarding the old project does not bring up the question a second
  // time.
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{-5});
  EXPECT_NE(win->Project(), nullptr);
  EXPECT_EQ(win->Project()->GetName(), QString());
  EXPECT_FALSE(win->IsProjectModified());
}

TEST_F(FileCommands, SaveAsRequiresTheValuesAndFocusesTheVisibleTab) {
  win->show();
  // Pointers to members let a row name its fields without a window. Each row holds the field of
  // the indoor tab and its counterpart on the reports tab; the flag tells which tab is in front
  // and so which of the two must get the focus.
  const struct {
    bool reports;
    const char* missing;
    QLineEdit* CTNolraTamberMainImpl::*indoor;
    QLineEdit* CTNolraTamberMainImpl::*report;
  } cases[] = {
      {false, "Project name", &CTNolraTamberMainImpl::Txt_MainProjectName,
       &CTNolraTamberMainImpl::Txt_RptProjectName},
      {false, "Reference", &CTNolraTamberMainImpl::Txt_MainProjectReference,
       &CTNolraTamberMainImpl::Txt_RptProjectReference},
      {true, "Reference", &CTNolraTamberMainImpl::Txt_MainProjectReference,
       &CTNolraTamberMainImpl::Txt_RptProjectReference},
      {true, "Client name", &CTNolraTamberMainImpl::Txt_MainClientName,
       &CTNolraTamberMainImpl::Txt_RptClientName},
  };
  for (const auto& c : cases) {
    // All three values are set anew in each round, so the one emptied by the previous row is back
    // and exactly one is empty.
    NameProject();
    Cls_DuvProject* p = win->Project();
    const QString missing = QString::fromLatin1(c.missing);
    if (missing == QStringLiteral("Project name")) p->SetName(QString());
    if (missing == QStringLiteral("Reference")) p->SetProjectReference(QString());
    if (missing == QStringLiteral("Client name")) p->SetClientName(QString());
    p->Update();
    win->Tabs()->setCurrentIndex(c.reports ? CTNolraTamberMainImpl::TabReports
                                           : CTNolraTamberMainImpl::TabIndoor);
    presenter.Clear();
    win->Btn_SaveAsClick();
    ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{5012}) << c.missing;
    // The quotes are part of the search, so the name must appear as the quoted field name and not
    // merely somewhere in the text.
    EXPECT_TRUE(
        presenter.Last().text.contains(QStringLiteral("'") + missing + QStringLiteral("'")));
    // The window's own focusWidget is asked, which does not depend on the window being the active
    // one. The call to get() is needed because unique_ptr has no ->* operator.
    EXPECT_EQ(win->focusWidget(), (win.get()->*(c.reports ? c.report : c.indoor))) << c.missing;
    // The values are checked before the file dialog, so the user does not choose a name in vain.
    EXPECT_TRUE(chooser.requests.empty());
  }
  win->hide();
}

TEST_F(FileCommands, SaveAsProposesTheNameAndAddsTheExtensionBeforeTheOverwritePrompt) {
  // The slash cannot be part of a file name and the blanks around the revision are to go: "Hall/3"
  // and " B " give a proposal that starts with "Hall_3_B_".
  NameProject(QStringLiteral("Hall/3"));
  win->Project()->SetProjectRevision(QStringLiteral(" B "));
  win->Project()->Update();

  // A name without extension that does not exist: saved with ".nolra".
  chooser.Answer(Path(QStringLiteral("first")));
  win->Btn_SaveAsClick();
  ASSERT_EQ(chooser.requests.size(), 1u);
  // A reference into the request list, to be used only before the next dialog or clear changes
  // that list.
  const SFileChooserRequest& req = chooser.requests.front();
  EXPECT_TRUE(req.save);
  EXPECT_EQ(req.defaultSuffix, QStringLiteral("nolra"));
  EXPECT_EQ(req.filter, QStringLiteral("Project files (*.nolra);;All files (*)"));
  EXPECT_TRUE(req.proposedName.startsWith(QStringLiteral("Hall_3_B_")))
      << req.proposedName.toStdString();
  EXPECT_TRUE(req.proposedName.endsWith(QStringLiteral(".nolra")));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("first.nolra"))));
  EXPECT_FALSE(win->IsProjectModified());
  EXPECT_TRUE(win->windowTitle().endsWith(QStringLiteral(" - first.nolra")));

  // Another extension is kept.
  chooser.Answer(Path(QStringLiteral("second.bak")));
  win->Btn_SaveAsClick();
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("second.bak"))));

  // A name without extension whose ".nolra" file exists: the dialog is asked again with the
  // full name, so its overwrite prompt covers it; cancelled, nothing is written.
  Change();
  // Read inside a lambda so that the file is closed again before the window could write to it.
  const QByteArray old = [&] {
    QFile f(Path(QStringLiteral("first.nolra")));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  chooser.requests.clear();
  // One answer for two dialogs: the first gets "first", and the second finds none left and counts
  // as cancelled.
  chooser.Answer(Path(QStringLiteral("first")));
  win->Btn_SaveAsClick();
  ASSERT_EQ(chooser.requests.size(), 2u);
  EXPECT_EQ(chooser.requests[1].proposedName, Path(QStringLiteral("first.nolra")));
  QFile f(Path(QStringLiteral("first.nolra")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Comparing the contents shows that the existing file was not touched, which its mere presence
  // would not.
  EXPECT_EQ(f.readAll(), old);
  EXPECT_TRUE(win->IsProjectModified());
}

TEST_F(FileCommands, AFailedSaveKeepsTheNameTheFileAndTheModifiedFlag) {
  NameProject();
  const QString good = Path(QStringLiteral("good.nolra"));
  // A first good save gives the project a file name and caption that the failed one could wrongly
  // replace.
  ASSERT_TRUE(win->SaveProjectTo(good));
  const QString caption = win->windowTitle();
  Change();
  QFile blocker(Path(QStringLiteral("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString bad = Path(QStringLiteral("blocker/bad.nolra"));
  EXPECT_FALSE(win->SaveProjectTo(bad));
  // SaveProjectTo reports the failure itself, so its callers need only the returned false.
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{-3});
  EXPECT_EQ(win->ProjectFileName(), good);
  EXPECT_EQ(win->windowTitle(), caption);
  EXPECT_TRUE(win->IsProjectModified());
  EXPECT_TRUE(QFile::exists(good));
}

TEST_F(FileCommands, ClosingAsksAndHonoursTheAnswer) {
  NameProject();
  ASSERT_TRUE(win->SaveProjectTo(Path(QStringLiteral("c.nolra"))));
  Change();
  // Starts as true so that Cancel has to set it to false. The second call then starts from false,
  // so No has to set it to true.
  bool canClose = true;
  presenter.QueueResult(TBaseMsg::idCancel);
  win->FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_NE(win->Project(), nullptr);

  const QFileInfo before(Path(QStringLiteral("c.nolra")));
  presenter.QueueResult(TBaseMsg::idNo);
  win->FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  EXPECT_EQ(QFileInfo(Path(QStringLiteral("c.nolra"))).lastModified(), before.lastModified());
  // Answering No leads to no save dialog.
  EXPECT_TRUE(chooser.requests.empty());
}

TEST_F(FileCommands, OpeningMakesTheFileSettingsTheDefaults) {
  win->Project()->SetOuGroup(QStringLiteral("GROUP-B"));
  win->Project()->Update();
  const QString file = WriteFile(QStringLiteral("Pref"), QStringLiteral("1.9"));
  // Without this the last check would prove nothing, since the group could have been the default
  // before the file was opened.
  ASSERT_NE(CTPreferences::Values().ouGroup, QStringLiteral("GROUP-B"));
  chooser.Answer(file);
  win->Btn_OpenClick();
  EXPECT_EQ(CTPreferences::Values().ouGroup, QStringLiteral("GROUP-B"));
}

TEST_F(FileCommands, ImportRefusesOtherVersionsAndIncompleteProjects) {
  // This file has a proper system and no loose unit, so its version alone can be the reason for
  // the refusal.
  const QString old = WriteFile(QStringLiteral("Old"), QStringLiteral("1.0"), false, true);
  // Version and system are both in order here, which leaves the unattached unit as the only
  // reason.
  const QString loose = WriteFile(QStringLiteral("Loose"), QStringLiteral("1.9"), true, true);
  const QString whole = WriteFile(QStringLiteral("Whole"), QStringLiteral("1.9"), false, true);
  NameProject(QStringLiteral("Target"));
  win->SetProjectModified(false);
  Cls_DuvProject* target = win->Project();
  const struct {
    QString file;
    int msg;
  } cases[] = {{old, 16}, {loose, 10397}};
  for (const auto& c : cases) {
    presenter.Clear();
    chooser.Answer(c.file);
    win->Btn_ImportClick();
    EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{c.msg}) << c.file.toStdString();
    // The open project is left as it was.
    EXPECT_EQ(win->Project(), target);
    EXPECT_EQ(target->GetName(), QStringLiteral("Target"));
    EXPECT_EQ(target->GetCachedDevicePlacementList()->Count(), 0);
    EXPECT_FALSE(win->IsProjectModified());
  }
  // Each round clears the presenter at its start and not at its end, so the box of the last row is
  // still there.
  EXPECT_TRUE(presenter.ShownBoxes().back().text.contains(QStringLiteral("Loose.nolra")));
}

TEST_F(FileCommands, ACommandLineNameOfNoFileShowsTheMessageThenANewProject) {
  // The fixture's window gives way first, because the second one starts on the same factory.
  win.reset();
  CTNolraTamberMainImpl second;
  second.StartWithFactory(db.factory.get(), Path(QStringLiteral("missing.nolra")));
  ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{-2});
  EXPECT_TRUE(presenter.Last().text.contains(QStringLiteral("missing.nolra")));
  ASSERT_NE(second.Project(), nullptr);
  EXPECT_TRUE(second.ProjectFileName().isEmpty());
}

TEST_F(FileCommands, HeaderEditsStoreTrimmedValuesAndVoidAnAwardWhoseSumChanged) {
  NameProject();
  Cls_DuvProject* p = win->Project();
  // The award is stored as the checksum's text followed directly by the award's own text. The sum
  // is taken after the project is named, so it matches the current values; the label then shows
  // only "Gold".
  p->SetAwardString(CTAward::AwardStringFromBytes(
      CTAward::ChecksumAsString(CTAward::CalculatedChecksum(p)) + QByteArrayLiteral("Gold")));
  p->Update();
  win->DisplayProjectHeader();
  EXPECT_FALSE(win->Pnl_Award->isHidden());
  EXPECT_EQ(win->Lbl_Award->text(), QStringLiteral("Gold"));
  EXPECT_EQ(win->Txt_MainClientName->text(), QStringLiteral("Client"));

  // The revision is not in the sum: the award stays.
  win->Txt_MainProjectRevision->setText(QStringLiteral("  C  "));
  // The handler is called directly with the field that was edited, and reads the new text from it.
  win->Txt_NameChange(win->Txt_MainProjectRevision);
  EXPECT_EQ(p->GetProjectRevision(), QStringLiteral("C"));
  EXPECT_TRUE(CTAward::IsAwarded(p));

  // The same client name with blanks: nothing changes.
  win->SetProjectModified(false);
  // The reports tab's field edits the same client name as the main one. Trimmed, " Client " equals
  // the stored "Client", so nothing is written and the flag cleared above stays false.
  win->Txt_RptClientName->setText(QStringLiteral(" Client "));
  win->Txt_NameChange(win->Txt_RptClientName);
  EXPECT_FALSE(win->IsProjectModified());
  EXPECT_TRUE(CTAward::IsAwarded(p));

  // Another client name: the award is void.
  win->Txt_MainClientName->setText(QStringLiteral("Other"));
  // The client name is part of the sum, so "Other" no longer agrees with the sum stored in front
  // of "Gold".
  win->Txt_NameChange(win->Txt_MainClientName);
  EXPECT_EQ(p->GetClientName(), QStringLiteral("Other"));
  EXPECT_FALSE(CTAward::IsAwarded(p));
  EXPECT_TRUE(win->Pnl_Award->isHidden());
  EXPECT_TRUE(win->IsProjectModified());
}
