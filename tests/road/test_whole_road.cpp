// The engineer's whole road through the main window on the sample catalogue, played with input
// events on the real windows: a new project, three rooms with their indoor units through the
// indoor dialog, an outdoor system through its dialog with the units dropped on it, the piping
// diagram, and the report, the spreadsheet and the drawings of the reports tab. Each output is
// then opened by a reader of its own (the word processor, Python's csv module, ezdxf), and the
// outdoor model the dialog showed is found in each. The dialogs are shown by the dialog runner,
// the file and folder choices and the shell are scripted, the message boxes answered.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <functional>
#include <utility>
#include <iostream>
#include <memory>
#include <vector>

#include "base/BaseMsg.h"
#include "base/ScriptedMessagePresenter.h"
#include "base/widgets/BottomPanel.h"
#include "base/widgets/DimValue.h"
#include "control/widgets/ControlWidgets.h"
#include "piping/PipingDialogSeam.h"
#include "piping/widgets/FrmPiping.h"
#include "piping/widgets/FrmPipingDiagram.h"
#include "piping/widgets/PipingWidgets.h"
#include "project/CatalogCache.h"
#include "project/MainTabHost.h"
#include "report/Spreadsheet.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/ui/UserCheck.h"
#include "ui/DialogRunner.h"
#include "ui/DlgDuvIndPlacement.h"
#include "ui/DlgDuvOutPlacement.h"
#include "ui/FileChooser.h"
#include "ui/FrmIU.h"
#include "ui/MainWindow.h"
#include "ui/OutdoorTab.h"
#include "ui/ProjectDialogFactory.h"
#include "ui/ProjectTreeView.h"
#include "ui/ShellOpener.h"

namespace {

using Win = CTNolraTamberMainImpl;

// --- The user's hands ---

void Click(QAbstractButton* pButton) {
  ASSERT_NE(pButton, nullptr);
  ASSERT_TRUE(pButton->isVisible() && pButton->isEnabled()) << pButton->objectName().toStdString();
  QTest::mouseClick(pButton, Qt::LeftButton);
}

// Replaces the text of an edit box by typing, then leaves it with Tab as the user does.
void Type(QLineEdit* pEdit, const QString& szText) {
  pEdit->setFocus();
  pEdit->selectAll();
  QTest::keyClick(pEdit, Qt::Key_Delete);
  QTest::keyClicks(pEdit, szText);
}
void TypeAndLeave(QLineEdit* pEdit, const QString& szText) {
  Type(pEdit, szText);
  QTest::keyClick(pEdit, Qt::Key_Tab);
}

// Chooses the item of a drop-down list with the keyboard: Home, then Down to the item.
bool Choose(QComboBox* pCombo, const QString& szItem) {
  const int target = pCombo->findText(szItem);
  if (target < 0) return false;
  pCombo->setFocus();
  QTest::keyClick(pCombo, Qt::Key_Home);
  while (pCombo->currentIndex() < target) {
    const int before = pCombo->currentIndex();
    QTest::keyClick(pCombo, Qt::Key_Down);
    if (pCombo->currentIndex() == before) return false;
  }
  return pCombo->currentIndex() == target;
}

// A check box set by a click on it.
void Check(QCheckBox* pBox, bool bOn) {
  ASSERT_TRUE(pBox->isVisible() && pBox->isEnabled()) << pBox->objectName().toStdString();
  if (pBox->isChecked() != bOn)
    QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(6, pBox->height() / 2));
  EXPECT_EQ(pBox->isChecked(), bOn) << pBox->objectName().toStdString();
}

void ClickTab(QTabWidget* pTabs, int nTab) {
  QTabBar* bar = pTabs->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(nTab).center());
}

