// The rules a run is judged by, without a screen: the limits of the periods
// of office, the review's end of the run, and what a played step stores.
#include "model/judgement_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/level_start.h"

namespace tw::testing {
namespace {

TEST(JudgementRulesTest, ThePeriodsAreJudgedByTheirLimitsAsTheValuesAre) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    PeriodOfOffice period;
    float employment, poverty;
    bool employmentMissed, povertyMissed;
  } cases[] = {
      {PeriodOfOffice::First, 70, 17, false, false},
      {PeriodOfOffice::First, 69.99f, 17, true, false},
      // Shown floored as 17, and missed all the same.
      {PeriodOfOffice::First, 70, 17.4f, false, true},
      {PeriodOfOffice::First, 0, 100, true, true},
      {PeriodOfOffice::Second, 55, 21, false, false},
      {PeriodOfOffice::Second, 54.9f, 21, true, false},
      {PeriodOfOffice::Second, 60, 21.01f, false, true},
      // The first period's limits would fail these; the second's pass them.
      {PeriodOfOffice::Second, 60, 20, false, false},
      // A value that is not a number misses no limit, as no comparison holds for it.
      {PeriodOfOffice::First, nan, nan, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.period) << " " << c.employment << " " << c.poverty);
    const PeriodVerdict verdict = JudgePeriod(c.period, c.employment, c.poverty);
    EXPECT_EQ(verdict.employmentMissed, c.employmentMissed);
    EXPECT_EQ(verdict.povertyMissed, c.povertyMissed);
    EXPECT_EQ(verdict.failed(), c.employmentMissed || c.povertyMissed);
  }
}

TEST(JudgementRulesTest, AStoredPeriodStoresItsVerdict) {
  GameState state;
  state.Period1Employment = 80;
  state.Period1Poverty = 18;
  state.Period2Employment = 80;
  state.Period2Poverty = 5;
  EXPECT_TRUE(JudgeStoredPeriod(state, PeriodOfOffice::First).failed());
  EXPECT_EQ(state.Period1Failed, 1);
  EXPECT_EQ(state.Period2Failed, 0);
  EXPECT_FALSE(JudgeStoredPeriod(state, PeriodOfOffice::Second).failed());
  EXPECT_EQ(state.Period2Failed, 0);
  EXPECT_EQ(state.Period1Failed, 1);
}

TEST(JudgementRulesTest, TheReviewEndsTheRunByTheAveragePovertyAndTheSecondPeriod) {
  const struct {
    const char* name;
    float period1Failed, period2Failed, average, score;
    ReviewEnd end;
    float outcome, scoreAfter;
    bool halves;
  } cases[] = {
      {"honour at exactly 10", 0, 0, 10, 100, ReviewEnd::Honour, kOutcomeNormalEnd, 100, false},
      {"honour out of office since year 4", 1, 0, 3, 100, ReviewEnd::Honour, kOutcomeNormalEnd, 100, false},
      {"loss of confidence just above 10", 0, 0, 10.01f, 100, ReviewEnd::LossOfConfidence, kOutcomeResigned, 50, true},
      {"loss of confidence at exactly 15", 0, 0, 15, 7, ReviewEnd::LossOfConfidence, kOutcomeResigned, 3, true},
      {"halving rounds down", 0, 0, 12, -7, ReviewEnd::LossOfConfidence, kOutcomeResigned, -4, true},
      // Period1Failed also marks a halving done: a second showing halves nothing.
      {"loss of confidence, the halving done", 1, 0, 12, 100, ReviewEnd::LossOfConfidence, kOutcomeResigned, 100,
       false},
      {"usurper just above 15", 0, 0, 15.01f, 100, ReviewEnd::Usurper, kOutcomeOverthrown, 0, false},
      {"year-8 limits missed, bearable", 0, 1, 10, 100, ReviewEnd::OutOfOffice, kOutcomeOverthrown, 100, false},
      {"year-8 limits missed, risings", 1, 1, 12, 100, ReviewEnd::RisingsOutOfOffice, kOutcomeOverthrown, 100, false},
      {"year-8 limits missed, a usurper's risings", 0, 1, 30, 100, ReviewEnd::RisingsOutOfOffice,
       kOutcomeOverthrown, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameState state;
    state.Period1Failed = c.period1Failed;
    state.Period2Failed = c.period2Failed;
    state.AveragePoverty = c.average;
    state.Score = c.score;
    const ReviewDecision decision = DecideReview(state);
    EXPECT_EQ(decision.end, c.end);
    EXPECT_EQ(decision.FinalOutcome, c.outcome);
    EXPECT_EQ(decision.Score, c.scoreAfter);
    EXPECT_EQ(decision.halvesScore, c.halves);

    ApplyReview(state, decision);
    EXPECT_EQ(state.FinalOutcome, c.outcome);
    EXPECT_EQ(state.Score, c.scoreAfter);
    EXPECT_EQ(state.Period1Failed, c.halves ? 1 : c.period1Failed);
    // Decided again on what it stored, the review stands as it is.
    const ReviewDecision again = DecideReview(state);
    EXPECT_EQ(again.end, c.end);
    EXPECT_EQ(again.Score, c.scoreAfter);
    EXPECT_FALSE(again.halvesScore);
  }
}

TEST(JudgementRulesTest, APlayedStepStoresThePeriodsTheAverageAndTheReview) {
  GameState state;
  RunState run;
  InitRunState(state, run);
  state.Score = 40;
  const struct {
    int stepX;
    float employment, poverty;
  } steps[] = {{263, 90, 5}, {264, 71, 16}, {488, 50, 20}, {489, 60, 12}, {490, 60, 14}, {600, 62, 16}};
  StepJudgement last;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.stepX);
    SetStep(run, s.stepX);
    state.Employment = s.employment;
    state.Poverty = s.poverty;
    last = JudgeStep(state, run);
    if (s.stepX == 264) {
      ASSERT_EQ(last.periodEnded, PeriodOfOffice::First);
      EXPECT_FALSE(last.verdict.failed());
      EXPECT_EQ(state.Period1Employment, 71);
      EXPECT_EQ(state.Period1Poverty, 16);
      EXPECT_EQ(state.Period1Failed, 0);
    } else if (s.stepX == 488) {
      ASSERT_EQ(last.periodEnded, PeriodOfOffice::Second);
      EXPECT_TRUE(last.verdict.employmentMissed);
      EXPECT_EQ(state.Period2Failed, 1);
      // The average starts after year 8.
      EXPECT_EQ(run.PovertySum, 0);
    } else {
      EXPECT_FALSE(last.periodEnded);
    }
    EXPECT_EQ(last.review.has_value(), s.stepX == 600);
  }
  // (12 + 14 + 16) / 112 steps after year 8's.
  EXPECT_EQ(run.PovertySum, 42);
  EXPECT_EQ(state.AveragePoverty, static_cast<float>(42.0 / 112.0));
  EXPECT_EQ(state.FinalEmployment, 62);
  EXPECT_EQ(state.FinalPoverty, 16);
  ASSERT_TRUE(last.review);
  EXPECT_EQ(last.review->end, ReviewEnd::OutOfOffice);
  EXPECT_EQ(state.FinalOutcome, kOutcomeOverthrown);
  EXPECT_EQ(state.Score, 40);
}

}  // namespace
}  // namespace tw::testing
