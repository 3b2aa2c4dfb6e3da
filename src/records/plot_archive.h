// The archive of recorded runs: the counter "NR" and one file per run.
#pragma once

namespace tw {

struct Game;

// Records a finished run (a normal end or a resignation): its number, its
// archive file, its score-list line and the counter, with the records locked
// against other games recording into the same directory. An overthrown
// player's run records nothing. A
// file that cannot be written is named in a message over the chart; a run
// whose archive or score line cannot be written leaves neither, and one
// whose counter cannot be written is recorded all the same. Records kept
// busy by another game for too long are named too, and nothing is written.
void RecordRun(Game& game);

// Reads the archive named ArchiveFileName into Level, the agreement fields,
// Score and StepKeys[40…600]. False, with a message on the score-list page
// that names the file and ReplayMode 0, when it is missing, not a file name
// of the directory, or not an archive; the records are then unchanged.
bool LoadArchive(Game& game);

}  // namespace tw
