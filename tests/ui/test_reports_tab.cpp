// The reports tab on the sample catalogue: the enabling of the contents and outputs, the
// system lists and their moves, the shared project record, and the refusals and results of
// the spreadsheet and drawing exports with scripted file choices and shell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "base/ScriptedMessagePresenter.h"
#include "base/widgets/BusyForm.h"
#include "project/CatalogCache.h"
#include "project/OutPlacement.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/ui/DialogFixture.h"
#include "tests/ui/UserCheck.h"
#include "tools/tamber-project/SampleProjects.h"
#include "ui/FileChooser.h"
#include "ui/MainWindow.h"
#include "ui/ReportBusyWindow.h"
#include "ui/ShellOpener.h"

namespace {

using Win = CTNolraTamberMainImpl;

struct ReportsTab : dialogplay::DialogWindowTest {
  Cls_DuvProject* p = nullptr;
  std::vector<Cls_DuvOutPlacement*> systems;

  void SetUp() override {
    LoadCatalogue();
    prjtest::ClearStoredPreferences();
    StartWindow();
    p = prj;
    win->resize(1300, 900);
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
  }
  void TearDown() override {
    if (win) win->ReleaseFactory();
    DialogWindowTest::TearDown();
  }
  // Two heat-pump systems: the first complete (estimated lengths), the second still waiting
  // for its lengths; the project named as a report needs.
  void Build() {
    BuildSampleProject(p, {2, 0, 3});
    for (Cls_DuvDevicePlacement* d :
         p->GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>())
      if (auto* s = dynamic_cast<Cls_DuvOutPlacement*>(d)) systems.push_back(s);
    ASSERT_EQ(systems.size(), 2u);
    systems[0]->SetManualLengths(false);
    systems[0]->Update();
    p->SetName(QStringLiteral("Corner offices"));
    p->SetProjectReference(QStringLiteral("P-12"));
    p->SetClientName(QStringLiteral("Harbour Offices Ltd"));
    p->Update();
    win->RecalculateProject();
    win->DisplayProjectData();
    ASSERT_TRUE(systems[0]->SystemOK(0));
    ASSERT_FALSE(systems[1]->SystemOK(0));
    win->Tabs()->setCurrentIndex(Win::TabReports);
    win->RefreshReportsTab();
  }
  static QStringList Texts(const QListWidget* l) {
    QStringList t;
    for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
    return t;
  }
  // Only the diagrams asked: the piping ones, with the wiring ones when bWiring.
  void AskOnlyDiagrams(bool bWiring) {
    for (QCheckBox* b : {win->Chb_RptMatList, win->Chb_RptIUDetails, win->Chb_RptOUDetails,
                         win->Chb_RptOptions, win->Chb_RptCC})
      b->setChecked(false);
    win->Chb_RptPiping->setChecked(true);
    win->Chb_RptWiring->setChecked(bWiring);
    win->UpdateReportEnabling();
  }
  void Check(QCheckBox* box, bool on) {
    if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, 4));
  }
};

