// The frames of the Preferences dialog's "Diagrams" and "Outdoor Models" tabs, played in the
// dialog as the user plays them: the line styles and colours stored on OK and untouched on
// Cancel; the allowed outdoor models of the project's group and its not-allowed records, after
// OK and after the project was saved and opened again. And what the main window does once the
// dialog closed: the active tab's diagram drawn again.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "catalog/OutdoorDevice.h"
#include "catalog/Refrigerant.h"
#include "control/ControlClasses.h"
#include "control/WiringLabels.h"
#include "db/BaseFactory.h"
#include "project/CatalogCache.h"
#include "project/DiagramOptions.h"
#include "project/LegacyTables.h"
#include "project/MainTabHost.h"
#include "project/Preferences.h"
#include "tests/ui/DialogFixture.h"
#include "tests/ui/DialogPlay.h"
#include "ui/DialogRunner.h"
#include "ui/FraDiagramOptions.h"
#include "ui/FrmOUNA.h"
#include "ui/Preferences.h"

namespace {

using Dlg = TFrm_Preferences;
using Fra = TFraDiagramOptions;
using dialogplay::ClickCancel;
using dialogplay::ClickOK;
using dialogplay::Type;

QVariant Raw(const char* szName) {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
  s.beginGroup(CTPreferences::SettingsGroup());
  return s.value(QLatin1String(szName));
}

void StoreRaw(const char* szName, const QVariant& v) {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
  s.beginGroup(CTPreferences::SettingsGroup());
  s.setValue(QLatin1String(szName), v);
  s.endGroup();
  s.sync();
}

// The controls classes registered before the factory is made, as the program does: the
// catalogue's wiring labels are read.
struct ControlClassesFirst {
  ControlClassesFirst() {
    RegisterControlClasses();
    Cls_WiringLabels::ForgetLabels();
  }
  ~ControlClassesFirst() { Cls_WiringLabels::ForgetLabels(); }
};

class PreferencesFrames : public ControlClassesFirst, public dialogplay::DialogWindowTest {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LoadCatalogue());
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"))
        .remove(CTPreferences::SettingsGroup());
    TU_Form::InitializeUnits();
    CTDiagramOptions::SetDefaultValues();
    CTPreferences::ReadRegistry();
    ASSERT_NO_FATAL_FAILURE(StartWindow());
  }
  void TearDown() override {
    win.reset();
    CTDiagramOptions::SetDefaultValues();
    TU_Form::InitializeUnits();
    ClearCatalogCache();
  }

  int Run(const std::function<void(Dlg&)>& pPlay) {
    CTDialogRunnerGuard runner(
        [&](TBasicDialog& d) { return dialogplay::Play(d, pPlay, stillOpen); });
    Dlg dlg(win.get(), prj);
    return RunDialog(dlg);
  }

  static Fra* Options(Dlg& d) {
    d.Pgc_Main->setCurrentWidget(d.Tsh_Diagrams);
    auto* f = d.findChild<Fra*>();
    EXPECT_NE(f, nullptr);
    return f;
  }
  static TFrmOUNA* Models(Dlg& d) {
    d.Pgc_Main->setCurrentWidget(d.Tsh_OutdoorModels);
    auto* f = d.findChild<TFrmOUNA*>();
    EXPECT_NE(f, nullptr);
    return f;
  }
  // A combo's item chosen with the keyboard, as the user does.
  static void ChooseStyle(QComboBox* pCmb, int nIx) {
    pCmb->setFocus();
    QTest::keyClick(pCmb, Qt::Key_Home);
    for (int i = 0; i < nIx; ++i) QTest::keyClick(pCmb, Qt::Key_Down);
  }

  // --- The allowed models ---
  static Cls_OutdoorDevice* Outdoor(const char* szName) {
    for (CTObject* o : CachedOutdoorUnits)
      if (auto* m = dynamic_cast<Cls_OutdoorDevice*>(o); m && m->GetName() == QLatin1String(szName))
        return m;
    ADD_FAILURE() << szName;
    return nullptr;
  }
  static void Exclude(Cls_DuvProject* p, const char* szName) {
    Cls_DuvDeviceNA record(0, p->GetFactory());
    record.SetDuvProject(p);
    record.SetDevice(Outdoor(szName));
    record.InsertTemp();
    p->GetDevicesNotAllowed(true);
  }
  // The project's not-allowed records, counted by the name of their device.
  static std::map<QString, int> Records(Cls_DuvProject* p) {
    std::map<QString, int> counts;
    std::unique_ptr<ObjectList> records = p->GetAllDuvDeviceNA();
    for (CTDbObject* r : records->As<CTDbObject>()) {
      int cls = 0, obj = 0;
      r->GetRefValues(DuvDeviceNAFld::Device_CLS_REF, cls, obj);
      auto* d = dynamic_cast<Cls_Device*>(p->GetFactory()->GetCachedObject(cls, obj));
      ++counts[d ? d->GetName() : QStringLiteral("?")];
    }
    ObjectList::ReleaseList(records);
    return counts;
  }
  static QStringList Names(const QListWidget* pList) {
    QStringList names;
    for (int i = 0; i < pList->count(); ++i)
      names << TFrmOUNA::ItemModel(pList->item(i))->GetName();
    return names;
  }
  static QListWidgetItem* Item(QListWidget* pList, const char* szName) {
    for (int i = 0; i < pList->count(); ++i)
      if (TFrmOUNA::ItemModel(pList->item(i))->GetName() == QLatin1String(szName))
        return pList->item(i);
    ADD_FAILURE() << szName;
    return nullptr;
  }
  // The project on group Borea (of refrigerant R32), with BR2-06 of it and AX4-08 of group
  // Aster excluded.
  void BoreaProject() {
    for (CTObject* o : CachedRefrigerants)
      if (auto* r = dynamic_cast<Cls_Refrigerant*>(o); r && r->GetName() == QLatin1String("R32"))
        prj->SetRefrigerant(r);
    prj->SetOuGroup(QStringLiteral("Borea"));
    prj->Update();
    Exclude(prj, "BR2-06");
    Exclude(prj, "AX4-08");
  }
};

}  // namespace

