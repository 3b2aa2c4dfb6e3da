#include <gtest/gtest.h>

#include "model/game_state.h"

namespace tw {
namespace {

TEST(DelayLine, GivesItsStartValueFor54PushesThenTheValuePushed54Earlier) {
  DelayLine line;
  line.Fill(6);
  for (int i = 1; i <= 54; ++i) {
    line.Push(static_cast<float>(100 + i));
    EXPECT_EQ(line.Output(), 6) << "push " << i;
  }
  line.Push(155);
  EXPECT_EQ(line.Output(), 101);  // the first value pushed, 54 pushes earlier
  line.Push(156);
  EXPECT_EQ(line.Output(), 102);
}

TEST(DelayLine, PovertyHistoryShiftsOnlyItsFirst28Cells) {
  DelayLine history;
  history.Fill(0);
  for (int i = 1; i <= 40; ++i) history.Push(static_cast<float>(i), kPovertyHistoryLength);
  EXPECT_EQ(history.cell[1], 40);
  EXPECT_EQ(history.cell[28], 14);  // pushed 26 pushes before the last one
  EXPECT_EQ(history.cell[2], 40);   // a push sets cell 1 before it shifts
  EXPECT_EQ(history.cell[29], 0);
  EXPECT_EQ(history.cell[56], 0);
}

}  // namespace
}  // namespace tw