TEST_F(ReportsTab, EnablingFollowsTheContentsAndTheSystems) {
  Build();
  struct Case {
    bool all, piping, matList, ouDetails, matPerSys, wiring;
    // Expected: prices, perSysPrices, pipLim, vertical, go, export, dxf.
    bool prices, perSysPrices, pipLim, vertical, go, exportOn, dxf;
  } cases[] = {
      {true, false, false, false, false, false, false, false, false, false, false, false, false},
      {true, true, false, false, false, false, false, false, false, true, true, false, true},
      {true, false, true, false, false, false, true, false, false, false, true, true, false},
      {true, false, false, true, true, false, false, true, true, false, true, true, false},
      {true, false, false, true, false, false, false, false, true, false, true, true, false},
      {true, false, false, false, false, true, false, false, false, false, true, false, true},
      // Not all systems, with the complete one included: the overall material list is closed.
      {false, false, true, false, false, false, false, false, false, false, false, false, false},
      {false, true, false, false, false, false, false, false, false, true, true, false, true},
  };
  for (const Case& c : cases) {
    Check(win->Chb_RptAllSystems, c.all);
    for (QCheckBox* b : {win->Chb_RptPiping, win->Chb_RptWiring, win->Chb_RptMatList,
                         win->Chb_RptOUDetails, win->Chb_RptMatPerSys, win->Chb_RptIUDetails,
                         win->Chb_RptOptions, win->Chb_RptPrices, win->Chb_RptPricesPerSys})
      b->setChecked(false);
    win->Chb_RptPiping->setChecked(c.piping);
    win->Chb_RptWiring->setChecked(c.wiring);
    win->Chb_RptMatList->setChecked(c.matList);
    win->Chb_RptOUDetails->setChecked(c.ouDetails);
    win->Chb_RptMatPerSys->setChecked(c.matPerSys);
    win->Chb_RptPrices->setChecked(true);
    win->Chb_RptPricesPerSys->setChecked(true);
    win->UpdateReportEnabling();
    const auto where = testing::Message() << "all " << c.all << " piping " << c.piping << " mat "
                                          << c.matList << " ou " << c.ouDetails;
    EXPECT_EQ(win->Chb_RptPrices->isEnabled(), c.prices) << where;
    EXPECT_EQ(win->Chb_RptPricesPerSys->isEnabled(), c.perSysPrices) << where;
    EXPECT_EQ(win->Chb_RptPipLim->isEnabled(), c.pipLim) << where;
    EXPECT_EQ(win->Chb_RptVertical->isEnabled(), c.vertical) << where;
    EXPECT_EQ(win->Btn_RptGo->isEnabled(), c.go) << where;
    EXPECT_EQ(win->Btn_RptExport->isEnabled(), c.exportOn) << where;
    EXPECT_EQ(win->Btn_RptDXF->isEnabled(), c.dxf) << where;
    EXPECT_EQ(win->Lbx_RptIncludedOU->isEnabled(), !c.all) << where;
  }
  // No control group: the chapter's box is hidden.
  EXPECT_FALSE(win->Chb_RptCC->isVisibleTo(win.get()));
  // The incomplete system's situation is listed.
  EXPECT_TRUE(win->Grb_RptValidation->isVisibleTo(win.get()));
}

TEST_F(ReportsTab, SystemListsMoveByTheirRules) {
  Build();
  const QString complete = systems[0]->GetDescriptiveName();
  const QString open = systems[1]->GetDescriptiveName() + QStringLiteral(" - not completed");
  EXPECT_EQ(Texts(win->Lbx_RptIncludedOU), QStringList{complete});
  EXPECT_EQ(Texts(win->Lbx_RptExcludedOU), QStringList{open});
  Check(win->Chb_RptAllSystems, false);
  // An incomplete system cannot be included.
  win->Lbx_RptExcludedOU->item(0)->setSelected(true);
  ASSERT_TRUE(win->Btn_RptAddOU->isEnabled());
  presenter.Clear();
  QTest::mouseClick(win->Btn_RptAddOU, Qt::LeftButton);
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{10388});
  EXPECT_EQ(Texts(win->Lbx_RptExcludedOU), QStringList{open});
  // The complete one dropped stays excluded when the tab is refreshed.
  win->Lbx_RptIncludedOU->item(0)->setSelected(true);
  QTest::mouseClick(win->Btn_RptDropOU, Qt::LeftButton);
  win->RefreshReportsTab();
  EXPECT_TRUE(Texts(win->Lbx_RptIncludedOU).isEmpty());
  EXPECT_EQ(win->GetReportSystems()->Count(), 0);
  EXPECT_FALSE(win->Btn_RptGo->isEnabled());
  // With all systems the report takes every complete system.
  Check(win->Chb_RptAllSystems, true);
  const std::unique_ptr<ObjectList> all = win->GetReportSystems();
  ASSERT_EQ(all->Count(), 1);
  EXPECT_EQ(all->Items(0), systems[0]);
  // The second system completed joins "Included" by itself.
  systems[1]->SetManualLengths(false);
  systems[1]->Update();
  win->RecalculateProject();
  win->RefreshReportsTab();
  EXPECT_EQ(Texts(win->Lbx_RptIncludedOU), QStringList{systems[1]->GetDescriptiveName()});
  EXPECT_EQ(Texts(win->Lbx_RptExcludedOU), QStringList{complete});
}