// The rows: a swatch for every colour with a row, the six styles in every line's combo, the
// wiring captions with the catalogue's terminal labels, the water rows hidden and the left
// column closed up.
TEST_F(PreferencesFrames, TheDiagramRowsAsTheDialogShowsThem) {
  Run([](Dlg& d) {
    Fra* f = Options(d);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->findChildren<TColorShape*>().size(), Fra::RowCount);
    EXPECT_EQ(f->findChildren<QComboBox*>().size(), Fra::RowCount - 2);
    for (int r = 0; r < Fra::RowCount; ++r) {
      SCOPED_TRACE(r);
      QComboBox* c = f->StyleCombo(Fra::ERow(r));
      if (!c) continue;
      EXPECT_EQ(dialogplay::Items(c), (QStringList{"Solid 1pt", "Solid 2pt", "Solid 3pt", "Dotted",
                                                   "Dashed", "Dash-dotted"}));
      EXPECT_EQ(c->toolTip(), QStringLiteral("Choose a line drawing style"));
    }
    EXPECT_EQ(f->Caption(Fra::WiringF1F2)->text(), QStringLiteral("Wiring - F1 F2"));
    EXPECT_EQ(f->Caption(Fra::WiringQ1Q2)->text(), QStringLiteral("Wiring - Q1 Q2"));
    EXPECT_EQ(f->Caption(Fra::PipingOil)->text(), QStringLiteral("Piping - Oil"));
    // The defaults: the drain and the wireless link dotted, power wiring dashed.
    EXPECT_EQ(f->StyleCombo(Fra::WiringAC)->currentText(), QStringLiteral("Dashed"));
    EXPECT_EQ(f->StyleCombo(Fra::WirelessRemCon)->currentText(), QStringLiteral("Dotted"));
    EXPECT_EQ(f->StyleCombo(Fra::WiringF1F2)->currentText(), QStringLiteral("Solid 2pt"));
    EXPECT_EQ(f->Swatch(Fra::ShapeFill)->Brush(), QColor(240, 240, 248));
    EXPECT_EQ(f->Swatch(Fra::Piping3)->Brush(), QColor(128, 0, 128));
    for (Fra::ERow r : {Fra::PipingInlet, Fra::PipingOutlet, Fra::PipingDrain})
      EXPECT_FALSE(f->Row(r)->isVisible()) << r;
    // Closed up: each row right below the one above it; the wiring column as high.
    const auto top = [f](Fra::ERow r) { return f->Row(r)->geometry().top(); };
    const auto bottom = [f](Fra::ERow r) { return f->Row(r)->geometry().bottom(); };
    EXPECT_LE(top(Fra::PipingOil) - bottom(Fra::Piping3), 1);
    EXPECT_LE(top(Fra::ShapeFill) - bottom(Fra::ShapeDraw), 1);
    EXPECT_EQ(top(Fra::WiringF1F2), top(Fra::ShapeDraw));
    EXPECT_LE(top(Fra::WiringAC) - bottom(Fra::RemSens), 1);
    // "Wiring - Other" keeps its place at the foot, below a free row.
    EXPECT_GT(top(Fra::WiringOther) - bottom(Fra::WiringAC), f->Row(Fra::WiringAC)->height() / 2);
    ClickCancel(d);
  });
}

