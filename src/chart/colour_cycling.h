// The colour keys: P steps a foreground colour, O a background colour, each
// past its partner colour so that text never vanishes into its background
// by the step alone.
#pragma once

namespace tw {

struct Game;

// ChartFg past ChartBg, 16 wraps to 1. The caller redraws the chart's fixed part.
void NextChartForeground(Game& game);
// ChartBg past ChartFg, 16 wraps to 0; the display's background changes at once.
void NextChartBackground(Game& game);
// TextFg past TextBg, 16 wraps to 1. The caller redraws its screen.
void NextTextForeground(Game& game);
// TextBg past TextFg, 16 wraps to 0. The caller redraws its screen.
void NextTextBackground(Game& game);

}  // namespace tw
