// A whole run of the model from the level start values, driven by the key
// record: what a redraw computes, without the screen.
#pragma once

#include <functional>

#include "model/curve_sink.h"
#include "model/game_state.h"

namespace tw {

// Level, the agreement fields and StepKeys[40…600] must be set. Every step
// takes its key from StepKeys; the command keys are keys like any other here,
// since only the levers' keys move the model. `afterStep` runs after each step.
void RunRecordedKeys(GameState& state, RunState& run, CurveSink& sink,
                     const std::function<void()>& afterStep = {});

}  // namespace tw
