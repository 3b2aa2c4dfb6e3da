#include "chart/colour_cycling.h"

#include "game/game.h"
#include "game/screen_settings.h"
#include "platform/display.h"

namespace tw {
namespace {

// One step: add 1, add 1 again on meeting the partner, wrap above 15. The
// wrapped value is not compared with the partner again, so a foreground can
// land on its background.
void Step(float& colour, float partner, float wrap) {
  colour = static_cast<float>(static_cast<double>(colour) + 1);
  if (colour == partner) colour = static_cast<float>(static_cast<double>(colour) + 1);
  if (colour > 15) colour = wrap;
}

}  // namespace

void NextChartForeground(Game& game) { Step(game.state.ChartFg, game.state.ChartBg, 1); }

void NextChartBackground(Game& game) {
  Step(game.state.ChartBg, game.state.ChartFg, 0);
  game.platform.display.SetColours(std::nullopt, ColourNumber(game.state.ChartBg));
}

void NextTextForeground(Game& game) { Step(game.state.TextFg, game.state.TextBg, 1); }

void NextTextBackground(Game& game) { Step(game.state.TextBg, game.state.TextFg, 0); }

}  // namespace tw
