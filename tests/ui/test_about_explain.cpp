// The about box (unfilled labels hidden, links through the shell opener, the terms for
// reading) and the explanation topics with their placement.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

#include "base/widgets/MessageCatalogue.h"
#include "ui/AboutBox.h"
#include "ui/DialogRunner.h"
#include "ui/Disclaimer.h"
#include "ui/Explain.h"
#include "ui/MainWindow.h"
#include "ui/ShellOpener.h"

namespace {

// The static's initialiser runs once per process, so each later call finds the catalogues already
// made. The owner widget is never deleted and stays valid for the whole run.
void EnsureCatalogues() {
  static QWidget* owner = [] {
    auto* w = new QWidget;
    CreateMessageCatalogues(w);
    return w;
  }();
  (void)owner;
}

// Collects the links a test opens instead of passing them on. The constructor swaps in its own
// opener and keeps the one it replaced, which the destructor puts back. The lambda holds this, so
// the object must not be copied or moved while installed.
struct OpenedLinks {
  std::vector<QUrl> urls;
  CTShellOpener previous;
  OpenedLinks() {
    previous = SetShellOpener([this](const QUrl& u) {
      urls.push_back(u);
      return true;
    });
  }
  ~OpenedLinks() { SetShellOpener(previous); }
};

}  // namespace

TEST(AboutBox, HidesUnfilledLabelsAndOpensLinksThroughTheShell) {
  EnsureCatalogues();
  OpenedLinks links;
  int termsShown = 0;
  TFrm_AboutBox about(
      nullptr, [&](QWidget*) { ++termsShown; }, QStringLiteral("7.2 EU"), 5);
  about.Lbl_WWWDistrib->setText(
      QStringLiteral("www.distributor.example"));  // as a glossary fills it
  // Blanks count as unfilled: this label and its icon are expected hidden, just like the labels
  // left empty.
  about.Lbl_MailDistrib->setText(QStringLiteral("  "));
  about.Prepare();
  // The box is never shown in this test, so isVisible would be false for every label; isHidden
  // tells which ones were hidden explicitly.
  for (QLabel* l : {about.Lbl_Distrib1, about.Lbl_Distrib2, about.Lbl_Distrib3,
                    about.Lbl_DistribTel, about.Lbl_MailDistrib, about.Img_MailDistrib})
    EXPECT_TRUE(l->isHidden()) << l->objectName().toStdString();
  EXPECT_FALSE(about.Lbl_WWWDistrib->isHidden());
  EXPECT_FALSE(about.Img_WWWDistrib->isHidden());
  EXPECT_EQ(about.Lbl_ProductName->text(), QStringLiteral("Tamber Selection"));
  EXPECT_TRUE(about.Lbl_Version->text().startsWith(QStringLiteral("Version ")));
  EXPECT_EQ(about.Lbl_VersionAndConfig->text(), QStringLiteral("7.2 EU"));
  EXPECT_TRUE(about.Btn_Update->isHidden());

  about.OpenWebLink(about.Lbl_WWWDistrib);
  about.Lbl_MailDistrib->setText(QStringLiteral("sales@distributor.example"));
  about.OpenMailLink(about.Lbl_MailDistrib);
  ASSERT_EQ(links.urls.size(), 2u);
  EXPECT_EQ(links.urls[0], QUrl(QStringLiteral("http://www.distributor.example")));
  EXPECT_EQ(links.urls[1], QUrl(QStringLiteral("mailto:sales@distributor.example")));
  about.Btn_Disclaimer->click();
  EXPECT_EQ(termsShown, 1);

  // With no callback for the terms, the button would have nothing to run and is hidden.
  TFrm_AboutBox bare(nullptr, {}, QString(), 5);
  bare.Prepare();
  EXPECT_TRUE(bare.Btn_Disclaimer->isHidden());
  EXPECT_TRUE(bare.Lbl_DataVersion->text().isEmpty());
}

