// The Preferences dialog played as the user plays it: OK takes every control of the units,
// data input, advanced and reports tabs in the accept order and hands the tolerances and flags
// to the project; Cancel and every refusal change nothing; the discharge temperatures' ranges
// in °C and °F; what the catalogue's data region hides; the folders; a settings file that
// cannot be written; the seam of the hosted frames; the main window's command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "base/ScriptedMessagePresenter.h"
#include "base/Units.h"
#include "base/widgets/BottomPanel.h"
#include "base/widgets/DimValue.h"
#include "catalog/OutdoorDevice.h"
#include "control/ControlClasses.h"
#include "control/WiringLabels.h"
#include "project/CatalogCache.h"
#include "project/DevicesNotAllowed.h"
#include "project/IndoorListRow.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/ui/DialogFixture.h"
#include "tests/ui/DialogPlay.h"
#include "tests/support/TestEnv.h"
#include "tests/ui/UserCheck.h"
#include "tools/tamber-project/SampleProjects.h"
#include "ui/DialogRunner.h"
#include "ui/FrmDeviations.h"
#include "ui/MainWindow.h"
#include "ui/Preferences.h"

namespace {

using Dlg = TFrm_Preferences;
using dialogplay::ClickCancel;
using dialogplay::ClickOK;
using dialogplay::Toggle;
using dialogplay::Type;

QSettings Settings() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
}

QVariant Raw(const char* szName) {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
  s.beginGroup(CTPreferences::SettingsGroup());
  return s.value(QLatin1String(szName));
}

class PreferencesDialog : public dialogplay::DialogWindowTest {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LoadCatalogue());
    {
      QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
      s.remove(CTPreferences::SettingsGroup());
      s.sync();
    }
    TU_Form::InitializeUnits();
    CTPreferences::ReadRegistry();  // every default, as on a first run
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    prj->SetDeviationCT(0);
    prj->SetDeviationH(0);
    prj->SetCanUseTechCooling(false);
    prj->SetAllIndoorsHaveGroupAddress(true);
  }
  void TearDown() override {
    win.reset();
    TU_Form::InitializeUnits();
    ClearCatalogCache();
  }

  // Shows the dialog over the main window, pPlay playing the user; answers its return code
  // (-1 while it is still open).
  int Run(const std::function<void(Dlg&)>& pPlay) {
    CTDialogRunnerGuard runner(
        [&](TBasicDialog& d) { return dialogplay::Play(d, pPlay, stillOpen); });
    Dlg dlg(win.get(), prj);
    return RunDialog(dlg);
  }

  static void Click(QAbstractButton* pButton) { QTest::mouseClick(pButton, Qt::LeftButton); }
  // The nIx-th item of a radio group.
  static void Pick(QGroupBox* pGroup, int nIx) {
    const QList<QRadioButton*> items = pGroup->findChildren<QRadioButton*>();
    ASSERT_LT(nIx, items.size());
    items[nIx]->setFocus();
    QTest::keyClick(items[nIx], Qt::Key_Space);
  }
  static void Tab(Dlg& d, QWidget* pPage) { d.Pgc_Main->setCurrentWidget(pPage); }

  // The user's typical changes on every tab of the dialog's own controls.
  static void ChangeEverything(Dlg& d) {
    Pick(d.Grb_Temperature, 1);
    Pick(d.Grb_IndoorCond, 1);
    Tab(d, d.Tsh_DataInput);
    Type(d.Txt_PfxIU, QStringLiteral(" Room-"));
    Type(d.Txt_PfxOU, QStringLiteral("Sys  "));
    Type(d.Txt_PfxBS, QString());
    Toggle(d.Chb_CapForMan);
    Tab(d, d.Tsh_Advanced);
    Toggle(d.Chb_CanUseTechCooling);
    Toggle(d.Chb_AllIndoorsHaveGroupAddress);
    Tab(d, d.Tsh_Reports);
    Toggle(d.Chb_ShowReqCap);
    Toggle(d.Chb_ShowDiversified);
    Type(d.Txt_RptDTSuction, QStringLiteral("20"));  // in the unit in effect when it opened
  }
};

}  // namespace

