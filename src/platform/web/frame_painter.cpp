#include "platform/web/frame_painter.h"

#include <algorithm>
#include <cstring>

namespace tw {
namespace {

void PaintRows(const std::uint8_t* indices, const std::array<Rgb, 16>& palette, std::size_t from, std::size_t to,
               std::uint8_t* rgba) {
  for (std::size_t i = from; i < to; ++i) {
    const Rgb& c = palette[indices[i] & 15u];
    std::uint8_t* out = rgba + 4 * i;
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = 0xFF;
  }
}

}  // namespace

std::optional<RowSpan> FramePainter::Paint(const Frame& frame) {
  if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0) return std::nullopt;
  const auto width = static_cast<std::size_t>(frame.width);
  const std::size_t count = width * static_cast<std::size_t>(frame.height);
  const bool whole = frame.width != width_ || frame.height != height_ || frame.palette != palette_;
  if (whole) {
    width_ = frame.width;
    height_ = frame.height;
    palette_ = frame.palette;
    indices_.assign(frame.pixels, frame.pixels + count);
    rgba_.resize(4 * count);
    PaintRows(indices_.data(), palette_, 0, count, rgba_.data());
    return RowSpan{0, frame.height};
  }
  int first = -1, last = -1;
  for (int y = 0; y < frame.height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * width;
    if (std::memcmp(frame.pixels + at, indices_.data() + at, width) == 0) continue;
    if (first < 0) first = y;
    last = y;
  }
  if (first < 0) return std::nullopt;
  const std::size_t from = static_cast<std::size_t>(first) * width;
  const std::size_t to = static_cast<std::size_t>(last + 1) * width;
  std::copy(frame.pixels + from, frame.pixels + to, indices_.begin() + static_cast<std::ptrdiff_t>(from));
  PaintRows(indices_.data(), palette_, from, to, rgba_.data());
  return RowSpan{first, last - first + 1};
}

std::optional<CursorPatch> FramePainter::Cursor(const Frame& frame) {
  if (frame.pixels == nullptr) return std::nullopt;
  const std::optional<CursorCell> cell = CursorCellOf(frame);
  if (!cell) return std::nullopt;
  CursorPatch patch{cell->x, cell->y, 8, cell->height,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(8 * cell->height * 4), 0)};
  for (int line = 0; line < cell->height; ++line) {
    if (!cell->Covers(line)) continue;
    const std::uint8_t* row = frame.pixels + static_cast<std::size_t>((cell->y + line) * frame.width + cell->x);
    for (int x = 0; x < 8; ++x) {
      const Rgb& c = frame.palette[(row[x] ^ 15u) & 15u];
      std::uint8_t* out = patch.rgba.data() + static_cast<std::size_t>((line * 8 + x) * 4);
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      out[3] = 0xFF;
    }
  }
  return patch;
}

}  // namespace tw
