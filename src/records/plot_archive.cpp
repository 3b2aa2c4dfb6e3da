/*
 * Hands a run to whichever records the game uses, and brings a named archive back into the game or
 * tells the player why it could not.
 */
#include "records/plot_archive.h"

#include "game/game.h"
#include "model/judgement_rules.h"
#include "platform/display.h"
#include "platform/files.h"
#include "records/archive_file.h"
#include "records/record_screen.h"
#include "records/run_records.h"

namespace tw {

void RecordRun(Game& game) {
  if (game.state.FinalOutcome == kOutcomeOverthrown) return;
  RecordsOf(game).Record(game);
}

bool LoadArchive(Game& game) {
  // Comes before the search, because the records may replace or remove the file here.
  RecordsOf(game).BeforeLoad(game);
  Files& files = game.platform.files;
  // A name that cannot be a file of the directory is not found there either.
  const auto found = files.FindIgnoringCase(game.ArchiveFileName);
  Message outcome = Message::RecordFileNotFound;
  if (found) {
    // An empty result means success; a fault's own text is not shown.
    if (!ReadArchiveFile(files, *found, game.state, game.run)) return true;
    outcome = Message::RecordFileUnreadable;
  }
  game.run.ReplayMode = 0;
  Display& display = game.platform.display;
  display.ShowPage(0);
  display.SetColours(7, 0);
  ShowFileMessage(game, outcome, game.ArchiveFileName);
  return false;
}

}  // namespace tw
