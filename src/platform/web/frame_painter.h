// The shown frame as the RGBA pixels of a canvas at the frame's own size:
// colour numbers through the frame's palette, opaque. It keeps what it
// painted last and repaints only the rows that changed, so a step that adds
// a few chart points hands the page a few rows, not a screen.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/frame.h"

namespace tw {

// The text cursor as a patch over the picture: 8 pixels across and a cell
// high at (x, y), showing the cursor's scan lines in the colour of each
// pixel's number with its four bits flipped (as the window draws it) and
// the rest of the cell transparent.
struct CursorPatch {
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  bool operator==(const CursorPatch&) const = default;
};

class FramePainter {
 public:
  // Brings the picture up to the frame. The rows that changed since the last
  // call; all of them after a change of size or palette; nothing when
  // nothing did.
  std::optional<RowSpan> Paint(const Frame& frame);

  // width × height × 4 bytes, row by row, as the last Paint left them.
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // The cursor of the frame over what Paint made of it; nothing while the
  // cursor is hidden or outside the picture.
  static std::optional<CursorPatch> Cursor(const Frame& frame);

 private:
  int width_ = 0, height_ = 0;
  std::array<Rgb, 16> palette_{};
  std::vector<std::uint8_t> indices_;  // the colour numbers painted last
  std::vector<std::uint8_t> rgba_;
};

}  // namespace tw
