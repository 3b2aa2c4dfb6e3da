#include "records/plot_archive.h"

#include <optional>
#include <string>

#include "game/game.h"
#include "model/judgement_rules.h"
#include "platform/display.h"
#include "platform/files.h"
#include "records/archive_counter.h"
#include "records/archive_file.h"
#include "records/record_screen.h"
#include "records/score_list.h"

namespace tw {

namespace {

// Numbers tried, one after another, when other games take them first on a
// share without locks.
constexpr int kMostClaims = 100;

struct Failure {
  std::string file;
  Message outcome = Message::RecordFileNotWritten;
};

// The archive first, made under a name nothing has, then the score line,
// then the counter. Whichever write fails, the list never names a number
// that has no archive, and a run either has both or neither. A counter that
// is not written leaves a run recorded all the same: numbers follow the
// archives and the list.
std::optional<Failure> WriteRecords(Game& game) {
  Files& files = game.platform.files;
  ArchiveNumbersInUse numbers(files);
  const std::string archive = FormatArchive(ArchiveOfRun(game.state, game.run));
  float number = numbers.Next();
  for (int claim = 1;; ++claim) {
    game.ArchiveNumber = number;
    game.ArchiveFileName = ArchiveFileNameOf(number);
    if (number > kLargestArchiveNumber) return Failure{game.ArchiveFileName};
    const FileStatus created = files.Create(game.ArchiveFileName, archive);
    if (created) break;
    if (!created.taken || claim == kMostClaims) return Failure{game.ArchiveFileName};
    numbers.Use(number);
    number = numbers.Next();
  }
  const std::string list = ScoreFileName(files);
  if (const FileStatus appended = AppendScoreLine(game, number); !appended) {
    // A line that could not be taken back may name the archive: it stays.
    if (!appended.leftBehind) files.Remove(game.ArchiveFileName);
    return Failure{list};
  }
  if (!WriteArchiveCounter(files, number)) return Failure{std::string(kCounterFileName)};
  return std::nullopt;
}

}  // namespace

void RecordRun(Game& game) {
  if (game.state.FinalOutcome == kOutcomeOverthrown) return;
  std::optional<Failure> failed;
  {
    // From the choice of the number to the score line no other game
    // records here; without locks, the archive's name claims the number.
    const Locking locking = game.platform.files.Lock();
    if (locking.outcome == LockOutcome::Busy) {
      failed = Failure{ScoreFileName(game.platform.files), Message::RecordFileBusy};
    } else {
      failed = WriteRecords(game);
    }
  }
  // The message waits for the player: the lock is let go before it.
  if (failed) ShowFileMessageOverChart(game, failed->outcome, failed->file);
}

bool LoadArchive(Game& game) {
  Files& files = game.platform.files;
  // A name that cannot be a file of the directory is not found there either.
  const auto found = files.FindIgnoringCase(game.ArchiveFileName);
  Message outcome = Message::RecordFileNotFound;
  if (found) {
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
