// The screen's text as the page offers it to a screen reader: the shown
// page's rows as the screen holds them, in both layouts, on either page.
#include "platform/web/screen_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/screen_model.h"
#include "text/cp437.h"

namespace tw {
namespace {

std::string RowsOf(const ScreenModel& screen) {
  std::string rows;
  for (int row = 1; row <= ScreenModel::kRows; ++row) rows += Cp437ToUtf8(screen.TextRow(row)) + "\n";
  return rows;
}

TEST(ScreenText, HoldsTheShownPagesRowsAtTheirFullWidth) {
  ScreenModel screen;
  screen.MoveCursor(1, 1);
  screen.WriteText("Sprache: Deutsch", true);
  screen.MoveCursor(25, 40);
  screen.WriteText("\x81", false);  // ü in the last cell of the last row
  std::string narrow = ScreenText(screen.CurrentFrame());
  EXPECT_EQ(narrow, RowsOf(screen));
  EXPECT_EQ(narrow.substr(0, 41), "Sprache: Deutsch" + std::string(24, ' ') + "\n");
  EXPECT_EQ(narrow.substr(narrow.size() - 5), "  ü\n");

  // The wide layout's 80 columns; each page its own text.
  screen.ShowPage(1);
  screen.MoveCursor(3, 72);
  screen.WriteText("Score: 12", false);
  const std::string chart = ScreenText(screen.CurrentFrame());
  EXPECT_EQ(chart, RowsOf(screen));
  EXPECT_EQ(chart.size(), 25u * 81);
  EXPECT_NE(chart.find("Score: 12\n"), std::string::npos);
  screen.ShowPage(0);
  screen.WriteText("a dialog", false);
  EXPECT_EQ(ScreenText(screen.CurrentFrame()), RowsOf(screen));
  EXPECT_EQ(ScreenText(screen.CurrentFrame()).find("Score"), std::string::npos);
  screen.ShowPage(1);
  EXPECT_EQ(ScreenText(screen.CurrentFrame()), chart);
}

TEST(ScreenText, IsEmptyForAFrameWithoutText) { EXPECT_EQ(ScreenText(Frame{}), ""); }

}  // namespace
}  // namespace tw
