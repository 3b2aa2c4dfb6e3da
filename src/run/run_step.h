// The steps of a run: what comes before the first, and each step with its
// key, its pace, the model, and what follows it in a played run. The run
// loop takes a run through these; so do the tests and benchmarks of whole
// runs, which then exercise the very step a player plays.
#pragma once

#include "game/game.h"
#include "model/curve_sink.h"

namespace tw {

// A run the player plays; otherwise an archived run is redrawn.
inline bool InPlay(const Game& game) { return game.run.ReplayMode == 0; }

enum class StepEnd { Next, Restart, Quit };

// Everything before the first step: the trade negotiations (a played run of
// levels 3 and 4), the chart page with its fixed part, and the level's start
// values. Level and ReplayMode must be set.
void PrepareRun(Game& game);

// One step at chart column `stepX`: its key (polled in play, recorded in a
// redraw), the command keys, the pause or the step's sound, the model, whose
// curves go to `curves`, Game::afterStep, and in play the score, the
// judgements and the review.
StepEnd RunStep(Game& game, int stepX, CurveSink& curves);

// The steps from StepX 40 to 600, until one restarts or quits the run.
StepEnd RunSteps(Game& game, CurveSink& curves);

}  // namespace tw