TEST_F(ReportsTab, BothTabsShowOneProjectRecord) {
  Build();
  win->Txt_RptProjectRevision->setFocus();
  win->Txt_RptProjectRevision->selectAll();
  QTest::keyClicks(win->Txt_RptProjectRevision, QStringLiteral("C"));
  QTest::keyClick(win->Txt_RptProjectRevision, Qt::Key_Return);
  EXPECT_EQ(p->GetProjectRevision(), QStringLiteral("C"));
  EXPECT_EQ(win->Txt_MainProjectRevision->text(), QStringLiteral("C"));
  win->Txt_MainProjectName->setText(QStringLiteral("Corner offices 2"));
  emit win->Txt_MainProjectName->editingFinished();
  EXPECT_EQ(win->Txt_RptProjectName->text(), QStringLiteral("Corner offices 2"));
  // An emptied client name on the reports tab is at once a situation to correct.
  const int rows = win->Lvw_RptValidation->topLevelItemCount();
  win->Txt_RptClientName->clear();
  emit win->Txt_RptClientName->editingFinished();
  EXPECT_EQ(win->Lvw_RptValidation->topLevelItemCount(), rows + 1);
}

TEST_F(ReportsTab, TheSpreadsheetIsRefusedWhileIncompleteAndWrittenWhole) {
  Build();
  win->Chb_RptMatList->setChecked(true);
  win->Chb_RptOUDetails->setChecked(true);
  win->UpdateReportEnabling();
  CTScriptedFileChooser chooser;
  QTemporaryDir dir;
  presenter.Clear();
  win->Btn_RptExportClick();
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{10457});
  EXPECT_TRUE(chooser.requests.empty());

  // Complete: the file is written whole and opened.
  systems[1]->SetManualLengths(false);
  systems[1]->Update();
  win->RecalculateProject();
  win->RefreshReportsTab();
  ASSERT_EQ(win->Lvw_RptValidation->topLevelItemCount(), 0);
  std::vector<QUrl> opened;
  const CTShellOpener previous = SetShellOpener([&](const QUrl& url) {
    opened.push_back(url);
    return false;  // no spreadsheet program
  });
  presenter.Clear();
  presenter.SetDefaultResult(TBaseMsg::idNo);  // not saved first
  const QString file = dir.filePath(QStringLiteral("export.csv"));
  chooser.Answer(file);
  win->Btn_RptExportClick();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(file));
  EXPECT_EQ(presenter.ShownNumbers().back(), 10523);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(bytes.contains("Outdoor Unit Details\r\n"));

  // A file that cannot be made: -3, nothing left and nothing opened.
  opened.clear();
  presenter.Clear();
  const QString bad = dir.filePath(QStringLiteral("missing/export.csv"));
  chooser.Answer(bad);
  win->Btn_RptExportClick();
  EXPECT_EQ(presenter.ShownNumbers().back(), -3);
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(QFile::exists(bad));
  SetShellOpener(previous);
}

TEST_F(ReportsTab, DrawingsGoToTheChosenFolder) {
  Build();
  CTScriptedFileChooser chooser;
  presenter.SetDefaultResult(TBaseMsg::idNo);
  // Cancelled: nothing said.
  presenter.Clear();
  win->Btn_RptDXFClick();
  ASSERT_EQ(chooser.requests.size(), 1u);
  EXPECT_TRUE(chooser.requests[0].chooseFolder);
  EXPECT_EQ(chooser.requests[0].title, QStringLiteral("Export piping and wiring diagrams to CAD"));
  EXPECT_TRUE(presenter.ShownNumbers().empty() ||
              presenter.ShownNumbers() == std::vector<int>{10487});
  QTemporaryDir dir;
  chooser.Answer(dir.path());
  win->Chb_RptPiping->setChecked(true);
  win->Chb_RptWiring->setChecked(true);
  win->UpdateReportEnabling();
  // The information boxes come from the indoor tab's hidden pairs: "<r-t>" leaves one out.
  ASSERT_NE(win->Txt_DrwTitle[0], nullptr);
  EXPECT_FALSE(win->Txt_DrwTitle[0]->isVisible());
  EXPECT_EQ(win->Txt_DrwText[2]->text(), QStringLiteral("<r-t>"));
  win->Txt_DrwTitle[0]->setText(QStringLiteral("Site notes"));
  presenter.Clear();
  win->Btn_RptDXFClick();
  EXPECT_EQ(presenter.ShownNumbers().back(), 10478);
  // The complete system's piping and wiring drawings.
  const QStringList files = QDir(dir.path()).entryList(QDir::Files);
  EXPECT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
  for (const QString& name : files) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray content = f.readAll();
    EXPECT_TRUE(content.contains("Site notes")) << name.toStdString();
    EXPECT_FALSE(content.contains("<r-t>")) << name.toStdString();
  }
  // A folder that cannot be written: one -3 naming the files, no claim of success.
  chooser.Answer(dir.filePath(QStringLiteral("missing")));
  presenter.Clear();
  win->Btn_RptDXFClick();
  const std::vector<int> shown = presenter.ShownNumbers();
  EXPECT_EQ(shown.back(), -3);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 10478), 0);
}

