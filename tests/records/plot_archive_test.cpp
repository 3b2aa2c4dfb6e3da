// The archive: the counter, the archive files and the score line a recorded
// run leaves, what is kept when a write fails, and the loading of an archive
// for a redraw.
#include "records/plot_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "model/judgement_rules.h"
#include "platform/directory_files.h"
#include "records/archive_counter.h"
#include "records/archive_file.h"
#include "records/score_list.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_directory.h"
#include "text/cp437.h"
#include "text/number_forms.h"

namespace tw::testing {
namespace {

using FileMap = std::map<std::string, std::string, std::less<>>;

// A finished run of level 3 with agreed limits, and a few keys that do not
// read back from plain quotes.
void SetUpFinishedRun(Game& game) {
  game.PlayerName = "TEAM";
  game.run.Level = 3;
  game.state.TradeAgreement = "y";
  game.state.MinBenefits = 20;
  game.state.MaxSubsidies = 80;
  game.state.Score = 145;
  game.state.FinalOutcome = kOutcomeNormalEnd;
  for (int x = kFirstStepX; x <= kLastStepX; ++x) game.run.StepKeys[static_cast<std::size_t>(x)].clear();
  game.run.StepKeys[40] = "b";
  game.run.StepKeys[41] = "\"";
  game.run.StepKeys[42] = "\r";
  game.run.StepKeys[43] = std::string("\0H", 2);
  game.run.StepKeys[600] = "d";
}

std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

class PlotArchiveTest : public GameTest {
 protected:
  PlotArchiveTest() {
    SetUpFinishedRun(game);
    platform.clock.Set("06-15-1994", "14:03:27");
    files.files["NR"] = "0\r\n";
    // A recording follows the last step: the chart is on page 1.
    screen.ShowPage(1);
    screen.SetChartViewport();
  }
  // Whether text in that colour stands on the row of page 0.
  bool PageZeroRowHasColour(int row, int colour) {
    const int shown = screen.shownPage();
    screen.ShowPage(0);
    bool found = false;
    for (int y = (row - 1) * 14; y < row * 14 && !found; ++y)
      for (int x = 0; x < 640 && !found; ++x) found = screen.Pixel(x, y) == colour;
    screen.ShowPage(shown);
    return found;
  }
};

TEST_F(PlotArchiveTest, ARecordedRunWritesItsArchiveTheCounterAndItsScoreLine) {
  RecordRun(game);
  EXPECT_EQ(files.files["NR"], "1\r\n");
  EXPECT_EQ(files.files["Score"], "TEAM     06-15-1994 14:03  3    145  1 \r\n");
  ASSERT_EQ(files.files.count("Plot 1"), 1u);
  const std::string& archive = files.files["Plot 1"];
  EXPECT_EQ(Lines(archive), 562u);
  EXPECT_EQ(archive.substr(0, archive.find("\r\n")), "3,\"y\",20,80,145");
  EXPECT_EQ(archive.substr(archive.size() - 5), "\"d\"\r\n");
  EXPECT_EQ(game.ArchiveNumber, 1);
  EXPECT_EQ(game.ArchiveFileName, "Plot 1");
  EXPECT_EQ(screen.shownPage(), 1);
  EXPECT_EQ(host.keysLeft(), 0u);  // nothing to read, nothing waited for

  // The next run follows it.
  game.PlayerName = "ANNA";
  RecordRun(game);
  EXPECT_EQ(files.files["NR"], "2\r\n");
  EXPECT_EQ(Lines(files.files["Score"]), 2u);
  EXPECT_EQ(files.files.count("Plot 2"), 1u);
}

TEST_F(PlotArchiveTest, ARunNotRecordedWritesNothing) {
  game.state.FinalOutcome = kOutcomeOverthrown;
  const FileMap before = files.files;
  RecordRun(game);
  EXPECT_EQ(files.files, before);
}

TEST_F(PlotArchiveTest, NumbersFollowWhatIsInUseAndNeverFallBackOntoIt) {
  // A number is in use by an archive's name or by a score line; the
  // counter is trusted only as far as they bear it out.
  const std::string listed12 = ScoreLine("ANNA", "01-01-1990", "00:00", 1, 5, 12);
  struct Case {
    const char* what;
    std::optional<std::string> counter;
    std::string score;
    float next;
  };
  const Case cases[] = {
      {"no counter file", std::nullopt, "", 10},
      {"a counter that is no number", "abc\r\n", "", 10},
      {"a negative counter", "-4\r\n", "", 10},
      {"a counter that is not whole", "2.5\r\n", "", 10},
      {"a counter behind the archives", "3\r\n", "", 10},
      {"a counter ahead that nothing bears out", "20\r\n", "", 10},
      {"an empty counter", "", "", 10},
      {"a score line whose archive is gone", "9\r\n", listed12, 13},
      {"a score line at the top of the numbers", "9\r\n", ScoreLine("ANNA", "01-01-1990", "00:00", 1, 5, 9999999), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files.files = {{"Plot 1", "one"}, {"Plot 7", "seven"}, {"PLOT 9", "nine"}, {"Plot 12x", "not ours"},
                   {"Plot ", "not ours"}, {"Score", c.score}};
    if (c.counter) files.files["NR"] = *c.counter;
    RecordRun(game);
    EXPECT_EQ(game.ArchiveNumber, c.next);
    const std::string name = ArchiveFileNameOf(c.next);
    EXPECT_EQ(Lines(files.files[name]), 562u);
    EXPECT_EQ(files.files["NR"], DataFileForm(c.next) + "\r\n");
    EXPECT_EQ(files.files["Plot 7"], "seven");
    EXPECT_EQ(files.files["PLOT 9"], "nine");
    EXPECT_NE(files.files["Score"].find(DisplayForm(c.next) + "\r\n"), std::string::npos);
  }
}

TEST_F(PlotArchiveTest, AFailedWriteIsNamedAndARunHasBothItsArchiveAndItsLineOrNeither) {
  struct Case {
    const char* failing;
    bool recorded;  // archive and score line
    bool counter;
  };
  const Case cases[] = {
      {"Plot 1", false, false},
      {"Score", false, false},
      {"NR", true, false},  // the numbers follow the archives without it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    files.files = {{"NR", "0\r\n"}};
    files.failing = {c.failing};
    screen.ShowPage(1);
    host.PushKeys("x\r");  // only ENTER ends the message
    RecordRun(game);
    EXPECT_EQ(host.keysLeft(), 0u);
    EXPECT_EQ(files.files.count("Plot 1"), c.recorded ? 1u : 0u);
    EXPECT_EQ(files.files.count("Score"), c.recorded ? 1u : 0u);
    EXPECT_EQ(files.files["NR"], c.counter ? "1\r\n" : "0\r\n");
    EXPECT_EQ(PageZeroRow(3), std::string("The file ") + c.failing + " cannot be written");
    EXPECT_EQ(PageZeroRow(4), "Please press ←┘ENTER");
    EXPECT_TRUE(PageZeroRowHasColour(3, 15));  // in the text colours
    // Back on the chart, in its colours, and the lock let go.
    EXPECT_EQ(screen.shownPage(), 1);
    EXPECT_EQ(screen.foreground(), 7);
    EXPECT_EQ(screen.background(), 0);
    EXPECT_FALSE(files.locked);
  }

  // Once the disk has room again, the next run takes the number after the
  // last one recorded.
  files.failing.clear();
  RecordRun(game);
  EXPECT_EQ(files.files["NR"], "2\r\n");
  EXPECT_EQ(files.files.count("Plot 2"), 1u);
  EXPECT_EQ(Lines(files.files["Score"]), 2u);
}

TEST_F(PlotArchiveTest, ARecordingHoldsTheLockAndABusyOneWritesNothing) {
  files.files = {{"NR", "0\r\n"}};
  RecordRun(game);
  EXPECT_EQ(files.locks, 1);
  EXPECT_FALSE(files.locked);

  // Without locks, as on some shares, the recording goes on all the same.
  files.lockOutcome = LockOutcome::Unsupported;
  RecordRun(game);
  EXPECT_EQ(files.files.count("Plot 2"), 1u);

  files.lockOutcome = LockOutcome::Busy;
  const FileMap before = files.files;
  host.PushKeys("\r");
  RecordRun(game);
  EXPECT_EQ(files.files, before);
  EXPECT_EQ(PageZeroRow(3), "The file Score is being written by another game");
  EXPECT_EQ(screen.shownPage(), 1);
}

TEST_F(PlotArchiveTest, ANumberAnotherGameTookMeanwhileIsSkipped) {
  // On a share without locks the name claims the number: another game made
  // "Plot 1" after this one chose it.
  class Racing final : public Files {
   public:
    explicit Racing(MemoryFiles& inner) : inner_(inner) {}
    std::optional<std::string> Read(std::string_view n, std::string* e) override { return inner_.Read(n, e); }
    std::optional<std::string> ReadPart(std::string_view n, std::uint64_t o, std::size_t s, std::string* e) override {
      return inner_.ReadPart(n, o, s, e);
    }
    FileStatus Append(std::string_view n, std::string_view b) override { return inner_.Append(n, b); }
    FileStatus Replace(std::string_view n, std::string_view b) override { return inner_.Replace(n, b); }
    FileStatus Create(std::string_view n, std::string_view b) override {
      if (claims_-- > 0) inner_.files[std::string(n)] = "another game's";
      return inner_.Create(n, b);
    }
    FileStatus Remove(std::string_view n) override { return inner_.Remove(n); }
    Locking Lock() override { return {LockOutcome::Unsupported, nullptr}; }
    std::optional<std::string> FindIgnoringCase(std::string_view n) override { return inner_.FindIgnoringCase(n); }
    std::vector<std::string> Names() override { return inner_.Names(); }

   private:
    MemoryFiles& inner_;
    int claims_ = 2;
  } racing(files);
  files.files = {{"NR", "0\r\n"}};
  FilePager racingPager{racing, screen, keyboard};
  Game racer{Platform{screen, keyboard, platform.models.speaker, platform.clock, racing, racingPager}};
  SetUpFinishedRun(racer);
  racer.state.Language = "E";
  RecordRun(racer);
  EXPECT_EQ(racer.ArchiveNumber, 3);
  EXPECT_EQ(files.files["Plot 1"], "another game's");
  EXPECT_EQ(files.files["Plot 2"], "another game's");
  EXPECT_EQ(Lines(files.files["Plot 3"]), 562u);
  EXPECT_NE(files.files["Score"].find(" 3 \r\n"), std::string::npos);
}

TEST_F(PlotArchiveTest, TheMessagesSpeakThePlayersLanguage) {
  struct Case {
    const char* letter;
    const char* notWritten;
    const char* busy;
  };
  const Case cases[] = {
      {"D", "Bestand NR nicht zu schreiben", "Bestand Score wird gerade von einem anderen Spiel geschrieben"},
      {"F", "Le fichier NR ne peut pas être écrit", "Le fichier Score est en cours d'écriture par un autre jeu"},
      {"A", "Bestånd NR ai tu schriwen", "Bestånd Score wårt jüst faan en öödern spal schraawen"},
      {"Y", "Bestân NR net te skriuwen", "Bestân Score wurdt no troch in oar spul skreaun"},
      {"N", "Bestand NR niet te schrijven", "Bestand Score wordt nu door een ander spel geschreven"},
      {"S", "Bestand NR nit tou skrieuwen", "Bestand Score wädt juust fon n uur Spil skrieuwen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    game.state.Language = c.letter;
    files.files = {{"NR", "0\r\n"}};
    files.failing = {"NR"};
    files.lockOutcome = LockOutcome::Held;
    host.PushKeys("\r");
    RecordRun(game);
    EXPECT_EQ(PageZeroRow(3), c.notWritten);
    files.lockOutcome = LockOutcome::Busy;
    host.PushKeys("\r");
    RecordRun(game);
    EXPECT_EQ(PageZeroRow(3), c.busy);
  }
}

TEST_F(PlotArchiveTest, NumbersEndWhereArchiveNamesStopBeingDigits) {
  // Ten million would be "Plot 1E+07", a name that later numbers share:
  // past the last number the lowest one that nothing bears is taken.
  files.files = {{"Plot 9999999", "hand-made"}, {"Plot 1", "one"}};
  RecordRun(game);
  EXPECT_EQ(game.ArchiveNumber, 2);
  EXPECT_EQ(files.files["NR"], "2\r\n");

  files.files = {{"Plot 9999998", "x"}};
  RecordRun(game);
  EXPECT_EQ(files.files["NR"], "9999999\r\n");
  EXPECT_EQ(files.files.count("Plot 9999999"), 1u);
}

TEST_F(PlotArchiveTest, ALoadedArchiveGivesBackTheRecordedRun) {
  RecordRun(game);
  const RunState recorded = game.run;
  const GameState state = game.state;
  game.run.Level = 1;
  game.state.TradeAgreement.clear();
  game.state.MinBenefits = game.state.MaxSubsidies = game.state.Score = 0;
  for (auto& key : game.run.StepKeys) key = "q";
  game.run.ReplayMode = 1;
  game.ArchiveFileName = "Plot 1";
  EXPECT_TRUE(LoadArchive(game));
  EXPECT_EQ(game.run.ReplayMode, 1);
  EXPECT_EQ(game.run.Level, 3);
  EXPECT_EQ(game.state.TradeAgreement, state.TradeAgreement);
  EXPECT_EQ(game.state.MinBenefits, 20);
  EXPECT_EQ(game.state.MaxSubsidies, 80);
  EXPECT_EQ(game.state.Score, 145);
  for (int x = kFirstStepX; x <= kLastStepX; ++x)
    EXPECT_EQ(game.run.StepKeys[static_cast<std::size_t>(x)], recorded.StepKeys[static_cast<std::size_t>(x)]) << x;
  // A redraw reads: it writes nothing.
  EXPECT_EQ(files.files["NR"], "1\r\n");

  // An archive kept under another case is found as well.
  files.files["PLOT 2"] = files.files["Plot 1"];
  game.ArchiveFileName = "Plot 2";
  EXPECT_TRUE(LoadArchive(game));
}

class LoadFailureTest : public PlotArchiveTest {
 protected:
  LoadFailureTest() {
    // As the score list leaves the screen when it has taken the answer.
    screen.ShowPage(0);
    screen.SetColours(7, 0);
    screen.ClearScreen();
    screen.WriteText("  To redraw old file type Nr and ENTER.", true);
    screen.WriteText("5", false);
  }
};

TEST_F(LoadFailureTest, AnArchiveThatCannotBeLoadedIsNamedAndNothingChanges) {
  RecordRun(game);
  std::string shortArchive = files.files["Plot 1"];
  shortArchive.resize(shortArchive.size() / 2);
  struct Case {
    const char* name;
    std::optional<std::string> content;
    const char* message;
  };
  const Case cases[] = {
      {"Plot 5", std::nullopt, "The file Plot 5 cannot be found"},
      {"Plot 05", std::nullopt, "The file Plot 05 cannot be found"},  // archive 5 is "Plot 5"
      {"Plot 6", shortArchive, "The file Plot 6 cannot be read"},
      {"Plot 7", "3,\"y\",20,80\r\n", "The file Plot 7 cannot be read"},
      {"Plot 8", "", "The file Plot 8 cannot be read"},
      {"Plot 9", std::string(600, '\x01'), "The file Plot 9 cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.content) files.files[c.name] = *c.content;
    game.run.ReplayMode = 1;
    game.ArchiveFileName = c.name;
    const GameState state = game.state;
    const RunState run = game.run;
    host.PushKeys("\r");
    EXPECT_FALSE(LoadArchive(game));
    EXPECT_EQ(host.keysLeft(), 0u);
    EXPECT_EQ(game.run.ReplayMode, 0);
    EXPECT_EQ(game.run.Level, run.Level);
    EXPECT_EQ(game.state.Score, state.Score);
    EXPECT_EQ(game.run.StepKeys, run.StepKeys);
    // Under the answer, on the score list's page and in its colours.
    EXPECT_EQ(screen.shownPage(), 0);
    EXPECT_EQ(screen.foreground(), 7);
    EXPECT_EQ(Cp437ToUtf8(Row(screen.cursorRow() - 1)), c.message);
    EXPECT_EQ(Cp437ToUtf8(Row(screen.cursorRow())), "Please press ←┘ENTER");
  }
}

TEST_F(LoadFailureTest, TheMessageSpeaksThePlayersLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"D", "Bestand Plot 5 nicht zu finden"}, {"F", "Le fichier Plot 5 est introuvable"},
      {"A", "Bestånd Plot 5 ai tu finen"},     {"Y", "Bestân Plot 5 net te finen"},
      {"N", "Bestand Plot 5 niet te vinden"},  {"S", "Bestand Plot 5 nit tou fienden"},
  };
  for (const auto& [letter, message] : cases) {
    SCOPED_TRACE(letter);
    game.state.Language = letter;
    game.ArchiveFileName = "Plot 5";
    host.PushKeys("\r");
    EXPECT_FALSE(LoadArchive(game));
    EXPECT_EQ(Cp437ToUtf8(Row(screen.cursorRow() - 1)), message);
  }
  game.state.Language = "N";
  files.files["Plot 6"] = "garbage";
  game.ArchiveFileName = "Plot 6";
  host.PushKeys("\r");
  EXPECT_FALSE(LoadArchive(game));
  EXPECT_EQ(Cp437ToUtf8(Row(screen.cursorRow() - 1)), "Bestand Plot 6 niet te lezen");
}

// The answer typed under the list becomes a file name: in a real directory
// it never reaches a file outside it, even where the path would lead to one.
class TypedNameTest : public ::testing::Test {
 protected:
  TempDirectory temp;
  std::filesystem::path inner = temp.path() / "records";
  VirtualPlatform platform;
  ScreenModel& screen = platform.models.screen;
  DirectoryFiles files{inner};
  FilePager pager{files, screen, platform.models.keyboard};
  Game game{Platform{screen, platform.models.keyboard, platform.models.speaker, platform.clock, files, pager}};

  std::string Row(int row) const {
    std::string text = screen.TextRow(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return Cp437ToUtf8(text);
  }

  TypedNameTest() {
    game.state.Language = "E";
    std::filesystem::create_directories(inner / "Plot 5");
    // A sound archive outside the records, where "Plot 5/../../x" would lead.
    SetUpFinishedRun(game);
    MemoryFiles scratch;
    WriteArchiveFile(scratch, "x", game.state, game.run);
    std::ofstream(temp.path() / "x", std::ios::binary) << scratch.files["x"];
    game.run.Level = 1;
  }
};

TEST_F(TypedNameTest, ATypedNameNeverLeavesTheDirectory) {
  struct Case {
    std::string typed;
    bool asked;  // the score list takes it as a request
  };
  const Case cases[] = {
      {"5/../../x", true}, {"5\\..\\..\\x", true}, {"../x", false}, {"/etc/passwd", false}, {"9/../../../etc/passwd", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    game.run.ReplayMode = 0;
    game.ArchiveFileName.clear();
    platform.host.PushKeys(c.typed + "\r");
    ShowScoreList(game);
    ASSERT_EQ(game.run.ReplayMode, c.asked ? 1 : 0);
    if (!c.asked) continue;
    EXPECT_EQ(game.ArchiveFileName, "Plot " + c.typed);
    platform.host.PushKeys("\r");
    EXPECT_FALSE(LoadArchive(game));
    EXPECT_EQ(game.run.ReplayMode, 0);
    EXPECT_EQ(game.run.Level, 1);  // the archive outside was not read
    EXPECT_EQ(Row(screen.cursorRow() - 1), "The file Plot " + c.typed + " cannot be found");
  }
  EXPECT_TRUE(std::filesystem::exists(temp.path() / "x"));
}

}  // namespace
}  // namespace tw::testing
