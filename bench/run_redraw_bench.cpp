// A redraw of a recorded run through the game's own run loop, the chart drawn
// on the virtual platform: what a redraw from the score list costs.
#include <benchmark/benchmark.h>

#include "game/game.h"
#include "platform/pager.h"
#include "platform/virtual/virtual_platform.h"
#include "run/run_loop.h"
#include "tests/platform/memory_files.h"

namespace {

void BM_RedrawThroughTheRunLoop(benchmark::State& s) {
  tw::VirtualPlatform platform;
  tw::testing::MemoryFiles files;
  tw::FilePager pager(files, platform.models.screen, platform.models.keyboard);
  tw::Game game{tw::Platform{platform.models.screen, platform.models.keyboard, platform.models.speaker,
                             platform.clock, files, pager}};
  game.state.Language = "E";
  game.state.LabelCurves = 1;
  game.state.TradeAgreement = "y";
  game.state.MinBenefits = 10;
  game.state.MaxSubsidies = 30;
  game.ArchiveFileName = "Plot 1";
  game.run.Level = static_cast<float>(s.range(0));
  game.run.ReplayMode = 1;
  for (int x = 40; x <= 600; ++x)
    game.run.StepKeys[static_cast<std::size_t>(x)].assign(1, x % 7 == 0 ? 's' : x % 5 == 0 ? 'b' : 'F');
  for (auto _ : s) {
    game.run.ChartPage = 0;
    benchmark::DoNotOptimize(tw::StartRun(game));
  }
}
BENCHMARK(BM_RedrawThroughTheRunLoop)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
