// The shared models on the virtual backend, with the few looks at the screen
// that the platform tests take.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/glyphs.h"
#include "platform/virtual/virtual_platform.h"

namespace tw::testing {

class PlatformTest : public ::testing::Test {
 protected:
  VirtualPlatform platform;
  VirtualHost& host = platform.host;
  ScreenModel& screen = platform.models.screen;
  KeyboardModel& keyboard = platform.models.keyboard;
  SpeakerModel& speaker = platform.models.speaker;

  // The colour numbers of the shown page.
  std::vector<std::uint8_t> Pixels() const {
    const Frame f = screen.CurrentFrame();
    return {f.pixels, f.pixels + f.width * f.height};
  }
  Rgb Shown(int x, int y) const {
    return screen.CurrentFrame().palette[static_cast<std::size_t>(screen.Pixel(x, y))];
  }
  int Count(int colour) const {
    int n = 0;
    for (const auto p : Pixels()) n += p == colour;
    return n;
  }
  // Pixels of the shown page that are not colour 0, as (x, y).
  std::vector<std::pair<int, int>> Lit() const {
    std::vector<std::pair<int, int>> lit;
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x)
        if (screen.Pixel(x, y) != 0) lit.emplace_back(x, y);
    return lit;
  }
  // The cell shows the glyph of `code`: its pixels in `fg`, all others 0.
  ::testing::AssertionResult CellShows(int row, int column, unsigned char code, int fg) const {
    const int ch = screen.cellHeight();
    const std::uint8_t* glyph = ch == 14 ? Glyph8x14(code) : Glyph8x8(code);
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < 8; ++x) {
        const int want = (glyph[y] & (0x80 >> x)) ? fg : 0;
        const int got = screen.Pixel((column - 1) * 8 + x, (row - 1) * ch + y);
        if (got != want)
          return ::testing::AssertionFailure() << "cell (" << row << ", " << column << ") code "
                                               << int(code) << ": pixel " << x << "," << y
                                               << " is " << got << ", not " << want;
      }
    return ::testing::AssertionSuccess();
  }
  std::string Row(int row) const {
    std::string text = screen.TextRow(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

}  // namespace tw::testing
