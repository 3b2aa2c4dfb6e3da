// The chart and the curves of an archived run, drawn without a window by the
// game's own redraw, for the replay tool and its benchmark.
#pragma once

#include <string>
#include <string_view>

#include "game/game.h"
#include "platform/directory_files.h"
#include "platform/pager.h"
#include "platform/virtual/virtual_platform.h"
#include "records/archive_file.h"

namespace tw {

// A Game on the virtual platform. A redraw reads and writes no file and
// pages no text; the game's own services for them stand by all the same, on
// the working directory, so that the game is whole.
class HeadlessGame {
 public:
  HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  ScreenModel& screen() { return platform_.models.screen; }

 private:
  VirtualPlatform platform_;
  DirectoryFiles files_;
  FilePager pager_;

 public:
  Game game;
};

// Redraws the archived run through the game's own run loop, as a redraw
// picked from the main menu's score list: on page 1 of the wide layout, the
// chart titled with `archiveFileName` (code page 437, as "Plot 12"), the
// recorded P and O keys changing the colours at their steps. Language,
// LabelCurves and the colours are the game's as they stand. With `csv`, the
// run's curves are appended to it: the header and one row per step.
void DrawArchivedChart(Game& game, const Archive& archive, std::string_view archiveFileName,
                       std::string* csv = nullptr);

}  // namespace tw
