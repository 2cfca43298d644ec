// The organisation's settings: registry paths as groups, and which scope a reader sees.
#include "base/Settings.h"

#include <QSettings>
#include <gtest/gtest.h>

// Empty path parts are dropped, and a leading "Software" is removed only together with the
// organisation after it. With just one of the two, as in "Corvane\Product", the path keeps all its
// parts.
TEST(Settings, RegistryPathsBecomeGroupsBelowTheOrganisation) {
  struct Case {
    const char* path;
    const char* group;
  };
  for (const Case& c : {
           Case{"Software\\Corvane\\Hi-Nolra Selection\\NolraTamber\\Preferences",
                "Hi-Nolra Selection/NolraTamber/Preferences"},
           Case{"SOFTWARE\\corvane\\Product", "Product"},  // names ignore case
           Case{"Software\\Corvane", ""},                  // the organisation itself
           Case{"\\Software\\\\Corvane\\Product\\", "Product"},
           Case{"Software/Corvane/Product/Units", "Product/Units"},
           Case{"Hi-Nolra Selection\\NolraTamber", "Hi-Nolra Selection/NolraTamber"},
           Case{"Software\\Other\\Product", "Software/Other/Product"},  // not ours: kept whole
           Case{"Corvane\\Product", "Corvane/Product"},
       })
    EXPECT_EQ(CTSettings::Group(QString::fromUtf8(c.path)), QString::fromUtf8(c.group)) << c.path;
}

// The first argument of Open picks the system-wide scope, the second allows fallbacks. Without
// arguments the user's scope is read first, then the system-wide one.
TEST(Settings, OnlyTheReaderWithFallbacksSeesSystemWideValues) {
  const QString key = QStringLiteral("SettingsTest/Shared");
  {
    // The block ends and sync runs before the value is read, so the readers below find it in the
    // store.
    const std::unique_ptr<QSettings> system = CTSettings::Open(true, false);
    system->setValue(key, 7);
    system->sync();
  }
  EXPECT_EQ(CTSettings::Open()->value(key).toInt(), 7);
  EXPECT_FALSE(CTSettings::Open(false, false)->contains(key));
  EXPECT_EQ(CTSettings::Open(true, false)->value(key).toInt(), 7);

  // The user's own value wins over the system-wide one.
  {
    const std::unique_ptr<QSettings> user = CTSettings::Open(false, false);
    user->setValue(key, 3);
    user->sync();
  }
  EXPECT_EQ(CTSettings::Open()->value(key).toInt(), 3);
  EXPECT_EQ(CTSettings::Open()->organizationName(), CTSettings::Organisation());

  // Both scopes are emptied, because a leftover user value of 3 would hide the 7 in the next run.
  for (bool allUsers : {false, true}) {
    const std::unique_ptr<QSettings> s = CTSettings::Open(allUsers, false);
    s->remove(QStringLiteral("SettingsTest"));
    s->sync();
  }
}
