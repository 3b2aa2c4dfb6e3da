#include <gtest/gtest.h>

#include <cmath>

#include "model/level_start.h"
#include "model/model_step.h"
#include "model_fixture.h"

namespace tw {
namespace {

using testing::AtStepX;
using testing::RunLevel;

TEST(ModelStep, FirstStepOfEveryLevelWithoutKeys) {
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE(level);
    const auto run = RunLevel(level);
    const auto& first = run.front();
    EXPECT_EQ(first.productivity, 10);
    EXPECT_EQ(first.automatizability, 10.6f);
    EXPECT_NEAR(first.baseEmployment, 84.906, 0.001);
    EXPECT_NEAR(first.plotted.at(Curve::Production), 83.0, 0.05);
    EXPECT_NEAR(first.employment, 84.904, 0.001);
    EXPECT_NEAR(first.poverty, 13.888, 0.001);
    EXPECT_EQ(first.tradeBalance, 0);
  }
}

TEST(ModelStep, HandsTheCurvesOverInTheirOrder) {
  testing::CollectingSink sink;
  GameState state;
  RunState run;
  run.Level = 3;
  state.TradeAgreement = "y";
  state.MinBenefits = 30;  // both countries raised to the floor: no trade in the first step
  state.MaxSubsidies = 100;
  InitRunState(state, run);
  SetStep(run, 40);
  ModelStep(state, run, sink);
  SetStep(run, 41);
  run.StepKey = "s";
  ModelStep(state, run, sink);
  const std::vector<Curve> one = {Curve::Productivity, Curve::Automatizability, Curve::Benefits,
                                  Curve::Production,   Curve::Subsidies,        Curve::Employment,
                                  Curve::Poverty};
  std::vector<Curve> withExport = one;
  withExport.insert(withExport.begin() + 5, Curve::Export);
  std::vector<Curve> expected = one;
  expected.insert(expected.end(), withExport.begin(), withExport.end());
  EXPECT_EQ(sink.order, expected);
}

TEST(ModelStep, LevelOneWithoutKeysAtTheYearMarks) {
  const auto run = RunLevel(1);
  struct Mark {
    int stepX;
    float employment, poverty, score;
  };
  for (const Mark& m : {Mark{264, 63.9f, 33.2f, 127}, Mark{488, 43.3f, 52.1f, 147}, Mark{600, 37.0f, 58.0f, 130}}) {
    SCOPED_TRACE(m.stepX);
    EXPECT_NEAR(AtStepX(run, m.stepX).employment, m.employment, 0.05);
    EXPECT_NEAR(AtStepX(run, m.stepX).poverty, m.poverty, 0.05);
    EXPECT_NEAR(AtStepX(run, m.stepX).score, m.score, 1);
  }
  // The limits of the first judgement (70 % and 17 %) are both missed.
  EXPECT_LT(AtStepX(run, 264).employment, 70);
  EXPECT_GT(AtStepX(run, 264).poverty, 17);
}

TEST(ModelStep, LevelsTwoAndThreeWithoutKeysEqualLevelOneExceptTheScore) {
  const auto one = RunLevel(1);
  for (int level : {2, 3}) {
    const auto other = RunLevel(level);
    const float divisor = level == 2 ? 70 : 50;
    for (std::size_t i = 0; i < one.size(); ++i) {
      ASSERT_EQ(other[i].employment, one[i].employment) << level << " step " << i;
      ASSERT_EQ(other[i].poverty, one[i].poverty);
      ASSERT_EQ(other[i].production, one[i].production);
      ASSERT_EQ(other[i].automatizability, one[i].automatizability);
      ASSERT_EQ(other[i].tradeBalance, 0);
      ASSERT_EQ(other[i].score, std::floor(static_cast<double>(one[i].scoreSum) / divisor));
    }
  }
}

TEST(ModelStep, LevelFourSwingsAndCalmsDown) {
  const auto run = RunLevel(4);
  EXPECT_NEAR(AtStepX(run, 40).employment, 84.9, 0.05);
  EXPECT_NEAR(AtStepX(run, 41).employment, 78.6, 0.05);
  EXPECT_NEAR(AtStepX(run, 45).employment, 74.8, 0.05);
  float peak = 0;
  int peakX = 0;
  for (int x = 60; x <= 90; ++x)
    if (AtStepX(run, x).employment > peak) peak = AtStepX(run, x).employment, peakX = x;
  EXPECT_NEAR(peak, 94.9, 0.1);
  EXPECT_NEAR(peakX, 73, 2);
  float trough = 100;
  for (int x = 100; x <= 140; ++x) trough = std::min(trough, AtStepX(run, x).employment);
  EXPECT_NEAR(trough, 75.7, 0.1);
  // The second step takes half of the first step's poverty off production.
  const auto one = RunLevel(1);
  EXPECT_NEAR(AtStepX(one, 41).production - AtStepX(run, 41).production, AtStepX(run, 40).poverty / 2, 1e-4);
  // After year 4 the swing has died down: no more rises of a point or more.
  for (int x = 300; x < 600; ++x) EXPECT_LT(AtStepX(run, x + 1).employment - AtStepX(run, x).employment, 1) << x;
}

TEST(ModelStep, AgreedMinimumOfBenefitsAppliesFromTheFirstStep) {
  const auto three = RunLevel(3, {}, "y", 30, 100);
  EXPECT_EQ(three.front().benefits, 30);
  EXPECT_EQ(three.front().tradeBalance, 0);  // the foreign country is raised to the same floor
  const auto four = RunLevel(4, {}, "y", 30, 100);
  EXPECT_EQ(four.front().benefits, 30);
  EXPECT_EQ(four.front().employment, 100);
  for (int x = 40; x < 40 + 54; ++x) EXPECT_EQ(AtStepX(four, x).tradeBalance, 22) << x;
  EXPECT_NE(AtStepX(four, 40 + 54).tradeBalance, 22);
  // Levels 1 and 2 ignore any agreement.
  const auto one = RunLevel(1);
  for (int level : {1, 2}) EXPECT_EQ(RunLevel(level, {}, "y", 30, 0).back().benefits, one.back().benefits);
}

TEST(ModelStep, LeverKeysStopAtTheirLimits) {
  struct Case {
    const char* what;
    int level;
    std::string key;
    int presses;
    std::string agreement;
    float minBenefits, maxSubsidies;
    float subsidies, benefits;  // after the presses
  };
  const Case cases[] = {
      {"subsidies down to 0", 1, "d", 10, "", 0, 0, 0, 8},
      {"subsidies up to 100", 1, "S", 120, "", 0, 0, 100, 8},
      {"benefits down to 0", 2, "N", 10, "", 0, 0, 6, 0},
      {"benefits up to 100", 2, "b", 120, "", 0, 0, 6, 100},
      {"subsidies at an agreed maximum", 3, "s", 10, "y", 0, 9, 9, 8},
      {"benefits at an agreed minimum", 4, "n", 10, "y", 5, 100, 6, 5},
      {"an agreement not in force", 3, "s", 10, "n", 0, 9, 16, 8},
      {"a limit above 100 binds at 100", 3, "S", 120, "y", 0, 250, 100, 8},
      {"a limit below 0 binds at 0", 4, "s", 1, "y", -20, -5, 0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<int, std::string> keys;
    for (int i = 0; i < c.presses; ++i) keys[41 + i] = c.key;
    const auto run = RunLevel(c.level, keys, c.agreement, c.minBenefits, c.maxSubsidies);
    EXPECT_EQ(AtStepX(run, 41 + c.presses).subsidies, c.subsidies);
    EXPECT_EQ(AtStepX(run, 41 + c.presses).benefits, c.benefits);
  }
}

TEST(ModelStep, KeysActWhereTheirLeverIsReadInTheStep) {
  // Benefits act on production in the same step; subsidies only from the next step on.
  const auto plain = RunLevel(1);
  const auto b = RunLevel(1, {{100, "b"}});
  const auto s = RunLevel(1, {{100, "s"}});
  EXPECT_NE(AtStepX(b, 100).production, AtStepX(plain, 100).production);
  EXPECT_EQ(AtStepX(s, 100).production, AtStepX(plain, 100).production);
  EXPECT_EQ(AtStepX(s, 100).subsidies, 7);
  EXPECT_NE(AtStepX(s, 101).automatizability, AtStepX(plain, 101).automatizability);
  // In level 3 a subsidies key earns export in its own step.
  EXPECT_EQ(AtStepX(RunLevel(3, {{100, "s"}}), 100).tradeBalance, 1);
  // In level 2 the key acts 54 steps later.
  const auto late = RunLevel(2, {{100, "s"}});
  EXPECT_EQ(AtStepX(late, 154).automatizability, AtStepX(plain, 154).automatizability);
  EXPECT_NE(AtStepX(late, 155).automatizability, AtStepX(plain, 155).automatizability);
}

TEST(ModelStep, ScoreIsTheFloorOfANegativeSum) {
  GameState state;
  RunState run;
  run.Level = 1;
  InitRunState(state, run);
  SetStep(run, 40);
  NoCurves none;
  // Learn this step's employment − poverty on a copy, then start from a sum
  // that the step brings to −50: a score of −0.5, floored to −1.
  GameState probeState = state;
  RunState probe = run;
  ModelStep(probeState, probe, none);
  run.ScoreSum = static_cast<float>(-50.0 - static_cast<double>(probe.ScoreSum));
  ModelStep(state, run, none);
  EXPECT_NEAR(run.ScoreSum, -50, 1e-4);
  EXPECT_EQ(state.Score, -1);
}

}  // namespace
}  // namespace tw
