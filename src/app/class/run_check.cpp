#include "app/class/run_check.h"

#include <cmath>

#include "core/level_start.h"
#include "core/model_step.h"
#include "platform/keyboard.h"
#include "text/number_forms.h"

namespace tw::classroom {
namespace {

using D = double;

// The limits promised for the ends of the two periods of office, and the
// average poverty above which the people riot and a usurper takes over.
constexpr float kFirstEmployment = 70, kFirstPoverty = 17;
constexpr float kSecondEmployment = 55, kSecondPoverty = 21;
constexpr float kRiotLimit = 10, kUsurperLimit = 15;

float Flag(bool on) { return on ? 1.0f : 0.0f; }

// The game's play of the recorded keys: the model's steps, and after each
// the period values, the judgements, the average poverty and the review,
// in the order in which the run loop takes them.
ReplayedRun Replay(const Archive& archive) {
  GameState state;
  RunState run;
  float judgedAtYear4 = 0;
  ApplyArchive(archive, state, run);
  run.ScoreSum = 0;
  InitRunState(state, run);
  NoCurves none;
  for (int x = kFirstStepX; x <= kLastStepX; ++x) {
    SetStep(run, x);
    run.StepKey = run.StepKeys[static_cast<std::size_t>(x)];
    ModelStep(state, run, none);
    if (run.Years == 4) {
      state.Period1Employment = state.Employment;
      state.Period1Poverty = state.Poverty;
      state.Period1Failed = Flag(state.Period1Employment < kFirstEmployment || state.Period1Poverty > kFirstPoverty);
      judgedAtYear4 = state.Period1Failed;
    }
    if (run.Years == 8) {
      state.Period2Employment = state.Employment;
      state.Period2Poverty = state.Poverty;
      state.Period2Failed = Flag(state.Period2Employment < kSecondEmployment || state.Period2Poverty > kSecondPoverty);
    }
    if (run.Years > 8) {
      run.PovertySum = static_cast<float>(D{run.PovertySum} + state.Poverty);
      state.AveragePoverty = static_cast<float>(D{run.PovertySum} / (D{run.StepX} - 488.0));
    }
  }
  state.FinalEmployment = state.Employment;
  state.FinalPoverty = state.Poverty;
  state.FinalOutcome = 0;
  if (state.AveragePoverty > kRiotLimit) {
    if (state.Period2Failed == 0 && state.AveragePoverty > kUsurperLimit) {
      state.FinalOutcome = 2;
      state.Score = 0;
    } else if (state.Period2Failed == 0) {
      state.FinalOutcome = 1;
      if (state.Period1Failed == 0) {
        state.Score = static_cast<float>(std::floor(D{state.Score} / 2.0));
        state.Period1Failed = 1;
      }
    }
  }
  if (state.Period2Failed == 1) state.FinalOutcome = 2;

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

  ReplayedRun run = Replay(archive);
  if (run.Period2Failed == 1)
    return RunRefusal{std::string(kSecondPeriodFailed),
                      "the limits of year 8 were missed: the game records no such run"};
  if (run.FinalOutcome == 2)
    return RunRefusal{std::string(kUsurper), "a usurper took power at the end: the game records no such run"};
  if (!(archive.Score == run.Score))
    return RunRefusal{std::string(kScoreDiffers), "the archive claims the score" + DisplayForm(archive.Score) +
                                                      "but its replay scores" + DisplayForm(run.Score)};
  return run;
}

}  // namespace tw::classroom
