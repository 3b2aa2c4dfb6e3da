// The score list: its fixed-column records, the file it is kept in, and the
// answers the player gives under it.
#include "records/score_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window_closed.h"
#include "tests/support/game_fixture.h"
#include "text/cp437.h"
#include "text/numeric_value.h"

namespace tw::testing {
namespace {

// A field starts at its column if the text before it has not passed that column; otherwise the
// line is ended and the field is indented to its column on the next. The date starts at column 10
// and the number at column 37. A name of nine characters ends at column 9, so the date still fits;
// one of ten would reach column 11 and forces the break.
TEST(ScoreLineTest, FieldsStandInTheirColumnsAndALongFieldMovesToANewLine) {
  struct Case {
    const char* what;
    std::string name;
    // Numbers take a sign position before their digits and a blank after them. A score of 345
    // fills columns 32 to 36, sign and blank included, leaving 37 free. A score of 1000 takes its
    // trailing blank to column 37, so the number has to move.
    float level, score, number;
    std::string line;
  };
  const std::string date = "06-15-1994 14:03";
  const Case cases[] = {
      {"the example record of 40 characters", "TEAM", 2, 345, 12, "TEAM     " + date + "  2    345  12 \r\n"},
      {"a name of nine characters is followed directly by the date", "NINECHARS", 1, 5, 1,
       "NINECHARS" + date + "  1    5    1 \r\n"},
      {"a name of ten characters stands alone", "TENLETTERS", 1, 5, 1,
       "TENLETTERS\r\n" + std::string(9, ' ') + date + "  1    5    1 \r\n"},
      {"a long name too", std::string(30, 'n'), 4, 20, 3,
       std::string(30, 'n') + "\r\n" + std::string(9, ' ') + date + "  4    20   3 \r\n"},
      {"an empty name", "", 3, 7, 2, std::string(9, ' ') + date + "  3    7    2 \r\n"},
      {"a score of 999 keeps the number at column 37", "A", 1, 999, 5,
       "A        " + date + "  1    999  5 \r\n"},
      {"a score of 1000 pushes the number onto a line of its own", "A", 1, 1000, 5,
       "A        " + date + "  1    1000 \r\n" + std::string(36, ' ') + " 5 \r\n"},
      {"a negative score of three digits fits", "A", 2, -345, 6, "A        " + date + "  2   -345  6 \r\n"},
      {"a negative score of four digits moves the number", "A", 2, -1000, 6,
       "A        " + date + "  2   -1000 \r\n" + std::string(36, ' ') + " 6 \r\n"},
      {"a name of ten and a long score", "TENLETTERS", 4, -12345, 99,
       "TENLETTERS\r\n" + std::string(9, ' ') + date + "  4   -12345 \r\n" + std::string(36, ' ') + " 99 \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The time is passed with its seconds, but the record keeps the first five characters, 14:03.
    EXPECT_EQ(ScoreLine(c.name, "06-15-1994", "14:03:27", c.level, c.score, c.number), c.line);
  }
  // 40 columns of text and the two characters of the line end.
  EXPECT_EQ(ScoreLine("TEAM", "06-15-1994", "14:03:27", 2, 345, 12).size(), 42u);
}

// The score list reads its answers with the game's one number reader.
TEST(ListedArchivesTest, EveryRecordsNumberIsFoundInAnyList) {
  const std::string date = "06-15-1994", time = "14:03";
  struct Case {
    const char* what;
    std::string list;
    // In the order the records stand in the list; the comparison below depends on it.
    std::vector<float> numbers;
  };
  const Case cases[] = {
      {"records of every shape",
       ScoreLine("TEAM", date, time, 2, 345, 12) + ScoreLine("TENLETTERS", date, time, 1, 5, 3) +
           ScoreLine("A", date, time, 1, 1000, 5) + ScoreLine(std::string(60, 'n'), date, time, 4, -12345, 99),
       {12, 3, 5, 99}},
      {"line ends of other systems, and a last line without one",
       "TEAM     06-15-1994 14:03  1    5    7 \nTEAM     06-15-1994 14:03  1    5    8 \rTEAM     06-15-1994 14:03  1 "
       "   5    9 ",
       {7, 8, 9}},
      {"what is not a record's number",
       "TEAM     06-15-1994 14:03  1    5    7x\r\n"      // not digits alone
       "TEAM     06-15-1994 14:03  1    5   7 \r\n"       // one column early
       "TEAM     06-15-1994 14:03  1    5    12345678 \r\n"  // more digits than a number has
       "TEAM     06-15-1994 14:03  1    5     \r\n"       // none
       "TEAM     06-15-1994 14:03  1    5    -3 \r\n"      // negative
       "TEAM     06-15-1994 14:03  1    5    4 5 \r\n",   // two
       {}},
      {"a record after a very long line", std::string(1u << 20, 'x') + "\r\n" + ScoreLine("TEAM", date, time, 1, 5, 6),
       {6}},
  };
  // A record's number is recognised by its place: digits from column 38 and nothing but blanks
  // after them. The name is not looked at, so a number pushed onto its own line by a long score is
  // found as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh files for each list, so no number can come from the case before.
    MemoryFiles files;
    files.files["score"] = c.list;
    std::vector<float> numbers;
    ForEachListedArchive(files, [&](float n) { numbers.push_back(n); });
    EXPECT_EQ(numbers, c.numbers);
  }
  MemoryFiles none;
  // A missing list counts as an empty one: the callback must not be called at all.
  ForEachListedArchive(none, [](float) { ADD_FAILURE() << "no list, no numbers"; });
}

TEST(ScoreListAnswerTest, TheNumberTheAnswerStartsWith) {
  // Reading skips leading blanks and stops at the first character that cannot continue the number;
  // with no digits before that, the value is 0. E and D both introduce an exponent, so 2D1 is 20,
  // while an exponent without digits is dropped and 5e is 5. The fractions used are exact in
  // binary, which allows plain equality.
  const std::pair<std::string_view, float> cases[] = {
      {"5", 5},   {"05", 5},     {"0", 0},   {"100", 100}, {"abc", 0}, {"-3", -3}, {"99", 99},  {"1", 1},
      {"", 0},    {"  7", 7},    {"12x", 12}, {".5", .5f},  {"+8", 8},  {"-", 0},   {"1e1", 10}, {"5e", 5},
      {"2D1", 20}, {"3.5.1", 3.5f}, {"x5", 0},
  };
  for (const auto& [answer, value] : cases) EXPECT_EQ(NumericValue(answer), value) << answer;
}

class ScoreListTest : public GameTest {
 protected:
  // Level, score, name and clock together give the record TEAM, 2, 345 that the tests below
  // expect. The number is not set here, because AppendScoreLine takes it as an argument.
  ScoreListTest() {
    game.PlayerName = "TEAM";
    game.run.Level = 2;
    game.state.Score = 345;
    platform.clock.Set("06-15-1994", "14:03:27");
    // As after a redraw: the key that left it and the archive it drew.
    game.run.StepKey = "L";
    game.run.ReplayMode = 0;
    // A name no test types an answer for, so a request left alone can be told from a new one.
    game.ArchiveFileName = "Plot 3";
  }
};

TEST_F(ScoreListTest, TheRecordOfARunIsAppendedToTheList) {
  ASSERT_TRUE(AppendScoreLine(game, 12));
  game.PlayerName = "ANNA";
  ASSERT_TRUE(AppendScoreLine(game, 13));
  EXPECT_EQ(files.files["Score"],
            "TEAM     06-15-1994 14:03  2    345  12 \r\n"
            "ANNA     06-15-1994 14:03  2    345  13 \r\n");
}

TEST_F(ScoreListTest, TheListShowsTheFileTheRecordingWrites) {
  // A list written under another case is the one that is kept and shown;
  // with both names, the recording's own name wins in both places.
  struct Case {
    // This must be the same map type as the fixture's files, since it is assigned to them whole.
    // Its order is case-sensitive, so score and Score can stand side by side.
    std::map<std::string, std::string, std::less<>> before;
    std::string written;
  };
  const Case cases[] = {
      {{}, "Score"},
      {{{"SCORE", "OLD\r\n"}}, "SCORE"},
      {{{"score", "OTHER\r\n"}, {"Score", "OLD\r\n"}}, "Score"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    files.files = c.before;
    // Rows are counted from the top of the page, so the output of the previous case has to be gone
    // before the list is shown.
    screen.ShowPage(0);
    screen.ClearScreen();
    ASSERT_TRUE(AppendScoreLine(game, 12));
    const std::string expected = (c.before.count(c.written) ? c.before.at(c.written) : "") +
                                 "TEAM     06-15-1994 14:03  2    345  12 \r\n";
    EXPECT_EQ(files.files[c.written], expected);
    // The answer is queued beforehand because ShowScoreList waits for one; an empty answer asks
    // for no archive.
    host.PushKeys("\r");
    ShowScoreList(game);
    // An earlier list holds one line, OLD, which puts the new record on row 2.
    const int rows = c.before.count(c.written) ? 2 : 1;
    EXPECT_EQ(Row(rows), "TEAM     06-15-1994 14:03  2    345  12");
    if (rows == 2) {
      EXPECT_EQ(Row(1), "OLD");
    }
  }
}

TEST_F(ScoreListTest, TheListStandsAboveTheHeaderTheHintAndTheAnswer) {
  files.files["Score"] = "TEAM     06-15-1994 14:03  2    345  12 \r\n";
  // Colours other than the expected 7 on 0, so that the checks below prove ShowScoreList sets them
  // itself.
  screen.SetColours(15, 9);
  host.PushKeys("7\r");
  ShowScoreList(game);
  EXPECT_EQ(screen.layout(), Layout::Wide);
  EXPECT_EQ(screen.shownPage(), 0);
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(screen.background(), 0);
  // The record ends in a blank, but Row gives the text without it.
  EXPECT_EQ(Row(1), "TEAM     06-15-1994 14:03  2    345  12");
  EXPECT_EQ(Row(2), " Name      Date     Time Level Score Nr");
  EXPECT_EQ(Row(3), "  To redraw old file type Nr and ENTER.");
  EXPECT_EQ(Row(4), "7");
  EXPECT_EQ(screen.cursorRow(), 4);
  // The cursor stays just behind the echoed 7; ENTER does not move it to a new row.
  EXPECT_EQ(screen.cursorColumn(), 2);

  // A missing list is reported by the pager in the player's language; the
  // rest follows as usual.
  files.files.clear();
  game.state.Language = "D";
  screen.ClearScreen();
  host.PushKeys("\r");
  ShowScoreList(game);
  EXPECT_EQ(Row(1), "Bestand nicht zu finden - score");
  EXPECT_EQ(Row(2), " Name      Datum    Zeit Stufe Stand Nr");
  // The screen holds code page 437, so the UTF-8 text is converted before comparing.
  EXPECT_EQ(Row(3), Utf8ToCp437("Um ältere Graphiken zu zeigen, bitte tipp Nr und ↵ENTER."));

  // A list longer than a screen waits under the pager's prompt, in the
  // player's language too.
  for (int i = 0; i < 30; ++i) files.files["Score"] += "TEAM     06-15-1994 14:03  2    345  12 \r\n";
  game.state.Language = "F";
  screen.ClearScreen();
  // No key is queued, so the wait at the pager's prompt ends in WindowClosed and the screen stays
  // as it was at that moment.
  EXPECT_THROW(ShowScoreList(game), WindowClosed);
  EXPECT_EQ(Row(25), "-- Suite --");
}

// The value of the answer decides whether it is accepted, but the archive's name is built from the
// typed text without its outer blanks. Thus 05 has the value 5 and asks for Plot 05, and .5 lies
// above 0 and asks for Plot .5. Text that does not start with a number has the value 0 and is
// refused.
TEST_F(ScoreListTest, ANumberAbove0AndBelow100AsksForThatArchive) {
  struct Case {
    std::string typed;
    std::string archive;  // empty: nothing asked for
  };
  const Case cases[] = {
      {"5", "Plot 5"},   {"05", "Plot 05"}, {"99", "Plot 99"}, {"1", "Plot 1"},  {"  12  ", "Plot 12"},
      {"5x", "Plot 5x"}, {".5", "Plot .5"}, {"0", ""},         {"100", ""},      {"abc", ""},
      {"-3", ""},        {"", ""},          {"../x", ""},      {"/etc/passwd", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // An accepted answer changes all three fields, so they are set again for each case.
    game.run.StepKey = "L";
    game.run.ReplayMode = 0;
    game.ArchiveFileName = "Plot 3";
    host.PushKeys(c.typed + "\r");
    ShowScoreList(game);
    // The whole answer must be used up, or its rest would be read as the start of the next one.
    EXPECT_EQ(host.keysLeft(), 0u);
    if (c.archive.empty()) {
      EXPECT_EQ(game.run.StepKey, "L");
      EXPECT_EQ(game.run.ReplayMode, 0);
      EXPECT_EQ(game.ArchiveFileName, "Plot 3");
    } else {
      // An accepted answer clears the key that led here, turns the redraw on and names the
      // archive; a refused one leaves all three untouched.
      EXPECT_EQ(game.run.StepKey, "");
      EXPECT_EQ(game.run.ReplayMode, 1);
      EXPECT_EQ(game.ArchiveFileName, c.archive);
    }
  }
}

TEST_F(ScoreListTest, AnUnusableAnswerInARedrawKeepsItsRequest) {
  // After L in a redraw's after-run keys: the same archive is drawn again.
  game.run.ReplayMode = 1;
  host.PushKeys("abc\r");
  ShowScoreList(game);
  // Refusing an answer does not reset the mode to 0. The case table above starts from 0 and could
  // not show the difference.
  EXPECT_EQ(game.run.ReplayMode, 1);
  EXPECT_EQ(game.run.StepKey, "L");
  EXPECT_EQ(game.ArchiveFileName, "Plot 3");
}

}  // namespace
}  // namespace tw::testing