// Every stored style index reads as its item and is written back as chosen; an index outside
// the list (9) reads as "Solid 1pt" and is written as 0.
TEST_F(PreferencesFrames, EveryStyleIndexRoundTripsAndNineReadsAsSolid1pt) {
  const QStringList items = Fra::StyleItems();
  for (int stored : {0, 1, 2, 3, 4, 5, 9}) {
    SCOPED_TRACE(stored);
    StoreRaw("LS_WIRING_AC", stored);
    const int chosen = stored == 9 ? 0 : 5 - stored;  // the user picks another for LS_PIPING_3
    CTDiagramOptions::SetDefaultValues();
    CTPreferences::ReadRegistry();
    const int shown = stored == 9 ? 0 : stored;
    EXPECT_EQ(CTDiagramOptions::Values().lsWiringAC, CTDiagramOptions::StyleOfIndex(shown));
    const int code = Run([&](Dlg& d) {
      Fra* f = Options(d);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->StyleCombo(Fra::WiringAC)->currentText(), items[shown]);
      ChooseStyle(f->StyleCombo(Fra::Piping3), chosen);
      EXPECT_EQ(f->StyleCombo(Fra::Piping3)->currentIndex(), chosen);
      ClickOK(d);
    });
    ASSERT_EQ(code, 1);
    EXPECT_EQ(Raw("LS_WIRING_AC").toInt(), shown);
    EXPECT_EQ(Raw("LS_PIPING_3").toInt(), chosen);
    EXPECT_EQ(CTDiagramOptions::Values().lsPiping3, CTDiagramOptions::StyleOfIndex(chosen));
    // Read again, the pairs come back as they were chosen.
    CTDiagramOptions::SetDefaultValues();
    CTPreferences::ReadRegistry();
    EXPECT_EQ(CTDiagramOptions::Values().lsPiping3, CTDiagramOptions::StyleOfIndex(chosen));
    EXPECT_EQ(CTDiagramOptions::Values().lsWiringAC, CTDiagramOptions::StyleOfIndex(shown));
  }
  // The hidden water rows keep their colours and styles through OK (widths of 1 become 0).
  EXPECT_EQ(Raw("LS_PIPING_DRAIN").toInt(), 3);
  EXPECT_EQ(Raw("CLR_PIPING_INLET").toInt(), 32768);
  EXPECT_EQ(Raw("CLR_SHAPE_FILL").toInt(), 16314608);
}

