// The class server's replay against the game itself: runs of every level and
// every ending, played through the run loop, must be checked to the very
// values the game computed, and what the game did not record must be refused.
#include "app/class/run_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/class/played_runs.h"

namespace tw::testing {
namespace {

using classroom::CheckRun;
using classroom::ReplayedRun;
using classroom::RunRefusal;

struct Case {
  const char* name;
  int level;
  std::vector<std::string> before;  // the negotiations' answers
  KeyPlan plan;
  std::string agreement;  // the limits the plan is worked out for
  float minBenefits, maxSubsidies;
  // "honour" or "no-confidence", with "/observer" for a player out of office
  // since year 4; otherwise the refusal's code.
  std::string expected;
};

std::vector<Case> Cases() {
  const auto none = NoAgreement();
  return {
      {"level 1, honour", 1, {}, {0, 5, 60, 90}, "", 0, 0, "honour"},
      {"level 1, out of office at year 4, honour", 1, {}, {0, 0, 60, 90}, "", 0, 0, "honour/observer"},
      {"level 1, no confidence: the score halved", 1, {}, {0, 5, 60, 70}, "", 0, 0, "no-confidence"},
      {"level 1, no confidence out of office: the score kept", 1, {}, {0, 0, 60, 70}, "", 0, 0,
       "no-confidence/observer"},
      {"level 1 without a lever key: year 8 missed", 1, {}, {6, 8, 0, 8}, "", 0, 0, "second-period-failed"},
      {"level 1, usurper", 1, {}, {0, 0, 60, 0}, "", 0, 0, "usurper"},
      {"level 2, no confidence", 2, {}, {0, 44, 20, 85}, "", 0, 0, "no-confidence"},
      {"level 2, out of office, no confidence", 2, {}, {0, 80, -10, 65}, "", 0, 0, "no-confidence/observer"},
      {"level 2, usurper", 2, {}, {0, 20, 40, 0}, "", 0, 0, "usurper"},
      {"level 3, honour", 3, none, {0, 55, 0, 100}, "", 0, 0, "honour"},
      {"level 3 under agreed limits", 3, Agreement("10", "20"), {0, 72, 0, 0}, "y", 20, 10, "no-confidence/observer"},
      {"level 3, usurper", 3, none, {0, 45, 10, 0}, "", 0, 0, "usurper"},
      {"level 4, honour", 4, none, {0, 64, 0, 0}, "", 0, 0, "honour"},
      {"level 4, out of office, honour", 4, none, {0, 84, -10, 0}, "", 0, 0, "honour/observer"},
      {"level 4, no confidence", 4, none, {0, 56, 0, 0}, "", 0, 0, "no-confidence"},
      {"level 4, usurper", 4, none, {0, 56, 0, 35}, "", 0, 0, "usurper"},
      {"level 4 under agreed limits typed with decimals", 4, Agreement("4.5", "10.25"), {0, 64, 0, 0}, "y", 10.25f,
       4.5f, "honour"},
      {"level 2 without a lever key: year 8 missed", 2, {}, {6, 8, 0, 8}, "", 0, 0, "second-period-failed"},
  };
}

// Bit for bit: a replay that is merely close would let a forged score by.
void ExpectSameFloat(float replayed, float played, const char* what) {
  EXPECT_EQ(std::memcmp(&replayed, &played, sizeof replayed), 0) << what << ": " << replayed << " vs " << played;
}

std::string Ending(const ReplayedRun& run) {
  return std::string(run.FinalOutcome == 1 ? "no-confidence" : "honour") + (run.Period1Failed == 1 ? "/observer" : "");
}

TEST(RunCheck, EveryRunIsCheckedToTheValuesTheGameComputedOrRefusedAsTheGameDid) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const PlayedRun played =
        PlayThroughRunLoop(c.level, c.before, PlanKeys(c.level, c.plan, c.agreement, c.minBenefits, c.maxSubsidies));
    ASSERT_EQ(played.run.StepX, kLastStepX) << "the run was played to its end";
    const bool recorded = c.expected.find('/') != std::string::npos || c.expected == "honour" ||
                          c.expected == "no-confidence";
    ASSERT_EQ(played.archive.has_value(), recorded);
    // What the game did not record is sent as the archive it would have written.
    const std::string archive = played.archive ? *played.archive : FormatArchive(ArchiveOfRun(played.state, played.run));
    const auto checked = CheckRun(archive);
    if (!recorded) {
      ASSERT_TRUE(std::holds_alternative<RunRefusal>(checked));
      EXPECT_EQ(std::get<RunRefusal>(checked).code, c.expected);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<ReplayedRun>(checked)) << std::get<RunRefusal>(checked).reason;
    const ReplayedRun& r = std::get<ReplayedRun>(checked);
    EXPECT_EQ(Ending(r), c.expected);
    const GameState& s = played.state;
    ExpectSameFloat(r.Score, s.Score, "score");
    ExpectSameFloat(r.FinalOutcome, s.FinalOutcome, "outcome");
    ExpectSameFloat(r.Period1Employment, s.Period1Employment, "year-4 employment");
    ExpectSameFloat(r.Period1Poverty, s.Period1Poverty, "year-4 poverty");
    ExpectSameFloat(r.Period2Employment, s.Period2Employment, "year-8 employment");
    ExpectSameFloat(r.Period2Poverty, s.Period2Poverty, "year-8 poverty");
    ExpectSameFloat(r.Period2Failed, s.Period2Failed, "year-8 judgement");
    ExpectSameFloat(r.FinalEmployment, s.FinalEmployment, "final employment");
    ExpectSameFloat(r.FinalPoverty, s.FinalPoverty, "final poverty");
    ExpectSameFloat(r.AveragePoverty, s.AveragePoverty, "average poverty");
    // The game's flag after the review also marks a halved score.
    EXPECT_EQ(r.Period1Failed == 1 || (r.FinalOutcome == 1 && c.expected == "no-confidence"), s.Period1Failed == 1);
  }
}

