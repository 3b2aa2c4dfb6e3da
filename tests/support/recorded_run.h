// Recorded keys through the run loop's own steps, as a redraw takes them:
// each step's key from StepKeys, no pause and no dialog, on the virtual
// platform. The tests and benchmarks of whole runs go this way, so that they
// exercise the very step a player plays.
#pragma once

#include <functional>
#include <utility>

#include "game/game.h"
#include "platform/pager.h"
#include "platform/virtual/virtual_platform.h"
#include "run/run_step.h"
#include "tests/platform/memory_files.h"

namespace tw::testing {

class RecordedRun {
 public:
  RecordedRun() { game.state.Language = "E"; }
  RecordedRun(const RecordedRun&) = delete;
  RecordedRun& operator=(const RecordedRun&) = delete;

  // Level, the agreement fields and StepKeys[40…600] must be set. From the
  // level's start values through StepX 600, the curves going to `curves`;
  // `afterStep` runs after each step's model, as Game::afterStep does.
  void Run(CurveSink& curves, std::function<void()> afterStep = {}) {
    game.run.ReplayMode = 1;
    PrepareRun(game);
    game.afterStep = std::move(afterStep);
    RunSteps(game, curves);
    game.afterStep = nullptr;
  }

  VirtualPlatform platform;
  MemoryFiles files;
  FilePager pager{files, platform.models.screen, platform.models.keyboard};
  Game game{Platform{platform.models.screen, platform.models.keyboard, platform.models.speaker, platform.clock,
                     files, pager}};
  GameState& state = game.state;
  RunState& run = game.run;
};

}  // namespace tw::testing
