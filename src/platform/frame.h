// The picture that a backend shows: the shown page as colour numbers and the
// sixteen colours they stand for at this moment.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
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

// Whether two frames show the same cursor: hidden, or visible alike.
inline bool SameCursor(const Frame& a, const Frame& b) {
  if (a.cursorVisible != b.cursorVisible) return false;
  return !a.cursorVisible || (a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn &&
                              a.cursorFirstLine == b.cursorFirstLine && a.cursorLastLine == b.cursorLastLine &&
                              a.cellHeight == b.cellHeight);
}

// The text cell that the cursor stands on, 8 pixels across and a cell high
// at (x, y), and its scan lines from `first` to `last`; a first line below
// the last wraps round the cell, as the EGA drew it.
struct CursorCell {
  int x = 0, y = 0, height = 0;
  int first = 0, last = 0;
  bool Covers(int line) const { return first <= last ? line >= first && line <= last : line >= first || line <= last; }
};

// The frame's cursor cell; nothing while the cursor is hidden or outside the picture.
inline std::optional<CursorCell> CursorCellOf(const Frame& frame) {
  if (!frame.cursorVisible || frame.cellHeight <= 0) return std::nullopt;
  const int x = (frame.cursorColumn - 1) * 8;
  const int y = (frame.cursorRow - 1) * frame.cellHeight;
  if (x < 0 || y < 0 || x + 8 > frame.width || y + frame.cellHeight > frame.height) return std::nullopt;
  return CursorCell{x, y, frame.cellHeight, std::clamp(frame.cursorFirstLine, 0, 31),
                    std::clamp(frame.cursorLastLine, 0, 31)};
}

// Rows [first, first + count) of a picture.
struct RowSpan {
  int first = 0;
  int count = 0;
  bool operator==(const RowSpan&) const = default;
};

}  // namespace tw
