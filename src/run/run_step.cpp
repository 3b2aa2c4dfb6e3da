#include "run/run_step.h"

#include <cmath>
#include <string>

#include "catalogue/message_catalogue.h"
#include "chart/chart_curves.h"
#include "chart/colour_cycling.h"
#include "chart/draw_chart.h"
#include "dialogs/half_period_review.h"
#include "dialogs/judgement.h"
#include "dialogs/sound_effects.h"
#include "dialogs/trade_negotiation.h"
#include "game/game.h"
#include "game/screen_settings.h"
#include "model/judgement_rules.h"
#include "model/level_start.h"
#include "model/model_step.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"

namespace tw {

namespace {

// A silent tone: the speaker model's way of pausing without a sound.
constexpr int kSilentHertz = 32000;
// How long a warning's flash colour stays on screen: two frames of a display
// that shows sixty a second. Set and at once set back, it would never be seen,
// since a picture is shown only while the program waits.
constexpr float kFlashTicks = static_cast<float>(kTicksPerSecond / 30);

// The frame and the key line that show on the chart page before the viewport
// clears it; a redraw onto page 0 leaves them standing on page 1.
void DrawKeyFrame(Game& game) {
  Display& display = game.platform.display;
  display.DrawLine(40, 317, 40, 37, std::nullopt, false);
  display.DrawLine(600, 317, 600, 37, std::nullopt, false);
  display.DrawLine(40, 317, 600, 317, std::nullopt, false);
  display.DrawLine(40, 37, 600, 37, std::nullopt, false);
  display.MoveCursor(25, 2);
  display.WriteText(MessageCatalogue::text(Message::KeyLegend, GameLanguage(game)), false);
  display.MoveCursor(25, 27);
  display.SetColours(10, std::nullopt);
  display.WriteText("< ", false);
  display.SetColours(12, std::nullopt);
  display.WriteText(">", false);
  SetChartColours(game);
}

// The background flashes in `colour` and comes back, then a silent tick. The
// flash is held by a rest, a wait like any other: keys typed meanwhile go
// into the buffer.
void FlashWarning(Game& game, int colour) {
  Display& display = game.platform.display;
  display.SetColours(std::nullopt, colour);
  display.SetColours(std::nullopt, colour);
  game.platform.speaker.Rest(kFlashTicks);
  display.SetColours(std::nullopt, ColourNumber(game.state.ChartBg));
  game.platform.speaker.Tone(kSilentHertz, 1);
}

// What follows the model in a step that the player plays: the score, then
// what the step's judgement stores (the ends of the periods of office, the
// average poverty, the review) with the screens that show it, and the
// average's warnings.
void AfterPlayedStep(Game& game) {
  GameState& state = game.state;
  RunState& run = game.run;
  Display& display = game.platform.display;
  display.MoveCursor(8, 66);
  display.WriteNumber(state.Score, true);
  const StepJudgement judgement = JudgeStep(state, run);
  if (judgement.periodEnded) ShowJudgement(game, *judgement.periodEnded, judgement.verdict);
  if (SoundEffectsOn(state)) {
    if (run.Years > 8.5f && state.AveragePoverty > 20) FlashWarning(game, 14);
    if (run.Years > 9.5f && state.AveragePoverty > 10) FlashWarning(game, 12);
  }
  if (judgement.review) {
    if (SoundEffectsOn(state)) {
      game.platform.speaker.Bell();
      game.platform.speaker.Tone(kSilentHertz, 18);
    }
    ShowReview(game, *judgement.review);
  }
}

}  // namespace

// Everything before the first step: negotiations, the chart page, the level's start values.
void PrepareRun(Game& game) {
  Display& display = game.platform.display;
  game.run.ScoreSum = 0;
  if (game.run.Level > 2 && InPlay(game)) NegotiateTrade(game);
  display.ShowPage(1);
  SetChartColours(game);
  DrawKeyFrame(game);
  if (!InPlay(game)) {
    // The first redraw after the menu's score list goes to page 1; one asked
    // for after a chart was drawn goes to page 0, so the two can be compared.
    if (game.run.ChartPage == 1) {
      display.ShowPage(0);
    } else {
      game.run.ChartPage = 1;
      display.ShowPage(1);
    }
  }
  SetChartColours(game);
  display.SetChartViewport();
  DrawChart(game);
  InitRunState(game.state, game.run);
}

StepEnd RunStep(Game& game, int stepX, CurveSink& curves) {
  GameState& state = game.state;
  RunState& run = game.run;
  SetStep(run, stepX);
  if (run.Years == std::floor(run.Years)) PlayYearMark(game);

  if (InPlay(game)) {
    run.StepKey = game.platform.keyboard.PollKey();
    run.StepKeys[static_cast<std::size_t>(stepX)] = run.StepKey;
  } else {
    run.StepKey = run.StepKeys[static_cast<std::size_t>(stepX)];
  }
  SetLabelSets(game);

  const std::string& key = run.StepKey;
  // A redraw repeats the recorded keys; R and Q in a foreign archive must
  // neither restart it for ever nor cut it short, so there they are plain keys.
  bool fast = false;
  if (IsKey(key, 'r') && InPlay(game)) return StepEnd::Restart;
  if (IsKey(key, 'f')) {
    fast = true;
  } else if (IsKey(key, 'q') && InPlay(game)) {
    return StepEnd::Quit;
  } else if (IsKey(key, 'p')) {
    NextChartForeground(game);
    DrawChart(game);
  } else if (IsKey(key, 'o')) {
    NextChartBackground(game);
  }

  if (!fast && InPlay(game)) {
    if (state.SoundMode < 3) {
      game.platform.keyboard.PauseOrKey(1);
    } else if (key.empty() && state.SoundMode == 3) {
      PlayStepMusic(game);
    } else if (key.empty() && state.SoundMode == 4) {
      PlayStepTone(game);
    }
  }

  ModelStep(state, run, curves);
  if (game.afterStep) game.afterStep();
  if (InPlay(game)) AfterPlayedStep(game);
  return StepEnd::Next;
}

StepEnd RunSteps(Game& game, CurveSink& curves) {
  StepEnd end = StepEnd::Next;
  for (int stepX = kFirstStepX; stepX <= kLastStepX && end == StepEnd::Next; ++stepX)
    end = RunStep(game, stepX, curves);
  return end;
}

}  // namespace tw
