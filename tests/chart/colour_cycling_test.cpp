/*
 * Drives the four colour steps of colour_cycling.h on a virtual machine and checks both the
 * numbers they store and what they do to the screen. The arithmetic is checked from a table: each
 * row sets a colour and its partner in game.state, calls one step and compares both fields. The
 * other two tests watch the ScreenModel that the game draws on, using its version counter to tell
 * whether a step touched it.
 */
#include "chart/colour_cycling.h"

#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/pager.h"
#include "platform/virtual/virtual_platform.h"
#include "tests/platform/memory_files.h"

namespace tw::testing {
namespace {

class ColourCyclingTest : public ::testing::Test {
 protected:
  VirtualPlatform platform;
  ScreenModel& screen = platform.models.screen;
  MemoryFiles files;
  // Members are built in the order they stand: the pager is handed files and screen, and the game
  // is handed the pager, so each must follow what it refers to.
  FilePager pager{files, screen, platform.models.keyboard};
  Game game{Platform{screen, platform.models.keyboard, platform.models.speaker, platform.clock, files,
                     pager}};
};

struct Case {
  void (*next)(Game&);
  const char* name;
  // Pointers to members let one loop set and read whichever pair of fields a step works on.
  float GameState::*field;
  float GameState::*partner;
  float before, partnerValue, after;
};

constexpr Case kCases[] = {
    // P on the chart: 15 equals the background, 16 wraps to 1
    {NextChartForeground, "ChartFg", &GameState::ChartFg, &GameState::ChartBg, 14, 15, 1},
    // 16 wraps to 1, which is the background; it is not stepped past again
    {NextChartForeground, "ChartFg", &GameState::ChartFg, &GameState::ChartBg, 15, 1, 1},
    {NextChartForeground, "ChartFg", &GameState::ChartFg, &GameState::ChartBg, 6, 7, 8},
    {NextChartForeground, "ChartFg", &GameState::ChartFg, &GameState::ChartBg, 7, 0, 8},
    // O on the chart: 16 wraps to 0, and 15 is stepped past
    {NextChartBackground, "ChartBg", &GameState::ChartBg, &GameState::ChartFg, 15, 7, 0},
    {NextChartBackground, "ChartBg", &GameState::ChartBg, &GameState::ChartFg, 14, 15, 0},
    {NextChartBackground, "ChartBg", &GameState::ChartBg, &GameState::ChartFg, 0, 7, 1},
    {NextChartBackground, "ChartBg", &GameState::ChartBg, &GameState::ChartFg, 6, 7, 8},
    // the menu's colours step the same way
    {NextTextForeground, "TextFg", &GameState::TextFg, &GameState::TextBg, 15, 9, 1},
    {NextTextForeground, "TextFg", &GameState::TextFg, &GameState::TextBg, 8, 9, 10},
    {NextTextForeground, "TextFg", &GameState::TextFg, &GameState::TextBg, 14, 15, 1},
    {NextTextBackground, "TextBg", &GameState::TextBg, &GameState::TextFg, 9, 15, 10},
    {NextTextBackground, "TextBg", &GameState::TextBg, &GameState::TextFg, 14, 15, 0},
    {NextTextBackground, "TextBg", &GameState::TextBg, &GameState::TextFg, 15, 0, 0},
};

// The rows fix the order add, skip, wrap. From 15 beside 1 the sum 16 is compared with the partner
// first and only then wraps to 1; wrapping first would give 2.
TEST_F(ColourCyclingTest, EachStepAddsOneSkipsThePartnerAndWraps) {
  for (const Case& c : kCases) {
    game.state.*c.field = c.before;
    game.state.*c.partner = c.partnerValue;
    c.next(game);
    EXPECT_EQ(game.state.*c.field, c.after) << c.name << " from " << c.before << " beside " << c.partnerValue;
    EXPECT_EQ(game.state.*c.partner, c.partnerValue);
  }
}

TEST_F(ColourCyclingTest, TheChartBackgroundChangesTheDisplayAtOnceAndDrawsNothing) {
  screen.ShowPage(1);
  screen.SetColours(7, 0);
  screen.PlotPixel(10, 10, 7);
  // Read after the setup, so that only the step itself can account for a difference.
  const auto version = screen.version();
  game.state.ChartFg = 7;
  game.state.ChartBg = 0;
  NextChartBackground(game);
  EXPECT_EQ(screen.background(), 1);
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_NE(screen.version(), version);
  EXPECT_EQ(screen.Pixel(10, 10), 7);
  // Pixels hold palette indices: the empty neighbour stays 0, and the new background shows because
  // palette entry 0 now holds the blue of colour 1.
  EXPECT_EQ(screen.Pixel(11, 10), 0);
  EXPECT_EQ(screen.CurrentFrame().palette[0], (Rgb{0x00, 0x00, 0xAA}));
}

TEST_F(ColourCyclingTest, TheOtherStepsLeaveTheDisplayAlone) {
  // Set on the screen alone, so a step that passed its own colours on would show up here.
  screen.SetColours(15, 9);
  const auto version = screen.version();
  NextChartForeground(game);
  NextTextForeground(game);
  NextTextBackground(game);
  EXPECT_EQ(screen.version(), version);
  EXPECT_EQ(screen.foreground(), 15);
  EXPECT_EQ(screen.background(), 9);
}

}  // namespace
}  // namespace tw::testing
