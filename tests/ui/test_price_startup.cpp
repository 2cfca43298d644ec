// The price file at start-up: the notices without command-line arguments, none with them.
#include <gtest/gtest.h>

#include <QDir>

#include "base/BaseMsg.h"
#include "base/widgets/MessageCatalogue.h"
#include "base/ScriptedMessagePresenter.h"
#include "online/PriceFile.h"
#include "tests/online/PriceTestSupport.h"
#include "ui/MainWindow.h"

using pricetest::PriceDb;

// Each case starts a new main window against its own price database and a shifted "today", then
// checks the notice shown and whether the price file is still loaded.
TEST(PriceFileAtStartUp, NoticesOnlyWithoutArguments) {
  // Resolved against the working directory, so the test has to run from a folder beside "online";
  // otherwise the next check ends it.
  const QString fixture =
      QDir::current().absoluteFilePath(QStringLiteral("../online/data/prices.kpz"));
  ASSERT_TRUE(QFileInfo::exists(fixture));
  // Built once per process and never deleted, so the catalogues outlast every window of the loop.
  static QWidget* catalogueOwner = [] {
    auto* w = new QWidget;
    CreateMessageCatalogues(w);
    return w;
  }();
  (void)catalogueOwner;
  // The notice starts at 30 days: 31 gives none. An expired file is unloaded without arguments but
  // stays loaded with them.
  const struct {
    int daysBeforeExpiry;
    bool arguments;
    int msg;
    const char* days;
    bool loaded;
  } cases[] = {
      {100, false, 0, "", true},    {31, false, 0, "", true},      {30, false, 10472, "30", true},
      {1, false, 10472, "1", true}, {-1, false, 10520, "", false}, {-1, true, 0, "", true},
      {30, true, 0, "", true},
  };
  for (const auto& c : cases) {
    PriceDb db;
    ASSERT_TRUE(db.connected);
    CTScriptedMessagePresenter presenter;
    CTMessagePresenterGuard guard(&presenter);
    // A negative count lands after the expiry: -1 becomes addDays(1), the day after.
    db.SetToday(pricetest::kFixtureExpiry.addDays(-c.daysBeforeExpiry));
    Cls_PriceAndPrefsFile::SetFileName(pricetest::kKey, false, fixture);
    CTNolraTamberMainImpl win;
    win.CheckPriceFileAtStartUp(c.arguments);
    const std::string what =
        std::to_string(c.daysBeforeExpiry) + (c.arguments ? " with arguments" : "");
    if (c.msg == 0) {
      EXPECT_TRUE(presenter.ShownBoxes().empty()) << what;
    } else {
      ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{c.msg}) << what;
      // Empty for 10520, whose text is not checked for a day count.
      if (*c.days) {
        EXPECT_TRUE(presenter.Last().text.contains(QStringLiteral("expire in %1 days").arg(c.days)))
            << what;
      }
    }
    EXPECT_EQ(Cls_PriceAndPrefsFile::UniqueInstance() != nullptr, c.loaded) << what;
  }
}
