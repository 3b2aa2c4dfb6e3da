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

std::string FileLine(Game& game, Message outcome, std::string_view fileName) {
  const Language language = GameLanguage(game);
  std::string line{MessageCatalogue::text(Message::RecordFileWord, language)};
  line += fileName;
  line += MessageCatalogue::text(outcome, language);
  return line;
}

// At the cursor, on a row of its own, the line, then "press ENTER", and a
// wait for ENTER.
void ShowLine(Game& game, const std::string& line) {
  Display& display = game.platform.display;
  display.WriteText({}, true);
  display.WriteText(line, true);
  display.WriteText(MessageCatalogue::text(Message::TextFailureLastLine, GameLanguage(game)), false);
  while (game.platform.keyboard.WaitKey() != kEnterKey) {
  }
}

}  // namespace

void ShowFileMessage(Game& game, Message outcome, std::string_view fileName) {
  ShowLine(game, FileLine(game, outcome, fileName));
}

void ShowMessageOverChart(Game& game, const std::string& line) {
  ShowDialogPage(game);
  // With the chart's viewport set the clearing leaves the cursor where it was.
  game.platform.display.MoveCursor(kMessageRow - 1, 1);
  ShowLine(game, line);
  ReturnToChartPage(game);
}

void ShowFileMessageOverChart(Game& game, Message outcome, std::string_view fileName) {
  ShowMessageOverChart(game, FileLine(game, outcome, fileName));
}

}  // namespace tw