// A swatch clicked opens the chooser on its colour; a colour chosen shows in the swatch and
// reaches the options (red in the low byte) only with OK; a cancelled chooser changes nothing;
// Cancel of the dialog after colours were chosen leaves every option as it was.
TEST_F(PreferencesFrames, ColoursChosenApplyOnOkOnly) {
  std::vector<QColor> asked;
  std::vector<QColor> answers;
  Fra::CTColorChooser previous = Fra::SetColorChooser([&](QWidget* pOwner, const QColor& initial) {
    EXPECT_NE(qobject_cast<Dlg*>(pOwner), nullptr);
    asked.push_back(initial);
    const QColor a = answers.front();
    answers.erase(answers.begin());
    return a;
  });
  const SDiagramOptionValues before = CTDiagramOptions::Values();
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    asked.clear();
    answers = {QColor(10, 20, 30), QColor(), QColor(200, 100, 50)};
    QFile::remove(CTPreferences::SettingsFileName());
    Run([&](Dlg& d) {
      Fra* f = Options(d);
      ASSERT_NE(f, nullptr);
      QTest::mouseClick(f->Swatch(Fra::Piping2), Qt::LeftButton);
      EXPECT_EQ(f->Swatch(Fra::Piping2)->Brush(), QColor(10, 20, 30));
      QTest::mouseClick(f->Swatch(Fra::Piping2), Qt::LeftButton);  // cancelled
      EXPECT_EQ(f->Swatch(Fra::Piping2)->Brush(), QColor(10, 20, 30));
      QTest::mouseClick(f->Swatch(Fra::ShapeDraw), Qt::LeftButton);
      ChooseStyle(f->StyleCombo(Fra::WiringOther), 2);
      // Nothing reaches the options before OK.
      EXPECT_EQ(CTDiagramOptions::Values().clrPiping2, before.clrPiping2);
      ok ? ClickOK(d) : ClickCancel(d);
    });
    EXPECT_EQ(asked, (std::vector<QColor>{QColor(0, 0, 255), QColor(10, 20, 30), Qt::black}));
    const SDiagramOptionValues& v = CTDiagramOptions::Values();
    if (!ok) {
      EXPECT_EQ(std::memcmp(&v, &before, sizeof v), 0);
      EXPECT_FALSE(QFile::exists(CTPreferences::SettingsFileName()));
      continue;
    }
    EXPECT_EQ(v.clrPiping2, 10 | 20 << 8 | 30 << 16);
    EXPECT_EQ(v.clrShapeDraw, 200 | 100 << 8 | 50 << 16);
    EXPECT_EQ(v.lsWiringOther, (SLineStyle{3, EPenStyle::Solid}));
    EXPECT_EQ(Raw("CLR_PIPING_2").toInt(), 10 | 20 << 8 | 30 << 16);
    EXPECT_EQ(Raw("CLR_SHAPE_DRAW").toInt(), 200 | 100 << 8 | 50 << 16);
    // The colours without a row keep theirs.
    EXPECT_EQ(v.clrPiping2Up, before.clrPiping2Up);
    EXPECT_EQ(Raw("CLR_PIPING_NO_LEN").toInt(), 255);
  }
  Fra::SetColorChooser(std::move(previous));
}

