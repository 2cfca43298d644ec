// The control wiring page: "To Wiring" opens it on the group; splits added, removed and
// systems moved across them with the buttons and by dragging, stored at once and read back
// after save and open; the counts, the empty page, and the scale box, Fit Window and the
// wheel within their limits.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWheelEvent>

#include "CenCoPages.h"
#include "control/ControlWiringRules.h"

using namespace cencotest;

namespace {

std::string Text(const CenCoSystemRows& rows) {
  std::string s;
  for (const SCenCoSystemRow& r : rows)
    s += (s.empty() ? "" : " ") +
         (r.IsSplit() ? std::string("-") : r.system->GetName().toStdString());
  return s;
}

// The list as the user sees it: the first column of every row.
std::string Shown(const QTreeWidget* pLvw) {
  std::string s;
  for (int i = 0; i < pLvw->topLevelItemCount(); ++i) {
    const QString t = pLvw->topLevelItem(i)->text(0);
    s += (s.empty() ? "" : " ") + (t == ControlSplits::SplitCaption() ? "-" : t.toStdString());
  }
  return s;
}

void SelectRow(TFrmCentralWiring* pPage, int nRow) {
  QTreeWidget* lvw = pPage->Lvw_Systems();
  QTreeWidgetItem* item = lvw->topLevelItem(nRow);
  ASSERT_NE(item, nullptr);
  QTest::mouseClick(lvw->viewport(), Qt::LeftButton, {}, lvw->visualItemRect(item).center());
}

struct Buttons {
  bool add, remove, up, down;
  bool operator==(const Buttons&) const = default;
};
Buttons Enabled(TFrmCentralWiring* p) {
  return {p->Btn_AddSplit()->isEnabled(), p->Btn_RemoveSplit()->isEnabled(),
          p->Btn_Up()->isEnabled(), p->Btn_Down()->isEnabled()};
}

void Wheel(QWidget* pViewport, int nDelta, Qt::KeyboardModifiers modifiers) {
  QWheelEvent e(QPointF(20, 20), QPointF(pViewport->mapToGlobal(QPoint(20, 20))), QPoint(),
                QPoint(0, nDelta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(pViewport, &e);
}

}  // namespace

TEST(CenCoWiring, SplitsMovedWithTheButtonsAndByDragAreStoredAndReadBackAfterSaveAndOpen) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("wiring.nolra"));
  {
    CenCoTab t;
    t.Controller(QStringLiteral("A"));
    Cls_CenCoControllerGroup* g1 = t.Group(QStringLiteral("G1"));
    for (const char* n : {"A1", "B1", "C1", "D1"}) t.Member(g1, t.CCSystem(n, 2, 1));
    t.Member(t.Group(QStringLiteral("G2")), t.CCSystem(QStringLiteral("E2"), 3));
    t.Open();
    // "To Wiring" of the second tile: the wiring page on that group.
    Click(t.Tile(1)->Btn_ToWiring());
    TFrmCentralWiring* w = t.Wiring();
    EXPECT_EQ(t.frame->Pgc_Pages()->currentWidget(), w);
    EXPECT_EQ(w->SelectedGroup(), t.TabGroup(1));
    EXPECT_EQ(Shown(w->Lvw_Systems()), "E2");
    EXPECT_EQ(w->Lbl_NbIndoors()->text(), QStringLiteral("3"));

    w->Cmb_Groups()->setCurrentIndex(0);
    EXPECT_EQ(Shown(w->Lvw_Systems()), "A1 B1 C1 D1");
    EXPECT_EQ(w->Lbl_NbOutdoors()->text(), QStringLiteral("4"));
    EXPECT_EQ(w->Lbl_NbIndoors()->text(), QStringLiteral("12"));
    EXPECT_EQ(w->Lbl_NbAddressed()->text(), QStringLiteral("8"));
    EXPECT_EQ(w->Lvw_Systems()->topLevelItem(0)->text(1), QStringLiteral("3"));
    EXPECT_EQ(w->Lvw_Systems()->topLevelItem(0)->text(2), QStringLiteral("2"));
    // Nothing to add on the first row.
    SelectRow(w, 0);
    EXPECT_EQ(Enabled(w), (Buttons{false, false, false, false}));
    SelectRow(w, 1);
    EXPECT_EQ(Enabled(w), (Buttons{true, false, false, false}));
    Click(w->Btn_AddSplit());
    EXPECT_EQ(Shown(w->Lvw_Systems()), "A1 - B1 C1 D1");
    // A row after a split: no split added there.
    SelectRow(w, 2);
    EXPECT_EQ(Enabled(w), (Buttons{false, false, true, false}));
    SelectRow(w, 3);  // C1
    Click(w->Btn_AddSplit());
    EXPECT_EQ(Shown(w->Lvw_Systems()), "A1 - B1 - C1 D1");
    // D1 up: just before the nearest split above, no further.
    SelectRow(w, 5);
    Click(w->Btn_Up());
    EXPECT_EQ(Shown(w->Lvw_Systems()), "A1 - B1 D1 - C1");
    // B1 down across the next split.
    SelectRow(w, 2);
    Click(w->Btn_Down());
    EXPECT_EQ(Shown(w->Lvw_Systems()), "A1 - D1 - B1 C1");
    // The first split removed.
    SelectRow(w, 1);
    EXPECT_EQ(Enabled(w), (Buttons{false, true, false, false}));
    Click(w->Btn_RemoveSplit());
    EXPECT_EQ(Shown(w->Lvw_Systems()), "A1 D1 - B1 C1");
    // Dragging A1 onto C1 moves it across the one split only.
    EXPECT_FALSE(w->CanDragRow(0, 1));
    ASSERT_TRUE(w->DragRow(0, 4));
    EXPECT_EQ(Shown(w->Lvw_Systems()), "D1 - A1 B1 C1");
    EXPECT_EQ(Text(ControlSplits::FillSystemRows(t.TabGroup(0), t.Lists().systems)),
              "D1 - A1 B1 C1");
    t.db.factory->SetDatabaseName(kDbProject, path);
    ASSERT_TRUE(t.db.factory->SaveFile(kDbProject, true));
  }
  CenCoTab back(path);
  ASSERT_TRUE(back.db.connected);
  back.Open();
  Click(back.Tile(0)->Btn_ToWiring());
  EXPECT_EQ(Shown(back.Wiring()->Lvw_Systems()), "D1 - A1 B1 C1");
}

