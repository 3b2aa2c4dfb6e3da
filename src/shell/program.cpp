#include "shell/program.h"

#include <string_view>

#include "dialogs/settings_dialog.h"
#include "game/game.h"
#include "platform/keyboard.h"
#include "records/plot_archive.h"
#include "records/score_list.h"
#include "run/run_loop.h"
#include "shell/main_menu.h"
#include "shell/start_up.h"
#include "shell/text_pages.h"

namespace tw {
namespace {

void Dispatch(Game& game) {
  const float level = game.run.Level;
  if (level >= 1 && level <= 4) {
    PlayRun(game);
  } else if (level == 5) {
    ShowHelpText(game);
  } else if (level == 6) {
    ShowBackgroundText(game);
  } else if (level == 7) {
    // The first redraw picked from this list is drawn on page 1.
    game.run.ChartPage = 0;
    ShowScoreList(game);
  } else if (level == 8) {
    EditSettings(game);
  }
}

// Where every activity comes back to: a pending redraw runs at once,
// otherwise the menu asks for the next choice. False when the program ends.
bool MainMenuEntry(Game& game) {
  RunState& run = game.run;
  if (IsKey(run.StepKey, 'r')) run.ReplayMode = 0;
  if (run.ReplayMode == 1 && !IsKey(run.StepKey, 'q') && LoadArchive(game)) {
    PlayRun(game);
    return true;
  }
  if (ChooseFromMainMenu(game) == MenuChoice::EndProgram) return false;
  Dispatch(game);
  return true;
}

}  // namespace

void RunProgram(Game& game) {
  if (!StartUp(game)) return;
  while (MainMenuEntry(game)) {
  }
}

}  // namespace tw
