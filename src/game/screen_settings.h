// GameState's settings as every screen uses them: the language chosen at
// start-up, the colour numbers, and the two pages of a run in their colours.
#pragma once

#include <cmath>

#include "catalogue/language.h"
#include "game/game.h"
#include "platform/display.h"

namespace tw {

// A record that holds no language letter (a test's fresh Game) speaks English.
inline Language GameLanguage(const Game& game) {
  return LanguageFromLetter(game.state.Language).value_or(Language::English);
}

// A colour setting is a float; the display takes the nearest whole number.
inline int ColourNumber(float setting) { return static_cast<int>(std::nearbyint(setting)); }

inline void SetTextColours(Game& game) {
  game.platform.display.SetColours(ColourNumber(game.state.TextFg), ColourNumber(game.state.TextBg));
}
inline void SetChartColours(Game& game) {
  game.platform.display.SetColours(ColourNumber(game.state.ChartFg), ColourNumber(game.state.ChartBg));
}

// Page 0 in the text colours, cleared: where a dialog of a run is drawn. The
// chart on page 1 stays as it was left, so going back to it redraws nothing.
inline void ShowDialogPage(Game& game) {
  game.platform.display.ShowPage(0);
  SetTextColours(game);
  game.platform.display.ClearScreen();
}
// Page 1 in the chart's colours, as it was left.
inline void ReturnToChartPage(Game& game) {
  game.platform.display.ShowPage(1);
  SetChartColours(game);
}

}  // namespace tw
