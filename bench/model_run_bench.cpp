// One whole run of the model, 561 steps, through the run loop's own steps as
// a redraw takes them, without a chart: what a check of an archived run costs.
#include <benchmark/benchmark.h>

#include "tests/support/recorded_run.h"

namespace {

void BM_WholeModelRun(benchmark::State& s) {
  tw::testing::RecordedRun recorded;
  recorded.run.Level = static_cast<float>(s.range(0));
  recorded.state.TradeAgreement = "y";
  recorded.state.MinBenefits = 10;
  recorded.state.MaxSubsidies = 30;
  for (int x = 40; x <= 600; x += 7) recorded.run.StepKeys[static_cast<std::size_t>(x)] = (x / 7) % 2 ? "s" : "b";
  tw::NoCurves none;
  for (auto _ : s) {
    // The chart page that comes before the first step is not the model's.
    s.PauseTiming();
    recorded.run.ReplayMode = 1;
    tw::PrepareRun(recorded.game);
    s.ResumeTiming();
    benchmark::DoNotOptimize(tw::RunSteps(recorded.game, none));
    benchmark::DoNotOptimize(recorded.state.Score);
  }
}
BENCHMARK(BM_WholeModelRun)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
