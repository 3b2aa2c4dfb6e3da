// What every dialog of a run draws with: page 0 in the text colours and the
// way back to the chart (game/screen_settings.h), text at a cell, and the
// score in the top right corner.
#pragma once

#include <string_view>

#include "catalogue/message_catalogue.h"
#include "game/screen_settings.h"
#include "text/cp437.h"

namespace tw {

// Text at a cell; with endLine the cursor then goes to the next row.
inline void WriteAt(Game& game, int row, int column, std::string_view text, bool endLine) {
  WriteAt(game.platform.display, row, column, text, endLine);
}

// The score under its label, a rule beneath: the judgements' and the
// review's corner for a player who stays in office.
inline void WriteScore(Game& game, Message label, float score) {
  constexpr int kScoreRow = 1;
  constexpr int kRuleRow = 2;
  constexpr int kScoreColumn = 60;
  const Language language = GameLanguage(game);
  WriteAt(game, kScoreRow, kScoreColumn, MessageCatalogue::text(label, language), false);
  game.platform.display.WriteNumber(score, false);
  game.platform.display.WriteText(MessageCatalogue::text(Message::ScorePointsLabel, language), true);
  WriteAt(game, kRuleRow, kScoreColumn, "────────────────────"_cp437, true);
}

}  // namespace tw