TEST_F(PreferencesDialog, OkTakesEveryControlWritesThemAndHandsTheFlagsToTheProject) {
  const int code = Run([](Dlg& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Preferences"));
    QStringList tabs;
    for (int i = 0; i < d.Pgc_Main->count(); ++i) tabs << d.Pgc_Main->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Units", "Diagrams", "Data Input", "Advanced", "Outdoor Models",
                                 "Prices", "Reports"}));
    EXPECT_EQ(d.Grb_Power->title(), QStringLiteral("Capacity"));
    EXPECT_EQ(d.Grb_Piping->title(), QStringLiteral("Piping"));
    EXPECT_EQ(d.Txt_PfxIU->text(), QStringLiteral("Ind "));
    EXPECT_EQ(d.Txt_PfxCtrlGroup->text(), QStringLiteral("Control group "));
    ChangeEverything(d);
    ClickOK(d);
  });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  const SPreferenceValues& p = CTPreferences::Values();
  EXPECT_EQ(TU_Form::GetNewIndex(U_Temperature), 1);
  EXPECT_EQ(p.indCondType, 1);
  // The prefixes exactly as typed, blanks and an empty one included.
  EXPECT_EQ(p.dftPfxIU, QStringLiteral(" Room-"));
  EXPECT_EQ(p.dftPfxOU, QStringLiteral("Sys  "));
  EXPECT_EQ(p.dftPfxBS, QString());
  EXPECT_TRUE(p.capForMan);
  EXPECT_TRUE(p.canUseTechCool);
  EXPECT_FALSE(p.allIUAddressed);
  EXPECT_TRUE(p.rptReqCap);
  EXPECT_TRUE(p.rptDiversified);
  EXPECT_TRUE(p.rptDischarge);
  EXPECT_NEAR(p.rptDTSuction, 20, 1e-9);
  // Written: a fresh read of the settings file gives the same, units included.
  EXPECT_EQ(Raw("DFT_PFX_IU").toString(), QStringLiteral(" Room-"));
  EXPECT_EQ(Raw("CAN_USE_TECHCOOL").toInt(), 1);
  TU_Form::InitializeUnits();
  CTPreferences::Reset();
  CTPreferences::ReadRegistry();
  EXPECT_EQ(TU_Form::GetNewIndex(U_Temperature), 1);
  EXPECT_EQ(CTPreferences::Values().dftPfxOU, QStringLiteral("Sys  "));
  // The project took the flags.
  EXPECT_TRUE(prj->GetCanUseTechCooling());
  EXPECT_FALSE(prj->GetAllIndoorsHaveGroupAddress());
}

TEST_F(PreferencesDialog, CancelChangesNoPreferenceAndLeavesTheProjectAlone) {
  const SPreferenceValues before = CTPreferences::Values();
  const QString file = CTPreferences::SettingsFileName();
  QFile::remove(file);
  const int code = Run([](Dlg& d) {
    ChangeEverything(d);
    ClickCancel(d);
  });
  EXPECT_EQ(code, 2);
  const SPreferenceValues& p = CTPreferences::Values();
  EXPECT_EQ(TU_Form::GetNewIndex(U_Temperature), 0);
  EXPECT_EQ(p.indCondType, before.indCondType);
  EXPECT_EQ(p.dftPfxIU, before.dftPfxIU);
  EXPECT_EQ(p.dftPfxBS, before.dftPfxBS);
  EXPECT_EQ(p.capForMan, before.capForMan);
  EXPECT_EQ(p.canUseTechCool, before.canUseTechCool);
  EXPECT_EQ(p.rptDTSuction, before.rptDTSuction);
  EXPECT_FALSE(QFile::exists(file));  // nothing written
  EXPECT_FALSE(prj->GetCanUseTechCooling());
  EXPECT_TRUE(prj->GetAllIndoorsHaveGroupAddress());
}

