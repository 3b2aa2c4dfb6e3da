// One Game on the virtual platform, with files kept in memory and the pager
// reading them: what a test of a screen, a dialog or a whole run drives.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/game.h"
#include "platform/pager.h"
#include "platform/virtual/picture.h"
#include "platform/virtual/virtual_platform.h"
#include "tests/platform/memory_files.h"
#include "text/cp437.h"

namespace tw::testing {

class GameTest : public ::testing::Test {
 protected:
  GameTest() { game.state.Language = "E"; }

  VirtualPlatform platform;
  VirtualHost& host = platform.host;
  ScreenModel& screen = platform.models.screen;
  KeyboardModel& keyboard = platform.models.keyboard;
  MemoryFiles files;
  FilePager pager{files, screen, keyboard};
  Game game{Platform{screen, keyboard, platform.models.speaker, platform.clock, files, pager}};

  // A text row (1–25) of the shown page, code page 437, without its trailing blanks.
  std::string Row(int row) const {
    std::string text = screen.TextRow(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  // The shown page's text as UTF-8, one line per row.
  std::string Text() const { return ScreenText(screen); }
  // A text row of page 0 as UTF-8, where the records' messages over a chart
  // go, without changing the page that is shown.
  std::string PageZeroRow(int row) {
    const int shown = screen.shownPage();
    screen.ShowPage(0);
    std::string text = Row(row);
    screen.ShowPage(shown);
    return Cp437ToUtf8(text);
  }
};

}  // namespace tw::testing