// The three outputs stand in one row: each label shows its button's hint a gap after the
// button, the next button three gaps after the label; the validation group ends at the bottom.
TEST_F(ReportsTab, TheOutputsStandInOneRowAndTheValidationListAtTheBottom) {
  Build();
  QApplication::processEvents();
  const struct {
    QPushButton* button;
    QLabel* label;
  } outputs[] = {{win->Btn_RptGo, win->Lbl_RptGo},
                 {win->Btn_RptExport, win->Lbl_RptExport},
                 {win->Btn_RptDXF, win->Lbl_RptDXF}};
  const int g = win->Lbl_RptGo->geometry().left() - win->Btn_RptGo->geometry().right() - 1;
  EXPECT_GT(g, 0);
  for (int i = 0; i < 3; ++i) {
    const auto& o = outputs[i];
    EXPECT_EQ(o.label->text(), o.button->toolTip());
    EXPECT_NEAR(o.label->geometry().center().y(), o.button->geometry().center().y(), 1);
    EXPECT_EQ(o.label->geometry().left() - o.button->geometry().right() - 1, g);
    if (i > 0) {
      EXPECT_EQ(o.button->geometry().left() - outputs[i - 1].label->geometry().right() - 1, 3 * g);
    }
  }
  ASSERT_TRUE(win->Grb_RptValidation->isVisible());
  const QWidget* page = win->Grb_RptValidation->parentWidget();
  const int margin = page->height() - win->Grb_RptValidation->geometry().bottom() - 1;
  EXPECT_LE(margin, page->layout()->contentsMargins().bottom());
}

TEST_F(ReportsTab, TheReportIsRefusedWithoutANameOrWithDetailsOfAnIncompleteProject) {
  Build();
  CTScriptedFileChooser chooser;
  QTemporaryDir dir;
  std::vector<QUrl> opened;
  const CTShellOpener previous = SetShellOpener([&](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  presenter.SetDefaultResult(TBaseMsg::idNo);
  // Details of an incomplete project: 10453, nothing asked.
  for (QCheckBox* b : {win->Chb_RptMatList, win->Chb_RptIUDetails, win->Chb_RptOptions,
                       win->Chb_RptWiring, win->Chb_RptCC})
    b->setChecked(false);
  win->Chb_RptOUDetails->setChecked(true);
  win->Chb_RptPiping->setChecked(true);
  win->UpdateReportEnabling();
  presenter.Clear();
  win->Btn_RptGoClick();
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{10453});
  EXPECT_TRUE(chooser.requests.empty());
  // The diagrams alone may be reported: the file is written and opened.
  win->Chb_RptOUDetails->setChecked(false);
  win->UpdateReportEnabling();
  const QString file = dir.filePath(QStringLiteral("report.rtf"));
  chooser.Answer(file);
  presenter.Clear();
  win->Btn_RptGoClick();
  ASSERT_EQ(opened.size(), 1u) << testing::PrintToString(presenter.ShownNumbers())
                               << chooser.requests.size();
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(file));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray rtf = f.readAll();
  EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
  EXPECT_TRUE(rtf.contains("Piping Diagrams"));
  // Without a project name: 5012 and nothing written.
  win->Txt_RptProjectName->clear();
  emit win->Txt_RptProjectName->editingFinished();
  presenter.Clear();
  win->Btn_RptGoClick();
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{5012});
  EXPECT_EQ(chooser.requests.size(), 1u);
  SetShellOpener(previous);
}