// The suction temperature lies in 16..24 °C, the outside temperature in -25..30 °C, both
// checked in the temperature unit in effect; a refusal names the caption and the bound in that
// unit, focuses the value, keeps the dialog open and changes no preference.
TEST_F(PreferencesDialog, DischargeTemperaturesAreCheckedInTheUnitInEffect) {
  struct Case {
    const char* what;
    int tempUnit;  // 0 °C, 1 °F
    const char* suction;
    const char* outside;
    const char* refusal;  // empty: accepted
    double bound;         // in °C
    bool outsideFocused;
  } cases[] = {
      {"16 °C", 0, "16", "-15", "", 0, false},
      {"24 °C", 0, "24", "30", "", 0, false},
      {"24.1 °C", 0, "24.1", "-15", "Suction temperature > ", 24, false},
      {"15.9 °C", 0, "15.9", "-15", "Suction temperature < ", 16, false},
      {"outside 30.5 °C", 0, "20", "30.5", "Outside temperature > ", 30, true},
      {"outside -25 °C", 0, "20", "-25", "", 0, false},
      {"outside -26 °C", 0, "20", "-26", "Outside temperature < ", -25, true},
      {"75.2 °F", 1, "75.2", "5", "", 0, false},
      {"60.8 °F", 1, "60.8", "-13", "", 0, false},
      {"75.5 °F", 1, "75.5", "5", "Suction temperature > ", 24, false},
      {"outside -14 °F", 1, "70", "-14", "Outside temperature < ", -25, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TU_Form::SetNewIndex(U_Temperature, c.tempUnit, false);
    CTPreferences::Values().rptDTSuction = 18;
    CTPreferences::Values().rptDTOutside = -15;
    CTPreferences::Values().dftPfxIU = QStringLiteral("Ind ");
    presenter.Clear();
    bool focusOnValue = false;
    const int code = Run([&](Dlg& d) {
      Type(d.Txt_PfxIU, QStringLiteral("New "));
      Tab(d, d.Tsh_Reports);
      Type(d.Txt_RptDTSuction, QString::fromUtf8(c.suction));
      Type(d.Txt_RptDTOutside, QString::fromUtf8(c.outside));
      ClickOK(d);
      CTDimValue* expected = c.outsideFocused ? d.Txt_RptDTOutside : d.Txt_RptDTSuction;
      focusOnValue = QApplication::focusWidget() == expected->EditField();
    });
    const SPreferenceValues& p = CTPreferences::Values();
    if (*c.refusal == '\0') {
      EXPECT_EQ(code, 1);
      EXPECT_TRUE(presenter.ShownNumbers().empty());
      EXPECT_EQ(p.dftPfxIU, QStringLiteral("New "));
      continue;
    }
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(focusOnValue);
    ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{5011});
    const QString param =
        QString::fromUtf8(c.refusal) +
        TU_Form::PutFmtDimensionedValue(c.bound, U_Temperature, 1, true).trimmed() +
        TU_Form::GetCurrentString(U_Temperature);
    EXPECT_EQ(presenter.Last().text, QStringLiteral("Range check error: '%1'.").arg(param));
    EXPECT_EQ(p.rptDTSuction, 18);
    EXPECT_EQ(p.rptDTOutside, -15);
    EXPECT_EQ(p.dftPfxIU, QStringLiteral("Ind "));
    EXPECT_EQ(TU_Form::GetNewIndex(U_Temperature), c.tempUnit);
  }
}

// Unchecked, the discharge box hides its panel, out-of-range values there are not checked,
// and the stored temperatures stay.
TEST_F(PreferencesDialog, WithoutDischargeTheTemperaturesAreKept) {
  const int code = Run([](Dlg& d) {
    Tab(d, d.Tsh_Reports);
    EXPECT_TRUE(d.Pnl_RptDT->isVisible());
    Type(d.Txt_RptDTSuction, QStringLiteral("40"));
    Toggle(d.Chb_ShowDischarge);
    EXPECT_FALSE(d.Pnl_RptDT->isVisible());
    ClickOK(d);
  });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_FALSE(CTPreferences::Values().rptDischarge);
  EXPECT_EQ(CTPreferences::Values().rptDTSuction, 18);
  EXPECT_EQ(Raw("RPT_DISCHARGE").toInt(), 0);
  // Opened again: the box unchecked, the panel hidden.
  Run([](Dlg& d) {
    Tab(d, d.Tsh_Reports);
    EXPECT_FALSE(d.Chb_ShowDischarge->isChecked());
    EXPECT_FALSE(d.Pnl_RptDT->isVisible());
    ClickCancel(d);
  });
}

