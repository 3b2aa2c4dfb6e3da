#include "run/run_loop.h"

#include <string>

#include "chart/chart_curves.h"
#include "dialogs/half_period_review.h"
#include "game/game.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "records/plot_archive.h"
#include "records/score_list.h"
#include "run/run_step.h"

namespace tw {

namespace {

// ENTER after a redraw: page 0 first, then each further ENTER shows the
// other page, so that the redraw and the chart before it can be compared.
void FlipChartPages(Game& game) {
  RunState& run = game.run;
  Display& display = game.platform.display;
  std::string key = run.StepKey;
  if (run.ShownPage == -1) {
    run.ShownPage = 0;
    display.ShowPage(0);
    run.StepKey = game.platform.keyboard.PollKey();
    key = run.StepKey;
  }
  if (key == kEnterKey && run.ShownPage == 0) {
    run.ShownPage = -1;
    display.ShowPage(1);
  }
}

// The finished chart stays until the player restarts, quits, asks for the
// score list or flips between two charts. True when the level starts again.
bool AfterRunKeys(Game& game) {
  RunState& run = game.run;
  for (;;) {
    run.StepKey = game.platform.keyboard.PollKey();
    const std::string key = run.StepKey;
    if (IsKey(key, 'r') && InPlay(game)) return true;
    if (IsKey(key, 'q')) {
      run.ReplayMode = 0;
      return false;
    }
    if (IsKey(key, 'l')) {
      run.ShownPage = run.ShownPage == 0 ? -1.0f : 0.0f;
      game.platform.display.ShowPage(0);
      game.platform.display.ClearScreen();
      ShowScoreList(game);
      return false;
    }
    if (key != kEnterKey) continue;
    if (!InPlay(game)) {
      FlipChartPages(game);
      continue;
    }
    ReviewHalfPeriod(game);
    if (IsKey(game.state.ReviewKey, 'l')) {
      ShowScoreList(game);
      return false;
    }
  }
}

}  // namespace

RunOutcome StartRun(Game& game) {
  ChartCurves curves(game);
  for (;;) {
    PrepareRun(game);
    const StepEnd end = RunSteps(game, curves);
    if (end == StepEnd::Quit) return RunOutcome::RunQuit;
    if (end == StepEnd::Next) return RunOutcome::RunFinished;
  }
}

void PlayRun(Game& game) {
  do {
    if (StartRun(game) == RunOutcome::RunQuit) return;
    if (InPlay(game) && IsKey(game.state.ReviewKey, 'l')) {
      ShowScoreList(game);
      return;
    }
    if (InPlay(game)) RecordRun(game);
  } while (AfterRunKeys(game));
}

}  // namespace tw