TEST(CenCoWiring, EmptyWithoutAGroupAndZoomWithinItsLimits) {
  CenCoTab t;
  t.Controller(QStringLiteral("A"));
  t.CCSystem(QStringLiteral("S1"), 2);
  t.Open();
  TFrmCentralWiring* w = t.Wiring();
  t.frame->Pgc_Pages()->setCurrentWidget(w);
  EXPECT_EQ(w->Cmb_Groups()->count(), 0);
  EXPECT_EQ(w->Lvw_Systems()->topLevelItemCount(), 0);
  EXPECT_TRUE(w->Lbl_NbOutdoors()->text().isEmpty());
  EXPECT_EQ(Enabled(w), (Buttons{false, false, false, false}));
  EXPECT_FALSE(w->Btn_Messages()->isVisibleTo(w));
  EXPECT_EQ(w->Scale(), 100);

  // A group of two systems drawn as the user sees it.
  t.frame->Pgc_Pages()->setCurrentWidget(t.Board());
  ASSERT_TRUE(DropRecord(t.TileList(0), t.TabSystem("S1")));
  t.frame->Pgc_Pages()->setCurrentWidget(w);
  ASSERT_EQ(w->SelectedGroup(), t.TabGroup(0));
  QApplication::processEvents();

  QLineEdit* scale = w->Cmb_Scale()->lineEdit();
  struct Typed {
    const char* text;
    int scale;
  };
  for (const Typed& c : {Typed{"500", 150}, Typed{"5", 15}, Typed{"75", 75}}) {
    dialogplay::Type(scale, QString::fromLatin1(c.text));
    EXPECT_EQ(w->Scale(), c.scale) << c.text;
  }
  // Once the typing ends the box shows the scale.
  dialogplay::Type(scale, QStringLiteral("500"));
  QTest::keyClick(scale, Qt::Key_Return);
  EXPECT_EQ(w->Cmb_Scale()->currentText(), QStringLiteral("150"));
  w->ZoomBy(150 - w->Scale(), {});
  Wheel(w->Sbx_WiringDiagram()->viewport(), 120, Qt::ControlModifier);
  EXPECT_EQ(w->Scale(), 150);
  Wheel(w->Sbx_WiringDiagram()->viewport(), -120, Qt::ControlModifier);
  EXPECT_EQ(w->Scale(), 145);
  EXPECT_EQ(w->Cmb_Scale()->currentText(), QStringLiteral("145"));
  Wheel(w->Sbx_WiringDiagram()->viewport(), -120, Qt::NoModifier);  // scrolls, no zoom
  EXPECT_EQ(w->Scale(), 145);
  w->ZoomBy(15 - w->Scale(), {});
  Wheel(w->Sbx_WiringDiagram()->viewport(), -120, Qt::ControlModifier);
  EXPECT_EQ(w->Scale(), 15);
  // A small drawing in a large window: Fit Window stops at 100.
  Click(w->Btn_FitWindow());
  EXPECT_EQ(w->Scale(), 100);
  // The paint box has the drawing's size at the scale.
  QApplication::processEvents();
  int dw = 0, dh = 0;
  t.TabGroup(0)->CalculateWiringDiagram(dw, dh, t.Lists().systems, t.Lists().globalModels, false);
  EXPECT_EQ(w->Pbx_WiringDiagram()->size(), QSize(dw, dh));
}
