#include "tests/platform/platform_fixture.h"

#include <functional>
#include <optional>

namespace tw::testing {
namespace {

using KeyboardTest = PlatformTest;

const std::string kF1{"\0\x3b", 2};

TEST_F(KeyboardTest, WaitKeyReturnsTheKeysInOrderWithoutEcho) {
  host.PushKey("a");
  host.PushKey(kF1);
  host.PushKey("\r");
  EXPECT_EQ(keyboard.WaitKey(), "a");
  EXPECT_EQ(keyboard.WaitKey(), kF1);
  EXPECT_EQ(keyboard.WaitKey(), "\r");
  EXPECT_EQ(Row(1), "");
  EXPECT_THROW(keyboard.WaitKey(), ScriptEnded);
}

TEST_F(KeyboardTest, WaitKeySkipsPressesThatEnterNothing) {
  host.PushKey("");
  host.PushKey("x");
  EXPECT_EQ(keyboard.WaitKey(), "x");
}

TEST_F(KeyboardTest, PollKeyReturnsAtOnce) {
  EXPECT_EQ(keyboard.PollKey(), "");
  host.PushKeyAt(0, "q");
  EXPECT_EQ(keyboard.PollKey(), "q");
  EXPECT_EQ(keyboard.PollKey(), "");
  EXPECT_EQ(host.Now(), 0);
}

TEST_F(KeyboardTest, APollingLoopThatDrawsNeverWaits) {
  host.PushKeyAt(50, "p");
  for (int step = 0; step < 561; ++step) {
    screen.PlotPixel(step, 10, 3);
    ASSERT_EQ(keyboard.PollKey(), "");
  }
  EXPECT_EQ(host.Now(), 0);
}

TEST_F(KeyboardTest, AnIdlePollingLoopWaitsForItsKeyWithoutADeadline) {
  host.PushKeyAt(50, "r");
  std::vector<std::optional<double>> deadlines;
  host.WatchWaits([&](const Frame&, std::optional<double> until) { deadlines.push_back(until); });
  int polls = 0;
  std::string key;
  while ((key = keyboard.PollKey()).empty()) ++polls;
  EXPECT_EQ(key, "r");
  EXPECT_EQ(host.Now(), 50);
  // The first poll only looks; nothing was drawn since it found nothing, so
  // the next one waits for the key however long it takes.
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(deadlines, (std::vector<std::optional<double>>{0.0, std::nullopt}));
  // Something drawn, a tone or a pause after a poll that found nothing: the
  // next poll only looks again.
  EXPECT_EQ(keyboard.PollKey(), "");
  for (const auto& between : std::vector<std::function<void()>>{[&] { screen.PlotPixel(1, 1, 3); },
                                                                 [&] { speaker.Tone(440, 1); },
                                                                 [&] { keyboard.PauseOrKey(1); }}) {
    between();
    deadlines.clear();
    EXPECT_EQ(keyboard.PollKey(), "");
    ASSERT_FALSE(deadlines.empty());
    EXPECT_EQ(deadlines.back(), host.Now());
  }
}

TEST_F(KeyboardTest, TheSixteenthKeyTypedAheadIsLost) {
  for (int i = 0; i < 16; ++i) host.PushKeyAt(1, std::string(1, static_cast<char>('a' + i)));
  keyboard.PauseOrKey(1);
  EXPECT_EQ(keyboard.waiting(), 15u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(keyboard.PollKey(), std::string(1, static_cast<char>('a' + i)));
  EXPECT_EQ(keyboard.PollKey(), "");
}

TEST_F(KeyboardTest, PauseTicksAre18ToTheSecond) {
  const std::pair<int, long long> cases[] = {{0, 0}, {1, 18}, {2, 36}, {5, 91}, {20, 364}, {-3, 0}};
  for (const auto& [seconds, ticks] : cases) {
    const double start = host.Now();
    keyboard.PauseOrKey(seconds);
    EXPECT_EQ(host.Now() - start, static_cast<double>(ticks)) << seconds << " s";
    EXPECT_EQ(KeyboardModel::PauseTicks(seconds), ticks);
  }
}

TEST_F(KeyboardTest, AKeyThatEndsAPauseIsReadNext) {
  host.PushKeyAt(5, "f");
  keyboard.PauseOrKey(20);
  EXPECT_EQ(host.Now(), 5);
  EXPECT_EQ(keyboard.PollKey(), "f");
}

TEST_F(KeyboardTest, APauseEndedByShiftLeavesNothingInTheBuffer) {
  host.PushKeyAt(7, "");
  keyboard.PauseOrKey(1);
  EXPECT_EQ(host.Now(), 7);
  EXPECT_EQ(keyboard.waiting(), 0u);
  EXPECT_EQ(keyboard.PollKey(), "");
}

TEST_F(KeyboardTest, AKeyTypedAheadEndsAPauseAtOnce) {
  host.PushKeyAt(0, "a");
  EXPECT_EQ(keyboard.PollKey(), "a");
  host.PushKeyAt(0, "b");
  host.PushKeyAt(0, "c");
  EXPECT_EQ(keyboard.PollKey(), "b");  // c waits in the buffer
  keyboard.PauseOrKey(1);
  EXPECT_EQ(host.Now(), 0);
  EXPECT_EQ(keyboard.WaitKey(), "c");
}

TEST_F(KeyboardTest, AScriptedKeyArrivesAtTheNextWaitThatWaits) {
  host.PushKey("x");
  EXPECT_EQ(keyboard.PollKey(), "");  // a first poll only collects
  keyboard.PauseOrKey(1);
  EXPECT_EQ(host.Now(), 0);
  EXPECT_EQ(keyboard.PollKey(), "x");
}

// --- line input ---

TEST_F(KeyboardTest, ReadLineEchoesAndReturnsTheFieldWithoutItsBlanks) {
  screen.ShowPage(0);
  screen.SetColours(14, std::nullopt);
  screen.MoveCursor(12, 1);
  host.PushKeys("  42 \r");
  EXPECT_EQ(keyboard.ReadLine("Maximum Subvention? ", false), "42");
  EXPECT_EQ(Row(12), "Maximum Subvention?   42");
  EXPECT_TRUE(CellShows(12, 23, '4', 14));
  EXPECT_EQ(screen.cursorRow(), 13);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(KeyboardTest, ReadLineWithKeepLineLeavesTheCursorBehindTheText) {
  screen.MoveCursor(8, 10);
  host.PushKeys("TEAM\r");
  EXPECT_EQ(keyboard.ReadLine("", true), "TEAM");
  EXPECT_EQ(screen.cursorRow(), 8);
  EXPECT_EQ(screen.cursorColumn(), 14);
}

TEST_F(KeyboardTest, BackspaceRubsOutTheLastCharacter) {
  screen.ShowPage(0);
  host.PushKeys("abc\b\bX\r");
  EXPECT_EQ(keyboard.ReadLine("> ", true), "aX");
  EXPECT_EQ(Row(1), "> aX");
  EXPECT_EQ(screen.cursorColumn(), 5);

  screen.MoveCursor(3, 1);
  host.PushKeys("\b\bok\r");  // nothing to rub out at the start
  EXPECT_EQ(keyboard.ReadLine("", true), "ok");
  EXPECT_EQ(Row(3), "ok");
}

TEST_F(KeyboardTest, EscapeIsTypedLikeACharacter) {
  screen.MoveCursor(8, 10);
  host.PushKeys("\x1b\r");
  EXPECT_EQ(keyboard.ReadLine("", true), "\x1b");
  EXPECT_TRUE(CellShows(8, 10, 27, screen.foreground()));
}

TEST_F(KeyboardTest, ReadLineIgnoresKeysWithoutACharacter) {
  host.PushKey(kF1);
  host.PushKey("");
  host.PushKeys("1\t2\r");
  EXPECT_EQ(keyboard.ReadLine("", true), "12");
}

TEST_F(KeyboardTest, ALineWithACommaIsRefusedAndAskedForAgain) {
  screen.ShowPage(0);
  screen.MoveCursor(12, 1);
  host.PushKeys("1,5\r30\r");
  EXPECT_EQ(keyboard.ReadLine("Maximum Subvention? ", false), "30");
  EXPECT_EQ(Row(12), "Maximum Subvention? 1,5");
  EXPECT_EQ(Row(13), "?Redo from start");
  EXPECT_EQ(Row(14), "Maximum Subvention? 30");
  EXPECT_EQ(screen.cursorRow(), 15);
}

TEST_F(KeyboardTest, CommasBetweenDoubleQuotesAreOneField) {
  const std::pair<std::string_view, bool> cases[] = {
      {"a,b", true}, {"\"a,b\"", false}, {"\"a\",b", true}, {"\"a,b", false}, {",", true}, {"a b", false},
  };
  for (const auto& [line, refused] : cases) EXPECT_EQ(HoldsMoreThanOneField(line), refused) << line;

  host.PushKeys("\"Smith, J\"\r");
  EXPECT_EQ(keyboard.ReadLine("", true), "\"Smith, J\"");
}

TEST_F(KeyboardTest, ALineGoesOnInTheRowsBelowItsStart) {
  // A name at the narrow name prompt and a number after a wide prompt, both
  // longer than what is left of their row, come back whole.
  struct Case {
    bool wide;
    std::string prompt;
    std::string typed;
  };
  const Case cases[] = {
      {false, std::string(9, '.'), std::string(44, 'n')},
      {true, std::string(20, '.'), std::string(70, '7')},
      {true, "", std::string(200, 'w')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.size());
    if (c.wide) screen.ShowPage(0);
    screen.ClearScreen();
    screen.MoveCursor(3, 1);
    host.PushKeys(c.typed + "\r");
    EXPECT_EQ(keyboard.ReadLine(c.prompt, true), c.typed);
    const auto columns = static_cast<std::size_t>(screen.columns());
    const std::string shown = c.prompt + c.typed;
    EXPECT_EQ(Row(3), shown.substr(0, columns));
    EXPECT_EQ(Row(4), shown.substr(columns, columns));
    // the cursor behind the last character
    const auto end = shown.size();
    EXPECT_EQ(screen.cursorRow(), 3 + static_cast<int>((end - 1) / columns));
    EXPECT_EQ(screen.cursorColumn(), static_cast<int>((end - 1) % columns) + 2);
  }
}

TEST_F(KeyboardTest, ALongLineScrollsAndBackspaceGoesBackAcrossRows) {
  screen.ShowPage(0);
  screen.MoveCursor(23, 1);
  screen.WriteText("above", true);
  // 85 characters from row 24: the screen scrolls once, and five rub-outs
  // and a sixth bring the cursor back to the end of the first row.
  host.PushKeys(std::string(80, 'a') + "bcdef" + "\b\b\b\b\b\bZ\r");
  EXPECT_EQ(keyboard.ReadLine("", true), std::string(79, 'a') + "Z");
  EXPECT_EQ(Row(22), "above");
  EXPECT_EQ(Row(23), std::string(79, 'a') + "Z");
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(screen.cursorRow(), 23);
  EXPECT_EQ(screen.cursorColumn(), 81);

  // Without the keep-line flag the cursor goes below the whole line.
  screen.MoveCursor(10, 70);
  host.PushKeys("0123456789abcdefghij\r");
  EXPECT_EQ(keyboard.ReadLine("? ", false), "0123456789abcdefghij");
  EXPECT_EQ(Row(11), "9abcdefghij");
  EXPECT_EQ(screen.cursorRow(), 12);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(KeyboardTest, ALineHoldsAtMost255CharactersAndRow25OnlyItsOwnRow) {
  screen.ShowPage(0);
  screen.MoveCursor(2, 1);
  host.PushKeys(std::string(300, 'x') + "\r");
  EXPECT_EQ(keyboard.ReadLine("", true), std::string(255, 'x'));
  EXPECT_EQ(Row(6), "");

  // Row 25 cannot move on to another row: the field ends at its end.
  screen.MoveCursor(25, 75);
  host.PushKeys("abcdefgh\bZ\r");
  EXPECT_EQ(keyboard.ReadLine("", true), "abcdeZ");
  EXPECT_EQ(Row(25), std::string(74, ' ') + "abcdeZ");
}

TEST_F(KeyboardTest, EachWaitShowsTheCursorOnlyWhenItWaitsForTheKeyOfAPageOfText) {
  std::vector<bool> shown;
  host.WatchWaits([&](const Frame& frame, std::optional<double>) { shown.push_back(frame.cursorVisible); });
  const auto cursorAt = [&](auto&& wait) {
    shown.clear();
    wait();
    return shown;
  };
  using Shown = std::vector<bool>;
  screen.ShowPage(0);
  screen.SetCursorShape(true, 12, 13);
  host.PushKeyAt(10, "a");
  EXPECT_EQ(cursorAt([&] { keyboard.WaitKey(); }), Shown{true});
  EXPECT_EQ(cursorAt([&] { keyboard.PauseOrKey(1); }), Shown{false});
  EXPECT_EQ(cursorAt([&] { speaker.Tone(440, 1); }), Shown{false});
  host.PushKeyAt(100, "b");
  // The first poll only looks; the next one waits for the key.
  EXPECT_EQ(cursorAt([&] {
              keyboard.PollKey();
              keyboard.PollKey();
            }),
            (Shown{false, true}));
  host.PushKeys("x\r");
  EXPECT_EQ(cursorAt([&] { keyboard.ReadLine("", true); }), (Shown{true, true}));

  // Over a chart the cursor shows only where a line is typed.
  screen.ShowPage(1);
  screen.PlotPixel(3, 3, 14);
  host.PushKeys("yz\r");
  EXPECT_EQ(cursorAt([&] { keyboard.WaitKey(); }), Shown{false});
  EXPECT_EQ(cursorAt([&] { keyboard.ReadLine("", true); }), (Shown{true, true}));
}

TEST_F(KeyboardTest, LineInputShowsTheCursorOnlyWhileItReads) {
  host.PushKeys("x");
  EXPECT_THROW(keyboard.ReadLine("", true), ScriptEnded);
  EXPECT_FALSE(screen.CurrentFrame(true).cursorVisible);
}

}  // namespace
}  // namespace tw::testing