TEST_F(PreferencesDialog, DataRegionDecidesTechnicalCoolingRatedEfficienciesAndPrices) {
  struct Case {
    int region;
    bool techCooling, copEer, prices;
  } cases[] = {{0, true, true, true}, {1, false, true, false}, {2, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region);
    CTPreferences::SetDataRegion(c.region);
    CTPreferences::Values().canUseTechCool = false;
    {
      QSettings s = Settings();
      s.remove(CTPreferences::SettingsGroup());
      s.sync();
    }
    Run([&](Dlg& d) {
      EXPECT_EQ(!d.Grb_TechCooling->isHidden(), c.techCooling);
      EXPECT_EQ(!d.Chb_ShowCopEer->isHidden(), c.copEer);
      EXPECT_EQ(d.Pgc_Main->isTabVisible(d.Pgc_Main->indexOf(d.Tsh_Prices)), c.prices);
      Tab(d, d.Tsh_Advanced);
      if (c.techCooling) Toggle(d.Chb_CanUseTechCooling);
      ClickOK(d);
    });
    EXPECT_EQ(CTPreferences::Values().canUseTechCool, c.techCooling);
    // Region 1 never writes the technical cooling flag; region 2 still writes COP and EER.
    EXPECT_EQ(Raw("CAN_USE_TECHCOOL").isValid(), c.region != 1);
    EXPECT_TRUE(Raw("RPT_COP_EER").isValid());
    EXPECT_EQ(prj->GetCanUseTechCooling(), c.techCooling);
  }
  CTPreferences::SetDataRegion(0);
}

TEST_F(PreferencesDialog, FoldersAreStoredFromTheLabelsHints) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString projects = dir.filePath(QStringLiteral("a rather long folder name for projects"));
  const QString reports = dir.filePath(QStringLiteral("reports"));
  const QString chosen = dir.filePath(QStringLiteral("chosen"));
  ASSERT_TRUE(QDir().mkpath(projects));
  ASSERT_TRUE(QDir().mkpath(chosen));
  ASSERT_TRUE(QDir().mkpath(reports));
  const QString gone = dir.filePath(QStringLiteral("gone"));
  struct Case {
    const char* what;
    QString stored;
    std::function<void(Dlg&)> play;
    QString hint;  // empty: the browse hint shows
    QString expected;
  } cases[] = {
      {"existing folder", projects, nullptr, projects, projects},
      {"folder no longer there", gone, nullptr, QString(), QString()},
      {"browsed", projects, [](Dlg& d) { Click(d.Btn_BrowseProjectPath); }, chosen, chosen},
      {"browse cancelled", projects, [](Dlg& d) { Click(d.Btn_BrowseProjectPath); }, projects,
       projects},
      {"cleared", projects, [](Dlg& d) { Click(d.Btn_ClearProjectPath); }, QString(), QString()},
  };
  std::vector<QString> titles;
  std::vector<QString> answers{chosen, QString()};
  TFrm_Preferences::CTFolderChooser previous = TFrm_Preferences::SetFolderChooser(
      [&](QWidget*, const QString& szTitle, const QString& szStart) {
        titles.push_back(szTitle);
        EXPECT_EQ(szStart, projects);
        const QString a = answers.front();
        answers.erase(answers.begin());
        return a;
      });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTPreferences::Values().projectPath = c.stored;
    CTPreferences::Values().reportPath = reports;
    Run([&](Dlg& d) {
      Tab(d, d.Tsh_Reports);
      if (c.play) c.play(d);
      EXPECT_EQ(d.Lbl_ProjectPath->toolTip(), c.hint);
      if (c.hint.isEmpty())
        EXPECT_EQ(d.Lbl_ProjectPath->text(),
                  QStringLiteral("Choose a directory for saving projects"));
      else
        EXPECT_FALSE(d.Lbl_ProjectPath->text().isEmpty());
      EXPECT_EQ(d.Lbl_ReportPath->toolTip(), reports);
      ClickOK(d);
    });
    EXPECT_EQ(CTPreferences::Values().projectPath, c.expected);
    EXPECT_EQ(CTPreferences::Values().reportPath, reports);
    EXPECT_EQ(Raw("PROJECT_PATH").toString(), c.expected);
  }
  TFrm_Preferences::SetFolderChooser(std::move(previous));
  EXPECT_EQ(titles,
            (std::vector<QString>(2, QStringLiteral("Choose a directory for saving projects"))));
}

