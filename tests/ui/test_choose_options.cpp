// The option chooser played with the mouse: standard options always chosen and marked, each
// option once or not, excluded types in neither list, the buttons following the highlight,
// and the caller's selected list rewritten on OK only (never in read-only mode).
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "base/BaseMsg.h"
#include "base/ScriptedMessagePresenter.h"
#include "base/widgets/BottomPanel.h"
#include "catalog/BSBox.h"
#include "catalog/DeviceOption.h"
#include "catalog/IndoorUnit.h"
#include "project/BSBPlacement.h"
#include "project/OutPlacement.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/ui/UserCheck.h"
#include "ui/ChooseOptions.h"
#include "ui/DialogRunner.h"
#include "ui/ProjectDialogFactory.h"

using prjtest::ProjectDb;

namespace {

// Fills in name, type and description before Insert, so the inserted record carries them. The
// caller owns the option through the returned pointer, while the lists in these tests get only raw
// pointers, so the option has to outlive its place in a list.
template <class T>
std::unique_ptr<T> NewOption(const char* szName, int nType, const char* szDescription) {
  auto o = std::make_unique<T>();
  o->SetName(QString::fromLatin1(szName));
  o->SetType(nType);
  o->SetDescription(QString::fromLatin1(szDescription));
  o->Insert();
  return o;
}

// Reads column 0 from top to bottom, so a comparison checks the order as well as the content. The
// " (STD)" mark belongs to this caption and not to the option's name.
QStringList Rows(const QTreeWidget* pLvw) {
  QStringList rows;
  for (int i = 0; i < pLvw->topLevelItemCount(); ++i) rows << pLvw->topLevelItem(i)->text(0);
  return rows;
}

// Reads the objects themselves in the list's own order, so a standard option comes out as
// "PNL-CS", without the mark that Rows shows.
std::vector<QString> Names(const ObjectList& list) {
  std::vector<QString> names;
  for (CTDbObject* o : list.As<CTDbObject>()) names.push_back(o->GetName());
  return names;
}

// The row with that caption (the first one of several), or nullptr.
QTreeWidgetItem* Row(QTreeWidget* pLvw, const QString& szCaption) {
  // The whole caption has to match, so a standard option is found only with its " (STD)" mark.
  for (int i = 0; i < pLvw->topLevelItemCount(); ++i)
    if (pLvw->topLevelItem(i)->text(0) == szCaption) return pLvw->topLevelItem(i);
  return nullptr;
}

// A missing row is recorded as a failure, and the default point (0, 0) lets the test go on instead
// of dereferencing null. The rectangle is in viewport coordinates, which is why the mouse events
// go to viewport() and not to the tree widget.
QPoint RowCentre(QTreeWidget* pLvw, const QString& szCaption) {
  QTreeWidgetItem* item = Row(pLvw, szCaption);
  EXPECT_NE(item, nullptr) << szCaption.toStdString();
  return item ? pLvw->visualItemRect(item).center() : QPoint();
}

void Click(QTreeWidget* pLvw, const QString& szCaption) {
  QTest::mouseClick(pLvw->viewport(), Qt::LeftButton, {}, RowCentre(pLvw, szCaption));
}

// A double click as the mouse gives it: the first press and release, then the double click.
void DoubleClick(QTreeWidget* pLvw, const QString& szCaption) {
  // Worked out once, so all three events hit the same spot whatever the first click changes.
  const QPoint at = RowCentre(pLvw, szCaption);
  QTest::mousePress(pLvw->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(pLvw->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(pLvw->viewport(), Qt::LeftButton, {}, at);
}

// A disabled button swallows the click without acting on it, so tests that care check isEnabled
// first.
void Click(QPushButton* pButton) { QTest::mouseClick(pButton, Qt::LeftButton); }

// Indoor-unit options in an order that is not the lists' own: the lists sort by caption,
// letters of either case together.
class ChooseOptions : public ::testing::Test {
protected:
  void SetUp() override {
    // The options below are inserted into this database; a fatal failure here keeps the test body
    // from running.
    ASSERT_TRUE(db.connected);
    rcw = NewOption<Cls_IndOption>("RCW-10", 0, "Wired remote controller");
    pnl = NewOption<Cls_IndOption>("PNL-CS", 11, "Decoration panel");
    dp = NewOption<Cls_IndOption>("dp-1", 2, "Drain pump kit");
    flt = NewOption<Cls_IndOption>("FLT-1", 4, "High-efficiency filter");
    // Sorted without regard to case these give dp-1, FLT-1, PNL-CS, RCW-10; a case-sensitive sort
    // would put dp-1 last. The four types differ, so an exclusion mask can pick out a single
    // option.
    for (auto* o : {rcw.get(), pnl.get(), dp.get(), flt.get()}) allowed.Add(o);
    // The panel is in both lists: it is allowed, and it is the fixture's one standard option.
    required.Add(pnl.get());
  }
  // The dialog goes first because it was given pointers to the three lists. The lists are then
  // emptied while the options, owned by the unique_ptr members, still exist.
  void TearDown() override {
    dlg.reset();
    allowed.Clear();
    selected.Clear();
    required.Clear();
  }

  // The dialog on the fixture's lists, shown as the user sees it.
  TFraChooseOptions& Open(bool bReadOnly = false, bool bEachOnce = true, int nExcluded = 0,
                          int nCaption = -1) {
    // A second call replaces the dialog, so a frame reference from an earlier Open must not be
    // used afterwards. The lists are not reset: the new dialog starts from whatever the previous
    // one left in them.
    dlg = std::make_unique<TFrm_ChooseOptions>(nullptr, bReadOnly, nCaption, bEachOnce, nExcluded,
                                               &required, &selected, &allowed);
    dlg->Prepare();
    dlg->show();
    // The mouse helpers need rows that are laid out on screen, so the window must be exposed
    // before a test clicks.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    return *dlg->Ctl_Options();
  }
  // Looked up through dlg at each call, so the button belongs to the dialog opened last; there
  // must be one open.
  QPushButton* OK() const { return dlg->Sbx_Bottom()->Btn_OK(); }
  QPushButton* Cancel() const { return dlg->Sbx_Bottom()->Btn_Cancel(); }

  // Members are destroyed in reverse order: the dialog, then the lists, then the options, and the
  // database last. The guard likewise goes before the presenter it points to.
  ProjectDb db;
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  std::unique_ptr<Cls_IndOption> rcw, pnl, dp, flt;
  ObjectList allowed, selected, required;
  std::unique_ptr<TFrm_ChooseOptions> dlg;
};

}  // namespace

TEST_F(ChooseOptions, AStandardOptionIsShownChosenMarkedAndCannotBeRemoved) {
  selected.Add(rcw.get());
  TFraChooseOptions& f = Open();
  // The caller's list holds only RCW-10; the panel comes in from the required list. Two of the
  // four allowed options are thus chosen, which leaves two to offer.
  EXPECT_EQ(Rows(f.Lvw_Selected()), (QStringList{"PNL-CS (STD)", "RCW-10"}));
  EXPECT_EQ(Row(f.Lvw_Selected(), "PNL-CS (STD)")->text(1), QStringLiteral("Decoration panel"));
  // What shows as chosen is not offered again.
  EXPECT_EQ(Rows(f.Lvw_Allowed()), (QStringList{"dp-1", "FLT-1"}));

  Click(f.Lvw_Selected(), "PNL-CS (STD)");
  // Remove stays enabled on a standard option: the refusal comes as a warning, not as a disabled
  // button.
  ASSERT_TRUE(f.Btn_Remove()->isEnabled());
  Click(f.Btn_Remove());
  DoubleClick(f.Lvw_Selected(), "PNL-CS (STD)");
  // One warning from the button and one from the double click. The count is fatal because the loop
  // below would pass on an empty list.
  ASSERT_EQ(presenter.ShownBoxes().size(), 2u);
  for (const auto& box : presenter.ShownBoxes()) {
    EXPECT_EQ(box.kind, TBaseMsg::mtWarning);
    EXPECT_EQ(box.msgNr, TBaseMsg::msgJoinedParams);
    EXPECT_EQ(box.text, QStringLiteral("Standard options cannot be removed"));
  }
  EXPECT_EQ(Rows(f.Lvw_Selected()), (QStringList{"PNL-CS (STD)", "RCW-10"}));

  // OK writes what is shown, in the list's order: the standard option joins the caller's list.
  Click(OK());
  EXPECT_EQ(dlg->ReturnCode(), 1);
  EXPECT_EQ(Names(selected), (std::vector<QString>{"PNL-CS", "RCW-10"}));
}

TEST_F(ChooseOptions, EachOptionOnceTakesAChosenOptionOutOfTheAllowedList) {
  TFraChooseOptions& f = Open();
  EXPECT_EQ(Rows(f.Lvw_Allowed()), (QStringList{"dp-1", "FLT-1", "RCW-10"}));
  Click(f.Lvw_Allowed(), "FLT-1");
  Click(f.Btn_Select());
  EXPECT_EQ(Rows(f.Lvw_Selected()), (QStringList{"FLT-1", "PNL-CS (STD)"}));
  // The moved row arrives highlighted in the other list, which is why Remove is enabled next while
  // Select, whose list has lost its highlight, is not.
  ASSERT_EQ(f.Lvw_Selected()->selectedItems().size(), 1);
  EXPECT_EQ(f.Lvw_Selected()->selectedItems().first()->text(0), QStringLiteral("FLT-1"));
  EXPECT_EQ(Rows(f.Lvw_Allowed()), (QStringList{"dp-1", "RCW-10"}));
  EXPECT_FALSE(f.Btn_Select()->isEnabled());
  EXPECT_TRUE(f.Btn_Remove()->isEnabled());

  // Removed, it is offered again; a double click selects as the button does.
  Click(f.Btn_Remove());
  EXPECT_EQ(Rows(f.Lvw_Selected()), QStringList{"PNL-CS (STD)"});
  EXPECT_EQ(Rows(f.Lvw_Allowed()), (QStringList{"dp-1", "FLT-1", "RCW-10"}));
  DoubleClick(f.Lvw_Allowed(), "dp-1");
  EXPECT_EQ(Rows(f.Lvw_Selected()), (QStringList{"dp-1", "PNL-CS (STD)"}));
  EXPECT_EQ(Rows(f.Lvw_Allowed()), (QStringList{"FLT-1", "RCW-10"}));
  EXPECT_TRUE(presenter.ShownBoxes().empty());
  Click(OK());
  EXPECT_EQ(Names(selected), (std::vector<QString>{"dp-1", "PNL-CS"}));
}

TEST_F(ChooseOptions, WithoutEachOnceAStandardOptionChosenTwiceCanGoDownToOne) {
  TFraChooseOptions& f = Open(false, false);
  // Every allowed option stays offered, a standard one too.
  EXPECT_EQ(Rows(f.Lvw_Allowed()), (QStringList{"dp-1", "FLT-1", "PNL-CS (STD)", "RCW-10"}));
  // The panel starts with one copy from the required list and gets a second here; RCW-10 goes from
  // none to two.
  DoubleClick(f.Lvw_Allowed(), "PNL-CS (STD)");
  DoubleClick(f.Lvw_Allowed(), "RCW-10");
  DoubleClick(f.Lvw_Allowed(), "RCW-10");
  EXPECT_EQ(Rows(f.Lvw_Selected()),
            (QStringList{"PNL-CS (STD)", "PNL-CS (STD)", "RCW-10", "RCW-10"}));
  EXPECT_EQ(Rows(f.Lvw_Allowed()).size(), 4);
  // The double-clicked row stays in the allowed list and keeps its highlight, unlike in the
  // each-once mode, where it leaves.
  EXPECT_TRUE(f.Btn_Select()->isEnabled());

  Click(f.Lvw_Selected(), "PNL-CS (STD)");
  Click(f.Btn_Remove());
  // Going from two copies to one is accepted silently; only the step from one to none, tried next,
  // is refused.
  EXPECT_TRUE(presenter.ShownBoxes().empty());
  EXPECT_EQ(Rows(f.Lvw_Selected()), (QStringList{"PNL-CS (STD)", "RCW-10", "RCW-10"}));
  // Highlighted anew, so the second attempt does not depend on where the highlight went after the
  // removal.
  Click(f.Lvw_Selected(), "PNL-CS (STD)");
  Click(f.Btn_Remove());
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{TBaseMsg::msgJoinedParams});
  EXPECT_EQ(Rows(f.Lvw_Selected()), (QStringList{"PNL-CS (STD)", "RCW-10", "RCW-10"}));
  Click(OK());
  EXPECT_EQ(Names(selected), (std::vector<QString>{"PNL-CS", "RCW-10", "RCW-10"}));
}

TEST_F(ChooseOptions, TheButtonsFollowTheHighlightAndReadOnlyChangesNothing) {
  selected.Add(rcw.get());
  {
    TFraChooseOptions& f = Open();
    EXPECT_FALSE(f.Btn_Select()->isEnabled());
    EXPECT_FALSE(f.Btn_Remove()->isEnabled());
    Click(f.Lvw_Allowed(), "FLT-1");
    EXPECT_TRUE(f.Btn_Select()->isEnabled());
    // Each button looks at its own list: a highlight among the allowed options does not enable
    // Remove.
    EXPECT_FALSE(f.Btn_Remove()->isEnabled());
    Click(f.Lvw_Selected(), "RCW-10");
    EXPECT_TRUE(f.Btn_Remove()->isEnabled());
    // The keyboard moves the highlight as well.
    f.Lvw_Selected()->clearSelection();
    // clearSelection sends no mouse event, so the button has to react to the change of selection
    // itself.
    EXPECT_FALSE(f.Btn_Remove()->isEnabled());
  }
  {
    // The first dialog was never confirmed, so the caller's list still holds just RCW-10.
    TFraChooseOptions& f = Open(true);
    EXPECT_FALSE(Cancel()->isVisible());
    EXPECT_EQ(OK()->text(), QStringLiteral("&Close"));
    Click(f.Lvw_Allowed(), "FLT-1");
    Click(f.Lvw_Selected(), "RCW-10");
    EXPECT_FALSE(f.Btn_Select()->isEnabled());
    EXPECT_FALSE(f.Btn_Remove()->isEnabled());
    // A double click must not get round the disabled buttons.
    DoubleClick(f.Lvw_Allowed(), "FLT-1");
    DoubleClick(f.Lvw_Selected(), "RCW-10");
    EXPECT_EQ(Rows(f.Lvw_Selected()), (QStringList{"PNL-CS (STD)", "RCW-10"}));
    Click(OK());
    // The code is 1 in read-only mode too, so it does not tell a caller whether the list was
    // written.
    EXPECT_EQ(dlg->ReturnCode(), 1);
    // The standard option shown is not written into the caller's list either.
    EXPECT_EQ(Names(selected), std::vector<QString>{"RCW-10"});
  }
}

TEST_F(ChooseOptions, ExcludedTypesShowInNeitherListAndLeaveTheSelectedListOnOK) {
  selected.Add(dp.get());
  selected.Add(rcw.get());
  {
    // Types 2 (the drain pump) and 11 (the standard panel) are left out.
    TFraChooseOptions& f = Open(false, true, (1 << 2) | (1 << 11));
    EXPECT_EQ(Rows(f.Lvw_Selected()), QStringList{"RCW-10"});
    EXPECT_EQ(Rows(f.Lvw_Allowed()), QStringList{"FLT-1"});
    Click(OK());
    // The drain pump was in the caller's list before. OK writes only the rows shown, so it is
    // dropped, and the hidden panel is not added.
    EXPECT_EQ(Names(selected), std::vector<QString>{"RCW-10"});
  }
  {
    // Only the types 0 to 15 can be excluded.
    auto odd = NewOption<Cls_IndOption>("ODD-16", 16, "Type beyond the set");
    allowed.Add(odd.get());
    // ~0 sets bit 16 as well, yet the option of type 16 must still be offered.
    TFraChooseOptions& f = Open(false, true, ~0);
    EXPECT_TRUE(Rows(f.Lvw_Selected()).isEmpty());
    EXPECT_EQ(Rows(f.Lvw_Allowed()), QStringList{"ODD-16"});
    Click(Cancel());
    // The dialog and the entry in the allowed list both have to go before odd is destroyed at the
    // end of this block, or the list would keep a dangling pointer for TearDown and later use.
    dlg.reset();
    allowed.Delete(allowed.IndexOf(odd.get()));
  }
}

TEST_F(ChooseOptions, CancelLeavesTheCallersListsAsTheyWere) {
  selected.Add(rcw.get());
  TFraChooseOptions& f = Open();
  DoubleClick(f.Lvw_Allowed(), "FLT-1");
  // RCW-10 is not a standard option, so this removes it without a warning.
  DoubleClick(f.Lvw_Selected(), "RCW-10");
  EXPECT_EQ(Rows(f.Lvw_Selected()), (QStringList{"FLT-1", "PNL-CS (STD)"}));
  Click(Cancel());
  // Cancel gives 2 where OK gives 1.
  EXPECT_EQ(dlg->ReturnCode(), 2);
  EXPECT_EQ(Names(selected), std::vector<QString>{"RCW-10"});
  EXPECT_EQ(Names(required), std::vector<QString>{"PNL-CS"});
  // Still in the order of SetUp: the dialog sorts its rows without reordering the caller's list.
  EXPECT_EQ(Names(allowed), (std::vector<QString>{"RCW-10", "PNL-CS", "dp-1", "FLT-1"}));
}

TEST_F(ChooseOptions, CaptionTabHintsAndTwoListsOfOneHeight) {
  Open();
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Used Options"));
  ASSERT_EQ(dlg->Pgc_Main()->count(), 1);
  EXPECT_EQ(dlg->Pgc_Main()->tabText(0), QStringLiteral("Device Options"));
  // The default caption number -1 gave "Used Options" above; another number is looked up as a
  // string for the title.
  TFraChooseOptions& f = Open(false, true, 0, 10000);
  EXPECT_EQ(dlg->windowTitle(), TBaseMsg::GetUnicodeString(10000));

  // The hint of the list the user enters shows in the status bar.
  f.Lvw_Selected()->setFocus();
  EXPECT_EQ(dlg->Sbx_Bottom()->Ctl_StatusBar()->SimpleText(),
            QStringLiteral("List of selected options for the unit"));

  for (const QSize size : {QSize(520, 460), QSize(700, 801)}) {
    dlg->resize(size);
    // Lets the resize and layout events be handled before the heights are read.
    QTest::qWait(10);
    // The two panels share what the button row leaves. An odd remainder such as 401 gives 200
    // above and 201 below, hence the tolerance of one pixel between the lists.
    const int shared = f.height() - f.Pnl_Buttons()->height();
    EXPECT_EQ(f.Pnl_Allowed()->height(), shared / 2) << size.height();
    EXPECT_LE(std::abs(f.Lvw_Allowed()->height() - f.Lvw_Selected()->height()), 1);
    // QRect::bottom() is inclusive, so the last pixel row is height - 1: the lower panel reaches
    // the frame's edge without a gap.
    EXPECT_EQ(f.Pnl_Selected()->geometry().bottom(), f.height() - 1);
  }
}

// The frame embedded in a host of its own, as the controller model dialog does, with the types
// that dialog leaves out: the host hears of the controls the user enters, and CanClose writes.
TEST_F(ChooseOptions, TheFrameWorksInAHostOfItsOwn) {
  selected.Add(rcw.get());
  QWidget host;
  // The host is the parent and deletes the frame.
  auto* frame = new TFraChooseOptions(&host);
  (new QVBoxLayout(&host))->addWidget(frame);
  std::vector<QObject*> entered;
  frame->SetOnEnter([&entered](QObject* pSender) { entered.push_back(pSender); });
  // The lists come as allowed, selected, required, the reverse of the dialog's constructor, so
  // they are easily swapped. The mask 1 + 2 + 4 + 32 = 39 hides RCW-10 (type 0) and dp-1 (type 2)
  // and leaves FLT-1 (4) and PNL-CS (11).
  frame->Initialize(&allowed, &selected, false, true, (1 << 0) | (1 << 1) | (1 << 2) | (1 << 5),
                    &required);
  host.resize(400, 500);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  EXPECT_EQ(Rows(frame->Lvw_Allowed()), QStringList{"FLT-1"});
  EXPECT_EQ(Rows(frame->Lvw_Selected()), QStringList{"PNL-CS (STD)"});
  EXPECT_EQ(frame->Pnl_Allowed()->height(), (frame->height() - frame->Pnl_Buttons()->height()) / 2);
  frame->Lvw_Allowed()->setFocus();
  // Searched for rather than compared with the whole vector, as other controls may have reported
  // before it.
  EXPECT_NE(std::find(entered.begin(), entered.end(), frame->Lvw_Allowed()), entered.end());
  DoubleClick(frame->Lvw_Allowed(), "FLT-1");
  // There is no OK button here: this call itself writes the rows to the selected list, and the
  // excluded RCW-10 drops out.
  EXPECT_TRUE(frame->CanClose());
  EXPECT_EQ(Names(selected), (std::vector<QString>{"FLT-1", "PNL-CS"}));
}

// A BS box's options through its option command and the program's dialog factory: the close
// piping kits are not offered, and what the user selects becomes a used option.
TEST_F(ChooseOptions, ABoxsOptionCommandOpensTheChooserWithoutClosePipingKits) {
  CTPreferences::ReadRegistry();
  Cls_BSBox box;
  box.SetName(QStringLiteral("BSB1"));
  box.SetNrOfBSBoxes(1);
  box.Insert();
  auto kit = NewOption<Cls_BSOption>("Kit", Cls_BSOption::kTypeClosePipingKit, "Close piping kit");
  auto sound = NewOption<Cls_BSOption>("Sound", 0, "Sound insulation");
  // Both options are linked to the box, so the kit's absence from the chooser comes from its type
  // and not from a missing combination. The casts give the braced list one element type.
  for (CTDbObject* o :
       {static_cast<CTDbObject*>(kit.get()), static_cast<CTDbObject*>(sound.get())}) {
    Cls_DevOptCombination c;
    c.SetDevice(&box);
    c.SetDeviceOption(o);
    c.Insert();
  }
  Cls_DuvProject* p = db.NewProject();
  Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
  p->AddToCache(s);
  Cls_DuvBSBPlacement* b = p->CreateBSBPlacement(s, s, 1);
  p->AddToCache(b);
  b->SetDevice(&box);
  b->Update();

  // The dialog factory is global, so the earlier one is kept and put back after the command.
  IProjectDialogs* previous = ProjectDialogs();
  InstallProjectDialogs();
  QStringList offered;
  {
    // The runner hands the dialog to this function, which plays the user, and the value returned
    // stands as the dialog's result. A lambda that returns a value cannot use ASSERT, hence the
    // EXPECT followed by a plain return of 2, the Cancel code.
    CTDialogRunnerGuard runner([&offered](TBasicDialog& d) {
      auto* chooser = dynamic_cast<TFrm_ChooseOptions*>(&d);
      EXPECT_NE(chooser, nullptr);
      if (!chooser) return 2;
      chooser->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(chooser));
      TFraChooseOptions& f = *chooser->Ctl_Options();
      // Both lists are read before the double click, so a kit shown in either one would be
      // noticed.
      offered = Rows(f.Lvw_Allowed()) + Rows(f.Lvw_Selected());
      DoubleClick(f.Lvw_Allowed(), "Sound");
      Click(chooser->Sbx_Bottom()->Btn_OK());
      return chooser->ReturnCode();
    });
    EXPECT_TRUE(b->EditUsedOptions(nullptr, false));
  }
  // Restored before the fatal checks below, which could leave the test early.
  SetProjectDialogs(previous);
  EXPECT_EQ(offered, QStringList{"Sound"});
  std::unique_ptr<ObjectList> used = b->GetUsedOptions(nullptr, false, false);
  ASSERT_EQ(used->Count(), 1);
  // A used option is a record of its own; OptionOf leads from it to the catalogue option that
  // carries the name.
  EXPECT_EQ(Cls_DuvDevicePlacement::OptionOf(used->ItemAs<CTDbObject>(0))->GetName(),
            QStringLiteral("Sound"));
  ObjectList::ReleaseList(used);
}