// A drag of the selection of pSource dropped at pos of pTarget's viewport. A real drag cannot be
// played here (its loop holds the pointer), so the drag's events are delivered to the viewport
// as the window receives them, carrying the data the source view makes of its selection.
bool DragAndDrop(QAbstractItemView* pSource, QAbstractItemView* pTarget, const QPoint& pos) {
  const std::unique_ptr<QMimeData> data(
      pSource->model()->mimeData(pSource->selectionModel()->selectedIndexes()));
  if (!data) return false;
  QWidget* viewport = pTarget->viewport();
  QDragEnterEvent enter(pos, Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(viewport, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(pos, Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(viewport, &move);
  if (!move.isAccepted()) return false;
  QDropEvent drop(QPointF(pos), Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(viewport, &drop);
  return drop.isAccepted();
}

QStringList TopLevelTexts(const QTreeWidget* pTree) {
  QStringList texts;
  for (int i = 0; i < pTree->topLevelItemCount(); ++i) texts << pTree->topLevelItem(i)->text(0);
  return texts;
}

// --- The readers ---

struct SRun {
  bool started = false;
  int exitCode = -1;
  QString out, err;
};
SRun RunProgram(const QString& szProgram, const QStringList& args, int nTimeoutMs = 120000) {
  QProcess p;
  p.start(szProgram, args);
  SRun r;
  r.started = p.waitForStarted(20000);
  if (!r.started || !p.waitForFinished(nTimeoutMs)) {
    p.kill();
    p.waitForFinished(5000);
    return r;
  }
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

// --- The road ---

class UserCheckWholeRoad : public testing::Test {
protected:
  void SetUp() override {
    ClearCatalogCache();
    ASSERT_TRUE(db.connected);
    ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
    prjtest::ClearStoredPreferences();
    // The dialogs and the tab frames as the program installs them.
    InstallProjectDialogs();
    InstallPipingWidgets();
    InstallControlWidgets();
    win = std::make_unique<Win>();
    win->StartWithFactory(db.factory.get(), QString());
    win->resize(1400, 950);
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    previousOpener = SetShellOpener([this](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    SetShellOpener(previousOpener);
    if (win) win->ReleaseFactory();
    win.reset();
    ClearCatalogCache();
    for (int tab = IMainTabHost::TabPiping; tab <= IMainTabHost::TabControl; ++tab)
      SetMainTabFrameMaker(tab, {});
    SetPipingDialogs({});
  }

  // Keeps the picture of a window under the step's name.
  void Picture(QWidget* pWindow, const char* szName) {
    const QString file = usercheck::KeepPicture(pWindow, QString::fromLatin1(szName));
    if (usercheck::KeepsPictures()) {
      EXPECT_FALSE(file.isEmpty()) << szName;
    }
  }

  // Shows the dialog the runner hands over and plays pPlay on it: the dialog's return code, 2
  // when it is not of class D or is still open afterwards (then it is cancelled).
  template <class D>
  CTDialogRunner Playing(std::function<void(D&)> pPlay) {
    return [this, pPlay](TBasicDialog& base) {
      auto* d = dynamic_cast<D*>(&base);
      EXPECT_NE(d, nullptr) << base.windowTitle().toStdString();
      if (!d) return 2;
      d->show();
      // The virtual display has no window manager to activate it: the events go to the
      // dialog's widgets all the same.
      QApplication::setActiveWindow(d);
      EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
      pPlay(*d);
      if (!d->isVisible()) return d->ReturnCode();
      ADD_FAILURE() << "the dialog is still open";
      d->reject();
      return 2;
    };
  }

  struct SRoom {
    const char* room;
    const char* family;
    const char* cooling;  // kW, as typed
    const char* heating;
    bool manual;  // the model chosen from the list, else selected by the requirements
  };

  // One room with its unit through the indoor tab's Add: the room's name and requirements
  // typed, a family chosen, and on manual selection a model from the family's list; Add, then
  // Close. A unit selected by its requirements gets its model once it is in a system.
  void AddRoom(const SRoom& r, bool bPicture) {
    CTDialogRunnerGuard runner(Playing<TDlgDuvIndPlacement>([&](TDlgDuvIndPlacement& d) {
      ASSERT_TRUE(d.IsNew());
      Type(d.Cmb_Room->lineEdit(), QString::fromUtf8(r.room));
      ASSERT_TRUE(Choose(d.Cmb_IUFam, QString::fromUtf8(r.family)))
          << r.family << ": " << Items(d.Cmb_IUFam).toStdString();
      TypeAndLeave(d.Txt_CoolCapReqTotal->EditField(), QString::fromUtf8(r.cooling));
      TypeAndLeave(d.Txt_HeatCapReq->EditField(), QString::fromUtf8(r.heating));
      if (r.manual) {
        d.Chb_Manual->setFocus();
        QTest::keyClick(d.Chb_Manual, Qt::Key_Space);
        ASSERT_TRUE(d.Cmb_Model->isVisible());
        ASSERT_GT(d.Cmb_Model->count(), 1) << Items(d.Cmb_Model).toStdString();
        ASSERT_TRUE(Choose(d.Cmb_Model, d.Cmb_Model->itemText(1)));
        manualModel = d.Cmb_Model->currentText();
      }
      if (bPicture) Picture(&d, "road-2-indoor-dialog");
      QTest::mouseClick(d.BottomPanel()->Btn_OK(), Qt::LeftButton);  // "Add"
      ASSERT_TRUE(d.isVisible()) << "Add keeps the dialog open for the next unit";
      QTest::mouseClick(d.BottomPanel()->Btn_Cancel(), Qt::LeftButton);  // "Close"
    }));
    Click(win->Ctl_IU->Btn_AddIU);
  }

  QString ValidationRows() const {
    QStringList rows;
    for (int i = 0; i < win->Lvw_RptValidation->topLevelItemCount(); ++i)
      rows << win->Lvw_RptValidation->topLevelItem(i)->text(0) + QStringLiteral(": ") +
                  win->Lvw_RptValidation->topLevelItem(i)->text(1);
    return rows.join(QStringLiteral("; "));
  }

  static QString Items(const QComboBox* pCombo) {
    QStringList items;
    for (int i = 0; i < pCombo->count(); ++i) items << pCombo->itemText(i);
    return items.join(QStringLiteral(" | "));
  }

  prjtest::ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  std::unique_ptr<Win> win;
  CTShellOpener previousOpener;
  std::vector<QUrl> opened;
  QString manualModel;
};

TEST_F(UserCheckWholeRoad, FromANewProjectToTheReportsAndDrawings) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  // Every question answered No (the save question of the outputs among them) unless told.
  presenter.SetDefaultResult(TBaseMsg::idNo);

  // 1. A new project from the File menu.
  ASSERT_NE(win->Act_FileNew, nullptr);
  win->Act_FileNew->trigger();
  ASSERT_NE(win->Project(), nullptr);
  EXPECT_EQ(win->Tabs()->currentIndex(), Win::TabIndoor);
  EXPECT_EQ(win->Ctl_IU->Lvw_IU->topLevelItemCount(), 0);
  Picture(win.get(), "road-1-new-project");

  // 2. Three rooms, each with its unit.
  const SRoom rooms[] = {{"Office north", "WM - Wall mounted", "3.2", "3.6", false},
                         {"Meeting room", "CS - Cassette, 4-way", "5.0", "5.6", false},
                         {"Reception", "CL - Ceiling suspended", "4.0", "4.5", true}};
  for (const SRoom& r : rooms) {
    ASSERT_NO_FATAL_FAILURE(AddRoom(r, &r == &rooms[0]));
  }
  ASSERT_EQ(win->Ctl_IU->Lvw_IU->topLevelItemCount(), 3);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  Picture(win.get(), "road-3-indoor-tab");

  // 3. The outdoor system: its dialog, the three units dropped from the available list onto
  // the system, the estimated lengths, OK.
  ClickTab(win->Tabs(), Win::TabOutdoor);
  ASSERT_EQ(win->Tabs()->currentIndex(), Win::TabOutdoor);
  ASSERT_EQ(win->OutdoorTab->Lbx_AvailIU->count(), 3);
  QString outdoorModel, systemName;
  {
    CTDialogRunnerGuard runner(Playing<TDlgDuvOutPlacement>([&](TDlgDuvOutPlacement& d) {
      TypeAndLeave(d.Txt_Name, QStringLiteral("Roof east"));
      systemName = d.Txt_Name->text();
      QTreeWidget* avail = d.Lbx_AvailIU;
      ASSERT_EQ(avail->topLevelItemCount(), 3);
      QTest::mouseClick(avail->viewport(), Qt::LeftButton, {},
                        avail->visualItemRect(avail->topLevelItem(0)).center());
      QTest::mouseClick(avail->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                        avail->visualItemRect(avail->topLevelItem(2)).center());
      ASSERT_EQ(avail->selectedItems().size(), 3);
      QTreeWidget* system = d.Tvw_System;
      ASSERT_EQ(system->topLevelItemCount(), 1);
      const QPoint onSystem = system->visualItemRect(system->topLevelItem(0)).center();
      EXPECT_TRUE(DragAndDrop(avail, system, onSystem));
      EXPECT_EQ(avail->topLevelItemCount(), 0);
      EXPECT_EQ(system->topLevelItem(0)->childCount(), 3);
      // The lengths estimated: the system is complete without the piping lengths.
      if (d.Chb_ManualLengths->isVisible() && d.Chb_ManualLengths->isChecked()) {
        presenter.QueueResult(TBaseMsg::idYes);
        d.Chb_ManualLengths->setFocus();
        QTest::keyClick(d.Chb_ManualLengths, Qt::Key_Space);
      }
      presenter.Clear();
      EXPECT_FALSE(d.Chb_ManualLengths->isChecked());
      outdoorModel = d.Lbl_Model->text();
      Picture(&d, "road-4-outdoor-dialog");
      QTest::mouseClick(d.BottomPanel()->Btn_OK(), Qt::LeftButton);
    }));
    Click(win->OutdoorTab->Btn_AddOU);
  }
  ASSERT_FALSE(outdoorModel.isEmpty()) << "the outdoor dialog showed no model";
  EXPECT_EQ(win->OutdoorTab->Lbx_AvailIU->count(), 0);
  CTProjectTreeView* tree = win->Tvw_Project;
  ASSERT_EQ(tree->topLevelItemCount(), 1) << TopLevelTexts(tree).join(u'|').toStdString();
  QTreeWidgetItem* systemNode = tree->topLevelItem(0);
  ASSERT_EQ(systemNode->childCount(), 3);
  // The new system's node opened with the keyboard.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    tree->visualItemRect(systemNode).center());
  QTest::keyClick(tree, Qt::Key_Right);
  ASSERT_TRUE(systemNode->isExpanded());
  EXPECT_TRUE(systemNode->text(0).contains(systemName)) << systemNode->text(0).toStdString();
  EXPECT_TRUE(systemNode->text(0).contains(outdoorModel)) << systemNode->text(0).toStdString();

  // In the project tree: the last unit dropped onto the first goes before it.
  const QString last = systemNode->child(2)->text(0);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    tree->visualItemRect(systemNode->child(2)).center());
  ASSERT_TRUE(systemNode->child(2)->isSelected());
  EXPECT_TRUE(DragAndDrop(tree, tree, tree->visualItemRect(systemNode->child(0)).center()));
  systemNode = tree->topLevelItem(0);
  ASSERT_EQ(systemNode->childCount(), 3);
  ASSERT_TRUE(systemNode->isExpanded());
  EXPECT_EQ(systemNode->child(0)->text(0), last);
  // The system selected: the data panel names it and its model.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    tree->visualItemRect(systemNode).center());
  EXPECT_TRUE(win->OutdoorTab->Grb_SelModelData->title().contains(systemName));
  EXPECT_EQ(win->OutdoorTab->RowValue(SOutdoorSelectionData::Model)->text(), outdoorModel);
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{});
  Picture(win.get(), "road-5-outdoor-tab");

  // The indoor list now shows the model of every unit, the one chosen by hand among them.
  ClickTab(win->Tabs(), Win::TabIndoor);
  ASSERT_EQ(win->Tabs()->currentIndex(), Win::TabIndoor);
  QTreeWidget* indoorList = win->Ctl_IU->Lvw_IU;
  ASSERT_EQ(indoorList->topLevelItemCount(), 3);
  QStringList unitModels;
  for (int i = 0; i < indoorList->topLevelItemCount(); ++i) {
    unitModels << indoorList->topLevelItem(i)->text(1);
    EXPECT_FALSE(unitModels.back().isEmpty()) << indoorList->topLevelItem(i)->text(0).toStdString();
  }
  EXPECT_TRUE(unitModels.contains(manualModel)) << unitModels.join(u' ').toStdString();
  Picture(win.get(), "road-6-indoor-tab-connected");

  // 4. The piping diagram of the system.
  ASSERT_TRUE(win->IsTabAvailable(Win::TabPiping));
  ClickTab(win->Tabs(), Win::TabPiping);
  ASSERT_EQ(win->Tabs()->currentIndex(), Win::TabPiping);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    tree->visualItemRect(tree->topLevelItem(0)).center());
  QApplication::processEvents();
  auto* piping = win->findChild<TFrmPiping*>();
  ASSERT_NE(piping, nullptr);
  EXPECT_EQ(piping->Ctl_Diagram->Cmb_PipOU->currentText(), systemName);
  // The diagram is drawn: the paint box holds more than its background.
  const QImage diagram = piping->Ctl_Diagram->Pbx_Piping->grab().toImage();
  const QRgb background = diagram.pixel(0, 0);
  int drawn = 0;
  for (int y = 0; y < diagram.height(); ++y)
    for (int x = 0; x < diagram.width(); ++x) drawn += diagram.pixel(x, y) != background;
  EXPECT_GT(drawn, 2000) << "the piping diagram is empty";
  Picture(win.get(), "road-7-piping-tab");

  // 5. The reports tab: the project's data typed, the contents chosen, the three outputs.
  ASSERT_TRUE(win->IsTabAvailable(Win::TabReports))
      << "the system is not complete: " << TopLevelTexts(tree).join(u'|').toStdString();
  ClickTab(win->Tabs(), Win::TabReports);
  ASSERT_EQ(win->Tabs()->currentIndex(), Win::TabReports);
  QApplication::setActiveWindow(win.get());
  for (auto [edit, text] : {std::pair{win->Txt_RptProjectName, "Harbour offices"},
                            std::pair{win->Txt_RptProjectReference, "P-12"},
                            std::pair{win->Txt_RptClientName, "Harbour Offices Ltd"}}) {
    Type(edit, QString::fromUtf8(text));
    QTest::keyClick(edit, Qt::Key_Return);
  }
  ASSERT_EQ(win->Lvw_RptValidation->topLevelItemCount(), 0)
      << "situations still to correct: " << ValidationRows().toStdString();
  Check(win->Chb_RptAllSystems, true);
  for (QCheckBox* box : {win->Chb_RptMatList, win->Chb_RptIUDetails, win->Chb_RptOUDetails,
                         win->Chb_RptPiping, win->Chb_RptWiring})
    Check(box, true);
  Picture(win.get(), "road-8-reports-tab");

  CTScriptedFileChooser chooser;
  const QString rtf = out.filePath(QStringLiteral("harbour.rtf"));
  const QString csv = out.filePath(QStringLiteral("harbour.csv"));
  const QString drawings = out.filePath(QStringLiteral("drawings"));
  ASSERT_TRUE(QDir().mkpath(drawings));
  chooser.Answer(rtf);
  chooser.Answer(csv);
  chooser.Answer(drawings);
  presenter.Clear();
  Click(win->Btn_RptGo);
  Click(win->Btn_RptExport);
  Click(win->Btn_RptDXF);
  EXPECT_EQ(chooser.requests.size(), 3u);
  // The save question before each, and the drawings' hint at the end; nothing else.
  const std::vector<int> shown = presenter.ShownNumbers();
  EXPECT_EQ(shown, (std::vector<int>{10487, 10487, 10487, 10478}));
  // The report and the spreadsheet handed to the shell, once each.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(rtf));
  EXPECT_EQ(opened[1], QUrl::fromLocalFile(csv));
  const QStringList dxfFiles = QDir(drawings).entryList({QStringLiteral("*.dxf")}, QDir::Files);
  // The system's piping and wiring drawings.
  EXPECT_EQ(dxfFiles.size(), 2) << dxfFiles.join(u' ').toStdString();

  // 6. Each output opened by its reader; the outdoor model the dialog showed in each.
  // The report, converted to text by the word processor.
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) {
    std::cout << "[ SKIPPED  ] soffice (LibreOffice) is not installed: the report was not opened\n";
  } else {
    QTemporaryDir conv;
    ASSERT_TRUE(report_test::ConvertWithLibreOffice(soffice, conv, rtf,
                                                    {QStringLiteral("txt:Text (encoded):UTF8")}));
    QFile text(conv.filePath(QStringLiteral("harbour.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << "the word processor did not read the report";
    const QString report = QString::fromUtf8(text.readAll());
    for (const QString& expected :
         {outdoorModel, QStringLiteral("Harbour offices"), QStringLiteral("Outdoor Unit Details"),
          QStringLiteral("Indoor Unit Details"), QStringLiteral("Piping Diagrams"),
          QStringLiteral("Wiring Diagrams")})
      EXPECT_TRUE(report.contains(expected)) << expected.toStdString();
    for (const QString& model : unitModels)
      EXPECT_TRUE(report.contains(model)) << model.toStdString();
  }

  // The spreadsheet, read by Python's csv module with the separator the program uses.
  const SRun py = RunProgram(
      QStringLiteral("/usr/bin/python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import csv, sys\n"
                      "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                      "    for row in csv.reader(f, delimiter=sys.argv[2], strict=True):\n"
                      "        sys.stdout.write('\\x1f'.join(row) + '\\n')\n"),
       csv, QString(Spreadsheet::ListSeparator())});
  if (!py.started) {
    std::cout << "[ SKIPPED  ] /usr/bin/python3 is not installed: the spreadsheet was not read\n";
  } else {
    ASSERT_EQ(py.exitCode, 0) << py.err.toStdString();
    QStringList cells;
    for (const QString& row : py.out.split(u'\n')) cells << row.split(QChar(0x1f));
    EXPECT_TRUE(cells.contains(QStringLiteral("Outdoor Unit Details")));
    EXPECT_TRUE(cells.contains(outdoorModel)) << outdoorModel.toStdString();
    EXPECT_TRUE(py.out.contains(systemName + QStringLiteral(" - ") + outdoorModel))
        << py.out.left(2000).toStdString();
  }

  // Every drawing, audited by ezdxf.
  for (const QString& name : dxfFiles) {
    bool skipped = false;
    const QString verdict = report_test::RunEzdxf(QDir(drawings).filePath(name), &skipped);
    if (skipped) {
      std::cout << "[ SKIPPED  ] python3-ezdxf is not installed: the drawings were not audited\n";
      break;
    }
    EXPECT_TRUE(verdict.contains(QStringLiteral("errors=0"))) << name.toStdString() << "\n"
                                                              << verdict.toStdString();
    EXPECT_TRUE(verdict.contains(QStringLiteral("version=AC1009"))) << name.toStdString();
    EXPECT_TRUE(verdict.contains(QStringLiteral("text=") + outdoorModel))
        << name.toStdString() << "\n"
        << verdict.left(3000).toStdString();
  }
}

}  // namespace