// The progress window of the report: shown before the writing, moved on by the report's
// steps while it is written, and gone afterwards, also when the write fails or throws.
TEST_F(ReportsTab, TheReportShowsItsProgressWhileItIsWritten) {
  Build();
  CTScriptedFileChooser chooser;
  QTemporaryDir dir;
  const CTShellOpener previousOpener = SetShellOpener([](const QUrl&) { return true; });
  presenter.SetDefaultResult(TBaseMsg::idNo);
  AskOnlyDiagrams(true);
  struct Seen {
    bool visible = false, modal = false;
    QString text;
    int step = 0, total = 0;
  };
  std::vector<Seen> seen;
  std::function<void()> onStep;
  const CTReportBusyWindow::CTWatcher previousWatcher =
      CTReportBusyWindow::SetWatcher([&](TFrm_Busy& form) {
        seen.push_back({form.isVisible(), form.windowModality() == Qt::ApplicationModal,
                        form.Txt_Msg()->toPlainText(), form.ActionNr(), form.Total()});
        if (onStep) onStep();
      });
  auto busyWindows = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TFrm_Busy*>(w)) ++n;
    return n;
  };

  // Written: the window names the file, then each step (the complete system's piping and
  // wiring), and is gone before the word processor opens the file.
  const QString file = dir.filePath(QStringLiteral("report.rtf"));
  chooser.Answer(file);
  int busyWhenOpened = -1;
  SetShellOpener([&](const QUrl&) {
    busyWhenOpened = busyWindows();
    return true;
  });
  win->Btn_RptGoClick();
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_EQ(busyWhenOpened, 0);
  EXPECT_EQ(busyWindows(), 0);
  const QString name = systems[0]->GetName();
  const QStringList texts = {QDir::toNativeSeparators(file), QStringLiteral("Corner offices"),
                             QStringLiteral("Piping Diagrams\n") + name,
                             QStringLiteral("Wiring Diagrams\n") + name};
  ASSERT_EQ(seen.size(), static_cast<size_t>(texts.size()));
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_TRUE(seen[i].visible) << i;
    EXPECT_TRUE(seen[i].modal) << i;
    EXPECT_EQ(seen[i].text, texts[static_cast<qsizetype>(i)]);
  }
  EXPECT_EQ(seen.back().total, 3);
  EXPECT_EQ(seen.back().step, 2);

  // A file that cannot be made: the window was up, and is gone when -3 is said.
  seen.clear();
  presenter.Clear();
  const QString bad = dir.filePath(QStringLiteral("missing/report.rtf"));
  chooser.Answer(bad);
  win->Btn_RptGoClick();
  EXPECT_EQ(presenter.ShownNumbers().back(), -3);
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(seen.front().visible);
  EXPECT_EQ(busyWindows(), 0);

  // An exception in the middle of the writing: the window goes with it, no file is left.
  seen.clear();
  const QString broken = dir.filePath(QStringLiteral("broken.rtf"));
  chooser.Answer(broken);
  onStep = [&] {
    if (seen.size() == 3) throw std::runtime_error("interrupted");
  };
  EXPECT_THROW(win->Btn_RptGoClick(), std::runtime_error);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(busyWindows(), 0);
  EXPECT_FALSE(QFile::exists(broken));

  CTReportBusyWindow::SetWatcher(previousWatcher);
  SetShellOpener(previousOpener);
}

// The user's check: the reports tab of a project with one complete and one incomplete system.
class UserCheckReportsTab : public ReportsTab {};

TEST_F(UserCheckReportsTab, TheReportsTab) {
  Build();
  QTest::qWait(50);
  usercheck::KeepPicture(win.get(), QStringLiteral("reports-tab"));
}

// The progress window as the user sees it while the piping diagrams are written.
TEST_F(UserCheckReportsTab, TheReportsProgressWindow) {
  Build();
  CTScriptedFileChooser chooser;
  QTemporaryDir dir;
  const CTShellOpener previousOpener = SetShellOpener([](const QUrl&) { return true; });
  presenter.SetDefaultResult(TBaseMsg::idNo);
  AskOnlyDiagrams(false);
  chooser.Answer(dir.filePath(QStringLiteral("report.rtf")));
  bool shown = false;
  const CTReportBusyWindow::CTWatcher previousWatcher =
      CTReportBusyWindow::SetWatcher([&](TFrm_Busy& form) {
        if (!form.Txt_Msg()->toPlainText().startsWith(QLatin1String("Piping Diagrams"))) return;
        shown = form.isVisible();
        usercheck::KeepPicture(&form, QStringLiteral("report-progress"));
      });
  win->Btn_RptGoClick();
  CTReportBusyWindow::SetWatcher(previousWatcher);
  SetShellOpener(previousOpener);
  EXPECT_TRUE(shown);
}

}  // namespace
