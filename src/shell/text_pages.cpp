#include "shell/text_pages.h"

#include <string>

#include "catalogue/language.h"
#include "catalogue/message_catalogue.h"
#include "game/game.h"
#include "game/pager_words.h"
#include "game/screen_settings.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/pager.h"
#include "platform/speaker.h"
#include "shell/contact_line.h"
#include "shell/text_signature.h"

namespace tw {
namespace {

constexpr int kTextColumns = 80;

void ShowPassedText(Game& game, TextKind kind, Language language, std::string_view name) {
  Display& display = game.platform.display;
  display.ShowPage(0);
  display.SetTextColumns(kTextColumns);
  display.SetColours(7, 0);
  game.platform.pager.Page(name, PagerWordsIn(language));
  // The way back is written here, not in the files, so that it stands last,
  // under the line that says where the records are.
  display.WriteText({}, true);
  if (kind == TextKind::Background)
    display.WriteText(ContactLine(language, game.RecordsDirectory, kTextColumns), true);
  display.WriteText(MessageCatalogue::text(Message::TextReturnLine, language), true);
  game.platform.keyboard.ReadLine("", true);
}

// On the menu screen as it stands: narrow, in the menu's colours.
void ShowFailure(Game& game, TextKind kind, Language language) {
  Display& display = game.platform.display;
  display.ClearScreen();
  game.platform.speaker.Bell();
  const bool help = kind == TextKind::Help;
  display.MoveCursor(3, 1);
  display.WriteText(MessageCatalogue::text(help ? Message::HelpFailureLine1 : Message::BackgroundFailureLine1, language),
                    true);
  display.WriteText({}, true);
  display.WriteText(MessageCatalogue::text(help ? Message::HelpFailureLine2 : Message::BackgroundFailureLine2, language),
                    true);
  display.WriteText({}, true);
  display.WriteText(MessageCatalogue::text(Message::TextFailureLastLine, language), true);
  game.platform.keyboard.ReadLine("", true);
}

void ShowText(Game& game, TextKind kind) {
  const Language language = GameLanguage(game);
  const std::string_view name = TextFileName(kind, language);
  // Checked afresh every time: a file replaced while the game runs is judged anew.
  if (PassesSignatureCheck(game.platform.files, name, TextSignature(kind, language))) {
    ShowPassedText(game, kind, language, name);
  } else {
    ShowFailure(game, kind, language);
  }
}

}  // namespace

void ShowHelpText(Game& game) { ShowText(game, TextKind::Help); }

void ShowBackgroundText(Game& game) { ShowText(game, TextKind::Background); }

}  // namespace tw
