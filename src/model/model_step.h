// One step of the economy: from the elapsed time and the two levers to the
// nine curves, employment, poverty and the score.
#pragma once

#include "model/curve_sink.h"
#include "model/game_state.h"

namespace tw {

// Years, Level and StepKey must be set. Hands each curve value to `sink`
// right after computing it, in the order of the Curve enumeration.
void ModelStep(GameState& state, RunState& run, CurveSink& sink);

// The agreed limits as the model uses them: within 0–100 whatever was typed
// or archived. A limit that is not a number binds nothing.
float UsableMinBenefits(float minBenefits);
float UsableMaxSubsidies(float maxSubsidies);

}  // namespace tw
