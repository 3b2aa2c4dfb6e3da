#include "model/judgement_rules.h"

#include <cmath>

namespace tw {

namespace {

float Flag(bool on) { return on ? 1.0f : 0.0f; }

}  // namespace

PeriodLimits LimitsOf(PeriodOfOffice period) {
  return period == PeriodOfOffice::First ? PeriodLimits{70.0f, 17.0f} : PeriodLimits{55.0f, 21.0f};
}

PeriodVerdict JudgePeriod(PeriodOfOffice period, float employment, float poverty) {
  const PeriodLimits limits = LimitsOf(period);
  return {employment < limits.employment, poverty > limits.poverty};
}

PeriodVerdict JudgeStoredPeriod(GameState& state, PeriodOfOffice period) {
  if (period == PeriodOfOffice::First) {
    const PeriodVerdict verdict = JudgePeriod(period, state.Period1Employment, state.Period1Poverty);
    state.Period1Failed = Flag(verdict.failed());
    return verdict;
  }
  const PeriodVerdict verdict = JudgePeriod(period, state.Period2Employment, state.Period2Poverty);
  state.Period2Failed = Flag(verdict.failed());
  return verdict;
}

ReviewDecision DecideReview(const GameState& state) {
  const bool outOfOffice = state.Period2Failed == 1;
  ReviewDecision decision;
  decision.Score = state.Score;
  if (state.AveragePoverty <= kRisingsLimit) {
    decision.end = outOfOffice ? ReviewEnd::OutOfOffice : ReviewEnd::Honour;
  } else if (outOfOffice) {
    decision.end = ReviewEnd::RisingsOutOfOffice;
  } else if (state.AveragePoverty > kUsurperLimit) {
    decision.end = ReviewEnd::Usurper;
    decision.Score = 0;
  } else {
    decision.end = ReviewEnd::LossOfConfidence;
    // Period1Failed marks the halving as done (ApplyReview).
    if (state.Period1Failed == 0) {
      decision.Score = static_cast<float>(std::floor(static_cast<double>(state.Score) / 2.0));
      decision.halvesScore = true;
    }
  }
  switch (decision.end) {
    case ReviewEnd::Honour:
      decision.FinalOutcome = kOutcomeNormalEnd;
      break;
    case ReviewEnd::LossOfConfidence:
      decision.FinalOutcome = kOutcomeResigned;
      break;
    case ReviewEnd::OutOfOffice:
    case ReviewEnd::RisingsOutOfOffice:
    case ReviewEnd::Usurper:
      decision.FinalOutcome = kOutcomeOverthrown;
      break;
  }
  return decision;
}

void ApplyReview(GameState& state, const ReviewDecision& decision) {
  state.FinalOutcome = decision.FinalOutcome;
  state.Score = decision.Score;
  if (decision.halvesScore) state.Period1Failed = 1;
}

bool ReviewShowsScore(ReviewEnd end) { return end == ReviewEnd::Honour || end == ReviewEnd::LossOfConfidence; }

StepJudgement JudgeStep(GameState& state, RunState& run) {
  StepJudgement judgement;
  if (run.Years == 4) {
    state.Period1Employment = state.Employment;
    state.Period1Poverty = state.Poverty;
    judgement.periodEnded = PeriodOfOffice::First;
    judgement.verdict = JudgeStoredPeriod(state, PeriodOfOffice::First);
  }
  if (run.Years == 8) {
    state.Period2Employment = state.Employment;
    state.Period2Poverty = state.Poverty;
    judgement.periodEnded = PeriodOfOffice::Second;
    judgement.verdict = JudgeStoredPeriod(state, PeriodOfOffice::Second);
  }
  if (run.Years > 8) {
    run.PovertySum = static_cast<float>(static_cast<double>(run.PovertySum) + state.Poverty);
    state.AveragePoverty =
        static_cast<float>(static_cast<double>(run.PovertySum) / (static_cast<double>(run.StepX) - 488.0));
  }
  if (run.Years == 10) {
    state.FinalEmployment = state.Employment;
    state.FinalPoverty = state.Poverty;
    judgement.review = DecideReview(state);
    ApplyReview(state, *judgement.review);
  }
  return judgement;
}

}  // namespace tw
