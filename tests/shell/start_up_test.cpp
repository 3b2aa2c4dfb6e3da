// The first screens: the settings reset, the language screen with its
// triangle, the language key, the name prompt and the ways out.
#include "shell/start_up.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/language.h"
#include "tests/shell/shell_fixture.h"

namespace tw::testing {
namespace {

class StartUpTest : public ShellTest {
 protected:
  bool started = false;
  bool StartUpReturns() {
    return Returns([this] { started = StartUp(game); });
  }
};

TEST_F(StartUpTest, LanguageScreenShowsTheTitleTheLanguagesAndTheTriangle) {
  EXPECT_FALSE(StartUpReturns());  // waiting for the language key
  EXPECT_EQ(screen.layout(), Layout::Narrow);
  EXPECT_EQ(screen.foreground(), 15);
  EXPECT_EQ(screen.background(), 9);
  EXPECT_EQ(Text(),
            "\n"
            "          ───────────────────\n"
            "           T A L E R W E R K\n"
            "          ───────────────────\n"
            "              D - Deutsch\n"
            "              E - English\n"
            "              F - Français\n"
            "              A - Frasch\n"
            "              Y - Frysk\n"
            "              N - Nederlands\n"
            "              S - Seeltersk\n"
            "\n"
            "    Please Type your Language Letter\n"
            "\n"
            "            /              \\\n"
            "           /             A  \\\n"
            "          /                  \\\n"
            "         /  E     Y   S       \\\n"
            "        /                      \\\n"
            "       /        N               \\\n"
            "      /                  D       \\\n"
            "     /    F                       \\\n"
            "    /                              \\\n"
            "   /                                \\\n"
            "\n");
  // The key is awaited on the triangle's second row.
  EXPECT_EQ(screen.cursorRow(), 16);
  EXPECT_EQ(screen.cursorColumn(), 12);
}

TEST_F(StartUpTest, EachLanguageLetterInEitherCaseChoosesItsLanguageAndItsNamePrompt) {
  struct Case {
    const char* key;
    const char* language;
    const char* row5;
    const char* row6;
  };
  const Case cases[] = {
      {"d", "D", "    Bitte tipp Ihr Name und ←┘ENTER:", ""},
      {"E", "E", "   Please type your name and ←┘ENTER:", ""},
      {"e", "E", "   Please type your name and ←┘ENTER:", ""},
      {"f", "F", "   Tape votre nom et ←┘ENTRÉE s.v.p.:", ""},
      // 41 characters: the last, a blank, wraps to row 6
      {"A", "A", "Wees so gödj an tip Dan noome än ←┘ENTER", ""},
      {"y", "Y", "      Typ Jo namme en ←┘ENTER:", ""},
      {"N", "N", "       Typ Uw naam en ←┘ENTER:", ""},
      {"s", "S", "    Tip jädden Jou Noome un ←┘ENTER:", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    host.PushKeys(c.key);
    EXPECT_FALSE(StartUpReturns());  // waiting at the name prompt
    EXPECT_EQ(game.state.Language, c.language);
    EXPECT_EQ(Utf8Row(5), c.row5);
    EXPECT_EQ(Utf8Row(6), c.row6);
    for (int row : {1, 2, 3, 4, 7, 13, 16, 24}) EXPECT_EQ(Row(row), "") << "row " << row;
    EXPECT_EQ(screen.cursorRow(), 8);
    EXPECT_EQ(screen.cursorColumn(), 10);
    host.PushKeys(c.key);
    host.PushKeys("Kim\r");
    EXPECT_TRUE(StartUpReturns());
    EXPECT_TRUE(started);
    EXPECT_EQ(game.state.Language, c.language);
  }
}

TEST_F(StartUpTest, TheNameIsKeptWithoutItsOuterBlanksAndMayBeEmpty) {
  struct Case {
    const char* typed;
    const char* name;
    const char* row8;  // the echo, where the name was asked for
  };
  const Case cases[] = {
      {"  Anna Lena  \r", "Anna Lena", "           Anna Lena"},
      {"TEAM\r", "TEAM", "         TEAM"},
      {"\r", "", ""},
      {"Ab\bx\r", "Ax", "         Ax"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    host.PushKeys("e");
    host.PushKeys(c.typed);
    EXPECT_TRUE(StartUpReturns());
    EXPECT_TRUE(started);
    EXPECT_EQ(game.PlayerName, c.name);
    EXPECT_EQ(Row(8), c.row8);
  }
}

TEST_F(StartUpTest, AWrongKeyShowsTheMessageOverThePictureAndWaitsAgain) {
  const std::string message = "Please only letters from the above list!";
  for (const char* key : {"x", "X", "1", " ", "\r", "ä"}) {
    SCOPED_TRACE(key);
    Type(key);
    EXPECT_FALSE(StartUpReturns());
    EXPECT_EQ(Row(17), message);
    EXPECT_EQ(Row(16), "           /             A  \\");
    EXPECT_EQ(Row(18), "         /  E     Y   S       \\");
    EXPECT_EQ(screen.cursorRow(), 16);
    EXPECT_EQ(screen.cursorColumn(), 12);
    EXPECT_EQ(game.state.Language, "");
  }
  // A key without a character (code 0 and a scan code) is no letter either.
  host.PushKey(std::string("\0\x3b", 2));
  EXPECT_FALSE(StartUpReturns());
  EXPECT_EQ(Row(17), message);

  // The message stays through further wrong keys and goes with a valid letter.
  host.PushKeys("xXn");
  EXPECT_FALSE(StartUpReturns());
  EXPECT_EQ(game.state.Language, "N");
  EXPECT_EQ(Row(17), "");
}

TEST_F(StartUpTest, EscapeEndsTheProgramOnTheLanguageScreenOrAsTheWholeName) {
  struct Case {
    const char* keys;
    bool namePromptShown;
  };
  const Case cases[] = {
      {"\x1b", false},
      {"x\x1b", false},
      {"e\x1b\r", true},
      {"e  \x1b \r", true},  // blanks around it are not part of the name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    game.PlayerName = "before";
    host.PushKeys(c.keys);
    EXPECT_TRUE(StartUpReturns());
    EXPECT_FALSE(started);
    EXPECT_EQ(host.keysLeft(), 0u);
    EXPECT_EQ(Utf8Row(5) == "   Please type your name and ←┘ENTER:", c.namePromptShown);
    if (!c.namePromptShown) {
      EXPECT_EQ(Row(3), "           T A L E R W E R K");
    }
  }
  // ESC inside a longer name is only a character of it.
  host.PushKeys("eA\x1b\r");
  EXPECT_TRUE(StartUpReturns());
  EXPECT_TRUE(started);
  EXPECT_EQ(game.PlayerName, "A\x1b");
  EXPECT_TRUE(files.files.empty());
}

TEST_F(StartUpTest, EveryStartBeginsWithTheDefaultSettings) {
  GameState& state = game.state;
  state.TradeAgreement = "y";
  state.LabelCurves = 1;
  state.SoundMode = 4;
  state.ChartFg = 3;
  state.ChartBg = 5;
  state.TextFg = 2;
  state.TextBg = 0;
  state.Score = 123;
  state.MaxSubsidies = 80;
  game.run.Level = 3;
  game.run.ReplayMode = 1;
  game.run.StepKey = "q";
  game.ArchiveFileName = "Plot 4";
  host.PushKeys("eKim\r");
  ASSERT_TRUE(StartUpReturns());

  EXPECT_EQ(state.TradeAgreement, "");
  EXPECT_EQ(state.LabelCurves, 0);
  EXPECT_EQ(state.SoundMode, 2);
  EXPECT_EQ(state.ChartFg, 7);
  EXPECT_EQ(state.ChartBg, 0);
  EXPECT_EQ(state.TextFg, 15);
  EXPECT_EQ(state.TextBg, 9);
  EXPECT_EQ(state.Score, 0);
  EXPECT_EQ(state.MaxSubsidies, 0);
  EXPECT_EQ(state.Language, "E");
  EXPECT_EQ(game.run.Level, 0);
  EXPECT_EQ(game.run.ReplayMode, 0);
  EXPECT_EQ(game.run.StepKey, "");
  EXPECT_EQ(game.ArchiveFileName, "");
  EXPECT_EQ(game.PlayerName, "Kim");
}

}  // namespace
}  // namespace tw::testing
