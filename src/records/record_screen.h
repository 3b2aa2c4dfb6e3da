// How the records tell the player that a file let them down: a line that
// names the file and says what became of it, and a wait for ENTER, so that
// the message stays until it has been read.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/language.h"
#include "catalogue/message.h"

namespace tw {

struct Game;

// At the cursor, on a row of its own: the file word, the name and the
// outcome (one of the RecordFile… entries), then "press ENTER"; returns
// when ENTER is pressed.
void ShowFileMessage(Game& game, Message outcome, std::string_view fileName);

// The same on page 0 in the text colours, as a dialog of a run shows it,
// and back to the chart on page 1 afterwards.
void ShowFileMessageOverChart(Game& game, Message outcome, std::string_view fileName);

// The line (code page 437) over the chart in the same way: what became of
// a run that the records keep elsewhere.
void ShowMessageOverChart(Game& game, const std::string& line);

}  // namespace tw
