// Message catalogues: the texts of every range, the registered ranges, the list resources and
// the translation of the lists.
#include <gtest/gtest.h>

#include "tests/support/GTestQt.h"

#include <QListWidget>

#include <memory>

#include "base/widgets/DlgForm.h"
#include "base/widgets/FrmLogon.h"
#include "base/widgets/FrmOCLMessages.h"
#include "base/widgets/MessageCatalogue.h"

namespace {

// The catalogues as start-up creates them, owned by a stand-in main window.
class MsgCat : public ::testing::Test {
protected:
  // The main window already exists here as a member. The catalogues become its children, so they
  // are destroyed with it when the fixture goes, after TearDown.
  void SetUp() override { CreateMessageCatalogues(v_mainWindow.get()); }
  // Clears the hook after each test of the fixture, so that no translation carries over into the
  // next catalogues created.
  void TearDown() override { TBasicDialog::SetLoadedHook({}); }
  std::unique_ptr<QWidget> v_mainWindow = std::make_unique<QWidget>();
};

// One message number with the text expected for it, placeholders included.
struct Expected {
  int nr;
  const char* text;  // UTF-8
};

// Looks texts up without parameters, so $1, $2 and so on must come back untouched. A mismatch does
// not stop the loop and is reported with its message number.
void ExpectTexts(const std::vector<Expected>& cases) {
  for (const Expected& c : cases)
    EXPECT_EQ(TBaseMsg::GetUnicodeString(c.nr), QString::fromUtf8(c.text)) << c.nr;
}

TEST_F(MsgCat, BaseMessagesHaveTheirTexts) {
  ExpectTexts({
      {1, "Page $1"},
      {2, "Produced on $2 with $1 V$3 - database $4"},
      {3, "Project files (*.nolra)|*.nolra|All files (*.*)|*.*"},
      {4, "Project files (*.zol)|*.zol|All files (*.*)|*.*"},
      {5, "Tamber Selection"},
      {6, "Nolra Water-Cooled Tamber Selection"},
      {12, "Strainer, field supply"},
      {13, "No Corvane strainer option selected, currently field supply required"},
      {14, "Maximum bitmap size is $1x$2 pixels"},
      {16, "This project is made with another version of the $1 program"},
      {17, "Quorl"},
      {27, "ph"},
      {28, "BS-box"},
      {34, "Hux"},
  });
  // Number 0 is a valid message, the first of the base range. Its long text is checked by parts:
  // the parameter filled in and the count of one name.
  const QString notice = TBaseMsg::GetUnicodeString(0, QStringList{"Tamber"});
  EXPECT_TRUE(notice.contains("Tamber program")) << notice.toStdString();
  EXPECT_EQ(notice.count("Corvane"), 2);
  // Parameters go by their number and not by their place in the text: $2 comes first in the
  // message, yet it takes the second list entry, the date.
  EXPECT_EQ(TBaseMsg::GetUnicodeString(2, QStringList{"Tamber", "18-12-2026", "1.0", "7"}),
            "Produced on 18-12-2026 with Tamber V1.0 - database 7");
}

TEST_F(MsgCat, DatabaseMessagesHaveTheirTexts) {
  // Several of these texts use $2 ahead of $1, so a caller must pass parameters in numeric order,
  // whatever the order of the sentence.
  ExpectTexts({
      {5000, "Verifying databases. Please wait..."},
      {5002, "Database error in '$1', code = $2."},
      {5004, "Invalid database structure in '$1'."},
      {5007, "'$1' is not an ODBC database."},
      {5011, "Range check error: '$1'."},
      {5012, "Value required for '$1'."},
      {5013, "Value for '$1' must be unique."},
      {5014, "Incorrect version of database '$1'."},
      {5017, "Are you sure you want to delete '$1'?"},
      {5021, "SQL server: Error executing select statement"},
      {5025, "Text file"},
      {5026, "MySQL database"},
      {5027, "$2 damaged records were dropped while reading '$1'."},
      {5028,
       "'$1' is damaged after its records: the copy on disk is not what was saved. The records "
       "that could be read were kept."},
      {5029,
       "$2 references that led to no record of their kind were cleared while reading '$1': $3."},
      {5030, "$2 records of unknown tables were skipped while reading '$1': $3."},
      {5031, "The values of unknown fields were skipped while reading '$1': $2."},
  });
}

TEST_F(MsgCat, MainCatalogueHasTheQuotedTexts) {
  // These numbers are spread over the range, so an item dropped or inserted in the list shifts the
  // later texts and fails here. Unused numbers therefore keep an empty item instead of being
  // removed.
  ExpectTexts({
      {10000, "Close piping kit"},
      {10009, "Other"},
      {10038,
       "Calculated total cooling capacity $1 = cooling cap outdoor * (cap index indoor / total cap "
       "index outdoor) * length correction factor"},
      {10285, "Total"},
      {10319, "This project has an award for conformity to standards of quality and excellence."},
      {10324,
       "Tamber Project files (*.nolra)|*.nolra|Nolra Water-Cooled Tamber Project files "
       "(*.zol)|*.zol|All files (*.*)|*.*"},
      {10370, "The actual piping length $2 from $1 to outdoor unit exceeds $3"},
      {10385, "$1 must be connected to an outdoor unit"},
      {10387, "At least $1 indoor units must be connected to $2"},
      {10397, "Import failed, '$1' does not contain a complete project"},
      {10491, " (first value '$1')"},
      {10505, "m³/min"},
      {10511, "kJ/kg°C"},
      {10525, "The room temperature cannot be controlled by a Rux device"},
      {10026, ""},  // a number that nothing raises
  });
}

TEST_F(MsgCat, ConstraintMessagesHaveTheirTexts) {
  // The whole range is listed, 20000 up to 20009. The quotes around $1 belong to the message, so
  // callers pass the bare field name.
  ExpectTexts({
      {20000, "A single BS-box cannot use a close piping kit."},
      {20001, "\"$1\" must have a value greater than 0."},
      {20002, "\"$1\" must be a positive value or 0."},
      {20003, "The value of \"$1\" must be larger than the minimum capacity index."},
      {20004, "\"$1\" must have a non-empty value."},
      {20005, "The value of \"$1\" must be larger than the minimum connectable indoor units"},
      {20006,
       "The maximum number of close piping kits must be less than or equal to the number of "
       "BS-boxes "
       "in a combined BS-box."},
      {20007, "\"$1\" must have a value greater than or equal to 2."},
      {20008, "The value of \"$1\" must be larger than or equal to the minimum airflow."},
      {20009, "The value of \"$1\" must be larger than the minimum temperature."},
  });
}

// Ties each catalogue's list length to the numbers it registers. Adding a message means extending
// the list and the expected last number together, or the count check fails.
TEST_F(MsgCat, RangesEqualTheListLengths) {
  struct Range {
    TMessageCatalogueForm* form;
    const char* listName;
    int first, last;
  } ranges[] = {
      {TDlgForm::Instance(), "MessageStrings", 0, 34},
      {TFrm_Logon::Instance(), "MessageStrings", 5000, 5033},
      {TFrmTamMsg::Instance(), "MessageStrings", 10000, 10545},
      {TFrmOCLMessages::Instance(), "Lbx_Messages", 20000, 20009},
  };
  // A provider that would answer with a recognisable text if a registration were wrongly accepted.
  const MM_ObtainStringFunc probe = [](int, QString& text) { text = "probe"; };
  for (const Range& r : ranges) {
    // Stops the test at a missing form, since the checks below dereference it.
    ASSERT_NE(r.form, nullptr) << r.first;
    EXPECT_EQ(r.form->MessageList()->objectName(), r.listName);
    // Both ends count: 0 to 34 makes 35 items, 5000 to 5033 makes 34, 10000 to 10545 makes 546 and
    // 20000 to 20009 makes 10.
    EXPECT_EQ(r.form->MessageList()->count(), r.last - r.first + 1) << r.first;
    EXPECT_EQ(r.form->FirstMsgNr(), r.first);
    EXPECT_EQ(r.form->LastMsgNr(), r.last);
    // The forms only hold the lists; creating them must not show them.
    EXPECT_FALSE(r.form->isVisible());
    // Both ends are taken; the numbers just outside have no provider.
    EXPECT_FALSE(TBaseMsg::AddObtainStringFunc(probe, r.first, r.first)) << r.first;
    EXPECT_FALSE(TBaseMsg::AddObtainStringFunc(probe, r.last, r.last)) << r.last;
    // The last item must have a text, so a range cannot be stretched with empty items at its end.
    EXPECT_NE(TBaseMsg::GetUnicodeString(r.last), "") << r.last;
    // A number without a provider gives an empty text and no error, the same answer as an empty
    // item inside a range.
    EXPECT_EQ(TBaseMsg::GetUnicodeString(r.last + 1), "") << r.last + 1;
  }
  // The numbers just below the three upper ranges; the base range starts at 0 and has no such
  // neighbour here.
  EXPECT_EQ(TBaseMsg::GetUnicodeString(4999), "");
  EXPECT_EQ(TBaseMsg::GetUnicodeString(9999), "");
  EXPECT_EQ(TBaseMsg::GetUnicodeString(19999), "");
}

TEST_F(MsgCat, MainCatalogueHasEveryQuotedMessage) {
  const QListWidget* list = TFrmTamMsg::Instance()->MessageList();
  // Counts the items with a text. The sum is 482 quoted texts, 12 for the upgrade and 7 single
  // additions, 501 in all; the other 45 of the 546 items are empty. A new message has to raise
  // this count too.
  int filled = 0;
  for (int i = 0; i < list->count(); ++i) filled += list->item(i)->text().isEmpty() ? 0 : 1;
  // the 482 quoted texts, 10526 (a stored value out of its range), 10527 (catalogue cache),
  // 10529 (a system calculation that failed), 10530..10541 (the program upgrade), 10542 (a
  // system that could not be copied), 10543 (a system's devices that could not be changed) and
  // 10544 (preferences that could not be saved), 10545 (a piping refresh after undo that failed)
  EXPECT_EQ(filled, 501);
}

TEST_F(MsgCat, CreatingAgainKeepsTheInstances) {
  TFrmTamMsg* before = TFrmTamMsg::Instance();
  // A second call with the same window must be harmless: the static instance stays the same
  // object, and the window does not gain a second child of that class.
  CreateMessageCatalogues(v_mainWindow.get());
  EXPECT_EQ(TFrmTamMsg::Instance(), before);
  EXPECT_EQ(v_mainWindow->findChildren<TFrmTamMsg*>().size(), 1);
}

TEST_F(MsgCat, TextsOutliveTheInstances) {
  // Destroys the catalogue forms as children of the window. The fixture copes with this, as
  // TearDown does not touch the window.
  v_mainWindow.reset();  // the main window and with it the catalogues are gone
  EXPECT_EQ(TFrmTamMsg::Instance(), nullptr);
  // One lookup follows for each of the four ranges, with and without parameters. The registered
  // providers must therefore not depend on the forms that existed when they were registered.
  EXPECT_EQ(TBaseMsg::GetUnicodeString(10001), "Control Groups");
  EXPECT_EQ(TBaseMsg::GetUnicodeString(5003, QStringList{"Prices"}),
            "Database 'Prices' is in use.");
  EXPECT_EQ(TBaseMsg::GetUnicodeString(33), "Outdoor unit");
  EXPECT_EQ(TBaseMsg::GetUnicodeString(20004, QStringList{"Series"}),
            "\"Series\" must have a non-empty value.");
  EXPECT_EQ(TFrmTamMsg::Instance(), nullptr);  // the lookup's own form is released again
}

TEST(MsgCatTranslation, TheLoadedHookReplacesListItems) {
  // The hook has to be set before the catalogues are created, because they are translated as they
  // are loaded. That is why this test does without the fixture, whose SetUp would create them
  // first.
  TBasicDialog::SetLoadedHook([](QWidget* form) {
    for (QListWidget* list : form->findChildren<QListWidget*>())
      for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->text().isEmpty())
          list->item(i)->setText("[de] " + list->item(i)->text());
  });
  // A window of its own gives fresh catalogue forms, which pass through the hook just set.
  auto mainWindow = std::make_unique<QWidget>();
  CreateMessageCatalogues(mainWindow.get());
  EXPECT_EQ(TBaseMsg::GetUnicodeString(10000), "[de] Close piping kit");
  EXPECT_EQ(TBaseMsg::GetUnicodeString(31), "[de] Indoor unit");
  // The stored text is translated with $1 still in it and the parameter is filled in afterwards,
  // so a translation must keep the placeholders.
  EXPECT_EQ(TBaseMsg::GetUnicodeString(5012, QStringList{"Name"}),
            "[de] Value required for 'Name'.");
  EXPECT_EQ(TBaseMsg::GetUnicodeString(20001, QStringList{"Qty"}),
            "[de] \"Qty\" must have a value greater than 0.");
  // No fixture clears the hook here, and without this line later tests would get "[de]" texts.
  TBasicDialog::SetLoadedHook({});
}