// Only the project's group is listed; what the user moves becomes the project's records: a
// model moved back loses its record, one left keeps its single one, one moved there gets one,
// another group's record stays; the same after the project was saved and opened again.
TEST_F(PreferencesFrames, AllowedModelsOfTheGroupBecomeTheProjectsRecords) {
  BoreaProject();
  const int code = Run([](Dlg& d) {
    TFrmOUNA* f = Models(d);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Grb_Models->title(), QStringLiteral("Allowed Outdoor Models - Group Borea"));
    EXPECT_EQ(Names(f->Lbx_NotAllowed), QStringList{"BR2-06"});
    EXPECT_EQ(f->Lbx_Allowed->count(), 5);
    for (const QString& n : Names(f->Lbx_Allowed))
      EXPECT_TRUE(n.startsWith(QLatin1Char('B'))) << n.toStdString();
    // Family caption, series and name.
    Cls_OutdoorDevice* bm4 = Outdoor("BM2-04");
    EXPECT_EQ(Item(f->Lbx_Allowed, "BM2-04")->text(),
              Cls_OutdoorDevice::Family2Str(bm4->GetFamily()) + QStringLiteral(" KM2 BM2-04"));
    // Nothing selected: only the "all" buttons.
    EXPECT_TRUE(f->Btn_AllRight->isEnabled());
    EXPECT_TRUE(f->Btn_AllLeft->isEnabled());
    EXPECT_FALSE(f->Btn_OneRight->isEnabled());
    EXPECT_FALSE(f->Btn_OneLeft->isEnabled());
    // BM2-05 and BM2-06 go right (a double-click and the button), BM2-05 comes back.
    const QRect r5 = f->Lbx_Allowed->visualItemRect(Item(f->Lbx_Allowed, "BM2-05"));
    QTest::mouseClick(f->Lbx_Allowed->viewport(), Qt::LeftButton, {}, r5.center());
    QTest::mouseDClick(f->Lbx_Allowed->viewport(), Qt::LeftButton, {}, r5.center());
    EXPECT_TRUE(Names(f->Lbx_NotAllowed).contains(QStringLiteral("BM2-05")));
    const QRect r6 = f->Lbx_Allowed->visualItemRect(Item(f->Lbx_Allowed, "BM2-06"));
    QTest::mouseClick(f->Lbx_Allowed->viewport(), Qt::LeftButton, {}, r6.center());
    EXPECT_TRUE(f->Btn_OneRight->isEnabled());
    QTest::mouseClick(f->Btn_OneRight, Qt::LeftButton);
    f->Lbx_NotAllowed->clearSelection();
    Item(f->Lbx_NotAllowed, "BM2-05")->setSelected(true);
    EXPECT_TRUE(f->Btn_OneLeft->isEnabled());
    QTest::mouseClick(f->Btn_OneLeft, Qt::LeftButton);
    EXPECT_EQ(Names(f->Lbx_NotAllowed), (QStringList{"BM2-06", "BR2-06"}));
    ClickOK(d);
  });
  ASSERT_EQ(code, 1);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  const std::map<QString, int> expected{{"AX4-08", 1}, {"BM2-06", 1}, {"BR2-06", 1}};
  EXPECT_EQ(Records(prj), expected);
  ObjectList* excluded = prj->GetDevicesNotAllowed(false);
  EXPECT_EQ(excluded->Count(), 3);
  EXPECT_TRUE(excluded->Contains(Outdoor("BM2-06")));
  EXPECT_FALSE(excluded->Contains(Outdoor("BM2-05")));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("borea.nolra"));
  ASSERT_TRUE(win->SaveProjectTo(file));
  Cls_DuvProject* opened = win->OpenProject(file, false);
  ASSERT_NE(opened, nullptr);
  prj = opened;
  EXPECT_EQ(Records(prj), expected);
  // Shown again from the opened project, and confirmed unchanged: still one record each.
  Run([](Dlg& d) {
    EXPECT_EQ(Names(Models(d)->Lbx_NotAllowed), (QStringList{"BM2-06", "BR2-06"}));
    ClickOK(d);
  });
  EXPECT_EQ(Records(prj), expected);
}

// Every model moved to "Not allowed": message 10366, the dialog stays open, neither a record
// nor a preference changes.
TEST_F(PreferencesFrames, NoModelAllowedIsRefused) {
  BoreaProject();
  const std::map<QString, int> before = Records(prj);
  Run([](Dlg& d) {
    Type(d.Txt_PfxIU, QStringLiteral("Room "));
    TFrmOUNA* f = Models(d);
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->Btn_AllRight, Qt::LeftButton);
    EXPECT_EQ(f->Lbx_Allowed->count(), 0);
    EXPECT_EQ(f->Lbx_NotAllowed->count(), 6);
    EXPECT_FALSE(f->Btn_AllRight->isEnabled());
    ClickOK(d);
  });
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{10366});
  EXPECT_EQ(presenter.Last().text, QStringLiteral("At least 1 outdoor unit model must be allowed"));
  EXPECT_EQ(Records(prj), before);
  EXPECT_EQ(CTPreferences::Values().dftPfxIU, QStringLiteral("Ind "));
}

