/*
 * Puts levers, delay lines and period records into one common starting state, and converts chart
 * columns into years.
 */
#include "model/level_start.h"

namespace tw {

void InitRunState(GameState& state, RunState& run) {
  // The delay lines and foreign values below copy these two levers, so they come first.
  run.Subsidies = 6;
  run.Benefits = 8;
  run.DelayedSubsidies = run.Subsidies;
  run.DelayedBenefits = run.Benefits;
  run.TradeBalance = 0;
  run.BenefitsDelay.Fill(run.Benefits);
  run.ForeignBenefitsDelay.Fill(run.Benefits);
  run.SubsidiesDelay.Fill(run.Subsidies);
  run.ForeignSubsidiesDelay.Fill(run.Subsidies);
  run.PovertyHistory.Fill(0);
  run.ForeignSubsidies = run.Subsidies;
  run.ForeignBenefits = run.Benefits;
  state.Period1Employment = 100;
  state.Period2Employment = 100;
  state.FinalEmployment = 100;
  state.Period1Poverty = 0;
  state.Period2Poverty = 0;
  state.FinalPoverty = 0;
  run.PovertySum = 0;
  // A placeholder: the first step takes the real reference before using it.
  run.StartProduction = 90;
}

void SetStep(RunState& run, int stepX) {
  run.StepX = static_cast<float>(stepX);
  // Column 40 gives exactly 0, at which ModelStep takes StartProduction; column 600 gives 560 / 56
  // = 10.
  run.Years = static_cast<float>((static_cast<double>(run.StepX) - 40.0) / 56.0);
}

}  // namespace tw