// The options of an indoor unit of the sample catalogue as the user chooses them.
TEST(UserCheck, TheOptionChooserOfAnIndoorUnit) {
  prjtest::SampleCatalogueProject s;
  std::unique_ptr<ObjectList> models =
      Cls_DuvProject::GetCachedRecords(nullptr, Cls_IndoorUnit::kClassIndex, true);
  // Points at an object in the models list, so that list is kept until the end of the test.
  CTDbObject* model = nullptr;
  for (CTDbObject* m : models->As<CTDbObject>())
    if (m->GetName() == QLatin1String("CSA25")) model = m;
  ASSERT_NE(model, nullptr);
  Cls_DuvIndPlacement* iu = s.p->CreateIndPlacement();
  s.p->AddToCache(iu);
  iu->SetDeviceModel(model);
  iu->Update();

  IProjectDialogs* previous = ProjectDialogs();
  InstallProjectDialogs();
  QStringList chosen;
  {
    CTDialogRunnerGuard runner([&chosen](TBasicDialog& d) {
      auto* chooser = dynamic_cast<TFrm_ChooseOptions*>(&d);
      EXPECT_NE(chooser, nullptr);
      if (!chooser) return 2;
      chooser->resize(560, 420);
      chooser->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(chooser));
      TFraChooseOptions& f = *chooser->Ctl_Options();
      Click(f.Lvw_Allowed(), "RS-1");
      Click(f.Btn_Select());
      // Only highlighted, not moved: RCR-10 must not appear in the rows read next.
      Click(f.Lvw_Allowed(), "RCR-10");
      chosen = Rows(f.Lvw_Selected());
      const QString file = usercheck::KeepPicture(chooser, QStringLiteral("option-chooser"));
      // An empty file name counts as a failure only when pictures are being kept.
      if (usercheck::KeepsPictures()) {
        EXPECT_FALSE(file.isEmpty());
      }
      Click(chooser->Sbx_Bottom()->Btn_OK());
      return chooser->ReturnCode();
    });
    EXPECT_TRUE(iu->EditUsedOptions(nullptr, false));
  }
  SetProjectDialogs(previous);
  // The preferred options come with the first choice, the remote sensor was selected.
  EXPECT_EQ(chosen, (QStringList{"PNL-CS", "RCW-10", "RS-1"}));
  models->Clear();
}
