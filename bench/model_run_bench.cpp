// One whole run of the model, 561 steps, as a redraw computes it.
#include <benchmark/benchmark.h>

#include "model/model_run.h"

namespace {

void BM_WholeModelRun(benchmark::State& s) {
  const int level = static_cast<int>(s.range(0));
  tw::GameState state;
  tw::RunState run;
  run.Level = static_cast<float>(level);
  state.TradeAgreement = "y";
  state.MinBenefits = 10;
  state.MaxSubsidies = 30;
  for (int x = 40; x <= 600; x += 7) run.StepKeys[static_cast<std::size_t>(x)] = (x / 7) % 2 ? "s" : "b";
  tw::NoCurves none;
  for (auto _ : s) {
    tw::RunRecordedKeys(state, run, none);
    benchmark::DoNotOptimize(state.Score);
  }
}
BENCHMARK(BM_WholeModelRun)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
