/*
 * Replays a run from its recorded keys, one model step per chart column.
 */
#include "model/model_run.h"

#include "model/level_start.h"
#include "model/model_step.h"

namespace tw {

void RunRecordedKeys(GameState& state, RunState& run, CurveSink& sink,
                     const std::function<void()>& afterStep) {
  // ModelStep adds to this sum and InitRunState leaves it untouched.
  run.ScoreSum = 0;
  InitRunState(state, run);
  for (int x = kFirstStepX; x <= kLastStepX; ++x) {
    SetStep(run, x);
    run.StepKey = run.StepKeys[static_cast<std::size_t>(x)];
    ModelStep(state, run, sink);
    if (afterStep) afterStep();
  }
}

}  // namespace tw
