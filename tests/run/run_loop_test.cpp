// Whole runs on the virtual platform: the keys of each step, the judgements
// and the review, what is recorded, the after-run keys and the redraw.
#include "run/run_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/judgement_rules.h"
#include "model/level_start.h"
#include "model/model_step.h"
#include "platform/ega_palette.h"
#include "platform/window_closed.h"
#include "records/plot_archive.h"
#include "tests/support/chart_pages.h"
#include "tests/support/game_fixture.h"

namespace tw::testing {
namespace {

constexpr int kSteps = kStepCount;

// The keys of a level-1 run that stays in office and leaves with honour:
// subsidies down to 0 at once, benefits following a rising target, raised
// to the full after year 8; F in every other step.
std::vector<std::string> OfficeKeys() {
  GameState state;
  RunState run;
  run.Level = 1;
  InitRunState(state, run);
  NoCurves none;
  std::vector<std::string> keys;
  for (int x = kFirstStepX; x <= kLastStepX; ++x) {
    SetStep(run, x);
    const float target = run.Years < 8 ? 25 + 35 * run.Years / 8 : 100;
    std::string key = "F";
    if (run.Subsidies > 0)
      key = "d";
    else if (run.Benefits < target)
      key = "b";
    run.StepKey = key;
    ModelStep(state, run, none);
    keys.push_back(key);
  }
  return keys;
}

std::vector<std::string> Repeat(const std::string& key, int count) { return std::vector<std::string>(static_cast<std::size_t>(count), key); }

class RunLoopTest : public GameTest {
 protected:
  RunLoopTest() {
    host.OfferAtEveryReadPoint();
    host.SetIdleLimit(200, 10000);
    game.PlayerName = "TEAM";
    game.run.Level = 1;
    files.files["NR"] = "0\r\n";
  }

  void Push(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) host.PushKey(key);
  }
  void Push(const std::string& key) { host.PushKey(key); }

  // Plays until the script runs out (the program then stands where the
  // script left it, as if the window had been closed there).
  void PlayUntilScriptEnds() {
    try {
      PlayRun(game);
    } catch (const WindowClosed&) {
      return;
    }
    ended_ = true;
  }
  bool Returned() const { return ended_; }

  int Tones(int hertz) const {
    return static_cast<int>(std::count_if(host.sounds().begin(), host.sounds().end(), [&](const SoundEvent& e) {
      return e.kind == SoundEvent::Kind::Tone && e.hertz == hertz;
    }));
  }
  bool Recorded() const { return files.files.count("Plot 1") == 1; }

