#include "app/class/run_check.h"

#include "model/judgement_rules.h"
#include "model/level_start.h"
#include "model/model_step.h"
#include "platform/keyboard.h"
#include "text/number_forms.h"

namespace tw::classroom {
namespace {

// The game's play of the recorded keys: each step's model, then what a
// played step stores after it (the ends of the periods of office with their
// judgements, the average poverty, the review), decided as the game decides.
ReplayedRun Replay(const Archive& archive, ReviewEnd& end) {
  GameState state;
  RunState run;
  ApplyArchive(archive, state, run);
  run.ScoreSum = 0;
  InitRunState(state, run);
  NoCurves none;
  float judgedAtYear4 = 0;
  for (int x = kFirstStepX; x <= kLastStepX; ++x) {
    SetStep(run, x);
    run.StepKey = run.StepKeys[static_cast<std::size_t>(x)];
    ModelStep(state, run, none);
    const StepJudgement judged = JudgeStep(state, run);
    if (judged.periodEnded == PeriodOfOffice::First) judgedAtYear4 = judged.verdict.failed() ? 1.0f : 0.0f;
    if (judged.review) end = judged.review->end;
  }

  ReplayedRun r;
  r.archive = archive;
  r.Score = state.Score;
  r.FinalOutcome = state.FinalOutcome;
  r.Period1Employment = state.Period1Employment;
  r.Period1Poverty = state.Period1Poverty;
  r.Period1Failed = judgedAtYear4;
  r.Period2Employment = state.Period2Employment;
  r.Period2Poverty = state.Period2Poverty;
  r.Period2Failed = state.Period2Failed;
  r.FinalEmployment = state.FinalEmployment;
  r.FinalPoverty = state.FinalPoverty;
  r.AveragePoverty = state.AveragePoverty;
  return r;
}

}  // namespace

std::variant<ReplayedRun, RunRefusal> CheckRun(std::string_view archiveBytes) {
  auto parsed = ParseArchive(archiveBytes, "the archive");
  if (const auto* fault = std::get_if<ArchiveError>(&parsed)) return RunRefusal{std::string(kNotAnArchive), fault->message};
  const Archive& archive = std::get<Archive>(parsed);

  for (std::size_t k = 0; k < archive.Keys.size(); ++k) {
    const std::string& key = archive.Keys[k];
    if (IsKey(key, 'r') || IsKey(key, 'q')) {
      return RunRefusal{std::string(kImpossibleKey),
                        "the key of step " + std::to_string(kFirstStepX + k) + " is " + key +
                            ", which ends the attempt it is pressed in: a finished run never holds it"};
    }
  }

  ReviewEnd end = ReviewEnd::Honour;
  ReplayedRun run = Replay(archive, end);
  if (end == ReviewEnd::OutOfOffice || end == ReviewEnd::RisingsOutOfOffice)
    return RunRefusal{std::string(kSecondPeriodFailed),
                      "the limits of year 8 were missed: the game records no such run"};
  if (end == ReviewEnd::Usurper)
    return RunRefusal{std::string(kUsurper), "a usurper took power at the end: the game records no such run"};
  if (!(archive.Score == run.Score))
    return RunRefusal{std::string(kScoreDiffers), "the archive claims the score" + DisplayForm(archive.Score) +
                                                      "but its replay scores" + DisplayForm(run.Score)};
  return run;
}

}  // namespace tw::classroom
