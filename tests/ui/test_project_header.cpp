// The indoor tab's project header on the sample catalogue: the refrigerant and outdoor-group
// choices (a value the choice lacks is replaced by the first one offered) and the indoor list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include "base/ScriptedMessagePresenter.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/Preferences.h"
#include "tests/project/ProjectTestDb.h"
#include "ui/MainWindow.h"

using prjtest::ProjectDb;

namespace {

QStringList Items(const QComboBox* pCombo) {
  QStringList v;
  for (int i = 0; i < pCombo->count(); ++i) v << pCombo->itemText(i);
  return v;
}

class ProjectHeader : public ::testing::Test {
protected:
  void SetUp() override {
    ClearCatalogCache();
    ASSERT_TRUE(db.connected);
    ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
    win = std::make_unique<CTNolraTamberMainImpl>();
    win->StartWithFactory(db.factory.get(), QString());
    ASSERT_NE(win->Project(), nullptr);
  }
  void TearDown() override {
    win.reset();
    ClearCatalogCache();
  }

  CTDbObject* Refrigerant(const QString& szName) const {
    for (CTDbObject* r : CachedRefrigerants.As<CTDbObject>())
      if (r->GetName() == szName) return r;
    return nullptr;
  }
  // An indoor placement of the open project named szName at position nSeq of the list.
  Cls_DuvIndPlacement* AddIndoor(const QString& szName, int nSeq) {
    Cls_DuvProject* p = win->Project();
    Cls_DuvIndPlacement* iu = p->CreateIndPlacement();
    p->AddToCache(iu);
    iu->SetName(szName);
    iu->SetIuSeqNr(nSeq);
    iu->Update();
    return iu;
  }

  ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  std::unique_ptr<CTNolraTamberMainImpl> win;
};

}  // namespace

TEST_F(ProjectHeader, RefrigerantChoiceFollowsTheProjectOrTakesTheFirstOffered) {
  QStringList cached;
  for (CTDbObject* r : CachedRefrigerants.As<CTDbObject>()) cached << r->GetName();
  ASSERT_GE(cached.size(), 2);
  EXPECT_EQ(Items(win->Cmb_Refrigerant), cached);

  Cls_DuvProject* p = win->Project();
  p->SetRefrigerant(Refrigerant(QStringLiteral("R32")));
  p->SetOuGroup(QStringLiteral("Borea"));
  p->Update();
  p->CalculateDeviceSeries(CachedOutdoorUnits);
  win->DisplayProjectHeader();
  EXPECT_EQ(win->Cmb_Refrigerant->currentText(), QStringLiteral("R32"));
  EXPECT_EQ(Items(win->Cmb_OUGroup), QStringList{QStringLiteral("Borea")});
  EXPECT_EQ(win->Cmb_OUGroup->currentText(), QStringLiteral("Borea"));

  // No refrigerant at all: the first one offered becomes the project's, with its groups.
  p->DropRefrigerant();
  p->Update();
  win->DisplayProjectHeader();
  EXPECT_EQ(win->Cmb_Refrigerant->currentIndex(), 0);
  std::unique_ptr<CTDbObject> now = p->GetRefrigerant();
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->GetName(), cached.first());
  EXPECT_EQ(Items(win->Cmb_OUGroup), p->GetAllowedOUGroups());
  EXPECT_FALSE(p->GetAllowedOUGroups().isEmpty());
  EXPECT_TRUE(p->GetAllowedOUGroups().contains(win->Cmb_OUGroup->currentText()));
}

TEST_F(ProjectHeader, AGroupTheRefrigerantLacksBecomesTheFirstGroupAndIsStored) {
  Cls_DuvProject* p = win->Project();
  p->SetRefrigerant(Refrigerant(QStringLiteral("R410A")));
  p->SetOuGroup(QStringLiteral("Aster"));
  p->Update();
  p->CalculateDeviceSeries(CachedOutdoorUnits);
  p->SetOuGroup(QStringLiteral("Gone"));
  p->Update();
  win->DisplayProjectHeader();
  EXPECT_EQ(Items(win->Cmb_OUGroup),
            (QStringList{QStringLiteral("Aster"), QStringLiteral("Aster Water")}));
  EXPECT_EQ(win->Cmb_OUGroup->currentIndex(), 0);
  EXPECT_EQ(p->GetOuGroup(), QStringLiteral("Aster"));
  std::unique_ptr<Cls_DuvProject> stored = Cls_DuvProject::GetUniqueRecord(false, db.factory.get());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetOuGroup(), QStringLiteral("Aster"));
  // The series are those of the group now chosen.
  EXPECT_TRUE(p->GetAllowedOUSeries(0).contains(QStringLiteral("KX4")));

  // A group named in other letter case is the same group.
  p->SetOuGroup(QStringLiteral("aster water"));
  p->Update();
  win->DisplayProjectHeader();
  EXPECT_EQ(win->Cmb_OUGroup->currentText(), QStringLiteral("Aster Water"));
  EXPECT_EQ(p->GetOuGroup(), QStringLiteral("aster water"));
}

