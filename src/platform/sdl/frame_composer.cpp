#include "platform/sdl/frame_composer.h"

#include <algorithm>
#include <cstring>

namespace tw {
namespace {

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  // Each byte of the pixel mixed on its own; the spare byte mixes harmlessly.
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t rb = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight + 0x00800080u) >> 8;
  const std::uint32_t ga =
      (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight + 0x00800080u) >> 8;
  return (rb & 0x00FF00FFu) | ((ga & 0x00FF00FFu) << 8);
}

}  // namespace

void DrawCursor(const Frame& frame, std::vector<std::uint8_t>& pixels) {
  if (!frame.cursorVisible || frame.cellHeight <= 0) return;
  const int cell = frame.cellHeight;
  const int x0 = (frame.cursorColumn - 1) * 8;
  const int top = (frame.cursorRow - 1) * cell;
  if (x0 < 0 || top < 0 || x0 + 8 > frame.width || top + cell > frame.height) return;
  const int first = std::clamp(frame.cursorFirstLine, 0, 31);
  const int last = std::clamp(frame.cursorLastLine, 0, 31);
  for (int line = 0; line < cell; ++line) {
    const bool on = first <= last ? line >= first && line <= last : line >= first || line <= last;
    if (!on) continue;
    std::uint8_t* row = pixels.data() + static_cast<std::size_t>((top + line) * frame.width + x0);
    for (int x = 0; x < 8; ++x) row[x] = static_cast<std::uint8_t>(row[x] ^ 15);
  }
}

std::uint32_t FrameComposer::Pack(Rgb colour) const {
  return static_cast<std::uint32_t>(colour.r) << shifts_.red |
         static_cast<std::uint32_t>(colour.g) << shifts_.green |
         static_cast<std::uint32_t>(colour.b) << shifts_.blue | shifts_.alpha;
}

void FrameComposer::Prepare(const Frame& frame, const PixelTarget& target) {
  sourceWidth_ = frame.width;
  sourceHeight_ = frame.height;
  targetWidth_ = target.width;
  targetHeight_ = target.height;
  shifts_ = target.shifts;
  palette_ = frame.palette;
  for (std::size_t i = 0; i < packed_.size(); ++i) packed_[i] = Pack(palette_[i]);
  rect_ = DestinationRect(target.width, target.height);
  columns_ = AxisMap(frame.width, rect_.w);
  rows_ = AxisMap(frame.height, rect_.h);
  wideRows_.assign(static_cast<std::size_t>(frame.height) * static_cast<std::size_t>(rect_.w), 0);
  previous_.clear();
}

void FrameComposer::Overlay(const Frame& frame) {
  const std::size_t size = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
  shown_.assign(frame.pixels, frame.pixels + size);
  for (std::uint8_t& p : shown_) p &= 15;
  DrawCursor(frame, shown_);
}

void FrameComposer::ScaleRow(int sourceRow) {
  const std::uint8_t* source = shown_.data() + static_cast<std::size_t>(sourceRow) * static_cast<std::size_t>(sourceWidth_);
  std::uint32_t* out = wideRows_.data() + static_cast<std::size_t>(sourceRow) * static_cast<std::size_t>(rect_.w);
  for (std::size_t x = 0; x < columns_.size(); ++x) {
    const AxisSample& c = columns_[x];
    const std::uint32_t a = packed_[source[c.source]];
    out[x] = c.weight == 0 ? a : Mix(a, packed_[source[c.source + 1]], c.weight);
  }
}

std::vector<RowSpan> FrameComposer::Compose(const Frame& frame, const PixelTarget& target, bool whole) {
  std::vector<RowSpan> spans;
  if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 || target.pixels == nullptr ||
      target.width <= 0 || target.height <= 0)
    return spans;
  whole = whole || !valid_ || frame.width != sourceWidth_ || frame.height != sourceHeight_ ||
          target.width != targetWidth_ || target.height != targetHeight_ || target.shifts != shifts_ ||
          frame.palette != palette_;
  if (whole) Prepare(frame, target);
  valid_ = true;

  previous_.swap(shown_);
  Overlay(frame);

  // The source rows that differ from what was composed last.
  std::vector<bool> changed(static_cast<std::size_t>(sourceHeight_), whole);
  bool any = whole;
  if (!whole) {
    const auto width = static_cast<std::size_t>(sourceWidth_);
    for (std::size_t y = 0; y < changed.size(); ++y) {
      changed[y] = std::memcmp(shown_.data() + y * width, previous_.data() + y * width, width) != 0;
      any = any || changed[y];
    }
  }
  if (!any) return spans;
  for (int y = 0; y < sourceHeight_; ++y)
    if (changed[static_cast<std::size_t>(y)]) ScaleRow(y);

  if (whole) {
    // The bars beside or above and below the 4:3 picture.
    for (int y = 0; y < target.height; ++y)
      std::fill_n(target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch),
                  target.width, shifts_.alpha);
  }
  const auto width = static_cast<std::size_t>(rect_.w);
  for (int y = 0; y < rect_.h; ++y) {
    const AxisSample& r = rows_[static_cast<std::size_t>(y)];
    const bool mixed = r.weight != 0;
    if (!changed[r.source] && !(mixed && changed[r.source + 1u])) continue;
    std::uint32_t* out = target.pixels +
                         static_cast<std::size_t>(rect_.y + y) * static_cast<std::size_t>(target.pitch) +
                         static_cast<std::size_t>(rect_.x);
    const std::uint32_t* a = wideRows_.data() + r.source * width;
    if (!mixed) {
      std::memcpy(out, a, width * sizeof(std::uint32_t));
    } else {
      const std::uint32_t* b = a + width;
      for (std::size_t x = 0; x < width; ++x) out[x] = Mix(a[x], b[x], r.weight);
    }
    const int row = rect_.y + y;
    if (!spans.empty() && spans.back().first + spans.back().count == row) {
      ++spans.back().count;
    } else {
      spans.push_back({row, 1});
    }
  }
  if (whole) spans.assign(1, {0, target.height});
  return spans;
}

}  // namespace tw
