// The rules of the control wiring page: the systems list with its split rows, the buttons,
// adding and removing splits, moving systems across the nearest split (stored, and read back
// after save and open), and the diagram's scale.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ControlTestDb.h"
#include "control/ControlWiringRules.h"

using namespace ctltest;
using namespace ControlSplits;

namespace {

// A group whose systems and splits are written as text: "A - B C" is A on a line of its
// own, then B and C.
struct SplitCase : ControlProject {
  explicit SplitCase(const char* szRows) {
    g = Group();
    bool split = false;
    for (const QString& t : QString::fromUtf8(szRows).split(QLatin1Char(' '))) {
      if (t == QStringLiteral("-")) {
        split = true;
        continue;
      }
      Member(g, CCSystem(t, 2), split);
      split = false;
    }
  }
  CenCoSystemRows Rows() { return FillSystemRows(g, &systems); }
  static std::string Text(const CenCoSystemRows& rows) {
    std::string s;
    for (const SCenCoSystemRow& r : rows)
      s += (s.empty() ? "" : " ") +
           (r.IsSplit() ? std::string("-") : r.system->GetName().toStdString());
    return s;
  }
  std::string Text() { return Text(Rows()); }
  Cls_CenCoControllerGroup* g = nullptr;
};

}  // namespace

TEST(ControlWiringSplits, RowsAndTheirTexts) {
  SplitCase p("A - B C");
  const CenCoSystemRows rows = p.Rows();
  EXPECT_EQ(SplitCase::Text(rows), "A - B C");
  EXPECT_EQ(RowTexts(rows[1]), (QStringList{QStringLiteral("----------"), QString(), QString()}));
  p.systems.ItemAs<Cls_DuvOutPlacement>(0)->v_nbOfAddressedIndoorsForCC = 2;
  EXPECT_EQ(RowTexts(rows[0]),
            (QStringList{QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("2")}));
  // A flag on the first membership makes no split row; without a group there are no rows.
  SplitCase first("- A B");
  EXPECT_EQ(first.Text(), "A B");
  EXPECT_TRUE(FillSystemRows(nullptr, &p.systems).empty());
}

TEST(ControlWiringSplits, Buttons) {
  SplitCase p("A - B C");
  const CenCoSystemRows rows = p.Rows();
  struct Case {
    int row;
    bool group;
    SCenCoSplitButtons buttons;  // add, remove, up, down
  };
  for (const Case& c :
       {Case{0, true, {false, false, false, true}}, Case{1, true, {false, true, false, false}},
        Case{2, true, {false, false, true, false}}, Case{3, true, {true, false, true, false}},
        Case{-1, true, {}}, Case{3, false, {}}}) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(UpdateButtons(rows, c.row, c.group), c.buttons);
  }
}

TEST(ControlWiringSplits, AddAndRemoveStoreTheFlagAtOnce) {
  SplitCase p("A - B C");
  CenCoSystemRows rows = p.Rows();
  // Not on the first row, nor on a row that follows a split.
  EXPECT_FALSE(AddSplit(rows, 0));
  EXPECT_FALSE(AddSplit(rows, 2));
  EXPECT_FALSE(RemoveSplit(rows, 0));
  EXPECT_TRUE(AddSplit(rows, 3));
  auto storedFlag = [](Cls_CenCoOutdoorInGroup* m) {
    Cls_CenCoOutdoorInGroup back(m->GetID(), m->GetFactory());
    return back.GetStartNewF1F2Group();
  };
  EXPECT_TRUE(storedFlag(rows[3].membership));
  EXPECT_EQ(p.Text(), "A - B - C");
  rows = p.Rows();
  EXPECT_TRUE(RemoveSplit(rows, 1));
  EXPECT_FALSE(storedFlag(rows[2].membership));
  EXPECT_EQ(p.Text(), "A B - C");
}