TEST(MsgCatResource, ItemsAreReadByNumberWithEscapes) {
  // The C++ literals double each backslash: "two\\nlines" holds a backslash and an n, which become
  // one line break.
  const struct {
    const char *text, *expected;
  } escapes[] = {
      {"two\\nlines", "two\nlines"}, {"a\\tb", "a\tb"},      {"back\\\\slash", "back\\slash"},
      {"back\\\\n", "back\\n"},      {"C:\\x\\", "C:\\x\\"},  // anything else stays
  };
  // Escapes are read from left to right and a pair of backslashes is used up first, so two
  // backslashes and an n give one backslash and an n, not a line break. Unknown escapes and a
  // backslash at the very end stay as they are.
  for (const auto& e : escapes)
    EXPECT_EQ(TMessageCatalogueForm::UnescapeItem(e.text), e.expected) << e.text;
  // A resource that does not exist gives an empty list.
  EXPECT_TRUE(TMessageCatalogueForm::ReadCatalogue(":/messages/none.txt", 0).isEmpty());
  const QStringList items = TMessageCatalogueForm::ReadCatalogue(":/messages/dlgform.txt", 0);
  // 35 items for the numbers 0 to 34; asserted because the next line indexes into the list.
  ASSERT_EQ(items.size(), 35);
  // This range starts at 0, so the index in the list equals the message number.
  EXPECT_EQ(items.at(7), "Drain");
}

}  // namespace
