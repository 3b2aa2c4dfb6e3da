#include "dialogs/settings_dialog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "catalogue/language.h"
#include "catalogue/message_catalogue.h"
#include "tests/dialogs/watched_keyboard.h"
#include "tests/support/game_fixture.h"
#include "text/cp437.h"

namespace tw::testing {
namespace {

class SettingsTest : public GameTest {
 protected:
  // Runs the dialog on exactly these keys: one key too few would end the
  // script with an exception, one too many is left over.
  void Edit(std::string_view keys) {
    host.PushKeys(keys);
    ASSERT_NO_THROW(EditSettings(game));
    EXPECT_EQ(host.keysLeft(), 0u) << "keys left unread";
  }

  void ExpectDialogRows(const std::map<int, std::string>& rows) {
    screen.ShowPage(0);
    ExpectShownRows(screen, rows);
  }
};

struct SettingsCase {
  const char* language;
  const char* keys;
  float labelBefore;
  float soundBefore;
  float label;
  float sound;
};

TEST_F(SettingsTest, AnswersSetTheLettersAndTheSound) {
  const SettingsCase cases[] = {
      // English: y or Y is yes, every other key no.
      {"E", "yy3", 0, 2, 1, 3},
      {"E", "YY1", 0, 2, 1, 1},
      {"E", "Yy4", 0, 2, 1, 4},
      {"E", "nn", 1, 4, 0, 4},     // letters off, also when they were on; sound unchanged
      {"E", "\r\r", 1, 3, 0, 3},   // ENTER is no
      {"E", "jj", 1, 3, 0, 3},     // the German yes means nothing in English
      {"E", "ny2", 1, 3, 0, 2},
      {"E", "yn", 0, 1, 1, 1},
      // The sound key is stored unchecked: other digits as they are, anything else as 0.
      {"E", "yy\r", 0, 2, 1, 0},
      {"E", "yya", 0, 2, 1, 0},
      {"E", "yy-", 0, 2, 1, 0},
      {"E", "yy ", 0, 2, 1, 0},
      {"E", "yy0", 0, 2, 1, 0},
      {"E", "yy5", 0, 2, 1, 5},
      {"E", "yy9", 0, 2, 1, 9},
      // German, North Frisian, West Frisian, Dutch, Saterland Frisian: j.
      {"D", "jj3", 0, 2, 1, 3},
      {"D", "JJ4", 0, 2, 1, 4},
      {"D", "yy", 1, 2, 0, 2},
      {"A", "jJ1", 0, 2, 1, 1},
      {"Y", "Jj3", 0, 2, 1, 3},
      {"Y", "yy", 1, 2, 0, 2},
      {"N", "jj4", 0, 2, 1, 4},
      {"S", "JJ1", 0, 2, 1, 1},
      // French: o; N, and the other languages' letters, are no.
      {"F", "oo3", 0, 2, 1, 3},
      {"F", "OO1", 0, 2, 1, 1},
      {"F", "NN", 1, 4, 0, 4},
      {"F", "yj", 1, 4, 0, 4},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " \"" + c.keys + "\"");
    game.state.Language = c.language;
    game.state.LabelCurves = c.labelBefore;
    game.state.SoundMode = c.soundBefore;
    Edit(c.keys);
    EXPECT_EQ(game.state.LabelCurves, c.label);
    EXPECT_EQ(game.state.SoundMode, c.sound);
  }
}

TEST_F(SettingsTest, TheSoundKeyIsTheChoiceWithoutEnter) {
  host.PushKeys("yy3\r");
  EditSettings(game);
  EXPECT_EQ(game.state.SoundMode, 3);
  EXPECT_EQ(host.keysLeft(), 1u) << "the ENTER stays for whatever reads next";
}

TEST_F(SettingsTest, LeavesTheNarrowMenuForWidePageOneInTheChartColours) {
  game.state.TextFg = 14;
  game.state.TextBg = 1;
  game.state.ChartFg = 3;
  game.state.ChartBg = 5;
  screen.SetTextColumns(40);  // the main menu's layout
  ASSERT_EQ(screen.layout(), Layout::Narrow);

  Edit("nn");

  EXPECT_EQ(screen.layout(), Layout::Wide);
  EXPECT_EQ(screen.shownPage(), 1);
  EXPECT_EQ(screen.foreground(), 3);
  EXPECT_EQ(screen.background(), 5);
  screen.ShowPage(0);
  int lit = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 24 * 8; x < 31 * 8; ++x)
      if (const int colour = screen.Pixel(x, y); colour != 0) {
        ++lit;
        EXPECT_EQ(colour, 14);
      }
  EXPECT_GT(lit, 0) << "the title is written in the text colour";
}

TEST_F(SettingsTest, EnglishQuestions) {
  Edit("yn");
  ExpectDialogRows({
      {1, "                        SETTING"},
      {3, "Do you want the curves to be labeled? Type 'y' or 'n'"},
      {6, "Do you want the to change the sound? Type 'y' or 'n'"},
  });
}

