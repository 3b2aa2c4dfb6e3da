#include "tests/platform/platform_fixture.h"

namespace tw::testing {
namespace {

using VirtualHostTest = PlatformTest;

TEST_F(VirtualHostTest, AWaitWithoutADeadlineAndNoKeyLeftEndsTheScript) {
  try {
    keyboard.WaitKey();
    FAIL() << "no exception";
  } catch (const WindowClosed& e) {  // ends the program like a closed window
    EXPECT_STREQ(e.what(), "key script ended");
  }
}

TEST_F(VirtualHostTest, TimedKeysArriveWhenTheClockReachesThem) {
  host.PushKeyAt(30, "a");
  host.PushKeyAt(30.5, "b");
  host.PushKeyAt(100, "c");
  keyboard.PauseOrKey(1);  // to 18: nothing
  EXPECT_EQ(host.Now(), 18);
  EXPECT_EQ(keyboard.WaitKey(), "a");
  EXPECT_EQ(host.Now(), 30);
  EXPECT_EQ(keyboard.WaitKey(), "b");
  EXPECT_EQ(host.Now(), 30.5);
  EXPECT_EQ(keyboard.WaitKey(), "c");
  EXPECT_EQ(host.Now(), 100);
}

TEST_F(VirtualHostTest, AKeyScriptedForThePastArrivesAtOnce) {
  keyboard.PauseOrKey(2);
  host.PushKeyAt(10, "late");
  EXPECT_EQ(keyboard.PollKey(), "late");
  EXPECT_EQ(host.Now(), 36);
}

TEST_F(VirtualHostTest, AClosedWindowStaysClosed) {
  host.PushKey("a");
  host.PushClose();
  host.PushKey("b");
  EXPECT_EQ(keyboard.WaitKey(), "a");
  EXPECT_THROW(keyboard.WaitKey(), WindowClosed);
  EXPECT_THROW(keyboard.PollKey(), WindowClosed);
  EXPECT_EQ(host.keysLeft(), 1u);
}

TEST_F(VirtualHostTest, AProgramLeftIdleAfterTheLastKeyIsEnded) {
  host.SetIdleLimit(1000, 500);
  // pausing for ever
  EXPECT_THROW(for (;;) keyboard.PauseOrKey(1), ScriptEnded);
  EXPECT_GT(host.Now(), 1000);
  EXPECT_LT(host.Now(), 1100);
}

TEST_F(VirtualHostTest, AProgramPollingForEverAtAStandingClockIsEnded) {
  host.SetIdleLimit(1000, 500);
  int polls = 0;
  EXPECT_THROW(
      for (;;) {
        screen.PlotPixel(1, 1, polls++ % 16);
        keyboard.PollKey();
      },
      ScriptEnded);
  EXPECT_EQ(polls, 501);
}

TEST_F(VirtualHostTest, EachWaitShowsTheFrameOnceItChanged) {
  keyboard.PollKey();
  keyboard.PauseOrKey(1);
  EXPECT_EQ(host.framesShown(), 1u);
  screen.WriteText("x", false);
  keyboard.PauseOrKey(1);
  EXPECT_EQ(host.framesShown(), 2u);
}

TEST(VirtualClockTest, SaysTheDateAndTimeItIsGiven) {
  VirtualClock clock;
  clock.Set("06-15-1994", "14:03:27");
  EXPECT_EQ(clock.Date(), "06-15-1994");
  EXPECT_EQ(clock.Time(), "14:03:27");
}

TEST_F(VirtualHostTest, OfferedAtEveryReadPointAScriptKeyMeetsEachReadThatTakesOne) {
  host.OfferAtEveryReadPoint();
  host.PushKeys("abc");
  EXPECT_EQ(keyboard.PollKey(), "a");  // a poll is a read point
  keyboard.PauseOrKey(1);              // b arrives and ends the pause at once
  EXPECT_EQ(host.Now(), 0);
  speaker.Tone(440, 2);  // the buffer holds b: the tone plays its time and takes nothing
  EXPECT_EQ(host.Now(), 2);
  EXPECT_EQ(keyboard.PollKey(), "b");
  EXPECT_EQ(keyboard.WaitKey(), "c");
  EXPECT_EQ(keyboard.PollKey(), "");
}

}  // namespace
}  // namespace tw::testing