// On screen, the box shows the program with its icon and versions, the maker and the
// developer with their details; a panel with no line to show (the distributor the glossary
// names nowhere, a developer whose settings are all emptied) is not drawn as an empty frame.
TEST(AboutBox, ShowsTheProgramMakerAndDeveloperAndHidesEmptyPanels) {
  EnsureCatalogues();
  {
    TFrm_AboutBox about(nullptr, {}, QStringLiteral("7.2 EU"), 5);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_TRUE(about.Pnl_Program->isVisible());
    ASSERT_FALSE(about.Img_Program->pixmap().isNull());
    // Measured in device-independent pixels, so the check holds on a scaled screen: a 64 x 64
    // pixmap at ratio 2 still counts as 32 x 32.
    EXPECT_EQ(about.Img_Program->pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
    EXPECT_FALSE(about.Pnl_Distrib->isVisible());
    for (QLabel* l :
         {about.Lbl_CorvaneName, about.Lbl_CorvaneAddress1, about.Lbl_CorvaneAddress2,
          about.Lbl_WWWCorvane, about.Img_WWWCorvane, about.Lbl_Bq7Name, about.Lbl_Bq7Address1,
          about.Lbl_Bq7Address2, about.Lbl_WWWBq7, about.Img_WWWBq7}) {
      EXPECT_TRUE(l->isVisible()) << l->objectName().toStdString();
      // The icon labels carry a pixmap and no text, so text is demanded only of labels without
      // one.
      if (l->pixmap().isNull()) {
        EXPECT_FALSE(l->text().trimmed().isEmpty()) << l->objectName().toStdString();
      }
    }
    QTest::mouseClick(about.Btn_OK, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
  }

  // The keys are stored with empty values, not removed: QSettings falls back to a caller's default
  // only for a missing key, so an empty value really blanks the line.
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
  s.beginGroup(TFrm_AboutBox::SettingsGroup());
  for (const char* key :
       {"DeveloperName", "DeveloperAddress1", "DeveloperAddress2", "DeveloperWeb", "MakerAddress2"})
    s.setValue(QString::fromLatin1(key), QString());
  s.sync();
  TFrm_AboutBox about(nullptr, {}, QString(), 5);
  about.Lbl_DistribTel->setText(QStringLiteral("+00 1234 5678"));  // as a glossary fills it
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  EXPECT_FALSE(about.Pnl_Bq7->isVisible());
  EXPECT_TRUE(about.Pnl_Corvane->isVisible());
  // Only the maker's second address line was emptied, so that line goes while its panel stays.
  // Conversely, one filled label is enough to bring up the distributor's panel.
  EXPECT_FALSE(about.Lbl_CorvaneAddress2->isVisible());
  EXPECT_TRUE(about.Pnl_Distrib->isVisible());
  EXPECT_TRUE(about.Lbl_DistribTel->isVisible());
  EXPECT_FALSE(about.Lbl_Distrib1->isVisible());
  // An empty key removes everything in the current group, so later tests do not read these blanked
  // values.
  s.remove(QString());
}

TEST(AboutBox, TheMainWindowShowsTheTermsForReadingOnly) {
  EnsureCatalogues();
  std::vector<QString> shown;
  // Starts as true so that the test fails if the terms dialog never reaches the runner.
  bool termsHadChoice = true;
  CTDialogRunnerGuard runner([&](TBasicDialog& dlg) {
    shown.push_back(dlg.objectName());
    // The click runs the terms through this same runner, nested inside the about box's call, hence
    // the order about box, then terms.
    if (auto* about = dynamic_cast<TFrm_AboutBox*>(&dlg)) about->Btn_Disclaimer->click();
    if (auto* terms = dynamic_cast<TFrm_Disclaimer*>(&dlg)) {
      termsHadChoice = !terms->Rbn_Accept->isHidden();
      terms->reject();
    }
    return dlg.ReturnCode();
  });
  CTNolraTamberMainImpl win;
  win.Act_HelpAbout->trigger();
  EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("Frm_AboutBox"),
                                         QStringLiteral("Frm_Disclaimer")}));
  EXPECT_FALSE(termsHadChoice);
}

