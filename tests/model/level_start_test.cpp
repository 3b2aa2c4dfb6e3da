#include <gtest/gtest.h>

#include <cmath>

#include "model/level_start.h"
#include "tests/support/recorded_run.h"

namespace tw {
namespace {

TEST(LevelStart, SecondStartLeavesNothingOfTheFirstAttempt) {
  testing::RecordedRun recorded;
  GameState& state = recorded.state;
  RunState& run = recorded.run;
  run.Level = 4;
  run.StepKeys[50] = "s";
  run.StepKeys[60] = "B";
  NoCurves none;
  recorded.Run(none);
  state.Period1Employment = 55;
  state.FinalPoverty = 12;

  run.ScoreSum = 0;
  InitRunState(state, run);
  EXPECT_EQ(run.Subsidies, 6);
  EXPECT_EQ(run.Benefits, 8);
  EXPECT_EQ(run.DelayedSubsidies, 6);
  EXPECT_EQ(run.DelayedBenefits, 8);
  EXPECT_EQ(run.ForeignSubsidies, 6);
  EXPECT_EQ(run.ForeignBenefits, 8);
  EXPECT_EQ(run.TradeBalance, 0);
  EXPECT_EQ(run.PovertySum, 0);
  for (std::size_t i = 0; i < 57; ++i) {
    EXPECT_EQ(run.SubsidiesDelay.cell[i], 6);
    EXPECT_EQ(run.ForeignSubsidiesDelay.cell[i], 6);
    EXPECT_EQ(run.BenefitsDelay.cell[i], 8);
    EXPECT_EQ(run.ForeignBenefitsDelay.cell[i], 8);
    EXPECT_EQ(run.PovertyHistory.cell[i], 0);
  }
  EXPECT_EQ(state.Period1Employment, 100);
  EXPECT_EQ(state.Period2Employment, 100);
  EXPECT_EQ(state.FinalEmployment, 100);
  EXPECT_EQ(state.Period1Poverty, 0);
  EXPECT_EQ(state.Period2Poverty, 0);
  EXPECT_EQ(state.FinalPoverty, 0);
}

TEST(LevelStart, YearsIsExactOnlyAtTheYearMarks) {
  RunState run;
  for (int x = kFirstStepX; x <= kLastStepX; ++x) {
    SetStep(run, x);
    const bool mark = (x - kFirstStepX) % kStepsPerYear == 0;
    EXPECT_EQ(run.Years == std::floor(run.Years), mark) << x;
  }
  SetStep(run, 264);
  EXPECT_EQ(run.Years, 4);
  SetStep(run, 600);
  EXPECT_EQ(run.Years, 10);
}

}  // namespace
}  // namespace tw
