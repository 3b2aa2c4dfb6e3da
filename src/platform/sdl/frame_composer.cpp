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

// Two rows mixed byte by byte, so that the compiler mixes many channels at
// once; the rows never overlap.
void MixRows(const std::uint8_t* __restrict first, const std::uint8_t* __restrict second,
             std::uint8_t* __restrict out, std::size_t bytes, unsigned weight) {
  const unsigned keep = 256 - weight;
  for (std::size_t i = 0; i < bytes; ++i)
    out[i] = static_cast<std::uint8_t>((first[i] * keep + second[i] * weight + 128) >> 8);
}

// A row scaled pair of source columns by pair from `pairs` (see
// FrameComposer::pairs_): whole blocks of four pixels, left to right, so
// that what a block writes past its pair the next pair overwrites. `kBlocks`
// is the number of blocks when the compiler may know it, 0 when it may not.
template <std::size_t kBlocks>
void ScaleByPairs(const std::uint8_t* source, std::size_t width, const std::uint32_t* pairs,
                  std::size_t perPair, std::size_t blocks, std::uint32_t* out) {
  if constexpr (kBlocks != 0) blocks = kBlocks;
  const std::size_t stride = 4 * blocks;
  for (std::size_t x = 0; x < width; x += 2, out += perPair) {
    const std::uint32_t* entry = pairs + ((source[x] & 15u) << 4 | (source[x + 1] & 15u)) * stride;
    for (std::size_t k = 0; k < blocks; ++k) std::memcpy(out + 4 * k, entry + 4 * k, 4 * sizeof *out);
  }
}

}  // namespace

