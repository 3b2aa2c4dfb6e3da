#include "app/session/session_host.h"

#include <gtest/gtest.h>

#include "app/session/session_clock.h"
#include "platform/platform_models.h"
#include "platform/window_closed.h"

namespace tw::testing {
namespace {

std::vector<ScriptStep> Script(const char* text) {
  std::optional<ScriptError> error;
  auto steps = ParseSessionScript(text, error);
  EXPECT_FALSE(error);
  return steps;
}

struct Session {
  explicit Session(const char* text)
      : host(Script(text), [this](const std::string& name) {
          dumps.push_back(name + "@" + std::to_string(models.screen.cursorRow()));
          return true;
        }) {}
  SessionHost host;
  PlatformModels models{host, &host};
  std::vector<std::string> dumps;
};

TEST(SessionHostTest, KeysMeetTheReadPointsThatTakeThem) {
  Session s("type ab\nnone 2\ntype c\n");
  EXPECT_EQ(s.models.keyboard.PollKey(), "a");
  s.models.keyboard.PauseOrKey(1);  // b ends it at once
  EXPECT_EQ(s.host.Now(), 0);
  EXPECT_EQ(s.models.keyboard.PollKey(), "b");  // a read point: it uses up the first none
  s.models.keyboard.PauseOrKey(1);               // the second none: the pause runs out
  EXPECT_EQ(s.host.Now(), 18);
  EXPECT_EQ(s.models.keyboard.PollKey(), "c");
  EXPECT_THROW(s.models.keyboard.WaitKey(), WindowClosed);  // the script is over
}

TEST(SessionHostTest, IdleLetsTimedWaitsRunOutUntilTheGameWaitsForThePlayer) {
  Session s("idle\ndump waiting\ntype x\n");
  s.models.keyboard.PauseOrKey(1);
  s.models.speaker.Tone(440, 3);
  EXPECT_EQ(s.host.Now(), 21);
  EXPECT_TRUE(s.dumps.empty());
  s.models.screen.MoveCursor(5, 1);
  EXPECT_EQ(s.models.keyboard.WaitKey(), "x");
  EXPECT_EQ(s.dumps, (std::vector<std::string>{"waiting@5"}));
  EXPECT_EQ(s.host.sounds().size(), 1u);
}

TEST(SessionHostTest, ATonePlayedAfterAnEmptyPollIsNoWaitForThePlayer) {
  // A step of the music setting: its poll finds no key, and the music that
  // sets its pace follows without anything drawn in between.
  Session s("idle\ndump waiting\ntype x\n");
  s.models.screen.WriteText("step", false);
  EXPECT_EQ(s.models.keyboard.PollKey(), "");
  s.models.speaker.Tone(440, 3);
  s.models.speaker.Rest(2);
  EXPECT_EQ(s.host.Now(), 5);
  EXPECT_TRUE(s.dumps.empty());
  EXPECT_EQ(s.models.keyboard.WaitKey(), "x");
  EXPECT_EQ(s.dumps.size(), 1u);
}

TEST(SessionHostTest, AnIdlePollingLoopIsWaitingForThePlayer) {
  Session s("idle\ntype q\n");
  s.models.screen.WriteText("chart", false);
  EXPECT_EQ(s.models.keyboard.PollKey(), "");   // the loop drew: idle uses this poll up
  EXPECT_EQ(s.models.keyboard.PollKey(), "q");  // nothing drawn since: the player is awaited
}

TEST(SessionHostTest, CountsTheScriptLinesNotReached) {
  Session s("type a\ntype bc\nidle\n");
  EXPECT_EQ(s.models.keyboard.WaitKey(), "a");
  EXPECT_EQ(s.models.keyboard.WaitKey(), "b");
  EXPECT_EQ(s.host.linesLeft(), 2u);
}

TEST(SessionHostTest, ADumpThatCannotBeWrittenEndsTheScriptThere) {
  std::vector<std::string> tried;
  SessionHost host(Script("type a\ndump first\ntype b\n"), [&](const std::string& name) {
    tried.push_back(name);
    return false;
  });
  PlatformModels models{host, &host};
  EXPECT_EQ(models.keyboard.WaitKey(), "a");
  EXPECT_THROW(models.keyboard.WaitKey(), WindowClosed);  // b is never typed
  EXPECT_EQ(tried, std::vector<std::string>{"first"});
  EXPECT_TRUE(host.dumpFailed());
  EXPECT_EQ(host.linesLeft(), 0u);
}

TEST(SessionClockTest, StartsWhereItIsToldAndRunsWithTheTicks) {
  double ticks = 0;
  const auto start = SessionClock::Parse("12-31-1999", "23:59:59");
  ASSERT_TRUE(start);
  SessionClock clock(*start, [&] { return ticks; });
  EXPECT_EQ(clock.Date(), "12-31-1999");
  EXPECT_EQ(clock.Time(), "23:59:59");
  ticks = 18.2;
  EXPECT_EQ(clock.Date(), "01-01-2000");
  EXPECT_EQ(clock.Time(), "00:00:00");
  for (const auto& [date, time] : {std::pair{"02-30-1990", "00:00:00"}, std::pair{"1-1-1990", "00:00:00"},
                                   std::pair{"01-01-1990", "24:00:00"}, std::pair{"01-01-1990", "0:0:0"}})
    EXPECT_FALSE(SessionClock::Parse(date, time)) << date << " " << time;
}

}  // namespace
}  // namespace tw::testing
