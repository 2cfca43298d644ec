// The object chooser and the logon dialog, answered by a scripted user.
#include <gtest/gtest.h>

#include "tests/support/GTestQt.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "base/widgets/BottomPanel.h"
#include "base/widgets/DlgForm.h"
#include "base/widgets/FrmLogon.h"
#include "db/DbObject.h"
#include "db/ObjectList.h"
#include "db/TableInfo.h"

namespace {

// Once a modal window is up, hands it to the script; gives up (closing it) after a while so a
// test never hangs.
void WhenModal(std::function<void(QWidget*)> script) {
  // Call this before opening the dialog: the modal call blocks, and the timer then fires inside
  // the dialog's own event loop. The timer has no parent and frees itself.
  auto* timer = new QTimer;
  // Shared because the lambda is copied into the connection; its captures are constant there, but
  // the counter behind the pointer can still be raised.
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, script] {
    QWidget* modal = QApplication::activeModalWidget();
    // At 5 ms a tick, 500 ticks without a modal window take about 2.5 seconds; after that the
    // timer ends and the script is not run.
    if (!modal && ++*tries < 500) return;
    // Stopped before the script runs, so that events processed by the script cannot start it a
    // second time. Deletion is deferred because this code runs inside the timer's own signal.
    timer->stop();
    timer->deleteLater();
    if (modal) script(modal);
  });
  timer->start(5);
}

// Not a database object: the chooser accepts any type, and needs GetName only when no caption
// function is passed.
struct Room {
  QString name;
  int floor;
  QString GetName() const { return name; }
};

QStringList Captions(const QTreeWidget* list) {
  QStringList captions;
  for (int i = 0; i < list->topLevelItemCount(); ++i) captions << list->topLevelItem(i)->text(0);
  return captions;
}

class MsgCatChooser : public ::testing::Test {
protected:
  void SetUp() override { CreateMessageCatalogues(v_mainWindow.get()); }
  std::unique_ptr<QWidget> v_mainWindow = std::make_unique<QWidget>();
  Room v_hall{"Hall", 0}, v_office{"Office", 1}, v_attic{"Attic", 2};
  // Points at the members above, so the chosen result can be compared by address.
  std::vector<Room*> v_rooms{&v_hall, &v_office, &v_attic};
};

TEST_F(MsgCatChooser, ChosenItemReturnsItsObject) {
  QStringList listed;
  QString title;
  // The script may capture locals by reference, since the display call below returns only after
  // the dialog has closed.
  WhenModal([&](QWidget* modal) {
    auto* form = qobject_cast<TDlgForm*>(modal);
    ASSERT_NE(form, nullptr);
    title = form->windowTitle();
    listed = Captions(form->Lvw_Items());
    // Row 1 counts only the rows on show: the filter drops Hall on floor 0, which leaves Office at
    // row 0 and Attic at row 1.
    form->Lvw_Items()->setCurrentItem(form->Lvw_Items()->topLevelItem(1));
    form->Sbx_Bottom()->Btn_OK()->click();
  });
  const QStringList params{"FXZQ25"};
  Room* chosen = TDlgForm::DisplayObjectListEx(
      nullptr, 10338, nullptr, 10481, &params, &v_rooms, [](Room* r) { return r->floor > 0; },
      [](Room* r) { return r->name + " (floor " + QString::number(r->floor) + ")"; });
  EXPECT_EQ(chosen, &v_attic);
  EXPECT_EQ(title, "Select Device");
  EXPECT_EQ(listed, (QStringList{"Office (floor 1)", "Attic (floor 2)"}));
  // Joined with spaces, so the check does not depend on where the message is broken into lines.
  EXPECT_EQ(TDlgForm::Instance()->MessageLines().join(' '), "Connect to remote controller of");
}

TEST_F(MsgCatChooser, FirstItemIsSelectedAndNamesAreTheDefaultCaptions) {
  QStringList listed;
  WhenModal([&](QWidget* modal) {
    auto* form = static_cast<TDlgForm*>(modal);
    listed = Captions(form->Lvw_Items());
    // OK is pressed without selecting anything, so the result shows that the first row was
    // selected beforehand.
    form->Sbx_Bottom()->Btn_OK()->click();
  });
  EXPECT_EQ(TDlgForm::DisplayObjectList(nullptr, 10338, 10481, &v_rooms), &v_hall);
  EXPECT_EQ(listed, (QStringList{"Hall", "Office", "Attic"}));
}

