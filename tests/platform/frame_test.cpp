// What the backends read off a frame alike: whether its cursor changed, and
// the cell and scan lines it covers.
#include "platform/frame.h"

#include <gtest/gtest.h>

namespace tw::testing {
namespace {

Frame Wide(bool visible, int row, int column, int first = 12, int last = 13) {
  Frame f;
  f.width = 640;
  f.height = 350;
  f.cellHeight = 14;
  f.cursorVisible = visible;
  f.cursorRow = row;
  f.cursorColumn = column;
  f.cursorFirstLine = first;
  f.cursorLastLine = last;
  return f;
}

TEST(FrameTest, AHiddenCursorIsTheSameWhereverItStands) {
  const struct {
    const char* name;
    Frame a, b;
    bool same;
  } cases[] = {
      {"hidden, moved", Wide(false, 1, 1), Wide(false, 5, 9, 0, 13), true},
      {"visible, standing", Wide(true, 5, 9), Wide(true, 5, 9), true},
      {"visible, moved", Wide(true, 5, 9), Wide(true, 5, 10), false},
      {"visible, reshaped", Wide(true, 5, 9), Wide(true, 5, 9, 0, 13), false},
      {"shown", Wide(false, 5, 9), Wide(true, 5, 9), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SameCursor(c.a, c.b), c.same);
    EXPECT_EQ(SameCursor(c.b, c.a), c.same);
  }
}

TEST(FrameTest, TheCursorCellAndItsScanLines) {
  EXPECT_FALSE(CursorCellOf(Wide(false, 5, 9)));
  EXPECT_FALSE(CursorCellOf(Wide(true, 26, 1)));  // below the picture
  EXPECT_FALSE(CursorCellOf(Wide(true, 1, 81)));  // right of it
  const std::optional<CursorCell> cell = CursorCellOf(Wide(true, 2, 3));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->x, 16);
  EXPECT_EQ(cell->y, 14);
  EXPECT_EQ(cell->height, 14);
  EXPECT_FALSE(cell->Covers(11));
  EXPECT_TRUE(cell->Covers(12));
  EXPECT_TRUE(cell->Covers(13));
  // A first line below the last wraps round the cell.
  const std::optional<CursorCell> wrapped = CursorCellOf(Wide(true, 1, 1, 12, 1));
  ASSERT_TRUE(wrapped);
  for (int line = 0; line < 14; ++line) EXPECT_EQ(wrapped->Covers(line), line <= 1 || line >= 12) << line;
}

}  // namespace
}  // namespace tw::testing
