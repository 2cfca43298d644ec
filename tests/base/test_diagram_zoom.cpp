/*
 * Checks which edge of a diagram's client area a point selects for scrolling, and how a click
 * changes a list of selected references. The edge cases are independent of each other. The
 * selection test carries one list through all its steps, so each count rests on the updates before
 * it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/DiagramZoom.h"
#include "base/ObjectReference.h"

namespace {

TEST(DiagramZoom, EdgeZonesScrollOnlyWhereTheViewCanScroll) {
  using namespace DiagramZoom;
  // Scrolling ends at range minus client, 600 across and 500 down, so {0, 500} leaves nothing to
  // scroll at the lower edge.
  const QSize client(400, 300), range(1000, 800);
  struct Case {
    QPoint point, scroll;
    EEdgeScroll tag;
  };
  for (const Case& c : {Case{{200, 5}, {0, 50}, EdgeUp}, Case{{200, 5}, {0, 0}, EdgeNone},
                        Case{{200, 295}, {0, 0}, EdgeDown}, Case{{200, 295}, {0, 500}, EdgeNone},
                        Case{{5, 150}, {30, 0}, EdgeLeft}, Case{{5, 150}, {0, 0}, EdgeNone},
                        Case{{395, 150}, {0, 0}, EdgeRight}, Case{{395, 150}, {600, 0}, EdgeNone},
                        Case{{20, 20}, {50, 50}, EdgeNone}, Case{{200, 150}, {50, 50}, EdgeNone}})
    EXPECT_EQ(EdgeScrollOf(c.point, client, c.scroll, range), c.tag)
        << c.point.x() << "," << c.point.y() << " at " << c.scroll.x() << "," << c.scroll.y();
}

TEST(DiagramSelection, CtrlTogglesRightKeepsAndAPlainClickSelectsAlone) {
  using namespace DiagramSelection;
  ObjectList sel;
  const CTObjectReference a(5, 1), b(5, 2), c(7, 3);
  // The flags are: in the system, Ctrl, right button. The result tells whether the clicked object
  // is selected afterwards.
  EXPECT_TRUE(Update(sel, a, true, false, false));
  EXPECT_TRUE(Update(sel, b, true, true, false));  // Ctrl adds
  ASSERT_EQ(sel.Count(), 2);
  EXPECT_TRUE(Update(sel, a, true, false, true));  // right click on a selected one keeps all
  EXPECT_EQ(sel.Count(), 2);
  EXPECT_FALSE(Update(sel, a, true, true, false));  // Ctrl on a selected one removes it
  ASSERT_EQ(sel.Count(), 1);
  EXPECT_EQ(IndexOf(sel, b), 0);
  EXPECT_TRUE(Update(sel, c, true, false, true));  // right click elsewhere selects it alone
  ASSERT_EQ(sel.Count(), 1);
  EXPECT_EQ(IndexOf(sel, c), 0);
  EXPECT_TRUE(Update(sel, a, true, false, false));
  EXPECT_EQ(sel.Count(), 1);
  EXPECT_FALSE(Update(sel, b, false, true, false));  // not in the system: nothing selected
  EXPECT_EQ(sel.Count(), 0);
  Clear(sel);
}

}  // namespace
