#include "shell/main_menu.h"

#include <array>
#include <string>

#include "catalogue/language.h"
#include "catalogue/message_catalogue.h"
#include "chart/colour_cycling.h"
#include "game/game.h"
#include "game/screen_settings.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "text/ascii.h"
#include "text/cp437.h"
#include "text/number_forms.h"

namespace tw {
namespace {

constexpr auto kTitleRule = "─────────────────────"_cp437;  // 21 of code 196
constexpr std::string_view kTitle = "T A L E R W E R K";

constexpr int kItemsRow = 13;
constexpr int kItemsColumn = 11;
constexpr int kRangeMessageRow = 24;
constexpr int kRangeMessageColumn = 11;

// Where each language puts its title and prompt lines, in the order D, E, F, A, Y, N, S.
struct MenuLayout {
  int titleColumn;
  int promptLine1Column;
  int promptLine2Column;
};
constexpr std::array<MenuLayout, kLanguageCount> kLayouts = {{
    {15, 3, 1},
    {15, 5, 4},
    {13, 1, 1},
    {15, 4, 2},
    {17, 4, 4},
    {15, 2, 3},
    {15, 4, 2},
}};

// The digit of a menu key, 0 for anything that is not a single digit.
int DigitValue(std::string_view key) {
  return key.size() == 1 && key[0] >= '0' && key[0] <= '9' ? key[0] - '0' : 0;
}

}  // namespace

void DrawMainMenu(Game& game) {
  Display& display = game.platform.display;
  const Language language = GameLanguage(game);
  const MenuLayout& layout = kLayouts[LanguageIndex(language)];

  SetTextColours(game);
  display.SetCursorShape(true, 4, 4);
  display.ClearScreen();
  WriteAt(display, 2, 10, kTitleRule);
  WriteAt(display, 4, 12, kTitle);
  WriteAt(display, 6, 10, kTitleRule);
  WriteAt(display, 8, 11, kCreditLine);
  WriteAt(display, 11, layout.titleColumn, MessageCatalogue::text(Message::MenuTitle, language));
  for (std::size_t i = 0; i < kMenuItems.size(); ++i)
    WriteAt(display, kItemsRow + static_cast<int>(i), kItemsColumn, MessageCatalogue::text(kMenuItems[i], language));

  if (game.run.Level == 0) game.run.Level = 5;

  WriteAt(display, 22, layout.promptLine1Column, MessageCatalogue::text(Message::MenuPromptLine1, language));
  WriteAt(display, 23, layout.promptLine2Column, MessageCatalogue::text(Message::MenuPromptLine2, language), false);
  if (language == Language::German) {
    // The German line ends in a blank of its own: the digit follows it
    // directly and lands in the last column.
    display.WriteText(TrimBlanks(TextForm(game.run.Level)), true);
  } else {
    display.WriteNumber(game.run.Level, true);
  }
}

MenuChoice ChooseFromMainMenu(Game& game) {
  Display& display = game.platform.display;
  display.ShowPage(0);
  display.SetTextColumns(40);
  DrawMainMenu(game);
  for (;;) {
    game.MenuKey = game.platform.keyboard.WaitKey();
    const std::string& key = game.MenuKey;
    if (IsKey(key, 'p')) {
      NextTextForeground(game);
      DrawMainMenu(game);
      continue;
    }
    if (IsKey(key, 'o')) {
      NextTextBackground(game);
      DrawMainMenu(game);
      continue;
    }
    // After a game level, ENTER and the run keys F and R play it again.
    if (game.run.Level < 5 && (key == kEnterKey || IsKey(key, 'f') || IsKey(key, 'r'))) return MenuChoice::Dispatch;
    if (key == kEscapeKey || key == "9") return MenuChoice::EndProgram;
    if (key == kEnterKey) return MenuChoice::Dispatch;
    const int digit = DigitValue(key);
    if (digit < 1 || digit > 9) {
      WriteAt(display, kRangeMessageRow, kRangeMessageColumn,
              MessageCatalogue::text(Message::MenuRangeMessage, GameLanguage(game)), false);
      continue;
    }
    game.run.Level = static_cast<float>(digit);
    return MenuChoice::Dispatch;
  }
}

}  // namespace tw
