// A submitted run checked by replaying it: the archive is read with the
// game's own reader and its keys run through the game's own model, with the
// judgements of years 4 and 8 and the review of year 10 decided as the game
// decides them. The browser's claims are believed in nothing but the keys.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "records/archive_file.h"

namespace tw::classroom {

// What the replay computes, for the score list and the teacher's table.
struct ReplayedRun {
  Archive archive;
  float Score = 0;         // after the review, as the game records it
  float FinalOutcome = 0;  // 0 honour, 1 resigned after a vote of no confidence
  // The judgement of year 4 as it was given (the review's halving marks the
  // game's own flag too, but not this).
  float Period1Employment = 0, Period1Poverty = 0, Period1Failed = 0;
  float Period2Employment = 0, Period2Poverty = 0, Period2Failed = 0;
  float FinalEmployment = 0, FinalPoverty = 0, AveragePoverty = 0;
};

// Why a run is not recorded: a short code for programs and a sentence for people.
struct RunRefusal {
  std::string code;
  std::string reason;
};

// The refusal codes.
inline constexpr std::string_view kNotAnArchive = "not-an-archive";
inline constexpr std::string_view kImpossibleKey = "impossible-key";
inline constexpr std::string_view kSecondPeriodFailed = "second-period-failed";
inline constexpr std::string_view kUsurper = "usurper";
inline constexpr std::string_view kScoreDiffers = "score-differs";

// Refuses what the game would not have recorded: a file that is not an
// archive; a run holding a restart or quit key (R and Q end the attempt
// they are pressed in, so the keys of a finished run never hold one); a
// run that missed the limits of year 8 or ended with a usurper (the game
// records neither); and a run whose archived score is not its replay's.
std::variant<ReplayedRun, RunRefusal> CheckRun(std::string_view archiveBytes);

}  // namespace tw::classroom
