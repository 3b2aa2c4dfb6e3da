// Turns a Frame (colour numbers and their palette) into 32-bit pixels of the
// window's size, scaled to 4:3 with even rows, the text cursor drawn in. It
// remembers what it composed last and redoes only the rows that changed, so
// a frame that adds a few chart pixels costs a few rows, not a window.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/frame.h"
#include "platform/sdl/screen_geometry.h"

namespace tw {

// Where each 8-bit channel sits in a 32-bit pixel; `alpha` is set in every
// pixel of a format that has an alpha channel.
struct ChannelShifts {
  int red = 16, green = 8, blue = 0;
  std::uint32_t alpha = 0;
  bool operator==(const ChannelShifts&) const = default;
};

// Pixels to compose into: `pitch` is in pixels.
struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;
  ChannelShifts shifts;
};

class FrameComposer {
 public:
  // Composes `frame` into `target` and returns the target rows that changed.
  // `whole` redoes the whole target (a new window surface); a change of the
  // target's size, of the frame's size or of the palette does so by itself.
  std::vector<RowSpan> Compose(const Frame& frame, const PixelTarget& target, bool whole);

  // The picture's rectangle in the target of the last Compose.
  const ScreenRect& picture() const { return rect_; }

 private:
  void Prepare(const Frame& frame, const PixelTarget& target);
  // A source row scaled across the picture's width. Rows are scaled as the
  // picture is composed from top to bottom, so two of them are enough, and
  // they stay in the cache while the window rows are made from them.
  const std::uint32_t* Scaled(int sourceRow);
  void ScaleRow(const std::uint8_t* source, std::uint32_t* out) const;
  void ScaleRowByPairs(const std::uint8_t* source, std::uint32_t* out) const;
  void PreparePairs();
  void MixScaled(int sourceRow, const std::uint32_t* above, const std::uint32_t* below, std::uint32_t* out,
                 unsigned weight) const;
  void ClearBars(const PixelTarget& target) const;
  std::uint32_t Pack(Rgb colour) const;

  // What was composed last: the frame's pixels with the cursor drawn in.
  std::vector<std::uint8_t> shown_, previous_;
  int sourceWidth_ = 0, sourceHeight_ = 0;
  std::array<Rgb, 16> palette_{};
  ChannelShifts shifts_;
  int targetWidth_ = 0, targetHeight_ = 0;
  ScreenRect rect_;
  std::vector<AxisSample> rows_;
  // A destination column: its first source column, whether the next one
  // mixes in, and where its mixing table starts.
  struct Column {
    std::uint16_t first;
    std::uint16_t next;  // 0 or 1
    std::uint32_t table;
  };
  std::vector<Column> columns_;
  // For each source column (and one past the last), the first destination
  // column that starts at it or further right.
  std::vector<std::uint32_t> columnStart_;
  // For each share that occurs across, the 256 mixes of two colour numbers
  // (first × 16 + second) as packed pixels, one table after the other.
  std::vector<std::uint32_t> mixes_;
  // When each pair of source columns covers a whole number of destination
  // columns (640 to 960: two to three), every pair of a row scales alike:
  // a row is then one table look-up and one copy per pair instead of one
  // look-up per destination pixel. `pairWidth_` is 0 when it does not fit.
  std::size_t pairWidth_ = 0;   // destination pixels per pair
  std::size_t pairStride_ = 0;  // pixels per table entry: whole blocks of four
  // For each pair of colour numbers (left × 16 + right), its destination pixels.
  std::vector<std::uint32_t> pairs_;
  struct ScaledRow {
    int source = -1;
    std::vector<std::uint32_t> pixels;
  };
  std::array<ScaledRow, 2> scaled_;
  std::size_t lastScaled_ = 0;
  std::vector<std::uint8_t> changed_;
  bool valid_ = false;
};

// The text cursor as the shown picture draws it: the cell's scan lines from
// `first` to `last` (wrapping round the cell when first > last), in the
// colour numbers' complement so that it shows on any colour.
void DrawCursor(const Frame& frame, std::vector<std::uint8_t>& pixels);

}  // namespace tw
