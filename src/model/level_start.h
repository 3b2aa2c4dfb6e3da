// The values every level starts from.
#pragma once

#include "model/game_state.h"

namespace tw {

// Levers 6 % subsidies and 8 % benefits, delay lines filled with them, the
// foreign country equal to the player, the period values 100 % employment
// and 0 % poverty. Level, ReplayMode and ScoreSum are the caller's.
void InitRunState(GameState& state, RunState& run);

// StepX and Years for chart column `stepX` (40 … 600).
void SetStep(RunState& run, int stepX);

}  // namespace tw
