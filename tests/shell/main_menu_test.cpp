// The main menu: its screen in every language, the level that ENTER
// repeats, the colour keys and the keys that choose, end or are refused.
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/language.h"
#include "catalogue/message_catalogue.h"
#include "tests/shell/shell_fixture.h"

namespace tw::testing {
namespace {

class MainMenuTest : public ShellTest {
 protected:
  MenuChoice choice{};
  bool Choose() {
    return Returns([this] { choice = ChooseFromMainMenu(game); });
  }
  bool RangeMessageShown() const { return Row(24) == At(11, "Please within range 1-9"); }
};

TEST_F(MainMenuTest, TheEnglishMenuAfterStartUpOffersTheHelpForEnter) {
  EXPECT_FALSE(Choose());
  EXPECT_EQ(screen.layout(), Layout::Narrow);
  EXPECT_EQ(screen.foreground(), 15);
  EXPECT_EQ(screen.background(), 9);
  EXPECT_EQ(Text(),
            "\n"
            "         ─────────────────────\n"
            "\n"
            "           T A L E R W E R K\n"
            "\n"
            "         ─────────────────────\n"
            "\n"
            "           the TALERWERK team\n"
            "\n"
            "\n"
            "              LEVEL CHOICE\n"
            "\n"
            "          1. Home market\n"
            "          2. Delayed reaction\n"
            "          3. Foreign influence\n"
            "          4. Conjunctural waves\n"
            "          5. Help & Info\n"
            "          6. Background\n"
            "          7. Scorelist\n"
            "          8. Settings\n"
            "          9. Quit = ESC\n"
            "    Please type your choice number or\n"
            "   press ←┘ENTER for unchanged level 5\n"
            "\n"
            "\n");
  EXPECT_EQ(game.run.Level, 5);

  host.PushKeys("\r");
  EXPECT_TRUE(Choose());
  EXPECT_EQ(choice, MenuChoice::Dispatch);
  EXPECT_EQ(game.run.Level, 5);
}

TEST_F(MainMenuTest, EveryLanguagePlacesItsTitleItemsAndPromptLines) {
  struct Case {
    Language language;
    int titleColumn;
    const char* row22;
    const char* row23;  // with the level after line 2
  };
  const Case cases[] = {
      {Language::German, 15, "  Bitte tipp Ihre gewählte Nummer oder", "betätige ←┘ENTER für ungeänderte Stufe 5"},
      {Language::English, 15, "    Please type your choice number or", "   press ←┘ENTER for unchanged level 5"},
      {Language::French, 13, "Tapez le numéro de votre choix s.v.p. ou", "pressez ←┘ENTRÉE pour niveau inchangé 5"},
      {Language::NorthFrisian, 15, "   Wees sü gödj än tip di numer unti", " drük ←┘ENTER in for ai änrede stuufe 5"},
      {Language::WestFrisian, 17, "   Wolle Jo it keazen nûmer yndrukke", "   of ←┘ENTER foar ûnferoare niveau 5"},
      {Language::Dutch, 15, " Typ s.v.p. het gekozen nummer of druk", "  ←┘ENTER in voor onveranderd niveau 5"},
      {Language::SaterlandFrisian, 15, "   Tip jädden ju wäälde Numer af druk",
       " ←┘ENTER ien foar unferannerde Stappe 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LanguageLetter(c.language));
    game.state.Language = LanguageCode(c.language);
    game.run.Level = 0;
    EXPECT_FALSE(Choose());
    EXPECT_EQ(Row(11), At(c.titleColumn, MessageCatalogue::text(Message::MenuTitle, c.language)));
    for (std::size_t i = 0; i < kMenuItems.size(); ++i)
      EXPECT_EQ(Row(13 + static_cast<int>(i)), At(11, MessageCatalogue::text(kMenuItems[i], c.language)));
    EXPECT_EQ(Utf8Row(22), c.row22);
    EXPECT_EQ(Utf8Row(23), c.row23);
    EXPECT_EQ(Row(24), "");
    EXPECT_EQ(Row(8), "           the TALERWERK team");
  }
  // The German digit stands in the last column, right after the line's own
  // blank; the others put a blank before and after it.
  game.state.Language = "D";
  EXPECT_FALSE(Choose());
  EXPECT_EQ(screen.TextRow(23).substr(38), " 5");
  game.state.Language = "E";
  EXPECT_FALSE(Choose());
  EXPECT_EQ(screen.TextRow(23).substr(35), "l 5  ");
}

TEST_F(MainMenuTest, KeysChooseRepeatEndOrAreRefusedByTheRangeMessage) {
  struct Case {
    const char* what;
    float levelBefore;
    std::vector<std::string> keys;
    MenuChoice choice;
    float levelAfter;
    bool rangeMessage;
  };
  const std::string f1("\0\x3b", 2);
  const Case cases[] = {
      {"ENTER after a level plays it again", 3, {"\r"}, MenuChoice::Dispatch, 3, false},
      {"F after a level plays it again", 3, {"F"}, MenuChoice::Dispatch, 3, false},
      {"f", 2, {"f"}, MenuChoice::Dispatch, 2, false},
      {"R", 4, {"R"}, MenuChoice::Dispatch, 4, false},
      {"r", 1, {"r"}, MenuChoice::Dispatch, 1, false},
      {"ENTER after the settings opens them again", 8, {"\r"}, MenuChoice::Dispatch, 8, false},
      {"F after the settings is refused", 8, {"F", "\r"}, MenuChoice::Dispatch, 8, true},
      {"R after the help is refused", 5, {"r", "6"}, MenuChoice::Dispatch, 6, true},
      {"a digit chooses", 5, {"3"}, MenuChoice::Dispatch, 3, false},
      {"another digit after a level", 3, {"7"}, MenuChoice::Dispatch, 7, false},
      {"8", 5, {"8"}, MenuChoice::Dispatch, 8, false},
      {"0 is refused", 5, {"0", "1"}, MenuChoice::Dispatch, 1, true},
      {"letters are refused", 5, {"x", "Q", " ", "2"}, MenuChoice::Dispatch, 2, true},
      {"a key without a character is refused", 5, {f1, "4"}, MenuChoice::Dispatch, 4, true},
      {"9 ends the program", 3, {"9"}, MenuChoice::EndProgram, 3, false},
      {"ESC ends the program", 5, {"\x1b"}, MenuChoice::EndProgram, 5, false},
      {"ESC after a refused key", 5, {"0", "\x1b"}, MenuChoice::EndProgram, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.run.Level = c.levelBefore;
    for (const std::string& key : c.keys) host.PushKey(key);
    ASSERT_TRUE(Choose());
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(game.run.Level, c.levelAfter);
    EXPECT_EQ(game.MenuKey, c.keys.back());
    EXPECT_EQ(RangeMessageShown(), c.rangeMessage);
    EXPECT_EQ(host.keysLeft(), 0u);
  }
}

TEST_F(MainMenuTest, TheRangeMessageOfEachLanguageStandsUnderThePrompt) {
  for (Language language : kLanguages) {
    SCOPED_TRACE(LanguageLetter(language));
    game.state.Language = LanguageCode(language);
    host.PushKeys("00");
    EXPECT_FALSE(Choose());
    EXPECT_EQ(screen.TextRow(24),
              At(11, MessageCatalogue::text(Message::MenuRangeMessage, language)).append(40, ' ').substr(0, 40));
    // The rest of the menu stays as it was.
    EXPECT_FALSE(Row(11).empty());
    EXPECT_EQ(Row(23).back(), '5');
  }
}

TEST_F(MainMenuTest, ColourKeysRedrawTheWholeMenuInTheNewColours) {
  game.run.Level = 2;
  host.PushKeys("0P");
  EXPECT_FALSE(Choose());
  // 15 steps to 16 and wraps to 1
  EXPECT_EQ(game.state.TextFg, 1);
  EXPECT_EQ(screen.foreground(), 1);
  EXPECT_EQ(Row(24), "");  // the range message went with the redraw
  EXPECT_EQ(Row(4), "           T A L E R W E R K");
  EXPECT_EQ(Utf8Row(23), "   press ←┘ENTER for unchanged level 2");
  // The title's glyphs are drawn in the new colour: the T in row 4, column 12.
  int lit = 0;
  for (int y = 24; y < 32; ++y)
    for (int x = 88; x < 96; ++x) lit += screen.Pixel(x, y) == 1;
  EXPECT_GT(lit, 0);

  host.PushKeys("p");
  EXPECT_FALSE(Choose());
  EXPECT_EQ(game.state.TextFg, 2);

  host.PushKeys("oO");
  EXPECT_FALSE(Choose());
  EXPECT_EQ(game.state.TextBg, 11);
  EXPECT_EQ(screen.background(), 11);

  host.PushKeys("\r");
  ASSERT_TRUE(Choose());
  EXPECT_EQ(game.run.Level, 2);  // the colour keys keep the last choice
}

}  // namespace
}  // namespace tw::testing
