// The help and background texts: the shipped texts through the pager, and
// the failure screen for a file that is missing, empty, too short or changed
// where it is sampled.
#include "shell/text_pages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "catalogue/language.h"
#include "catalogue/message_catalogue.h"
#include "platform/directory_files.h"
#include "platform/pager.h"
#include "shell/contact_line.h"
#include "shell/main_menu.h"
#include "shell/text_signature.h"
#include "tests/shell/shell_fixture.h"

namespace tw::testing {
namespace {

class TextPagesTest : public ShellTest {
 protected:
  // The menu as the texts are reached from it.
  void OnTheMenu(std::string_view language) {
    game.state.Language = std::string(language);
    screen.ShowPage(0);
    screen.SetTextColumns(40);
    DrawMainMenu(game);
  }
  // A shipped text from data/, put where the game looks for it.
  std::string Ship(std::string_view name) {
    DirectoryFiles data(TALERWERK_DATA_DIR);
    std::string error;
    const auto content = data.Read(name, &error);
    EXPECT_TRUE(content) << error;
    files.files[std::string(name)] = content.value_or("");
    return content.value_or("");
  }
  // Enough keys for every "-- More --" of the pager, then ENTER.
  void ReadToTheEnd(const std::string& content) {
    for (std::size_t i = 0; i < PagerRows(content, 80).size(); ++i) host.PushKey(" ");
    host.PushKey("\r");
  }
  bool FailureShown() const { return screen.layout() == Layout::Narrow && Row(3) == "Cannot find original file"; }
  int Bells() const {
    int n = 0;
    for (const SoundEvent& e : host.sounds()) n += e.kind == SoundEvent::Kind::Bell;
    return n;
  }
};

TEST_F(TextPagesTest, AFileThatFailsGetsTheBellAndAScreenNamingIt) {
  struct Case {
    const char* what;
    void (*show)(Game&);
    const char* language;
    const char* file;
    const char* content;  // nullptr: no such file
    const char* row3;
    const char* row5;
    const char* row7;
  };
  const Case cases[] = {
      {"English help, missing", ShowHelpText, "E", "talhelpe.dos", nullptr, "Cannot find original file", "TALHELPE.DOS",
       "Please press ←┘ENTER"},
      {"English background, empty", ShowBackgroundText, "E", "talbacke.dos", "", "Cannot find original file",
       "TALBACKE.DOS", "Please press ←┘ENTER"},
      {"German help, not the shipped text", ShowHelpText, "D", "talhelpd.dos",
       "Dies ist nicht der Hilfetext, den das Spiel mitbringt.\r\n", "Original-Bestand TALHELPD.DOS",
       "nicht zu finden", "Bitte betätige ←┘ENTER"},
      {"French background, too short to sample", ShowBackgroundText, "F", "talbackf.dos", "court\r\n",
       "Je ne peux pas trouver", "le fichier original TALBACKF.DOS", "Pressez ←┘ENTRÉE s.v.p."},
      {"North Frisian help", ShowHelpText, "A", "talhelfa.dos", nullptr, "Original-bestånd TALHELFA.DOS",
       "ai tu finen", "Drük hål ←┘ENTER in"},
      {"West Frisian background", ShowBackgroundText, "Y", "talbacfy.dos", nullptr,
       "Orizjineel bestân TALBACFY.DOS", "net te finen", "Wolle Jo ←┘ENTER yntriuwe?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files.files.clear();
    if (c.content) files.files[c.file] = c.content;
    host.ClearSounds();
    game.state.TextFg = 14;
    game.state.TextBg = 4;
    OnTheMenu(c.language);
    host.PushKeys("ok\r");
    ASSERT_TRUE(Returns([&] { c.show(game); }));
    EXPECT_EQ(Bells(), 1);
    // On the menu's screen, as it stood.
    EXPECT_EQ(screen.layout(), Layout::Narrow);
    EXPECT_EQ(screen.foreground(), 14);
    EXPECT_EQ(screen.background(), 4);
    EXPECT_EQ(Row(1), "");
    EXPECT_EQ(Row(2), "");
    EXPECT_EQ(Utf8Row(3), c.row3);
    EXPECT_EQ(Row(4), "");
    EXPECT_EQ(Utf8Row(5), c.row5);
    EXPECT_EQ(Row(6), "");
    EXPECT_EQ(Utf8Row(7), c.row7);
    // What is typed on row 8 is ignored.
    EXPECT_EQ(Row(8), "ok");
    for (int row = 9; row <= 25; ++row) EXPECT_EQ(Row(row), "") << "row " << row;
    EXPECT_EQ(host.keysLeft(), 0u);
  }
}

TEST_F(TextPagesTest, TheBellRingsWhateverTheSoundSetting) {
  game.state.SoundMode = 1;
  OnTheMenu("E");
  host.PushKeys("\r");
  ASSERT_TRUE(Returns([&] { ShowHelpText(game); }));
  EXPECT_EQ(Bells(), 1);
}

TEST_F(TextPagesTest, AShippedTextIsPagedInLightGreyOnBlack) {
  const std::string content = Ship("talhelpe.dos");
  const auto rows = PagerRows(content, 80);
  ASSERT_GT(rows.size(), 24u);
  // The first screenful, waiting for the player.
  OnTheMenu("E");
  EXPECT_FALSE(Returns([&] { ShowHelpText(game); }));
  EXPECT_EQ(screen.layout(), Layout::Wide);
  EXPECT_EQ(screen.shownPage(), 0);
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(screen.background(), 0);
  EXPECT_EQ(Row(1), rows[0]);
  EXPECT_EQ(Row(25), "-- More --");
}

// Every shipped text to its end, in its own language: the pager speaks that
// language, and under the text stand an empty row, where the records are
// (background only) and the way back; the line typed after them leads back.
// The last screenful stays in view above them, so no row scrolls off unread.
TEST_F(TextPagesTest, UnderEveryShippedTextStandWhereTheRecordsAreAndTheWayBack) {
  game.RecordsDirectory = "~/.local/share/talerwerk";
  for (const TextKind kind : {TextKind::Help, TextKind::Background}) {
    for (const Language language : kLanguages) {
      const std::string name(TextFileName(kind, language));
      SCOPED_TRACE(name);
      const std::string content = Ship(name);
      const auto rows = PagerRows(content, 80);
      ASSERT_GT(rows.size(), 24u);
      OnTheMenu(std::string(1, LanguageLetter(language)));
      EXPECT_FALSE(Returns([&] { kind == TextKind::Help ? ShowHelpText(game) : ShowBackgroundText(game); }));
      EXPECT_EQ(Row(25), MessageCatalogue::text(Message::PagerMore, language));

      OnTheMenu(std::string(1, LanguageLetter(language)));
      const std::size_t last = rows.size() - 1;
      for (std::size_t more = 0; more < last / 24; ++more) host.PushKey(" ");
      host.PushKeys("ok\r");
      ASSERT_TRUE(Returns([&] { kind == TextKind::Help ? ShowHelpText(game) : ShowBackgroundText(game); }));
      EXPECT_EQ(host.keysLeft(), 0u);
      int row = 24;
      while (row > 1 && Row(row).empty()) --row;
      EXPECT_EQ(Row(row), "ok");
      EXPECT_EQ(Row(--row), MessageCatalogue::text(Message::TextReturnLine, language));
      if (kind == TextKind::Background) {
        EXPECT_EQ(Row(--row), ContactLine(language, game.RecordsDirectory, 80));
      }
      EXPECT_EQ(Row(--row), "");
      // From the last row of the text up to the first of its last screenful.
      for (std::size_t i = last, above = 1;; --i, ++above) {
        const int textRow = row - static_cast<int>(above);
        ASSERT_GE(textRow, 1) << "row " << i + 1 << " of the text scrolled off before it was read";
        std::string shipped = rows[i];
        while (!shipped.empty() && shipped.back() == ' ') shipped.pop_back();
        EXPECT_EQ(Row(textRow), shipped);
        if (i == last - last % 24) break;
      }
    }
  }
}

TEST_F(TextPagesTest, OnlyAChangeAtASampledCharacterFailsTheCheck) {
  const std::string shipped = Ship("talhelpe.dos");
  const auto length = static_cast<double>(shipped.size());
  // The fifth sample, counted from 1, and its neighbour, which is not sampled.
  const auto sampled = static_cast<std::size_t>(std::floor(5 * length / kSampleDivisor)) - 1;
  struct Case {
    const char* what;
    std::size_t at;
    bool fails;
  };
  const Case cases[] = {
      {"a sampled character", sampled, true},
      {"the character after it", sampled + 1, false},
      {"the character before it", sampled - 1, false},
      {"the first character", 0, false},
      {"the last byte, never sampled", shipped.size() - 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string changed = shipped;
    changed[c.at] = changed[c.at] == '#' ? '*' : '#';
    files.files["talhelpe.dos"] = changed;
    host.ClearSounds();
    OnTheMenu("E");
    ReadToTheEnd(changed);
    EXPECT_TRUE(Returns([&] { ShowHelpText(game); }));
    EXPECT_EQ(FailureShown(), c.fails);
    EXPECT_EQ(Bells(), c.fails ? 1 : 0);
    EXPECT_EQ(screen.layout(), c.fails ? Layout::Narrow : Layout::Wide);
  }
}

TEST_F(TextPagesTest, EachShippedTextPassesOnlyUnderItsOwnName) {
  // The English background text put in place of the help text fails.
  const std::string background = Ship("talbacke.dos");
  files.files["talhelpe.dos"] = background;
  OnTheMenu("E");
  host.PushKeys("\r");
  ASSERT_TRUE(Returns([&] { ShowHelpText(game); }));
  EXPECT_TRUE(FailureShown());
  EXPECT_EQ(Utf8Row(5), "TALHELPE.DOS");
}

}  // namespace
}  // namespace tw::testing
