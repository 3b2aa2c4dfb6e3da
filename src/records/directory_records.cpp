#include "records/run_records.h"

#include <optional>
#include <string>

#include "game/game.h"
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

void DirectoryRecords::Record(Game& game) {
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

RunRecords& RecordsOf(Game& game) {
  // The directory alone keeps nothing of its own: one serves every game.
  static DirectoryRecords directory;
  return game.records != nullptr ? *game.records : directory;
}

}  // namespace tw