// A restart, colour keys and keys that move nothing: the archive holds the
// keys of the attempt that was finished, and the replay follows them.
TEST(RunCheck, ARestartedRunWithColourKeysIsCheckedByTheAttemptThatFinished) {
  std::vector<std::string> keys = PlanKeys(1, {0, 30, 60, 100});
  keys.resize(260);
  keys.push_back("R");
  std::vector<std::string> finished = PlanKeys(1, {0, 5, 60, 90});
  for (std::size_t k = 0; k < finished.size(); k += 37)
    if (finished[k] == "F") finished[k] = k % 2 ? "p" : "O";
  finished[300] = finished[300] == "F" ? "\r" : finished[300];
  keys.insert(keys.end(), finished.begin(), finished.end());
  const PlayedRun played = PlayThroughRunLoop(1, {}, keys);
  ASSERT_TRUE(played.archive);
  const auto checked = CheckRun(*played.archive);
  ASSERT_TRUE(std::holds_alternative<ReplayedRun>(checked)) << std::get<RunRefusal>(checked).reason;
  ExpectSameFloat(std::get<ReplayedRun>(checked).Score, played.state.Score, "score");
}

// What no played run can hold, made from one that the game recorded.
TEST(RunCheck, ForgedAndForeignArchivesAreRefusedWithTheirReason) {
  const PlayedRun played = PlayThroughRunLoop(1, {}, PlanKeys(1, {0, 5, 60, 90}));
  ASSERT_TRUE(played.archive);
  const auto parsed = ParseArchive(*played.archive, "Plot 1");
  ASSERT_TRUE(std::holds_alternative<Archive>(parsed));
  const Archive good = std::get<Archive>(parsed);

  struct Forgery {
    const char* name;
    std::string archive;
    std::string_view code;
  };
  Archive higher = good;
  higher.Score += 1;
  Archive lower = good;
  lower.Score = -good.Score;
  Archive restart = good;
  restart.Keys[200] = "r";
  Archive quit = good;
  quit.Keys[560] = "Q";
  const Forgery forgeries[] = {
      {"a score one higher", FormatArchive(higher), classroom::kScoreDiffers},
      {"another score", FormatArchive(lower), classroom::kScoreDiffers},
      {"a restart key", FormatArchive(restart), classroom::kImpossibleKey},
      {"a quit key", FormatArchive(quit), classroom::kImpossibleKey},
      {"an archive cut short", played.archive->substr(0, 800), classroom::kNotAnArchive},
      {"a picture", "\x89PNG\r\n\x1a\n", classroom::kNotAnArchive},
      {"nothing", "", classroom::kNotAnArchive},
  };
  for (const Forgery& f : forgeries) {
    SCOPED_TRACE(f.name);
    const auto checked = CheckRun(f.archive);
    ASSERT_TRUE(std::holds_alternative<RunRefusal>(checked));
    EXPECT_EQ(std::get<RunRefusal>(checked).code, f.code);
    EXPECT_FALSE(std::get<RunRefusal>(checked).reason.empty());
  }
}

}  // namespace
}  // namespace tw::testing