TEST(ControlWiringSplits, MovesAcrossTheNearestSplitOnly) {
  enum class Move { Up, Down, Drag };
  struct Case {
    const char* rows;
    Move move;
    int from, to;
    bool moved;
    const char* after;  // as read back from the stored memberships
  };
  const Case cases[] = {
      {"A - B C", Move::Up, 2, 0, true, "A B - C"},
      {"A - B C", Move::Down, 0, 0, true, "A B C"},
      {"A B - C - D", Move::Down, 0, 0, true, "B - A C - D"},
      {"A B - C", Move::Up, 1, 0, false, "A B - C"},
      {"A - B C", Move::Down, 2, 0, false, "A - B C"},
      // The last system of a line dragged two lines down crosses the first split only.
      {"A - B - C D", Move::Drag, 0, 5, true, "A B - C D"},
      {"A - B - C D", Move::Drag, 5, 0, true, "A - B D - C"},
      // No split between the two rows, or not a system row: refused.
      {"A B - C", Move::Drag, 1, 0, false, "A B - C"},
      {"A - B", Move::Drag, 0, 1, false, "A - B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " " << int(c.move) << " " << c.from);
    SplitCase p(c.rows);
    CenCoSystemRows rows = p.Rows();
    bool moved = false;
    switch (c.move) {
      case Move::Up:
        moved = MoveUp(rows, c.from);
        break;
      case Move::Down:
        moved = MoveDown(rows, c.from);
        break;
      case Move::Drag:
        EXPECT_EQ(CanDragTo(rows, c.from, c.to), c.moved);
        moved = DragTo(rows, c.from, c.to);
        break;
    }
    EXPECT_EQ(moved, c.moved);
    if (moved) StoreSystemOrder(p.g, rows);
    p.g->ClearCachedData();  // read the stored order and flags
    EXPECT_EQ(p.Text(), c.after);
  }
}

TEST(ControlWiringSplits, OrderAndSplitsReadBackAfterSaveAndOpen) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("splits.nolra"));
  {
    SplitCase p("A B - C - D");
    CenCoSystemRows rows = p.Rows();
    ASSERT_TRUE(MoveDown(rows, 1));  // B joins C
    StoreSystemOrder(p.g, rows);
    ASSERT_TRUE(AddSplit(p.Rows(), 3));
    EXPECT_EQ(p.Text(), "A - B - C - D");
    p.db.factory->SetDatabaseName(kDbProject, path);
    ASSERT_TRUE(p.db.factory->SaveFile(kDbProject, true));
  }
  ControlProject back(path);
  ASSERT_TRUE(back.db.connected);
  std::unique_ptr<Cls_CenCoControllerGroup> g = Cls_CenCoControllerGroup::GetUniqueRecord(true);
  ASSERT_NE(g, nullptr);
  std::unique_ptr<ObjectList> all =
      Cls_DuvOutPlacement::GetAllRecords(false, back.db.factory.get());
  EXPECT_EQ(SplitCase::Text(FillSystemRows(g.get(), all.get())), "A - B - C - D");
  ObjectList::ReleaseList(all);
}

TEST(ControlWiringScale, ScaleBoxFitAndZoom) {
  using namespace CentralWiringScale;
  for (const auto& [text, scale] :
       std::vector<std::pair<const char*, int>>{{"500", 150},
                                                {"5", 15},
                                                {"75", 75},
                                                {"75 %", 75},
                                                {"", 15},
                                                {"abc", 15},
                                                {"99999999999999999999", 150}})
    EXPECT_EQ(FromText(QString::fromUtf8(text)), scale) << text;
  struct Fit {
    int w, h, cw, ch, scale;
  };
  for (const Fit& f : {Fit{1000, 500, 2000, 2000, 100}, Fit{1000, 500, 500, 500, 50},
                       Fit{1000, 500, 755, 2000, 75}, Fit{10000, 100, 1000, 1000, 15},
                       Fit{0, 500, 500, 500, 40}, Fit{500, 500, 0, 500, 40}})
    EXPECT_EQ(FitScale(f.w, f.h, f.cw, f.ch, 40), f.scale) << f.w << "x" << f.h;
  EXPECT_EQ(FontHeight(100), -9);
  EXPECT_EQ(FontHeight(150), -13);

  int scale = 150;
  QPoint scroll(10, 10);
  EXPECT_FALSE(ZoomBy(scale, kWheelStep, {}, scroll));
  scale = 15;
  EXPECT_FALSE(ZoomBy(scale, -kWheelStep, {}, scroll));
  EXPECT_EQ(scale, 15);
  EXPECT_EQ(scroll, QPoint(10, 10));
  // The point under the mouse stays in place.
  scale = 100;
  scroll = QPoint(0, 0);
  ASSERT_TRUE(ZoomBy(scale, 50, {100, 40}, scroll));
  EXPECT_EQ(scale, 150);
  EXPECT_EQ(scroll, QPoint(50, 20));
  ASSERT_TRUE(ZoomBy(scale, -75, {100, 40}, scroll));
  EXPECT_EQ(scale, 75);
  EXPECT_EQ(scroll, QPoint(0, 0));  // never below 0
}
