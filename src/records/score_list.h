// The score list "Score": one line per recorded run, shown through the pager,
// with the request for a redraw.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace tw {

struct Game;

inline constexpr std::string_view kScoreFileName = "Score";

// The file the list is appended to and shown from: an existing file named
// "Score" in any case (the exact name first), otherwise "Score". The pager
// and the recording both go by it, so that they always mean the same file.
std::string ScoreFileName(Files& files);

// One record of the list, in its fixed columns, with its line end: the name
// from column 1, the date (mm-dd-yyyy) from 10, the time (hh:mm) from 21,
// then the display forms of the level, the score and the archive number
// from columns 27, 32 and 37. A field that would start left of its column
// moves to that column of a new line.
std::string ScoreLine(std::string_view playerName, std::string_view date, std::string_view time, float level,
                      float score, float archiveNumber);

// Appends the line of the run just recorded: PlayerName, date, time, Level,
// Score and the archive number.
FileStatus AppendScoreLine(Game& game, float archiveNumber);

// Calls `listed` with the archive number of every record in the list: a
// line whose text from column 37 on is the display form of a whole number.
// The list is read a piece at a time, so that one of any size, or of any
// content, takes little memory.
void ForEachListedArchive(Files& files, const std::function<void(float)>& listed);

// Shows the list and asks for an archive to redraw; a number above 0 and
// below 100 sets StepKey empty, ReplayMode 1 and ArchiveFileName "Plot "
// and the answer. Returns to the main-menu entry.
void ShowScoreList(Game& game);

}  // namespace tw
