// The object database's messages reach the user as numbered-message boxes.
#include <gtest/gtest.h>

#include "tests/support/GTestQt.h"

#include <memory>

#include "base/DbMessageBridge.h"
#include "base/widgets/MessageCatalogue.h"
#include "base/ScriptedMessagePresenter.h"

namespace {

// Sends database messages through the bridge to a scripted presenter, so a test can read back the
// box a user would have seen. SetUp builds the catalogues and then makes the bridge the current
// sink; the tests raise messages through CTDbMessages and look at what the presenter recorded.
// TearDown puts the former sink back while the bridge still exists.
class MsgCatDbBridge : public ::testing::Test {
protected:
  void SetUp() override {
    CreateMessageCatalogues(v_mainWindow.get());
    v_previous = CTDbMessages::SetSink(&v_bridge);
  }
  void TearDown() override { CTDbMessages::SetSink(v_previous); }
  std::unique_ptr<QWidget> v_mainWindow = std::make_unique<QWidget>();
  CTScriptedMessagePresenter v_presenter;
  // Declared after the presenter, so it is destroyed first and never outlives what it points to.
  CTMessagePresenterGuard v_guard{&v_presenter};
  CTDbMessageBridge v_bridge;
  IDbMessageSink* v_previous = nullptr;
};

TEST_F(MsgCatDbBridge, EachKindBecomesItsBox) {
  CTDbMessages::Error(DbMsg::InvalidStructure, {"plant.nolra"});
  CTDbMessages::Warning(DbMsg::IncorrectVersion, {"Prices"});
  CTDbMessages::Hint(DbMsg::VerifyingDatabases);
  const auto& shown = v_presenter.ShownBoxes();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].kind, TBaseMsg::mtError);
  EXPECT_EQ(shown[0].text, "Invalid database structure in 'plant.nolra'.");
  EXPECT_EQ(shown[1].kind, TBaseMsg::mtWarning);
  EXPECT_EQ(shown[1].text, "Incorrect version of database 'Prices'.");
  EXPECT_EQ(shown[2].kind, TBaseMsg::mtInformation);
  EXPECT_EQ(shown[2].msgNr, 5000);
  EXPECT_EQ(CTDbMessages::Text(DbMsg::ValueRequired, {"Name"}), "Value required for 'Name'.");
}

TEST_F(MsgCatDbBridge, QuestionsAreAnsweredWithYesOrNo) {
  // Answers are used in the order queued: the first question gets Yes and returns true, the second
  // gets No and returns false.
  v_presenter.QueueResult(TBaseMsg::idYes);
  v_presenter.QueueResult(TBaseMsg::idNo);
  EXPECT_TRUE(CTDbMessages::Question(DbMsg::ConfirmDelete, {"Hall"}));
  EXPECT_FALSE(CTDbMessages::Question(DbMsg::ConfirmDelete, {"Hall"}));
  EXPECT_EQ(v_presenter.Last().kind, TBaseMsg::mtQuestion);
  EXPECT_EQ(v_presenter.Last().buttons, TBaseMsg::mbYesNo);
  EXPECT_EQ(v_presenter.Last().text, "Are you sure you want to delete 'Hall'?");
}

}  // namespace