// A settings file that cannot be written: OK says so with a numbered warning, the dialog closes
// and the confirmed values hold for the rest of the run.
TEST_F(PreferencesDialog, AnUnwritableSettingsFileIsSaidAndTheValuesStay) {
  ASSERT_TRUE(CTPreferences::WriteRegistry());
  const QString file = CTPreferences::SettingsFileName();
  ASSERT_TRUE(QFile::remove(file));
  ASSERT_TRUE(QDir().mkpath(file));  // a folder where the file belongs: never writable
  const int code = Run([](Dlg& d) {
    ChangeEverything(d);
    ClickOK(d);
  });
  ASSERT_TRUE(QDir(file).removeRecursively());
  EXPECT_EQ(code, 1);
  ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{10544});
  EXPECT_TRUE(presenter.Last().text.contains(file)) << presenter.Last().text.toStdString();
  EXPECT_EQ(CTPreferences::Values().dftPfxIU, QStringLiteral(" Room-"));
  EXPECT_TRUE(CTPreferences::Values().canUseTechCool);
  EXPECT_EQ(TU_Form::GetNewIndex(U_Temperature), 1);
  EXPECT_TRUE(prj->GetCanUseTechCooling());
}

namespace {

// A hosted frame that records what the dialog asks of it.
struct RecordingFrame : IPreferencesFrame {
  RecordingFrame(std::vector<std::string>& log, std::string name, bool bAccept)
      : v_log(log), v_name(std::move(name)), v_accept(bAccept) {}
  QWidget* Widget() override { return v_widget; }
  void Load() override { v_log.push_back(v_name + " load"); }
  bool Validate() override {
    v_log.push_back(v_name + " validate");
    return v_accept;
  }
  void Apply() override {
    v_log.push_back(v_name + " apply, unit " + std::to_string(TU_Form::GetNewIndex(U_Temperature)));
  }
  std::vector<std::string>& v_log;
  std::string v_name;
  bool v_accept;
  QWidget* v_widget = new QLabel(QStringLiteral("frame"));
};

}  // namespace

// The frames load with the dialog, validate in the accept order (the tolerance before the
// allowed models) before anything changes, and apply once the units took effect; a refusal of
// a frame changes no preference.
TEST_F(PreferencesDialog, HostedFramesValidateInTheAcceptOrder) {
  for (bool modelsAccept : {false, true}) {
    SCOPED_TRACE(modelsAccept);
    std::vector<std::string> log;
    TFrm_Preferences::CTFrameMaker previous = TFrm_Preferences::SetFrameMaker(
        [&](Dlg&, Dlg::EFrame where) -> std::unique_ptr<IPreferencesFrame> {
          if (where == Dlg::EFrame::IUDeviations)
            return std::make_unique<RecordingFrame>(log, "deviations", true);
          if (where == Dlg::EFrame::AllowedModels)
            return std::make_unique<RecordingFrame>(log, "models", modelsAccept);
          return nullptr;
        });
    presenter.Clear();
    Run([](Dlg& d) {
      EXPECT_NE(d.Frame(Dlg::EFrame::IUDeviations), nullptr);
      EXPECT_NE(d.Frame(Dlg::EFrame::Diagrams), nullptr);  // the dialog's own frame
      Pick(d.Grb_Temperature, 1);
      ClickOK(d);
    });
    TFrm_Preferences::SetFrameMaker(std::move(previous));
    if (!modelsAccept) {
      EXPECT_TRUE(stillOpen);
      EXPECT_EQ(log, (std::vector<std::string>{"deviations load", "models load",
                                               "deviations validate", "models validate"}));
      EXPECT_EQ(TU_Form::GetNewIndex(U_Temperature), 0);
    } else {
      EXPECT_EQ(log, (std::vector<std::string>{
                         "deviations load", "models load", "deviations validate", "models validate",
                         "deviations apply, unit 1", "models apply, unit 1"}));
      EXPECT_EQ(TU_Form::GetNewIndex(U_Temperature), 1);
    }
  }
}

