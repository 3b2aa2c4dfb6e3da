// What every dialog of a run draws with: page 0 in the text colours and the
// way back to the chart (game/screen_settings.h), and text at a cell.
#pragma once

#include <string_view>

#include "game/screen_settings.h"

namespace tw {

// Text at a cell; with endLine the cursor then goes to the next row.
inline void WriteAt(Game& game, int row, int column, std::string_view text, bool endLine) {
  WriteAt(game.platform.display, row, column, text, endLine);
}

}  // namespace tw
