// The rules a run is judged by: the limits of the two periods of office, the
// running average of poverty in the last two years, and the review's end of
// the run. They decide on the records alone, so that a program without a
// screen (a server that checks a run) judges it as the game does; the
// dialogs show what they decide.
#pragma once

#include <optional>

#include "model/game_state.h"

namespace tw {

// What FinalOutcome records for the end of a run.
inline constexpr float kOutcomeNormalEnd = 0;
inline constexpr float kOutcomeResigned = 1;    // a vote of no confidence: the score halved
inline constexpr float kOutcomeOverthrown = 2;  // a usurper, or the year-8 limits missed

// The ends of the periods of office, at Years 4 and 8.
enum class PeriodOfOffice { First, Second };

struct PeriodLimits {
  float employment;  // at least
  float poverty;     // at most
};
// 70 % and 17 % after the first period, 55 % and 21 % after the second.
PeriodLimits LimitsOf(PeriodOfOffice period);

struct PeriodVerdict {
  bool employmentMissed = false;
  bool povertyMissed = false;
  bool failed() const { return employmentMissed || povertyMissed; }
  bool operator==(const PeriodVerdict&) const = default;
};

// The limits judge the values as they are, although the screen shows them
// floored: 17.4 % poverty fails the first period although it reads 17.
PeriodVerdict JudgePeriod(PeriodOfOffice period, float employment, float poverty);

// Judges the period's stored employment and poverty (Period1… or Period2…)
// and stores whether it failed (Period1Failed or Period2Failed).
PeriodVerdict JudgeStoredPeriod(GameState& state, PeriodOfOffice period);

// How the review after the last half period ends the run.
enum class ReviewEnd {
  Honour,            // poverty bearable, in office: the player leaves with honour
  OutOfOffice,       // poverty bearable, the year-8 limits missed
  RisingsOutOfOffice,  // risings, the year-8 limits missed
  Usurper,           // risings above 15 %: a usurper seizes the score
  LossOfConfidence,  // risings up to 15 %: the score is halved
};

// Above this average poverty the people rise; above the second a usurper takes over.
inline constexpr float kRisingsLimit = 10.0f;
inline constexpr float kUsurperLimit = 15.0f;

struct ReviewDecision {
  ReviewEnd end = ReviewEnd::Honour;
  float FinalOutcome = kOutcomeNormalEnd;
  float Score = 0;  // the score after the review
  // The score is halved now: only the first time a loss of confidence is
  // shown, since the review may be shown again after the run.
  bool halvesScore = false;
  bool operator==(const ReviewDecision&) const = default;
};

// Decides on Period1Failed, Period2Failed, AveragePoverty and Score.
ReviewDecision DecideReview(const GameState& state);
// Stores FinalOutcome and Score; a halving marks itself done in
// Period1Failed, so that showing the review again halves nothing more.
void ApplyReview(GameState& state, const ReviewDecision& decision);
// The score stands on the review screen when the player ends in office.
bool ReviewShowsScore(ReviewEnd end);

// What a played step stores after the model, in the order of the run: at
// the end of each period of office its employment, poverty and verdict; after
// year 8 the running average of poverty; at the end the final values and the
// review's decision, applied. A redraw without a screen that calls this after
// every ModelStep ends with the records of the played run.
struct StepJudgement {
  std::optional<PeriodOfOffice> periodEnded;
  PeriodVerdict verdict;  // of periodEnded
  std::optional<ReviewDecision> review;
};
StepJudgement JudgeStep(GameState& state, RunState& run);

}  // namespace tw
