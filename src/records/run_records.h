// Where the runs of a game are recorded and found again. The screens show
// and read the records directory of the platform's files in every case:
// the score list "Score" and the archives "Plot N". The directory may be
// the records themselves (a game in a window, a lab's shared folder, a
// browser's storage), or hold what a class's server keeps: the place then
// sends each recording there and brings the list and the archives from it
// before they are read.
#pragma once

#include <string>
#include <vector>

namespace tw {

struct Game;

class RunRecords {
 public:
  virtual ~RunRecords() = default;

  // Records the run that has just ended in play, one that the game records
  // (not overthrown): gives it ArchiveNumber and ArchiveFileName, or tells
  // the player over the chart why it could not.
  virtual void Record(Game& game) = 0;
  // Just before the score list is shown: brings it up to date. The lines
  // returned (code page 437) are shown under it, before its header: what
  // the player should know of the list shown.
  virtual std::vector<std::string> BeforeScoreList(Game& game) = 0;
  // Just before the archive named ArchiveFileName is read for a redraw:
  // brings it where it can be read.
  virtual void BeforeLoad(Game& game) = 0;
};

// The records directory alone: the counter, the score list and the
// archives, with the directory locked for each recording.
class DirectoryRecords final : public RunRecords {
 public:
  void Record(Game& game) override;
  std::vector<std::string> BeforeScoreList(Game&) override { return {}; }
  void BeforeLoad(Game&) override {}
};

// Where the game records: Game::records, or the records directory alone
// when it names no other place.
RunRecords& RecordsOf(Game& game);

}  // namespace tw