// A group without models: both lists empty, OK saves without a change; the other groups'
// records stay. Cancel after moving models leaves the records alone.
TEST_F(PreferencesFrames, AnEmptyGroupSavesWithoutChangeAndCancelKeepsTheRecords) {
  BoreaProject();
  const std::map<QString, int> before = Records(prj);
  Run([](Dlg& d) {
    TFrmOUNA* f = Models(d);
    QTest::mouseClick(f->Btn_AllLeft, Qt::LeftButton);
    QTest::mouseClick(f->Btn_AllRight, Qt::LeftButton);
    ClickCancel(d);
  });
  EXPECT_EQ(Records(prj), before);
  prj->SetOuGroup(QStringLiteral("Nowhere"));
  prj->Update();
  const int code = Run([](Dlg& d) {
    TFrmOUNA* f = Models(d);
    EXPECT_EQ(f->Lbx_Allowed->count() + f->Lbx_NotAllowed->count(), 0);
    EXPECT_FALSE(f->Btn_AllLeft->isEnabled());
    EXPECT_FALSE(f->Btn_AllRight->isEnabled());
    ClickOK(d);
  });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_EQ(Records(prj), before);
}

namespace {

// A diagram tab's frame that counts its paintings and refreshes; like every tab frame it is
// its own widget, which the tab's page owns.
struct CountingFrame : QWidget, IMainTabFrame {
  void paintEvent(QPaintEvent*) override { ++paints; }
  QWidget* Widget() override { return this; }
  QWidget* TreePanel() override { return nullptr; }
  void DisplayProjectData() override { ++refreshes; }
  void CheckEnabling() override {}
  CountingFrame* canvas = this;
  int paints = 0;
  int refreshes = 0;
};

}  // namespace

// After the dialog, OK or Cancel, the piping diagram of the tab shown is painted again, and
// the centralized controllers' tab is refreshed.
TEST_F(PreferencesFrames, TheActiveDiagramIsDrawnAgainAfterTheDialog) {
  std::map<int, CountingFrame*> frames;
  const int tabs[] = {IMainTabHost::TabPiping, IMainTabHost::TabControl};
  CTMainTabFrameMaker previous[2];
  for (int i = 0; i < 2; ++i)
    previous[i] = SetMainTabFrameMaker(tabs[i], [&frames, tab = tabs[i]](IMainTabHost&) {
      auto* f = new CountingFrame;
      frames[tab] = f;
      return f;
    });
  win.reset();
  StartWindow();
  for (int i = 0; i < 2; ++i) SetMainTabFrameMaker(tabs[i], std::move(previous[i]));
  ASSERT_EQ(frames.size(), 2u);
  win->resize(1000, 700);
  win->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
  int answer = 0;
  CTDialogRunnerGuard runner([&](TBasicDialog& d) {
    answer == 1 ? d.accept() : d.reject();
    return d.ReturnCode();
  });
  for (int c : {1, 2}) {
    SCOPED_TRACE(c);
    answer = c;
    win->Tabs()->setCurrentIndex(IMainTabHost::TabPiping);
    CountingFrame* canvas = frames[IMainTabHost::TabPiping]->canvas;
    ASSERT_TRUE(canvas->isVisible());
    // The tab's own painting done first: nothing else paints the diagram meanwhile.
    QTest::qWait(200);
    const int paints = canvas->paints;
    QTest::qWait(100);
    ASSERT_EQ(canvas->paints, paints);
    win->Act_FilePref->trigger();
    QTest::qWait(200);
    EXPECT_GT(canvas->paints, paints);

    win->Tabs()->setCurrentIndex(IMainTabHost::TabControl);
    const int refreshes = frames[IMainTabHost::TabControl]->refreshes;
    win->Act_FilePref->trigger();
    EXPECT_EQ(frames[IMainTabHost::TabControl]->refreshes, refreshes + 1);
  }
}
