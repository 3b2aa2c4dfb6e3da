// The whole program through RunProgram, as the window and the session
// runner start it: the ways out, the menu's activities and their way back,
// and a level-3 run from the menu to the comparison of two charts.
#include "shell/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/game_state.h"
#include "model/level_start.h"
#include "model/model_step.h"
#include "platform/directory_files.h"
#include "platform/pager.h"
#include "platform/window_closed.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/chart_pages.h"
#include "text/number_forms.h"

namespace tw::testing {
namespace {

class ProgramTest : public ShellTest {
 protected:
  ProgramTest() {
    host.OfferAtEveryReadPoint();
    host.SetIdleLimit(200, 10000);
    files.files["NR"] = "0\r\n";
  }

  void Push(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) host.PushKey(key);
  }
  // Runs the program on the keys pushed so far: true when it ended on its
  // own, false when it still waited for a key as the script ran out.
  bool ProgramEnds() {
    return Returns([this] { RunProgram(game); });
  }
  std::string Ship(std::string_view name) {
    DirectoryFiles data(TALERWERK_DATA_DIR);
    const std::string content = data.Read(name).value_or("");
    EXPECT_FALSE(content.empty()) << name;
    files.files[std::string(name)] = content;
    return content;
  }
  // Keys for every "-- More --" of the pager, and more: the rest is typed
  // into the line read after it.
  void PageThrough(const std::string& content) {
    for (std::size_t i = 0; i < PagerRows(content, 80).size() / 20 + 1; ++i) host.PushKey(" ");
  }
  bool MenuShown() const { return screen.layout() == Layout::Narrow && Row(4) == "           T A L E R W E R K"; }
  std::string LevelOnTheMenu() const {
    const std::string row = Row(23);
    return row.substr(row.find_last_of(' ') + 1);
  }
};

TEST_F(ProgramTest, TheProgramEndsFromTheLanguageScreenTheNameOrTheMenu) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    bool menuShown;
  };
  const Case cases[] = {
      {"ESC on the language screen", {"\x1b"}, false},
      {"a name of ESC alone", {"e", "\x1b", "\r"}, false},
      {"9 on the menu", {"e", "K", "i", "m", "\r", "9"}, true},
      {"ESC on the menu", {"d", "\r", "\x1b"}, true},
      {"ESC after a refused key", {"n", "\r", "0", "\x1b"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Push(c.keys);
    EXPECT_TRUE(ProgramEnds());
    EXPECT_EQ(host.keysLeft(), 0u);
    EXPECT_EQ(MenuShown(), c.menuShown);
    // Nothing is written on the way out.
    EXPECT_EQ(files.files.size(), 1u);
    EXPECT_EQ(files.files["NR"], "0\r\n");
  }
}

TEST_F(ProgramTest, AClosedWindowUnwindsThroughTheProgram) {
  Push({"e", "\r"});
  host.PushClose();
  EXPECT_THROW(RunProgram(game), WindowClosed);
}

TEST_F(ProgramTest, EnterOnTheFirstMenuOpensTheHelpAndEveryActivityComesBackToTheMenu) {
  const std::string help = Ship("talhelpe.dos");
  Push({"e", "\r", "\r"});  // the first menu: ENTER opens the help
  EXPECT_FALSE(ProgramEnds());
  EXPECT_EQ(screen.layout(), Layout::Wide);
  EXPECT_EQ(Row(1), PagerRows(help, 80)[0]);

  // Back from the help, the menu offers it again; ENTER shows it once more.
  Push({"e", "\r", "\r"});
  PageThrough(help);
  Push({"\r"});
  EXPECT_FALSE(ProgramEnds());
  EXPECT_TRUE(MenuShown());
  EXPECT_EQ(LevelOnTheMenu(), "5");

  Push({"e", "\r", "\r"});
  PageThrough(help);
  Push({"\r", "\r"});
  EXPECT_FALSE(ProgramEnds());
  EXPECT_EQ(screen.layout(), Layout::Wide);
  EXPECT_EQ(Row(1), PagerRows(help, 80)[0]);
}

TEST_F(ProgramTest, TheMenusChoicesLeadToTheirActivitiesAndBack) {
  std::vector<std::string> background = {"6"};
  for (std::size_t i = 0; i < PagerRows(Ship("talbacke.dos"), 80).size() / 20 + 1; ++i) background.push_back(" ");
  background.push_back("\r");
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // after the start-up, up to the next menu
    std::string level;
  };
  const Case cases[] = {
      {"the background text", background, "6"},
      {"a help text that is not there", {"5", "\r"}, "5"},
      {"the score list with an empty answer", {"7", "\r"}, "7"},
      // The load's message waits for ENTER; then the menu, not a redraw.
      {"a redraw of an archive that is not there", {"7", "5", "\r", "\r"}, "7"},
      {"the settings, letters on, sound unchanged", {"8", "y", "n"}, "8"},
      {"the settings again with ENTER", {"8", "n", "n", "\r", "y", "n"}, "8"},
      {"level 1, left with Q at once", {"1", "Q"}, "1"},
      {"level 2, left with Q after three steps", {"2", "b", "b", "s", "q"}, "2"},
      // Level 4 offers the negotiations first; ENTER declines them.
      {"level 4, a colour key, and level 4 again with R", {"4", "\r", "q", "P", "r", "\r", "q"}, "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Push({"e", "T", "\r"});
    Push(c.keys);
    EXPECT_FALSE(ProgramEnds());
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(LevelOnTheMenu(), c.level);
    EXPECT_EQ(game.run.ReplayMode, 0);
    EXPECT_EQ(host.keysLeft(), 0u);
    EXPECT_EQ(files.files["NR"], "0\r\n");
    EXPECT_EQ(files.files.count("Score"), 0u);
    EXPECT_EQ(files.files.count("Plot 1"), 0u);
  }
}

TEST_F(ProgramTest, TheSettingsHoldUntilTheProgramEnds) {
  Push({"e", "\r", "8", "y", "y", "3", "9"});
  EXPECT_TRUE(ProgramEnds());
  EXPECT_EQ(game.state.LabelCurves, 1);
  EXPECT_EQ(game.state.SoundMode, 3);
  // The next program start begins with the defaults again.
  Push({"e", "\r", "9"});
  EXPECT_TRUE(ProgramEnds());
  EXPECT_EQ(game.state.LabelCurves, 0);
  EXPECT_EQ(game.state.SoundMode, 2);
}

// The keys of a level-3 run under an agreement of 80 % maximum subsidies and
// 10 % minimum benefits that stays in office and leaves with honour:
// benefits follow a target rising from 20 % to 70 % over eight years and go
// to the full after that; subsidies go down to 0, except in the 20 steps
// before year 4 and the 30 before year 8, when they rise one point a step
// for the export they earn while the foreign country copies them late.
std::vector<std::string> Level3Keys() {
  GameState state;
  RunState run;
  run.Level = 3;
  state.TradeAgreement = "y";
  state.MaxSubsidies = 80;
  state.MinBenefits = 10;
  InitRunState(state, run);
  NoCurves none;
  std::vector<std::string> keys;
  for (int x = kFirstStepX; x <= kLastStepX; ++x) {
    SetStep(run, x);
    const float benefits = run.Years < 8 ? 20 + 50 * run.Years / 8 : 100;
    const bool rising = (x > 264 - 20 && x <= 264) || (x > 488 - 30 && x <= 488);
    std::string key = "F";
    if (rising)
      key = "s";
    else if (run.Subsidies > 0)
      key = "d";
    else if (run.Benefits < benefits)
      key = "b";
    run.StepKey = key;
    ModelStep(state, run, none);
    keys.push_back(key);
  }
  return keys;
}

class WholeRunTest : public ProgramTest {
 protected:
  using Page = ChartPageShot;
  Page Snapshot() const { return ShootChartPage(screen); }
  bool Shows(std::string_view text) const {
    for (int r = 1; r <= 25; ++r)
      if (screen.TextRow(r).find(text) != std::string::npos) return true;
    return false;
  }

  // Start-up, level 3 with the negotiations, the run, the review closed.
  void PlayLevel3() {
    Push({"e", "T", "E", "A", "M", "\r", "3"});
    Push({"y", "8", "0", "\r", "1", "0", "\r"});
    Push(Level3Keys());
    Push({" "});
  }
  // Each stage plays from the program's start on the files as they were.
  void FreshStart() {
    files.files = {{"NR", "0\r\n"}};
    host.ClearSounds();
  }
  // After the run: the score list, and archive 1 to redraw.
  void AskForTheRedraw() { Push({"l", "1", "\r"}); }
};

TEST_F(WholeRunTest, ALevel3RunIsNegotiatedJudgedReviewedRecordedRedrawnAndCompared) {
  // The run, waiting in the after-run keys with the chart on screen.
  PlayLevel3();
  EXPECT_FALSE(ProgramEnds());
  EXPECT_EQ(host.keysLeft(), 0u);
  EXPECT_EQ(game.state.TradeAgreement, "y");
  EXPECT_EQ(game.state.MaxSubsidies, 80);
  EXPECT_EQ(game.state.MinBenefits, 10);
  EXPECT_EQ(game.state.Period1Failed, 0);
  EXPECT_EQ(game.state.Period2Failed, 0);
  EXPECT_EQ(game.state.FinalOutcome, 0);
  const auto tones = [&](int hertz) {
    return std::count_if(host.sounds().begin(), host.sounds().end(), [&](const SoundEvent& e) {
      return e.kind == SoundEvent::Kind::Tone && e.hertz == hertz;
    });
  };
  EXPECT_EQ(tones(1010), 2);  // re-elected twice
  EXPECT_EQ(screen.shownPage(), 1);
  EXPECT_TRUE(Shows(" LEVEL 3"));
  EXPECT_TRUE(Shows(" With Trade Agreements "));
  const Page played = Snapshot();
  ASSERT_GT(CurvePixels(played), 1000);
  // The recording: counter, score line and archive.
  EXPECT_EQ(files.files["NR"], "1\r\n");
  const std::string score = DataFileForm(game.state.Score);
  ASSERT_EQ(files.files.count("Score"), 1u);
  EXPECT_EQ(files.files["Score"].substr(0, 9), "TEAM     ");
  ASSERT_EQ(files.files.count("Plot 1"), 1u);
  const std::string& archive = files.files["Plot 1"];
  EXPECT_EQ(archive.substr(0, archive.find("\r\n")), "3,\"y\",10,80," + score);
  EXPECT_EQ(std::count(archive.begin(), archive.end(), '\n'), 562);
  const auto recorded = files.files;

  // L and archive 1: the redraw goes to page 0, page 1 keeps the played run.
  FreshStart();
  PlayLevel3();
  AskForTheRedraw();
  EXPECT_FALSE(ProgramEnds());
  EXPECT_EQ(game.run.ReplayMode, 1);
  EXPECT_EQ(game.ArchiveFileName, "Plot 1");
  EXPECT_EQ(screen.shownPage(), 0);
  EXPECT_TRUE(Shows("REDRAW Plot 1"));
  EXPECT_EQ(CurvesDiffer(played, Snapshot()), 0);
  EXPECT_EQ(files.files, recorded);  // a redraw writes nothing

  // ENTER flips to the played run on page 1 and back.
  FreshStart();
  PlayLevel3();
  AskForTheRedraw();
  Push({"\r", "x", "\r"});
  EXPECT_FALSE(ProgramEnds());
  EXPECT_EQ(screen.shownPage(), 1);
  EXPECT_EQ(CurvesDiffer(played, Snapshot()), 0);
  EXPECT_FALSE(Shows("REDRAW Plot 1"));
  FreshStart();
  PlayLevel3();
  AskForTheRedraw();
  Push({"\r", "x", "\r", "\r", "x"});
  EXPECT_FALSE(ProgramEnds());
  EXPECT_EQ(screen.shownPage(), 0);
  EXPECT_TRUE(Shows("REDRAW Plot 1"));

  // Q leaves the redraw for the menu; the menu's score list draws the next
  // redraw on page 1; Q and 9 end the program.
  FreshStart();
  PlayLevel3();
  AskForTheRedraw();
  Push({"q", "7", "1", "\r"});
  EXPECT_FALSE(ProgramEnds());
  EXPECT_EQ(screen.shownPage(), 1);
  EXPECT_EQ(game.run.ChartPage, 1);
  EXPECT_TRUE(Shows("REDRAW Plot 1"));
  EXPECT_EQ(CurvesDiffer(played, Snapshot()), 0);

  FreshStart();
  PlayLevel3();
  AskForTheRedraw();
  Push({"q", "7", "1", "\r", "q", "9"});
  EXPECT_TRUE(ProgramEnds());
  EXPECT_EQ(host.keysLeft(), 0u);
  EXPECT_EQ(game.run.ReplayMode, 0);
  EXPECT_TRUE(MenuShown());
  EXPECT_EQ(files.files, recorded);
}

}  // namespace
}  // namespace tw::testing
