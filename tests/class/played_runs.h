// Runs played through the game's own run loop on the virtual platform, as a
// player plays them: the trade negotiations answered, one key a step, both
// judgements waited out, the review closed, and whatever the game recorded.
// The class server's checks are held to what these runs leave behind.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "model/level_start.h"
#include "model/model_step.h"
#include "run/run_loop.h"
#include "platform/pager.h"
#include "platform/virtual/virtual_platform.h"
#include "platform/window_closed.h"
#include "records/archive_file.h"
#include "tests/platform/memory_files.h"

namespace tw::testing {

// A way to play: subsidies kept at `subsidies`, and benefits following a
// target that climbs from `start` by `climb` over the first eight years and
// is `last` after them; F in every step that needs no lever key.
struct KeyPlan {
  float subsidies = 0;
  float start = 0;
  float climb = 0;
  float last = 0;
};

// The keys of the plan, worked out with the model alone (the agreed limits
// as the run will have them).
inline std::vector<std::string> PlanKeys(int level, const KeyPlan& plan, const std::string& agreement = "",
                                         float minBenefits = 0, float maxSubsidies = 0) {
  GameState state;
  RunState run;
  run.Level = static_cast<float>(level);
  state.TradeAgreement = agreement;
  state.MinBenefits = minBenefits;
  state.MaxSubsidies = maxSubsidies;
  InitRunState(state, run);
  NoCurves none;
  std::vector<std::string> keys;
  for (int x = kFirstStepX; x <= kLastStepX; ++x) {
    SetStep(run, x);
    const float target = run.Years < 8 ? plan.start + plan.climb * run.Years / 8 : plan.last;
    std::string key = "F";
    if (run.Subsidies > plan.subsidies)
      key = "d";
    else if (run.Subsidies < plan.subsidies)
      key = "s";
    else if (run.Benefits < target)
      key = "b";
    else if (run.Benefits > target + 1)
      key = "n";
    run.StepKey = key;
    ModelStep(state, run, none);
    keys.push_back(key);
  }
  return keys;
}

// What a played run left: the game's records and its state after the run.
struct PlayedRun {
  GameState state;
  RunState run;
  std::optional<std::string> archive;  // "Plot 1", when the game recorded it
  std::string scoreList;
};

// Plays one run of `level` in English: `before` are the keys typed before
// the first step (the trade negotiations' answers), `keys` one a step (a
// restart or two among them if need be); the review is closed with a blank
// and the after-run loop left with Q.
inline PlayedRun PlayThroughRunLoop(int level, const std::vector<std::string>& before,
                                    const std::vector<std::string>& keys) {
  VirtualPlatform platform;
  MemoryFiles files;
  FilePager pager{files, platform.models.screen, platform.models.keyboard};
  Game game{Platform{platform.models.screen, platform.models.keyboard, platform.models.speaker, platform.clock, files,
                     pager}};
  game.state.Language = "E";
  game.PlayerName = "TEAM";
  game.run.Level = static_cast<float>(level);
  files.files["NR"] = "0\r\n";
  platform.host.OfferAtEveryReadPoint();
  platform.host.SetIdleLimit(200, 10000);
  for (const std::string& key : before) platform.host.PushKey(key);
  for (const std::string& key : keys) platform.host.PushKey(key);
  platform.host.PushKey(" ");
  platform.host.PushKey("q");
  try {
    PlayRun(game);
  } catch (const WindowClosed&) {
  }
  PlayedRun played{game.state, game.run, std::nullopt, files.files["Score"]};
  if (files.files.count("Plot 1")) played.archive = files.files["Plot 1"];
  return played;
}

// The answers that make no trade agreement, and those that agree on the limits.
inline std::vector<std::string> NoAgreement() { return {"n"}; }
inline std::vector<std::string> Agreement(const std::string& maxSubsidies, const std::string& minBenefits) {
  std::vector<std::string> keys = {"y"};
  for (const char c : maxSubsidies) keys.emplace_back(1, c);
  keys.emplace_back("\r");
  for (const char c : minBenefits) keys.emplace_back(1, c);
  keys.emplace_back("\r");
  return keys;
}

}  // namespace tw::testing
