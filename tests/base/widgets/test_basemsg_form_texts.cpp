// The service's own messages as the translation of the message form leaves them.
#include <gtest/gtest.h>

#include "tests/support/GTestQt.h"

#include <QListWidget>

#include "base/BaseMsg.h"
#include "base/widgets/BasicDialog.h"

namespace {

TEST(BaseMsgText, OwnMessagesFollowTheTranslationOfTheMessageForm) {
  // The hook edits the list items of the form that holds the messages, as a translation would.
  TBasicDialog::SetLoadedHook([](QWidget* form) {
    if (auto* list = form->findChild<QListWidget*>("MessageStrings"))
      for (int i = 0; i < list->count(); ++i)
        list->item(i)->setText("[de] " + list->item(i)->text());
  });
  EXPECT_EQ(TBaseMsg::GetUnicodeString(-4), "[de] Read-only");
  // The file name is filled in after translation, so translated texts have to keep the
  // placeholder.
  EXPECT_EQ(TBaseMsg::GetUnicodeString(-1, QStringList{"a.nolra"}), "[de] File a.nolra not found");
  TBasicDialog::SetLoadedHook({});
  // Without the hook the original text returns, so translated texts are not kept.
  EXPECT_EQ(TBaseMsg::GetUnicodeString(-4), "Read-only");
}

}  // namespace