// The capacity tolerance frame: what the range means, the sign test, an empty range.
TEST_F(PreferencesDialog, DeviationsFrameDescribesItsRangeAndTestsTheSigns) {
  TFrmDeviations f;
  f.SetupFrame(-10, 0, 0, -5);
  EXPECT_EQ(f.Lbl_Description->text(), QStringLiteral("Tolerance"));
  EXPECT_TRUE(f.Lbl_DescriptionL->isHidden());
  EXPECT_TRUE(f.Lbl_DescriptionR->isHidden());
  EXPECT_EQ(f.Ctl_DevC->toolTip(), QStringLiteral("Tolerance allowed on required capacity"));
  EXPECT_EQ(f.Ctl_DevH->toolTip(), f.Ctl_DevC->toolTip());
  EXPECT_EQ((QStringList{f.Lbl_DevC->text(), f.Lbl_DevH->text(), f.Lbl_DevCMin->text(),
                         f.Lbl_DevCMax->text(), f.Lbl_DevHMin->text(), f.Lbl_DevHMax->text()}),
            (QStringList{"0%", "-5%", "-10%", "0%", "-10%", "0%"}));

  f.SetupFrame(-10, 10, 5, -3);
  EXPECT_FALSE(f.Lbl_DescriptionL->isHidden());
  EXPECT_EQ(f.Lbl_DescriptionR->text(), QStringLiteral("Safety factor \u25ba"));
  int cooling = 99, heating = 99;
  EXPECT_FALSE(f.ReadControls(cooling, heating, true));
  EXPECT_EQ(cooling, 99);
  EXPECT_EQ(heating, 99);
  ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{-100});
  EXPECT_EQ(presenter.Last().text,
            QStringLiteral("Tolerance/safety factor for cooling and heating must both be <= 0 "
                           "or both be >= 0"));
  presenter.Clear();
  EXPECT_FALSE(f.ReadControls(cooling, heating, false));
  EXPECT_EQ(cooling, 5);
  EXPECT_EQ(heating, -3);
  EXPECT_TRUE(presenter.ShownNumbers().empty());

  f.SetupFrame(0, 10, 4, 0);
  EXPECT_EQ(f.Lbl_Description->text(), QStringLiteral("Safety factor"));
  EXPECT_TRUE(f.ReadControls(cooling, heating, true));
  EXPECT_EQ(cooling, 4);

  f.SetupFrame(5, 5, -2, -1);  // an empty range: the designed one
  EXPECT_EQ(f.Ctl_DevC->minimum(), -10);
  EXPECT_EQ(f.Ctl_DevH->maximum(), 0);
  EXPECT_EQ(f.Lbl_DevH->text(), QStringLiteral("-1%"));
}

// On the "Advanced" tab the indoor tolerance is played with the keyboard; OK stores both
// percentages and hands them to the project, Cancel neither.
TEST_F(PreferencesDialog, TheIndoorToleranceGoesToThePreferencesAndTheProject) {
  CTPreferences::Values().deviationIUHeat = -4;
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    Run([&](Dlg& d) {
      Tab(d, d.Tsh_Advanced);
      auto* f = d.findChild<TFrmDeviations*>();
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->Grb_Deviations->title(), QStringLiteral("Indoor unit capacity tolerance"));
      EXPECT_EQ(f->Ctl_DevH->value(), -4);
      // The position's value stands beside its caption, not after the upper end's "0%".
      EXPECT_LT(f->Lbl_DevC->geometry().right(), f->Lbl_DevCMin->geometry().left());
      EXPECT_GT(f->Lbl_DevCMin->geometry().left() - f->Lbl_DevC->geometry().right(), 12);
      f->Ctl_DevC->setFocus();
      QTest::keyClick(f->Ctl_DevC, Qt::Key_Left);
      QTest::keyClick(f->Ctl_DevC, Qt::Key_Left);
      EXPECT_EQ(f->Lbl_DevC->text(), QStringLiteral("-2%"));
      ok ? ClickOK(d) : ClickCancel(d);
    });
    EXPECT_EQ(CTPreferences::Values().deviationIUCool, ok ? -2 : 0);
    EXPECT_EQ(CTPreferences::Values().deviationIUHeat, -4);
    EXPECT_EQ(prj->GetDeviationCT(), ok ? -2 : 0);
    EXPECT_EQ(prj->GetDeviationH(), ok ? -4 : 0);
  }
}