TEST_F(ProjectHeader, ChoosingAnotherRefrigerantChangesTheProjectAndItsGroups) {
  const int r32 = win->Cmb_Refrigerant->findText(QStringLiteral("R32"));
  ASSERT_GE(r32, 0);
  win->Cmb_Refrigerant->setCurrentIndex(r32);
  win->Cmb_RefrigerantClick();
  std::unique_ptr<CTDbObject> now = win->Project()->GetRefrigerant();
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->GetName(), QStringLiteral("R32"));
  EXPECT_EQ(Items(win->Cmb_OUGroup), QStringList{QStringLiteral("Borea")});
  EXPECT_EQ(win->Project()->GetOuGroup(), QStringLiteral("Borea"));
}

TEST_F(ProjectHeader, IndoorListHasOneRowPerIndoorPlacementInSequence) {
  Cls_DuvIndPlacement* b = AddIndoor(QStringLiteral("Office B"), 1);
  Cls_DuvIndPlacement* a = AddIndoor(QStringLiteral("Office A"), 0);
  Cls_DuvIndPlacement* c = AddIndoor(QStringLiteral("Office C"), 2);
  win->Project()->SetAllIndoorsHaveGroupAddress(false);
  win->Project()->Update();
  win->DisplayProjectHeader();
  QTreeWidget* list = win->Lvw_IU;
  ASSERT_EQ(list->topLevelItemCount(), 3);
  const Cls_DuvIndPlacement* expected[] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(CTNolraTamberMainImpl::RowPlacement(list->topLevelItem(i)), expected[i]) << i;
    EXPECT_EQ(list->topLevelItem(i)->text(0), expected[i]->GetName()) << i;
  }
  EXPECT_GT(list->columnWidth(list->columnCount() - 1), 0);

  // The same number of placements: the rows stay and are filled again from their placements.
  QTreeWidgetItem* first = list->topLevelItem(0);
  a->SetName(QStringLiteral("Office A2"));
  a->Update();
  win->Project()->SetAllIndoorsHaveGroupAddress(true);
  win->Project()->Update();
  win->DisplayProjectHeader();
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->topLevelItem(0), first);
  EXPECT_EQ(first->text(0), QStringLiteral("Office A2"));
  // Every indoor unit has a group address: the last column is not shown.
  EXPECT_EQ(list->columnWidth(list->columnCount() - 1), 0);

  // A new project empties the list: no row keeps a placement of the old one.
  win->SetProjectModified(false);
  win->Btn_NewClick();
  EXPECT_EQ(list->topLevelItemCount(), 0);
}

