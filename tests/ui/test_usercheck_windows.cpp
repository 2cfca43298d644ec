// The user's check of the main window as it opens on a new project.
#include <gtest/gtest.h>

#include <QTabWidget>

#include "tests/ui/UserCheck.h"
#include "ui/MainWindow.h"

TEST(UserCheck, TheMainWindowOnANewProject) {
  CTNolraTamberMainImpl window;
  window.resize(1200, 800);
  ASSERT_NE(window.Tabs(), nullptr);
  EXPECT_EQ(window.Tabs()->count(), CTNolraTamberMainImpl::TabCount);
  const QString file = usercheck::KeepPicture(&window, QStringLiteral("usercheck-main-window"));
  if (usercheck::KeepsPictures()) {
    EXPECT_FALSE(file.isEmpty());
  }
}