TEST_F(PreferencesDialog, TheMainWindowsCommandOpensItAndShowsTheProjectAgain) {
  EXPECT_TRUE(win->Act_FilePref->isVisible());
  std::vector<QString> shown;
  CTDialogRunnerGuard runner([&](TBasicDialog& d) {
    shown.push_back(d.objectName());
    d.accept();
    return d.ReturnCode();
  });
  win->Act_FilePref->trigger();
  EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("Frm_Preferences")});
}

namespace {

// The program as it starts: the catalogue lists cached, the units of the program defined, the
// preferences read from the settings, the main window started on the factory (opening
// szFile when given).
std::unique_ptr<CTNolraTamberMainImpl> StartProgram(prjtest::ProjectDb& db, const QString& szFile) {
  ClearCatalogCache();
  EXPECT_TRUE(Cls_DuvProject::CacheDeviceDbData());
  TU_Form::InitializeUnits();
  Cls_DuvProject::DefineAdditionalUnits();
  CTPreferences::Reset();
  CTPreferences::ReadRegistry();
  auto win = std::make_unique<CTNolraTamberMainImpl>();
  win->StartWithFactory(db.factory.get(), szFile);
  win->resize(1200, 700);
  return win;
}

}  // namespace

// The user's check: every tab of the dialog as the user sees it, on a project with a system
// and an excluded outdoor model.
TEST(UserCheck, PreferencesTabs) {
  RegisterControlClasses();  // the catalogue's wiring labels on the "Diagrams" tab
  Cls_WiringLabels::ForgetLabels();
  prjtest::ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  prjtest::ClearStoredPreferences();
  std::unique_ptr<CTNolraTamberMainImpl> win = StartProgram(db, QString());
  Cls_DuvProject* prj = win->Project();
  ASSERT_NE(prj, nullptr);
  SSampleProjectShape shape;
  shape.heatPumpSystems = 1;
  shape.heatRecoverySystems = 0;
  shape.unitsPerSystem = 2;
  BuildSampleProject(prj, shape);
  win->RecalculateProject();
  Cls_OutdoorDevice* excluded = nullptr;
  for (CTObject* o : CachedOutdoorUnits)
    if (auto* m = dynamic_cast<Cls_OutdoorDevice*>(o);
        m && m->GetOuGroupName() == prj->GetOuGroup())
      excluded = m;
  ASSERT_NE(excluded, nullptr);
  ObjectList models;
  models.Add(excluded);
  SetDevicesNotAllowed(*prj, ObjectList(), models);
  CTPreferences::Values().projectPath = QDir::tempPath();
  {
    Dlg dlg(win.get(), prj);
    dlg.Prepare();
    const std::pair<QWidget*, const char*> tabs[] = {
        {dlg.Tsh_Units, "preferences-units"},
        {dlg.Tsh_Diagrams, "preferences-diagrams"},
        {dlg.Tsh_DataInput, "preferences-data-input"},
        {dlg.Tsh_Advanced, "preferences-advanced"},
        {dlg.Tsh_OutdoorModels, "preferences-outdoor-models"},
        {dlg.Tsh_Prices, "preferences-prices"},
        {dlg.Tsh_Reports, "preferences-reports"}};
    EXPECT_EQ(std::size(tabs), std::size_t(dlg.Pgc_Main->count()));
    for (const auto& [page, name] : tabs) {
      dlg.Pgc_Main->setCurrentWidget(page);
      if (page == dlg.Tsh_Units) {
        EXPECT_GT(TU_Form::DimensionCount(U_Appl1), 1);
      }
      const QString file = usercheck::KeepPicture(&dlg, QString::fromLatin1(name));
      EXPECT_EQ(file.isEmpty(), !usercheck::KeepsPictures()) << name;
    }
  }
  win.reset();
  TU_Form::InitializeUnits();
  ClearCatalogCache();
  Cls_WiringLabels::ForgetLabels();
}

