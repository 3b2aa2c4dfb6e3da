// The picture that a backend shows: the shown page as colour numbers and the
// sixteen colours they stand for at this moment.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tw {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Frame {
  int width = 320;   // 640 in the wide layout
  int height = 200;  // 350 in the wide layout
  // Colour numbers 0–15, row by row, width × height of them.
  const std::uint8_t* pixels = nullptr;
  // The colour of each number now; entry 0 is the display-wide background.
  std::array<Rgb, 16> palette{};
  // Changes whenever anything that is shown changes (pixels, palette, page, layout).
  std::uint64_t version = 0;
  // The text cursor: where the next text goes, and the scan lines it covers;
  // drawn only while it is visible.
  bool cursorVisible = false;
  int cursorRow = 1, cursorColumn = 1;  // text cell, from 1
  int cursorFirstLine = 0, cursorLastLine = 0;
  int cellHeight = 8;  // 14 in the wide layout
  // The characters of the shown page's 25 text rows, code page 437, for a
  // backend that offers the screen's text too (to a screen reader): each
  // row `textStride` bytes after the one before, `columns` of them shown.
  const unsigned char* text = nullptr;
  int columns = 40;  // 80 in the wide layout
  int textStride = 80;
};

}  // namespace tw