TEST_F(MsgCatChooser, NothingChosenGivesNull) {
  const std::vector<Room*> none;
  const struct {
    const char* what;
    const std::vector<Room*>* list;
    bool ok;
  } cases[] = {
      {"empty list, OK", &none, true},
      {"no list, OK", nullptr, true},
      {"Cancel", &v_rooms, false},
  };
  for (const auto& c : cases) {
    // Starts at -1 to tell a script that never ran from a chooser that was really empty.
    int listedCount = -1;
    WhenModal([&](QWidget* modal) {
      auto* form = static_cast<TDlgForm*>(modal);
      listedCount = form->Lvw_Items()->topLevelItemCount();
      (c.ok ? form->Sbx_Bottom()->Btn_OK() : form->Sbx_Bottom()->Btn_Cancel())->click();
    });
    // Cancel gives null although three rows are listed and the first is selected; a missing list
    // behaves like an empty one.
    EXPECT_EQ(TDlgForm::DisplayObjectList(nullptr, 10338, 10481, c.list), nullptr) << c.what;
    EXPECT_EQ(listedCount, c.list ? static_cast<int>(c.list->size()) : 0) << c.what;
  }
  // A filter that refuses everything leaves an empty chooser too.
  WhenModal([](QWidget* modal) { static_cast<TDlgForm*>(modal)->Sbx_Bottom()->Btn_OK()->click(); });
  EXPECT_EQ(TDlgForm::DisplayObjectListEx(nullptr, 10338, nullptr, 10481, nullptr, &v_rooms,
                                          [](Room*) { return false; }),
            nullptr);
}

TEST_F(MsgCatChooser, DoubleClickChoosesAndTheChooserKeepsNoObjects) {
  WhenModal([](QWidget* modal) {
    auto* list = static_cast<TDlgForm*>(modal)->Lvw_Items();
    // Emitting the signal by hand does not move the current item as a real double click would, so
    // it is set first.
    list->setCurrentItem(list->topLevelItem(2));
    emit list->itemDoubleClicked(list->topLevelItem(2), 0);
  });
  EXPECT_EQ(TDlgForm::DisplayObjectList(nullptr, 10338, 10481, &v_rooms), &v_attic);
  // The chooser form is kept and used again, so it must drop its rows on closing; they would
  // otherwise refer to objects the caller may since have deleted.
  EXPECT_EQ(TDlgForm::Instance()->Lvw_Items()->topLevelItemCount(), 0);
}

// A persistent object of a one-field table, with a name of its own.
class NamedObject : public CTDbObject {
public:
  NamedObject(CTTableInfo* pTable, const QString& szName) : CTDbObject(pTable), v_name(szName) {}
  QString GetName() const override { return v_name; }

private:
  QString v_name;
};

TEST_F(MsgCatChooser, PersistentObjectsAreListedByName) {
  // The table receives a plain pointer to this field, so the field is declared first and outlives
  // it.
  const std::unique_ptr<CTFieldInfo> idField = CTFieldInfo::CreateInteger("Fld_ID", 0);
  CTTableInfo table(40, 1, "DuvRoom", -1, false, false);
  table.AddFieldInfo(0, idField.get());
  NamedObject kitchen(&table, "Kitchen"), garage(&table, "Garage");
  CTObject notPersistent;
  ObjectList list;
  list.Add(&kitchen);
  list.Add(&notPersistent);  // offered only when it is a persistent object
  list.Add(&garage);
  QStringList listed;
  WhenModal([&](QWidget* modal) {
    auto* form = static_cast<TDlgForm*>(modal);
    listed = Captions(form->Lvw_Items());
    // Row 1 is the garage, third in the list, because the object that is not persistent gets no
    // row.
    form->Lvw_Items()->setCurrentItem(form->Lvw_Items()->topLevelItem(1));
    form->Sbx_Bottom()->Btn_OK()->click();
  });
  CTDbObject* chosen = TDlgForm::DisplayObjectList(nullptr, 10338, 10481, &list);
  EXPECT_EQ(chosen, &garage);
  EXPECT_EQ(listed, (QStringList{"Kitchen", "Garage"}));
  // Empties the list while the stack objects it refers to still exist.
  list.Clear();
}

TEST_F(MsgCatChooser, LogonGivesNameAndPasswordOnlyAfterOK) {
  TFrm_Logon* logon = TFrm_Logon::Instance();
  ASSERT_NE(logon, nullptr);
  EXPECT_EQ(logon->windowTitle(), "Logon");
  // The script works on the logon instance directly and needs the modal window only as the sign
  // that the dialog is open.
  WhenModal([logon](QWidget*) {
    logon->Ed_Name()->setText("planner");
    logon->Ed_Password()->setText("secret");
    logon->Sbx_Bottom()->Btn_OK()->click();
  });
  EXPECT_TRUE(logon->LogOn());
  EXPECT_EQ(logon->GetName(), "planner");
  EXPECT_EQ(logon->GetPassword(), "secret");
  WhenModal([logon](QWidget*) { logon->Sbx_Bottom()->Btn_Cancel()->click(); });
  // The same dialog is used again after a successful logon; Cancel must leave neither the earlier
  // name nor the password readable.
  EXPECT_FALSE(logon->LogOn());
  EXPECT_EQ(logon->GetName(), "");
  EXPECT_EQ(logon->GetPassword(), "");
}

}  // namespace