// The user's check of a restart: OK with °F and a new prefix puts the unit index and the prefix
// into the settings file of the (temporary) home folder, and the program started again on the
// same settings shows °F in the indoor list.
TEST(UserCheck, PreferencesHoldAcrossARestart) {
  prjtest::ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  prjtest::ClearStoredPreferences();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString project = dir.filePath(QStringLiteral("hall.nolra"));
  {
    std::unique_ptr<CTNolraTamberMainImpl> win = StartProgram(db, QString());
    SSampleProjectShape shape;
    shape.heatPumpSystems = 1;
    shape.heatRecoverySystems = 0;
    shape.unitsPerSystem = 2;
    BuildSampleProject(win->Project(), shape);
    win->RecalculateProject();
    win->DisplayProjectData();
    ASSERT_TRUE(win->SaveProjectTo(project));
    // (Played on the dialog as it is prepared: the virtual display has no window manager to
    // make it the active window.)
    bool closed = false;
    CTDialogRunnerGuard runner([&](TBasicDialog& d) {
      auto& p = dynamic_cast<Dlg&>(d);
      for (QRadioButton* rb : p.Grb_Temperature->findChildren<QRadioButton*>())
        if (rb->text().contains(QStringLiteral("°F"))) rb->click();
      p.Txt_PfxIU->clear();
      QTest::keyClicks(p.Txt_PfxIU, QStringLiteral("Room "));
      p.BottomPanel()->Btn_OK()->click();
      closed = p.ReturnCode() == 1;
      return p.ReturnCode();
    });
    win->Act_FilePref->trigger();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(presenter.ShownNumbers().empty());
    ASSERT_GT(win->Lvw_IU->topLevelItemCount(), 0);
    const QString cooling = win->Lvw_IU->topLevelItem(0)->text(IndoorListColumn::TmpC);
    EXPECT_TRUE(cooling.contains(QStringLiteral("°F"))) << cooling.toStdString();
  }
  const int fahrenheit = TU_Form::GetNewIndex(U_Temperature);
  EXPECT_EQ(TU_Form::GetCurrentString(U_Temperature), QStringLiteral("°F"));
  // The settings file, read as a file of its own.
  const QString file = CTPreferences::SettingsFileName();
  EXPECT_TRUE(file.startsWith(tamber::test::isolatedRoot())) << file.toStdString();
  ASSERT_TRUE(QFile::exists(file));
  {
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(CTPreferences::SettingsGroup());
    EXPECT_EQ(s.value(QStringLiteral("DFT_PFX_IU")).toString(), QStringLiteral("Room "));
    EXPECT_EQ(s.value(QStringLiteral("Units/Units%1").arg(int(U_Temperature))).toInt(), fahrenheit);
  }
  // The program again, on the same settings, with the project saved before.
  std::unique_ptr<CTNolraTamberMainImpl> win = StartProgram(db, project);
  EXPECT_EQ(CTPreferences::Values().dftPfxIU, QStringLiteral("Room "));
  EXPECT_EQ(TU_Form::GetNewIndex(U_Temperature), fahrenheit);
  ASSERT_GT(win->Lvw_IU->topLevelItemCount(), 0);
  for (int r = 0; r < win->Lvw_IU->topLevelItemCount(); ++r) {
    EXPECT_TRUE(
        win->Lvw_IU->topLevelItem(r)->text(IndoorListColumn::TmpC).contains(QStringLiteral("°F")));
    EXPECT_TRUE(
        win->Lvw_IU->topLevelItem(r)->text(IndoorListColumn::TmpH).endsWith(QStringLiteral("°F")));
  }
  const QString picture =
      usercheck::KeepPicture(win.get(), QStringLiteral("preferences-restart-indoor-list"));
  EXPECT_EQ(picture.isEmpty(), !usercheck::KeepsPictures());
  win.reset();
  TU_Form::InitializeUnits();
  ClearCatalogCache();
}