TEST(Explain, TopicsZeroToSevenOnly) {
  EnsureCatalogues();
  int shown = 0;
  QString title;
  QString memo;
  CTDialogRunnerGuard runner([&](TBasicDialog& dlg) {
    ++shown;
    title = dlg.windowTitle();
    // The cast to a reference throws std::bad_cast if a dialog of another class arrives.
    memo = dynamic_cast<TFrm_Explain&>(dlg).Mmo_Explain->toPlainText();
    return 1;
  });
  // 8 is the first number past the last topic. Both calls must be refused before any dialog
  // reaches the runner, so the count stays 0.
  EXPECT_FALSE(TFrm_Explain::Explain(nullptr, 8));
  EXPECT_FALSE(TFrm_Explain::Explain(nullptr, -2));
  EXPECT_EQ(shown, 0);
  for (int t = 0; t < TFrm_Explain::TopicCount; ++t) {
    EXPECT_TRUE(TFrm_Explain::Explain(nullptr, t)) << t;
    EXPECT_EQ(title, TFrm_Explain::TopicTitle(t));
  }
  EXPECT_EQ(shown, 8);
  EXPECT_EQ(TFrm_Explain::TopicTitle(6), QStringLiteral("Evaporating Temperature"));

  ASSERT_TRUE(TFrm_Explain::Explain(nullptr, 4));
  EXPECT_TRUE(memo.contains(QChar(0x25CF)));
  // A "$1" left in the memo would be a placeholder that was never replaced.
  EXPECT_FALSE(memo.contains(QStringLiteral("$1")));

  // Abbreviations: one line per visible column of the indoor list.
  QTreeWidget list;
  list.setHeaderLabels({QStringLiteral("Name"), QStringLiteral("FCU"), QStringLiteral("Tmp C")});
  // Three headers with the middle one hidden give two lines, so the second line belongs to the
  // third column.
  list.setColumnHidden(1, true);
  const QStringList lines = TFrm_Explain::TopicLines(7, &list);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Name - Logical name of the device")));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Tmp C - Indoor conditions in cooling")));
}

TEST(Explain, OpensAtTheMouseUnlessThatLeavesTheScreen) {
  const QRect screen(0, 0, 1000, 800);
  const QSize size(300, 200);
  EXPECT_EQ(TFrm_Explain::OpenPosition(size, QPoint(100, 100), screen), QPoint(100, 100));
  // The last position that still fits: 700 + 300 = 1000 and 600 + 200 = 800, both exactly on the
  // screen's edge.
  EXPECT_EQ(TFrm_Explain::OpenPosition(size, QPoint(700, 600), screen), QPoint(700, 600));
  // One pixel too far on either axis centres the window on both: (1000 - 300) / 2 = 350 and (800 -
  // 200) / 2 = 300.
  EXPECT_EQ(TFrm_Explain::OpenPosition(size, QPoint(701, 100), screen), QPoint(350, 300));
  EXPECT_EQ(TFrm_Explain::OpenPosition(size, QPoint(100, 601), screen), QPoint(350, 300));
}

// The maker's logo on the main window's tool bar: its hint is the maker's web address (a
// setting), a click opens that address; an address set to nothing opens nothing.
TEST(MakerLogo, ShowsAndOpensTheMakersWebAddress) {
  OpenedLinks links;
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
  s.beginGroup(TFrm_AboutBox::SettingsGroup());
  s.setValue(QStringLiteral("MakerWeb"), QStringLiteral("www.maker.example/hvac"));
  s.sync();
  {
    CTNolraTamberMainImpl win;
    ASSERT_NE(win.Img_Corvane, nullptr);
    EXPECT_EQ(win.Img_Corvane->toolTip(), QStringLiteral("www.maker.example/hvac"));
    EXPECT_FALSE(win.Img_Corvane->icon().isNull());
    QTest::mouseClick(win.Img_Corvane, Qt::LeftButton);
    ASSERT_EQ(links.urls.size(), 1u);
    // Host and path come apart only if a scheme was added; without one, QUrl would take the whole
    // address as a path and leave the host empty.
    EXPECT_EQ(links.urls[0].host(), QStringLiteral("www.maker.example"));
    EXPECT_EQ(links.urls[0].path(), QStringLiteral("/hvac"));
  }
  s.setValue(QStringLiteral("MakerWeb"), QString());
  s.sync();
  {
    CTNolraTamberMainImpl win;
    // The handler is called directly, whatever state the button is in. The recorder is shared with
    // the first window, so an unchanged count of 1 means that nothing new was opened.
    win.Img_CorvaneClick();
    EXPECT_EQ(links.urls.size(), 1u);
  }
  s.remove(QString());
}
