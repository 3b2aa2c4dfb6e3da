// A run of the model collected step by step, for the model's tests: the
// recorded keys go through the run loop's own steps.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/game_state.h"
#include "tests/support/recorded_run.h"

namespace tw::testing {

struct StepValues {
  float productivity, automatizability, benefits, production, subsidies, tradeBalance;
  float employment, poverty, score, baseEmployment, scoreSum;
  std::map<Curve, float> plotted;  // what the chart was handed
};

class CollectingSink final : public CurveSink {
 public:
  void Plot(Curve curve, float value) override {
    order.push_back(curve);
    last[curve] = value;
  }
  std::vector<Curve> order;
  std::map<Curve, float> last;
};

// Runs `level` with the given keys (StepX → key); index 0 of the result is StepX 40.
inline std::vector<StepValues> RunLevel(int level, const std::map<int, std::string>& keys = {},
                                        const std::string& agreement = "", float minBenefits = 0,
                                        float maxSubsidies = 0) {
  RecordedRun recorded;
  GameState& state = recorded.state;
  RunState& run = recorded.run;
  run.Level = static_cast<float>(level);
  state.TradeAgreement = agreement;
  state.MinBenefits = minBenefits;
  state.MaxSubsidies = maxSubsidies;
  for (const auto& [x, key] : keys) run.StepKeys[static_cast<std::size_t>(x)] = key;
  CollectingSink sink;
  std::vector<StepValues> steps;
  recorded.Run(sink, [&] {
    steps.push_back({run.Productivity, run.Automatizability, run.Benefits, run.Production, run.Subsidies,
                     run.TradeBalance, state.Employment, state.Poverty, state.Score, run.BaseEmployment,
                     run.ScoreSum, sink.last});
    sink.last.clear();
  });
  return steps;
}

inline const StepValues& AtStepX(const std::vector<StepValues>& run, int stepX) {
  return run.at(static_cast<std::size_t>(stepX - kFirstStepX));
}

}  // namespace tw::testing
