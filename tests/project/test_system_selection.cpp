// The selection of an outdoor system: the smallest outdoor model that carries its indoor
// units, the indoor models against it, and the limits of the chosen model.

#include <gtest/gtest.h>

#include "SelectionFixture.h"

using seltest::SelectionFixture;

namespace {

using OutdoorSelection = SelectionFixture;

// Rooms of 2.5, 3.4 and 5.0 kW take I28, I36 and I56 (index 120): A (100) is passed over
// without a message, B (160) carries them at 75 %.
TEST_F(OutdoorSelection, TheSmallestModelThatCarriesTheIndoorUnitsIsChosen) {
  AddABC();
  Cls_DuvIndPlacement* a = Unit(sys, 2.5);
  Cls_DuvIndPlacement* b = Unit(sys, 3.4);
  Cls_DuvIndPlacement* c = Unit(sys, 5.0);
  Calculate();
  EXPECT_EQ(ModelName(sys), "B");
  EXPECT_EQ(ModelName(a), "I28");
  EXPECT_EQ(ModelName(b), "I36");
  EXPECT_EQ(ModelName(c), "I56");
  EXPECT_DOUBLE_EQ(Ratio(), 75);
  EXPECT_EQ(sys->GetErrorLevel(), 0) << sys->GetErrorString().toStdString();
  for (auto* u : {a, b, c}) EXPECT_EQ(u->GetErrorCode(), 0) << u->GetErrorString().toStdString();
}

}  // namespace
