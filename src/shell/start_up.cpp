#include "shell/start_up.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/language.h"
#include "catalogue/message_catalogue.h"
#include "game/game.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "text/cp437.h"

namespace tw {
namespace {

constexpr auto kTitleRule = "───────────────────"_cp437;  // 19 of code 196
constexpr std::string_view kTitle = "T A L E R W E R K";
constexpr std::string_view kLanguageRequest = "    Please Type your Language Letter";
constexpr std::string_view kOnlyListedLetters = "Please only letters from the above list!";

// The triangle on rows 15 to 24 with the seven letters inside it; the
// language key is read on its second row, where the cursor sits on its edge.
constexpr int kPictureFirstRow = 15;
constexpr std::array<std::string_view, 10> kPicture = {
    "            /              \\",
    "           /             A  \\           ",
    "          /                  \\",
    "         /  E     Y   S       \\",
    "        /                      \\",
    "       /        N               \\",
    "      /                  D       \\",
    "     /    F                       \\",
    "    /                              \\",
    "   /                                \\",
};
constexpr int kKeyRow = 16;
constexpr int kKeyColumn = 12;
constexpr int kMessageRow = 17;

void DrawLanguageScreen(Display& display) {
  display.ShowPage(0);
  display.SetTextColumns(40);
  display.SetColours(15, 9);
  display.ClearScreen();
  WriteAt(display, 2, 11, kTitleRule);
  WriteAt(display, 3, 12, kTitle);
  WriteAt(display, 4, 11, kTitleRule);
  for (Language language : kLanguages)
    WriteAt(display, 5 + static_cast<int>(LanguageIndex(language)), 15, LanguageScreenRow(language));
  WriteAt(display, 13, 1, kLanguageRequest);
  for (std::size_t i = 0; i < kPicture.size(); ++i) {
    // The last row ends without a line end, so that the screen does not scroll.
    const bool last = i + 1 == kPicture.size();
    WriteAt(display, kPictureFirstRow + static_cast<int>(i), 1, kPicture[i], !last);
  }
}

// The language the player types, or nothing for ESC.
std::optional<Language> ChooseLanguage(Game& game) {
  Display& display = game.platform.display;
  for (;;) {
    display.MoveCursor(kKeyRow, kKeyColumn);
    const std::string key = game.platform.keyboard.WaitKey();
    if (key == kEscapeKey) return std::nullopt;
    if (const auto language = LanguageFromKey(key)) return language;
    // Over the picture's third row; it stays until a valid letter clears the screen.
    WriteAt(display, kMessageRow, 1, kOnlyListedLetters, false);
  }
}

}  // namespace

void ResetSettings(Game& game) {
  // The records' own defaults are the settings of a program start.
  game.state = GameState{};
  game.run = RunState{};
  game.PlayerName.clear();
  game.ArchiveFileName.clear();
  game.ArchiveNumber = 0;
  game.MenuKey.clear();
}

bool StartUp(Game& game) {
  ResetSettings(game);
  Display& display = game.platform.display;
  DrawLanguageScreen(display);
  const auto language = ChooseLanguage(game);
  if (!language) return false;
  game.state.Language = LanguageCode(*language);

  display.ClearScreen();
  WriteAt(display, 5, 1, MessageCatalogue::text(Message::NamePrompt, *language));
  display.MoveCursor(8, 10);
  game.PlayerName = game.platform.keyboard.ReadLine("", true);
  return game.PlayerName != kEscapeKey;
}

}  // namespace tw
