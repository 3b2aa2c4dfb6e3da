#include "records/record_screen.h"

#include <string>

#include "catalogue/message_catalogue.h"
#include "game/game.h"
#include "game/screen_settings.h"
#include "platform/display.h"
#include "platform/keyboard.h"

namespace tw {
namespace {

constexpr int kMessageRow = 3;

}  // namespace

void ShowFileMessage(Game& game, Message outcome, std::string_view fileName) {
  Display& display = game.platform.display;
  const Language language = GameLanguage(game);
  display.WriteText({}, true);
  std::string line{MessageCatalogue::text(Message::RecordFileWord, language)};
  line += fileName;
  line += MessageCatalogue::text(outcome, language);
  display.WriteText(line, true);
  display.WriteText(MessageCatalogue::text(Message::TextFailureLastLine, language), false);
  while (game.platform.keyboard.WaitKey() != kEnterKey) {
  }
}

void ShowFileMessageOverChart(Game& game, Message outcome, std::string_view fileName) {
  ShowDialogPage(game);
  // With the chart's viewport set the clearing leaves the cursor where it was.
  game.platform.display.MoveCursor(kMessageRow - 1, 1);
  ShowFileMessage(game, outcome, fileName);
  ReturnToChartPage(game);
}

}  // namespace tw