TEST(ReportContents, EachBoxShowsItsOwnPreference) {
  ProjectDb db;
  ASSERT_TRUE(db.connected);
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard(&presenter);
  CTPreferences::Values().rptPiping = false;
  CTPreferences::Values().rptCC = true;
  CTNolraTamberMainImpl win;
  win.StartWithFactory(db.factory.get(), QString());
  EXPECT_FALSE(win.Chb_RptPiping->isChecked());
  EXPECT_TRUE(win.Chb_RptCC->isChecked());

  SPreferenceValues& prefs = CTPreferences::Values();
  const struct {
    QCheckBox* box;
    bool* preference;
  } boxes[] = {
      {win.Chb_RptMatList, &prefs.rptMatList},
      {win.Chb_RptPrices, &prefs.rptPrices},
      {win.Chb_RptModuleNames, &prefs.rptModuleNames},
      {win.Chb_RptIUDetails, &prefs.rptIUDetails},
      {win.Chb_RptOUDetails, &prefs.rptOUDetails},
      {win.Chb_RptMatPerSys, &prefs.rptMatPerSys},
      {win.Chb_RptPricesPerSys, &prefs.rptPricesPerSys},
      {win.Chb_RptPipLim, &prefs.rptPipLim},
      {win.Chb_RptPiping, &prefs.rptPiping},
      {win.Chb_RptVertical, &prefs.rptPipVert},
      {win.Chb_RptWiring, &prefs.rptWiring},
      {win.Chb_RptOptions, &prefs.rptOptions},
      {win.Chb_RptCC, &prefs.rptCC},
      {win.Chb_RptCCConcept, &prefs.rptCCConcept},
      {win.Chb_RptCCWiring, &prefs.rptCCWiring},
      {win.Chb_RptCCDimDrw, &prefs.rptCCDimDrw},
      {win.Chb_RptCCCtrlPts, &prefs.rptCCCtrlPts},
  };
  // One preference on at a time: exactly its own box is checked.
  for (const auto& on : boxes) {
    for (const auto& b : boxes) *b.preference = b.box == on.box;
    win.ApplyReportPreferences();
    for (const auto& b : boxes)
      EXPECT_EQ(b.box->isChecked(), b.box == on.box)
          << on.box->objectName().toStdString() << " on, " << b.box->objectName().toStdString();
  }
  // The parts of the centralized-controller chapter sit in its panel.
  EXPECT_EQ(win.Chb_RptCCWiring->parentWidget(), win.Pnl_RptCC);
  EXPECT_NE(win.Chb_RptWiring->parentWidget(), win.Pnl_RptCC);
}

// A window made as its frame only: the six tabs with their captions and empty pages; the
// controls of the pages come with MakeTabContents() (once) or when a project is shown, and the
// project then shows as in a window made whole.
TEST(MainWindowFrame, TabContentsAreMadeOnceWhenFirstNeeded) {
  ClearCatalogCache();
  ProjectDb db{QString(), true};
  ASSERT_TRUE(db.connected);
  ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  {
    CTNolraTamberMainImpl win(nullptr, CTNolraTamberMainImpl::MakeFrame);
    QTabWidget* tabs = win.Tabs();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), int(CTNolraTamberMainImpl::TabCount));
    EXPECT_EQ(tabs->tabText(CTNolraTamberMainImpl::TabIndoor), QStringLiteral("Indoor Units"));
    EXPECT_EQ(tabs->tabText(CTNolraTamberMainImpl::TabReports), QStringLiteral("Reports"));
    EXPECT_FALSE(win.HasTabContents());
    EXPECT_EQ(win.Txt_MainProjectName, nullptr);
    EXPECT_EQ(win.Lvw_IU, nullptr);
    EXPECT_EQ(win.Chb_RptPiping, nullptr);
    for (int t = 0; t < tabs->count(); ++t)
      EXPECT_TRUE(tabs->widget(t)->findChildren<QWidget*>().isEmpty()) << t;

    // The first project makes them, in the pages they belong to.
    win.StartWithFactory(db.factory.get(), QString());
    ASSERT_TRUE(win.HasTabContents());
    ASSERT_NE(win.Project(), nullptr);
    ASSERT_NE(win.Txt_MainProjectName, nullptr);
    EXPECT_EQ(win.Txt_MainProjectName->window(), &win);
    EXPECT_TRUE(tabs->widget(CTNolraTamberMainImpl::TabIndoor)->isAncestorOf(win.Lvw_IU));
    EXPECT_TRUE(tabs->widget(CTNolraTamberMainImpl::TabReports)->isAncestorOf(win.Chb_RptCC));
    EXPECT_GT(win.Cmb_Refrigerant->count(), 0);
    EXPECT_GE(win.Cmb_Refrigerant->currentIndex(), 0);
    EXPECT_GT(win.Cmb_OUGroup->count(), 0);
    EXPECT_EQ(win.Chb_RptPiping->isChecked(), CTPreferences::Values().rptPiping);

    // Made once: the controls stay the same ones.
    QLineEdit* name = win.Txt_MainProjectName;
    const int children = win.findChildren<QWidget*>().size();
    win.MakeTabContents();
    EXPECT_EQ(win.Txt_MainProjectName, name);
    EXPECT_EQ(win.findChildren<QWidget*>().size(), children);
  }
  ClearCatalogCache();
}