void DrawCursor(const Frame& frame, std::vector<std::uint8_t>& pixels) {
  const std::optional<CursorCell> cell = CursorCellOf(frame);
  if (!cell) return;
  for (int line = 0; line < cell->height; ++line) {
    if (!cell->Covers(line)) continue;
    std::uint8_t* row = pixels.data() + static_cast<std::size_t>((cell->y + line) * frame.width + cell->x);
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
  rect_ = DestinationRect(target.width, target.height);
  rows_ = AxisMap(frame.height, rect_.h);

  std::array<std::uint32_t, 16> packed{};
  for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = Pack(palette_[i]);
  const std::vector<AxisSample> columns = AxisMap(frame.width, rect_.w);
  std::array<int, 257> tableOfWeight;
  tableOfWeight.fill(-1);
  mixes_.clear();
  columns_.resize(columns.size());
  for (std::size_t x = 0; x < columns.size(); ++x) {
    const AxisSample& c = columns[x];
    int& table = tableOfWeight[c.weight];
    if (table < 0) {
      table = static_cast<int>(mixes_.size());
      for (unsigned i = 0; i < 256; ++i) mixes_.push_back(Mix(packed[i >> 4], packed[i & 15], c.weight));
    }
    columns_[x] = {c.source, static_cast<std::uint16_t>(c.weight != 0 ? 1 : 0),
                   static_cast<std::uint32_t>(table)};
  }
  columnStart_.resize(static_cast<std::size_t>(frame.width) + 1);
  for (std::size_t x = 0, d = 0; x <= static_cast<std::size_t>(frame.width); ++x) {
    while (d < columns.size() && columns[d].source < x) ++d;
    columnStart_[x] = static_cast<std::uint32_t>(d);
  }
  PreparePairs();
  // The last pair's table entry reaches past the picture's width.
  for (ScaledRow& row : scaled_) row.pixels.resize(static_cast<std::size_t>(rect_.w) + pairStride_);
}

void FrameComposer::PreparePairs() {
  pairWidth_ = pairStride_ = 0;
  pairs_.clear();
  const auto width = static_cast<std::size_t>(sourceWidth_), across = static_cast<std::size_t>(rect_.w);
  // Wider tables than this (a picture over sixteen times the source's width)
  // cost more to fill than they save.
  constexpr std::size_t kWidest = 32;
  if (width % 2 != 0 || across < width || 2 * across % width != 0 || 2 * across / width > kWidest) return;
  const std::size_t perPair = 2 * across / width;
  // Every pair must show its own two columns in the same way; a destination
  // column that mixed in the next pair's first column would break that.
  for (std::size_t x = 0; x < across; ++x) {
    const Column c = columns_[x], model = columns_[x % perPair];
    if (c.first != model.first + 2 * (x / perPair) || c.next != model.next || c.table != model.table ||
        model.first + model.next > 1)
      return;
  }
  pairWidth_ = perPair;
  pairStride_ = (perPair + 3) / 4 * 4;
  pairs_.assign(256 * pairStride_, 0);
  for (unsigned pair = 0; pair < 256; ++pair) {
    const unsigned colours[2] = {pair >> 4, pair & 15};
    for (std::size_t x = 0; x < perPair; ++x) {
      const Column c = columns_[x];
      pairs_[pair * pairStride_ + x] = mixes_[c.table + (colours[c.first] << 4 | colours[c.first + c.next])];
    }
  }
}

const std::uint32_t* FrameComposer::Scaled(int sourceRow) {
  ScaledRow& last = scaled_[lastScaled_];
  if (last.source == sourceRow) return last.pixels.data();
  ScaledRow& other = scaled_[1 - lastScaled_];
  if (other.source == sourceRow) {
    lastScaled_ = 1 - lastScaled_;
    return other.pixels.data();
  }
  // The older of the two makes room.
  const auto width = static_cast<std::size_t>(sourceWidth_);
  const std::uint8_t* source = shown_.data() + static_cast<std::size_t>(sourceRow) * width;
  // Text screens repeat rows (blank lines, the space between glyphs): a row
  // like the one scaled last scales alike.
  if (last.source >= 0 &&
      std::memcmp(source, shown_.data() + static_cast<std::size_t>(last.source) * width, width) == 0) {
    other.pixels = last.pixels;
  } else {
    ScaleRow(source, other.pixels.data());
  }
  other.source = sourceRow;
  lastScaled_ = 1 - lastScaled_;
  return other.pixels.data();
}

void FrameComposer::ScaleRowByPairs(const std::uint8_t* source, std::uint32_t* out) const {
  const auto width = static_cast<std::size_t>(sourceWidth_);
  // One or two blocks cover the default windows in both layouts (960 and
  // 1280 across: three to eight pixels a pair), copied with a size the
  // compiler knows.
  switch (pairStride_ / 4) {
    case 1:
      ScaleByPairs<1>(source, width, pairs_.data(), pairWidth_, 1, out);
      break;
    case 2:
      ScaleByPairs<2>(source, width, pairs_.data(), pairWidth_, 2, out);
      break;
    default:
      ScaleByPairs<0>(source, width, pairs_.data(), pairWidth_, pairStride_ / 4, out);
      break;
  }
}

void FrameComposer::ScaleRow(const std::uint8_t* source, std::uint32_t* out) const {
  if (pairWidth_ != 0) {
    ScaleRowByPairs(source, out);
    return;
  }
  const auto width = static_cast<std::size_t>(sourceWidth_), across = static_cast<std::size_t>(rect_.w);
  const std::uint32_t* mixes = mixes_.data();
  const auto scale = [&](std::size_t from, std::size_t to) {
    for (std::size_t x = from; x < to; ++x) {
      const Column c = columns_[x];
      const unsigned pair = (source[c.first] & 15u) << 4 | (source[c.first + c.next] & 15u);
      out[x] = mixes[c.table + pair];
    }
  };
  // Eight source pixels of one colour (most of a screen is background) fill
  // their destination pixels with it; only the last may mix with the next.
  constexpr std::size_t kChunk = 8;
  std::size_t x = 0;
  for (; x + kChunk <= width; x += kChunk) {
    const std::size_t from = columnStart_[x], to = columnStart_[x + kChunk];
    std::uint64_t eight;
    std::memcpy(&eight, source + x, sizeof eight);
    const unsigned colour = source[x] & 15u;
    if (eight != colour * 0x0101010101010101ull || from == to) {
      scale(from, to);
      continue;
    }
    std::fill(out + from, out + to, mixes[colour * 17u]);
    if (columns_[to - 1].next != 0) scale(to - 1, to);
  }
  scale(columnStart_[x], across);
}

void FrameComposer::MixScaled(int sourceRow, const std::uint32_t* above, const std::uint32_t* below,
                              std::uint32_t* out, unsigned weight) const {
  // Where the two source rows show the same colours, so do their scaled
  // rows, and a pixel mixed with itself stays what it is: those stretches
  // (most of a text screen or a chart) are copied, the rest is mixed. The
  // rows are compared a block of source columns at a time, each block with
  // the column after it, which its last window column may mix in.
  constexpr std::size_t kBlock = 16;
  const auto width = static_cast<std::size_t>(sourceWidth_);
  const std::uint8_t* top = shown_.data() + static_cast<std::size_t>(sourceRow) * width;
  const std::uint8_t* bottom = top + width;
  const auto same = [&](std::size_t x) {
    const std::size_t end = std::min(x + kBlock + 1, width);
    if (end - x == kBlock + 1) {
      std::uint64_t t[2], b[2];
      std::memcpy(t, top + x, sizeof t);
      std::memcpy(b, bottom + x, sizeof b);
      return ((t[0] ^ b[0]) | (t[1] ^ b[1])) == 0 && top[x + kBlock] == bottom[x + kBlock];
    }
    return std::memcmp(top + x, bottom + x, end - x) == 0;
  };
  // Runs of blocks alike are done at once.
  for (std::size_t x = 0; x < width;) {
    const bool copy = same(x);
    std::size_t end = x + kBlock;
    while (end < width && same(end) == copy) end += kBlock;
    end = std::min(end, width);
    const std::size_t from = columnStart_[x], to = columnStart_[end];
    if (copy) {
      std::memcpy(out + from, above + from, (to - from) * sizeof *out);
    } else {
      MixRows(reinterpret_cast<const std::uint8_t*>(above + from),
              reinterpret_cast<const std::uint8_t*>(below + from), reinterpret_cast<std::uint8_t*>(out + from),
              (to - from) * sizeof *out, weight);
    }
    x = end;
  }
}

void FrameComposer::ClearBars(const PixelTarget& target) const {
  const auto fill = [&](int y, int x, int count) {
    if (count > 0)
      std::fill_n(target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch) +
                      static_cast<std::size_t>(x),
                  count, shifts_.alpha);
  };
  for (int y = 0; y < target.height; ++y) {
    if (y < rect_.y || y >= rect_.y + rect_.h) {
      fill(y, 0, target.width);
    } else {
      fill(y, 0, rect_.x);
      fill(y, rect_.x + rect_.w, target.width - rect_.x - rect_.w);
    }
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
  shown_.assign(frame.pixels, frame.pixels + static_cast<std::size_t>(frame.width) *
                                                 static_cast<std::size_t>(frame.height));
  DrawCursor(frame, shown_);

  // The source rows that differ from what was composed last.
  const auto width = static_cast<std::size_t>(sourceWidth_);
  changed_.assign(static_cast<std::size_t>(sourceHeight_), whole ? 1 : 0);
  bool any = whole;
  if (!whole) {
    for (std::size_t y = 0; y < changed_.size(); ++y) {
      changed_[y] = std::memcmp(shown_.data() + y * width, previous_.data() + y * width, width) != 0;
      any = any || changed_[y];
    }
  }
  if (!any) return spans;
  if (whole) ClearBars(target);
  for (ScaledRow& row : scaled_) row.source = -1;

  const auto across = static_cast<std::size_t>(rect_.w);
  for (int y = 0; y < rect_.h; ++y) {
    const AxisSample& r = rows_[static_cast<std::size_t>(y)];
    const bool mixed = r.weight != 0;
    if (!changed_[r.source] && !(mixed && changed_[r.source + 1u])) continue;
    std::uint32_t* out = target.pixels +
                         static_cast<std::size_t>(rect_.y + y) * static_cast<std::size_t>(target.pitch) +
                         static_cast<std::size_t>(rect_.x);
    const std::uint32_t* a = Scaled(r.source);
    if (!mixed) {
      std::memcpy(out, a, across * sizeof(std::uint32_t));
    } else {
      MixScaled(r.source, a, Scaled(r.source + 1), out, r.weight);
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