TEST_F(SettingsTest, EnglishSoundMenu) {
  Edit("yy2");
  ExpectDialogRows({
      {4, "         SOUND MENU"},
      {6, "         1. No effects"},
      {7, "         2. Beep and Triumph (normal)"},
      {8, "         3. Music"},
      {9, "         4. Tone"},
      {11, "Please type your choice number and press ←┘ENTER"},
  });
}

TEST_F(SettingsTest, GermanQuestionsAndSoundMenu) {
  game.state.Language = "D";
  Edit("nn");
  ExpectDialogRows({
      {1, "                  EINSTELLUNGEN"},
      {3, "Möchten Sie die Kurven markieren? Tipp 'j' oder 'n'"},
      {6, "Möchten Sie den Laut ändern? Tipp 'j' oder 'n'"},
  });
  Edit("nj1");
  ExpectDialogRows({
      {4, "          LAUT-MENÜ"},
      {6, "         1. Keine Effekte"},
      {7, "         2. Piep und Triomph (normal)"},
      {8, "         3. Musik"},
      {9, "         4. Ton"},
      {11, "Bitte tipp Ihre gewählte Nummer und betätige ←┘ENTER"},
  });
}

TEST_F(SettingsTest, FrenchSoundMenuHasNoEmptyRowBeforeItsPrompt) {
  game.state.Language = "F";
  Edit("nn");
  ExpectDialogRows({
      {1, "                         AJUSTEMENT"},
      {3, "Voulez vous à étiquetter les courbes? Tapez 'O' or 'N'"},
      {6, "Voulez vous à changer du son? Tapez 'O' or 'N'"},
  });
  Edit("oo4");
  ExpectDialogRows({
      {4, "         MENU du SON"},
      {6, "         1. Pas des effets"},
      {7, "         2. Pépier et triomphe (normal)"},
      {8, "         3. Musique"},
      {9, "         4. Ton"},
      {10, "S.v.p. tapez le numéro de votre choix et pressez ←┘ENTRÉE"},
  });
}

// Every language: each text at its cell while the dialog waits for its key,
// and none running past column 80.
class SettingsLanguagesTest : public SettingsTest {
 protected:
  WatchedKeyboard watched{keyboard, screen};
  Game watchedGame{Platform{screen, watched, platform.models.speaker, platform.clock, files, pager}};
};

std::string Utf8(std::string_view cp437) {
  std::string text = Cp437ToUtf8(cp437);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The yes letter as the player types it.
char YesLetter(Language language) {
  switch (language) {
    case Language::English: return 'y';
    case Language::French: return 'o';
    default: return 'j';
  }
}

TEST_F(SettingsLanguagesTest, EveryTextSitsAtItsCell) {
  for (const Language language : kLanguages) {
    SCOPED_TRACE(LanguageCode(language));
    watched.shots.clear();
    watchedGame.state.Language = LanguageCode(language);
    host.PushKeys(std::string(2, YesLetter(language)) + "4");
    ASSERT_NO_THROW(EditSettings(watchedGame));
    ASSERT_EQ(watched.shots.size(), 3u);
    EXPECT_EQ(watchedGame.state.LabelCurves, 1);
    EXPECT_EQ(watchedGame.state.SoundMode, 4);

    const auto text = [&](Message m) { return MessageCatalogue::text(m, language); };
    const std::map<int, std::string> questions = {
        {1, Utf8(text(Message::SettingsTitle))},
        {3, Utf8(text(Message::SettingsCurveLetterQuestion))},
        {6, Utf8(text(Message::SettingsSoundQuestion))},
    };
    std::map<int, std::string> menu = {
        {4, Utf8(text(Message::SoundMenuTitle))},
        {6, Utf8(text(Message::SoundNoEffects))},
        {7, Utf8(text(Message::SoundBeepAndTriumph))},
        {8, Utf8(text(Message::SoundMusic))},
        {9, Utf8(text(Message::SoundTone))},
    };
    menu[language == Language::French ? 10 : 11] = Utf8(text(Message::SoundMenuPrompt));

    const auto expect = [](const WatchedKeyboard::Shot& shot, const std::map<int, std::string>& rows, int upTo) {
      for (int r = 1; r <= ScreenModel::kRows; ++r) {
        const auto it = rows.find(r);
        EXPECT_EQ(shot.Row(r), it != rows.end() && r <= upTo ? it->second : "")
            << "row " << r;
      }
    };
    expect(watched.shots[0], questions, 3);
    expect(watched.shots[1], questions, 6);
    expect(watched.shots[2], menu, ScreenModel::kRows);

    for (const Message m : {Message::SettingsTitle, Message::SettingsCurveLetterQuestion, Message::SettingsSoundQuestion,
                            Message::SoundMenuTitle, Message::SoundNoEffects, Message::SoundBeepAndTriumph,
                            Message::SoundMusic, Message::SoundTone, Message::SoundMenuPrompt})
      EXPECT_LE(text(m).size(), 80u) << Utf8(text(m));
  }
}

}  // namespace
}  // namespace tw::testing