  bool ended_ = false;
};

TEST_F(RunLoopTest, ARunThatStaysInOfficeIsJudgedReviewedAndRecorded) {
  const std::vector<std::string> keys = OfficeKeys();
  Push(keys);
  Push(" ");  // closes the review
  Push("q");
  PlayUntilScriptEnds();
  EXPECT_TRUE(Returned());
  EXPECT_EQ(game.state.Period1Failed, 0);
  EXPECT_EQ(game.state.Period2Failed, 0);
  EXPECT_EQ(game.state.FinalOutcome, 0);
  EXPECT_EQ(Tones(1010), 2);  // re-elected twice
  EXPECT_EQ(files.files["NR"], "1\r\n");
  ASSERT_TRUE(Recorded());
  const std::string& archive = files.files["Plot 1"];
  EXPECT_EQ(std::count(archive.begin(), archive.end(), '\n'), 562);
  EXPECT_EQ(archive.substr(archive.find("\r\n") + 2, 5), "\"d\"\r\n");
  ASSERT_EQ(files.files.count("Score"), 1u);
  EXPECT_EQ(files.files["Score"].substr(0, 9), "TEAM     ");
  for (int x = kFirstStepX; x <= kLastStepX; ++x)
    ASSERT_EQ(game.run.StepKeys[static_cast<std::size_t>(x)], keys[static_cast<std::size_t>(x - kFirstStepX)]) << x;
}

TEST_F(RunLoopTest, WithoutALeverKeyLevelOneEndsOutOfOfficeAndRecordsNothing) {
  Push(Repeat("F", kSteps));
  Push(" ");
  Push("q");
  PlayUntilScriptEnds();
  EXPECT_TRUE(Returned());
  EXPECT_EQ(game.state.Period1Failed, 1);
  EXPECT_EQ(game.state.FinalOutcome, 2);
  EXPECT_EQ(Tones(505), 2);
  EXPECT_FALSE(Recorded());
  EXPECT_EQ(files.files.count("Score"), 0u);
  EXPECT_EQ(files.files["NR"], "0\r\n");
}

TEST_F(RunLoopTest, QuitAtAnyStepRecordsNothing) {
  for (const int at : {0, 224, 560}) {
    SCOPED_TRACE(at);
    ended_ = false;
    std::vector<std::string> keys = OfficeKeys();
    keys.resize(static_cast<std::size_t>(at));
    Push(keys);
    Push("Q");
    PlayUntilScriptEnds();
    EXPECT_TRUE(Returned());
    EXPECT_EQ(game.run.StepX, static_cast<float>(kFirstStepX + at));
    EXPECT_FALSE(Recorded());
  }
}

TEST_F(RunLoopTest, ARestartedRunRecordsOnlyTheKeysOfTheFinishedAttempt) {
  std::vector<std::string> first = Repeat("b", 260);  // steps 40 … 299
  Push(first);
  Push("r");  // step 300
  Push(OfficeKeys());
  Push(" ");
  Push("q");
  PlayUntilScriptEnds();
  ASSERT_TRUE(Recorded());
  EXPECT_EQ(game.run.StepKeys[100], OfficeKeys()[60]);
  EXPECT_EQ(game.run.StepKeys[300], OfficeKeys()[260]);
  EXPECT_EQ(files.files["NR"], "1\r\n");
}

TEST_F(RunLoopTest, LClosingTheReviewOpensTheScoreListAndRecordsNothing) {
  Push(OfficeKeys());
  Push("l");
  Push("\r");  // an empty answer in the score list
  PlayUntilScriptEnds();
  EXPECT_TRUE(Returned());
  EXPECT_FALSE(Recorded());
  EXPECT_EQ(files.files["NR"], "0\r\n");
  EXPECT_EQ(game.run.ReplayMode, 0);
}

TEST_F(RunLoopTest, EnterAfterTheRunShowsTheReviewAgainWithoutRecordingAgain) {
  Push(OfficeKeys());
  Push(" ");
  Push("\r");  // after the run: the review again
  Push(" ");   // closes it
  Push("q");
  PlayUntilScriptEnds();
  EXPECT_TRUE(Returned());
  EXPECT_EQ(files.files["NR"], "1\r\n");
  EXPECT_EQ(files.files.count("Plot 2"), 0u);
  const std::string& score = files.files["Score"];
  EXPECT_EQ(std::count(score.begin(), score.end(), '\n'), 1);
}

TEST_F(RunLoopTest, AfterAnUnrecordedRunRStillRestarts) {
  Push(Repeat("F", kSteps));
  Push(" ");
  Push("r");
  Push("Q");  // first step of the new attempt
  PlayUntilScriptEnds();
  EXPECT_TRUE(Returned());
  EXPECT_EQ(game.run.StepX, kFirstStepX);
  EXPECT_FALSE(Recorded());
}

TEST_F(RunLoopTest, TheJudgementKeyIsTheNextStepsKey) {
  std::vector<std::string> keys = Repeat("F", 225);  // steps 40 … 264
  Push(keys);
  Push("Q");  // ends the first judgement, then quits at step 265
  PlayUntilScriptEnds();
  EXPECT_TRUE(Returned());
  EXPECT_EQ(game.run.StepX, 265);
}

TEST_F(RunLoopTest, YearMarksTickElevenTimesInMusicAndToneSettings) {
  for (const float mode : {3.0f, 4.0f}) {
    SCOPED_TRACE(mode);
    host.ClearSounds();
    game.state.SoundMode = mode;
    ended_ = false;
    Push(Repeat("F", kSteps));
    Push(" ");
    Push("q");
    PlayUntilScriptEnds();
    EXPECT_EQ(Tones(200), 11);
    EXPECT_EQ(Tones(2000), 11);
  }
}

// The steps whose average poverty warns, worked out from the model alone for
// a level-1 run without a lever key: yellow after year 8.5 above 20 %, red
// after year 9.5 above 10 %.
struct WarningSteps {
  std::vector<int> yellow, red;
};
WarningSteps ExpectedWarnings() {
  GameState state;
  RunState run;
  run.Level = 1;
  InitRunState(state, run);
  NoCurves none;
  WarningSteps steps;
  double sum = 0;
  for (int x = kFirstStepX; x <= kLastStepX; ++x) {
    SetStep(run, x);
    run.StepKey = "F";
    ModelStep(state, run, none);
    if (run.Years <= 8) continue;
    sum = static_cast<float>(sum + state.Poverty);
    const double average = static_cast<float>(sum / (x - 488));
    if (run.Years > 8.5f && average > 20) steps.yellow.push_back(x);
    if (run.Years > 9.5f && average > 10) steps.red.push_back(x);
  }
  return steps;
}

TEST_F(RunLoopTest, EachWarningShowsItsFlashForTwoDisplayFramesThenTheChartBackground) {
  const WarningSteps expected = ExpectedWarnings();
  // The run the steps are worked out for warns in both colours from the
  // first step each may: 517 (after year 8.5) and 573 (after year 9.5).
  ASSERT_FALSE(expected.yellow.empty());
  ASSERT_FALSE(expected.red.empty());
  EXPECT_EQ(expected.yellow.front(), 517);
  EXPECT_EQ(expected.red.front(), 573);

  for (const float mode : {1.0f, 2.0f, 4.0f}) {
    SCOPED_TRACE(mode);
    game.state.SoundMode = mode;
    ended_ = false;
    const Rgb yellow = BackgroundColour(Layout::Wide, 14), red = BackgroundColour(Layout::Wide, 12);
    const Rgb chart = BackgroundColour(Layout::Wide, 0);
    struct Wait {
      int step;
      Rgb bg;
      double from, until;
    };
    std::vector<Wait> waits;
    host.WatchWaits([&](const Frame& frame, std::optional<double> until) {
      waits.push_back({static_cast<int>(game.run.StepX), frame.palette[0], host.Now(), until.value_or(-1)});
    });
    Push(Repeat("F", kSteps));
    Push(" ");
    Push("q");
    PlayUntilScriptEnds();
    host.WatchWaits(nullptr);
    EXPECT_TRUE(Returned());
    // A flash is the waits in a row that show its colour (a key that comes
    // meanwhile ends one wait, and the rest of the flash is another), 1/30 s
    // in all; the wait after them shows the chart's background again.
    WarningSteps shown;
    for (std::size_t i = 0; i < waits.size();) {
      const Rgb bg = waits[i].bg;
      if (bg != yellow && bg != red) {
        ++i;
        continue;
      }
      const std::size_t first = i;
      while (i < waits.size() && waits[i].bg == bg) ++i;
      (bg == yellow ? shown.yellow : shown.red).push_back(waits[first].step);
      EXPECT_NEAR(waits[i - 1].until - waits[first].from, 18.2 / 30, 1e-6) << waits[first].step;
      ASSERT_LT(i, waits.size());
      EXPECT_EQ(waits[i].bg, chart) << waits[first].step;
    }
    // Without sound effects, no warning at all.
    const bool warns = mode != 1.0f;
    EXPECT_EQ(shown.yellow, warns ? expected.yellow : std::vector<int>{});
    EXPECT_EQ(shown.red, warns ? expected.red : std::vector<int>{});
  }
}

TEST_F(RunLoopTest, TheCursorShowsNeitherOnTheChartNorInATimedWaitOnlyAtTheReview) {
  // As the main menu leaves it.
  screen.SetCursorShape(true, 4, 4);
  struct Wait {
    bool cursor, timed;
    int page;
  };
  std::vector<Wait> waits;
  host.WatchWaits([&](const Frame& frame, std::optional<double> until) {
    waits.push_back({frame.cursorVisible, until.has_value(), screen.shownPage()});
  });
  Push(Repeat("F", kSteps));
  // Keys that come only once the program waits for them without a time limit.
  host.PushKeyAt(1e6, " ");
  host.PushKeyAt(2e6, "q");
  PlayUntilScriptEnds();
  ASSERT_TRUE(Returned());
  int review = 0, afterRun = 0;
  for (const Wait& w : waits) {
    if (!w.timed && w.page == 0) {
      EXPECT_TRUE(w.cursor);  // the review waits for its key on a page of text
      ++review;
      continue;
    }
    EXPECT_FALSE(w.cursor);
    if (!w.timed) ++afterRun;
  }
  EXPECT_EQ(review, 1);
  EXPECT_GE(afterRun, 1);  // the finished chart waits for the after-run key
}

// Plays the office run, records it as Plot 1, and loads it for a redraw.
class RedrawTest : public RunLoopTest {
 protected:
  void RecordOfficeRun() {
    Push(OfficeKeys());
    Push(" ");
    Push("q");
    PlayUntilScriptEnds();
    ASSERT_TRUE(Recorded());
    played_ = Snapshot();
  }
  using Page = ChartPageShot;
  Page Snapshot() const { return ShootChartPage(screen); }
  Page played_;
};

TEST_F(RedrawTest, ARedrawDrawsThePlayedCurvesAgainAndWritesNothing) {
  RecordOfficeRun();
  const auto before = files.files;
  game.run.ReplayMode = 1;
  game.ArchiveFileName = "Plot 1";
  game.run.ChartPage = 0;  // as after the menu's score list
  ASSERT_TRUE(LoadArchive(game));
  host.ClearSounds();
  ended_ = false;
  Push("q");
  PlayUntilScriptEnds();
  EXPECT_TRUE(Returned());
  EXPECT_EQ(game.run.ReplayMode, 0);
  EXPECT_EQ(files.files, before);
  EXPECT_EQ(Tones(1010), 0);  // no judgement
  EXPECT_EQ(screen.shownPage(), 1);
  EXPECT_EQ(CurvesDiffer(played_, Snapshot()), 0);
}

TEST_F(RedrawTest, ARedrawThatJudgesEveryStepEndsWithThePlayedRecords) {
  // What a program without a screen does to check a run: redraw its keys and
  // judge each step as a played run does.
  const std::vector<std::string> runs[] = {OfficeKeys(), Repeat("F", kSteps)};
  for (const std::vector<std::string>& keys : runs) {
    SCOPED_TRACE(keys.front());
    ended_ = false;
    game.run.ReplayMode = 0;
    game.state = GameState{};
    game.state.Language = "E";
    Push(keys);
    Push(" ");
    Push("q");
    PlayUntilScriptEnds();
    ASSERT_TRUE(Returned());
    const GameState played = game.state;

    game.state = GameState{};
    game.state.Language = "E";
    game.run.ReplayMode = 1;
    game.afterStep = [this] { JudgeStep(game.state, game.run); };
    ASSERT_EQ(StartRun(game), RunOutcome::RunFinished);
    game.afterStep = nullptr;
    const GameState& judged = game.state;
    EXPECT_EQ(judged.Period1Employment, played.Period1Employment);
    EXPECT_EQ(judged.Period1Poverty, played.Period1Poverty);
    EXPECT_EQ(judged.Period1Failed, played.Period1Failed);
    EXPECT_EQ(judged.Period2Employment, played.Period2Employment);
    EXPECT_EQ(judged.Period2Poverty, played.Period2Poverty);
    EXPECT_EQ(judged.Period2Failed, played.Period2Failed);
    EXPECT_EQ(judged.FinalEmployment, played.FinalEmployment);
    EXPECT_EQ(judged.FinalPoverty, played.FinalPoverty);
    EXPECT_EQ(judged.AveragePoverty, played.AveragePoverty);
    EXPECT_EQ(judged.FinalOutcome, played.FinalOutcome);
    EXPECT_EQ(judged.Score, played.Score);
  }
}

TEST_F(RedrawTest, ARecordedQuitOrRestartNeitherStopsNorRestartsARedraw) {
  RecordOfficeRun();
  std::string archive = files.files["Plot 1"];
  // Steps 100 and 101 of a foreign archive hold R and Q.
  std::size_t at = 0;
  for (int line = 0; line < 61; ++line) at = archive.find("\r\n", at) + 2;
  archive.replace(at, 5, "\"R\"\r\n");
  at = archive.find("\r\n", at) + 2;
  archive.replace(at, 5, "\"Q\"\r\n");
  files.files["Plot 1"] = archive;
  game.run.ReplayMode = 1;
  game.ArchiveFileName = "Plot 1";
  ASSERT_TRUE(LoadArchive(game));
  ended_ = false;
  Push("q");
  PlayUntilScriptEnds();
  EXPECT_TRUE(Returned());
  EXPECT_EQ(game.run.StepX, kLastStepX);
}

TEST_F(RedrawTest, YearMarksTickInARedrawToo) {
  game.state.SoundMode = 3;
  RecordOfficeRun();
  game.run.ReplayMode = 1;
  game.ArchiveFileName = "Plot 1";
  ASSERT_TRUE(LoadArchive(game));
  host.ClearSounds();
  ended_ = false;
  Push("q");
  PlayUntilScriptEnds();
  EXPECT_EQ(Tones(200), 11);
}

TEST_F(RedrawTest, AfterLAndANumberTheTwoChartsCanBeComparedPageByPage) {
  Push(OfficeKeys());
  Push(" ");
  Push("l");  // after the run: the score list
  Push("1");
  Push("\r");
  PlayUntilScriptEnds();
  ASSERT_TRUE(Returned());
  ASSERT_TRUE(Recorded());
  EXPECT_EQ(game.run.ShownPage, -1);
  ASSERT_EQ(game.run.ReplayMode, 1);
  ASSERT_EQ(game.ArchiveFileName, "Plot 1");
  const Page playedPage = [&] {
    screen.ShowPage(1);
    Page page = Snapshot();
    screen.ShowPage(0);
    return page;
  }();

  // What the main-menu entry does with the request.
  ASSERT_TRUE(LoadArchive(game));
  ended_ = false;
  Push("\r");  // the first ENTER only sets ShownPage to 0 and takes the key that waits
  Push("x");
  Push("\r");  // the next shows page 1, the played run
  PlayUntilScriptEnds();
  EXPECT_FALSE(Returned());
  EXPECT_EQ(screen.shownPage(), 1);
  EXPECT_EQ(game.run.ShownPage, -1);
  // Page 1 keeps the played chart; only the frame and the key line that the
  // redraw's start drew there before it turned to page 0 stand over it.
  const Page now = Snapshot();
  int changed = 0;
  for (int y = 0; y < 14 * 24; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool frame = ((x == 41 || x == 601) && y >= 38 && y <= 318) || ((y == 38 || y == 318) && x >= 41 && x <= 601);
      const std::size_t i = static_cast<std::size_t>(y * 640 + x);
      changed += !frame && now.pixels[i] != playedPage.pixels[i];
    }
  EXPECT_EQ(changed, 0);
}

TEST_F(RedrawTest, ARedrawAskedForAfterARunGoesToPageZeroAndFlipsBack) {
  Push(OfficeKeys());
  Push(" ");
  Push("l");
  Push("1");
  Push("\r");
  PlayUntilScriptEnds();
  ASSERT_TRUE(Recorded());
  screen.ShowPage(1);
  const Page playedPage = Snapshot();
  screen.ShowPage(0);
  ASSERT_TRUE(LoadArchive(game));
  ended_ = false;
  for (const char* key : {"\r", "x", "\r", "\r", "x"}) Push(key);  // page 0, page 1, page 0
  PlayUntilScriptEnds();
  EXPECT_EQ(screen.shownPage(), 0);
  EXPECT_EQ(game.run.ShownPage, 0);
  EXPECT_EQ(CurvesDiffer(playedPage, Snapshot()), 0);
}

}  // namespace
}  // namespace tw::testing
