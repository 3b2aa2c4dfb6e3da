// Composing frames into window pixels: colours, bars, the cursor, and only
// the rows that changed.
#include "platform/sdl/frame_composer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace tw {
namespace {

constexpr std::uint32_t kBlack = 0x000000, kBlue = 0x0000AA, kWhite = 0xFFFFFF, kGrey = 0xAAAAAA;

// A 640 × 350 frame of colour 0 with its own pixels, palette: 0 blue, 7 grey, 15 white.
struct WideFrame {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 350, 0);
  Frame frame;
  WideFrame() {
    frame.width = 640;
    frame.height = 350;
    frame.cellHeight = 14;
    frame.pixels = pixels.data();
    frame.palette[0] = {0x00, 0x00, 0xAA};
    frame.palette[7] = {0xAA, 0xAA, 0xAA};
    frame.palette[15] = {0xFF, 0xFF, 0xFF};
  }
  void Set(int x, int y, std::uint8_t colour) {
    pixels[static_cast<std::size_t>(y * 640 + x)] = colour;
    ++frame.version;
  }
};

struct Window {
  int width, height;
  std::vector<std::uint32_t> pixels;
  Window(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), 0x12345678) {}
  PixelTarget target() { return {pixels.data(), width, height, width, ChannelShifts{}}; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

TEST(FrameComposer, FillsThe4To3PictureAndBlacksTheBars) {
  WideFrame f;
  f.Set(0, 0, 15);
  f.Set(639, 349, 7);
  Window w(1440, 960);  // 1280 × 960 picture, bars of 80 left and right
  FrameComposer composer;
  EXPECT_EQ(composer.Compose(f.frame, w.target(), true), (std::vector<RowSpan>{{0, 960}}));
  EXPECT_EQ(composer.picture(), (ScreenRect{80, 0, 1280, 960}));
  EXPECT_EQ(w.at(0, 0), kBlack);
  EXPECT_EQ(w.at(1439, 500), kBlack);
  EXPECT_EQ(w.at(80, 0), kWhite);  // source (0, 0), two columns wide
  EXPECT_EQ(w.at(81, 0), kWhite);
  EXPECT_EQ(w.at(82, 0), kBlue);
  EXPECT_EQ(w.at(80, 1), kWhite);  // 2.74 rows: row 1 is all of source row 0
  EXPECT_EQ(w.at(1359, 959), kGrey);
  EXPECT_EQ(w.at(500, 500), kBlue);
}

TEST(FrameComposer, RowsOnABorderMixTheTwoSourceRows) {
  WideFrame f;
  for (int x = 0; x < 640; ++x) f.Set(x, 0, 15);
  Window w(1280, 960);
  FrameComposer composer;
  composer.Compose(f.frame, w.target(), true);
  // Source row 0 covers 2.74 rows: rows 0 and 1 white, row 2 three quarters white.
  const std::uint32_t mixed = w.at(10, 2);
  EXPECT_NE(mixed, kWhite);
  EXPECT_NE(mixed, kBlue);
  EXPECT_GT(mixed & 0xFF0000, 0x800000u);
  EXPECT_EQ(w.at(10, 3), kBlue);
}

TEST(FrameComposer, RedoesOnlyTheRowsThatChanged) {
  WideFrame f;
  Window w(1280, 960);
  FrameComposer composer;
  composer.Compose(f.frame, w.target(), true);
  EXPECT_TRUE(composer.Compose(f.frame, w.target(), false).empty()) << "nothing changed";

  f.Set(100, 100, 15);  // source row 100: rows 274.3 … 277 of 960
  const std::vector<RowSpan> spans = composer.Compose(f.frame, w.target(), false);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_GE(spans[0].first, 274);
  EXPECT_LE(spans[0].first + spans[0].count, 278);
  EXPECT_EQ(w.at(200, 276), kWhite);

  // The window's pixels outside the changed rows are left alone.
  w.pixels[0] = 0xDEADBEEF;
  f.Set(100, 100, 0);
  composer.Compose(f.frame, w.target(), false);
  EXPECT_EQ(w.pixels[0], 0xDEADBEEFu);
  EXPECT_EQ(w.at(200, 276), kBlue);
}

TEST(FrameComposer, APaletteChangeRedoesTheWholePicture) {
  WideFrame f;
  Window w(1280, 960);
  FrameComposer composer;
  composer.Compose(f.frame, w.target(), true);
  f.frame.palette[0] = {0x00, 0x00, 0x00};  // background 0 on black
  ++f.frame.version;
  EXPECT_EQ(composer.Compose(f.frame, w.target(), false), (std::vector<RowSpan>{{0, 960}}));
  EXPECT_EQ(w.at(640, 480), kBlack);
}

TEST(FrameComposer, ALayoutChangeRescales) {
  WideFrame wide;
  Window w(1280, 960);
  FrameComposer composer;
  composer.Compose(wide.frame, w.target(), true);
  std::vector<std::uint8_t> narrowPixels(320 * 200, 7);
  Frame narrow = wide.frame;
  narrow.width = 320;
  narrow.height = 200;
  narrow.cellHeight = 8;
  narrow.pixels = narrowPixels.data();
  narrowPixels[0] = 15;
  EXPECT_EQ(composer.Compose(narrow, w.target(), false), (std::vector<RowSpan>{{0, 960}}));
  EXPECT_EQ(w.at(3, 3), kWhite);  // 4 columns and 4.8 rows per pixel
  EXPECT_EQ(w.at(4, 0), kGrey);
}

TEST(FrameComposer, PacksIntoTheTargetsChannelOrderWithAlpha) {
  WideFrame f;
  f.Set(0, 0, 15);
  std::vector<std::uint32_t> pixels(640 * 480);
  const PixelTarget target{pixels.data(), 640, 480, 640, ChannelShifts{0, 8, 16, 0xFF000000u}};
  FrameComposer composer;
  composer.Compose(f.frame, target, true);
  EXPECT_EQ(pixels[640 * 240], 0xFFAA0000u);  // blue in the third byte, opaque
  EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
}

std::uint32_t PlainMix(std::uint32_t a, std::uint32_t b, unsigned weight) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const unsigned first = (a >> shift) & 0xFF, second = (b >> shift) & 0xFF;
    out |= ((first * (256 - weight) + second * weight + 128) >> 8) << shift;
  }
  return out;
}

// The picture straight from the axis maps, pixel by pixel: each source row's
// two columns mixed across, then two such rows mixed down.
std::vector<std::uint32_t> PlainPicture(const Frame& f, int width, int height) {
  const std::vector<AxisSample> columns = AxisMap(f.width, width), rows = AxisMap(f.height, height);
  const auto w = static_cast<std::size_t>(width);
  std::vector<std::uint32_t> across(static_cast<std::size_t>(f.height) * w), picture(w * rows.size());
  for (int sy = 0; sy < f.height; ++sy) {
    const std::uint8_t* source = f.pixels + sy * f.width;
    const auto colour = [&](int sx) {
      const Rgb c = f.palette[source[sx]];
      return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
    };
    for (std::size_t x = 0; x < w; ++x) {
      const AxisSample cx = columns[x];
      across[static_cast<std::size_t>(sy) * w + x] =
          cx.weight == 0 ? colour(cx.source) : PlainMix(colour(cx.source), colour(cx.source + 1), cx.weight);
    }
  }
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const AxisSample cy = rows[y];
    const std::uint32_t* above = across.data() + cy.source * w;
    for (std::size_t x = 0; x < w; ++x)
      picture[y * w + x] = cy.weight == 0 ? above[x] : PlainMix(above[x], above[x + w], cy.weight);
  }
  return picture;
}

// A frame of its own pixels with runs of one colour, single pixels and
// repeated rows, as text screens have them, and sixteen distinct colours.
struct RandomFrame {
  std::vector<std::uint8_t> pixels;
  Frame frame;
  RandomFrame(int width, int height) : pixels(static_cast<std::size_t>(width * height), 0) {
    frame.width = width;
    frame.height = height;
    frame.cellHeight = height == 350 ? 14 : 8;
    frame.pixels = pixels.data();
    std::mt19937 random(7);
    for (int k = 0; k < width * height / 112; ++k) {
      const int x = static_cast<int>(random() % static_cast<unsigned>(width));
      const int y = static_cast<int>(random() % static_cast<unsigned>(height));
      const int length = static_cast<int>(random() % 40) + 1;
      const auto colour = static_cast<std::uint8_t>(random() % 16);
      for (int i = x; i < std::min(width, x + length); ++i) Set(i, y, colour);
    }
    for (int x = 0; x < width; ++x)
      Set(x, height / 2 + 1, pixels[static_cast<std::size_t>(height / 2 * width + x)]);
    for (std::size_t i = 0; i < 16; ++i)
      frame.palette[i] = {static_cast<std::uint8_t>(i * 16), 0x55, static_cast<std::uint8_t>(255 - i * 9)};
  }
  void Set(int x, int y, std::uint8_t colour) {
    pixels[static_cast<std::size_t>(y * frame.width + x)] = colour;
    ++frame.version;
  }
};

TEST(FrameComposer, MatchesAPlainPixelByPixelComposition) {
  struct Case {
    int sourceWidth, sourceHeight, width, height;
  };
  // Both layouts at the default window sizes (one to four window pixels for
  // each source pixel, and in between), the narrow one fullscreen on a wide
  // screen (four and a half), and sizes that share no pattern with the source.
  const Case cases[] = {
      {640, 350, 960, 720},  {640, 350, 1280, 960}, {640, 350, 640, 480},   {640, 350, 1000, 750},
      {640, 350, 700, 600},  {320, 200, 960, 720},  {320, 200, 1920, 1080}, {320, 200, 1000, 750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sourceWidth) + " x " + std::to_string(c.sourceHeight) + " in " +
                 std::to_string(c.width) + " x " + std::to_string(c.height));
    RandomFrame f(c.sourceWidth, c.sourceHeight);
    Window w(c.width, c.height);
    FrameComposer composer;
    composer.Compose(f.frame, w.target(), true);
    const ScreenRect rect = composer.picture();
    const std::vector<std::uint32_t> plain = PlainPicture(f.frame, rect.w, rect.h);
    int wrong = 0;
    for (int y = 0; y < rect.h; ++y) {
      const std::uint32_t* shown = &w.pixels[static_cast<std::size_t>((rect.y + y) * w.width + rect.x)];
      const std::uint32_t* expected = &plain[static_cast<std::size_t>(y * rect.w)];
      const auto [at, _] = std::mismatch(shown, shown + rect.w, expected);
      if (at != shown + rect.w && ++wrong <= 3)
        ADD_FAILURE() << "pixel " << rect.x + (at - shown) << ", " << rect.y + y;
    }
    EXPECT_EQ(wrong, 0) << "rows";

    // A change composed on top of the last picture ends where a fresh one does.
    for (int x = c.sourceWidth / 6; x < c.sourceWidth / 2; ++x) f.Set(x, c.sourceHeight / 2 + 2, 3);
    composer.Compose(f.frame, w.target(), false);
    Window fresh(c.width, c.height);
    FrameComposer().Compose(f.frame, fresh.target(), true);
    EXPECT_EQ(w.pixels, fresh.pixels);
  }
}

TEST(FrameComposer, TheCursorShowsOnItsScanLinesOnly) {
  WideFrame f;
  f.frame.cursorVisible = true;
  f.frame.cursorRow = 2;
  f.frame.cursorColumn = 3;
  f.frame.cursorFirstLine = 12;
  f.frame.cursorLastLine = 13;
  std::vector<std::uint8_t> pixels = f.pixels;
  DrawCursor(f.frame, pixels);
  const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * 640 + x)]; };
  for (int x = 16; x < 24; ++x) {
    EXPECT_EQ(at(x, 14 + 12), 15);
    EXPECT_EQ(at(x, 14 + 13), 15);
    EXPECT_EQ(at(x, 14 + 11), 0);
  }
  EXPECT_EQ(at(15, 26), 0);
  EXPECT_EQ(at(24, 26), 0);
  // A cursor beyond the grid draws nothing and does not crash.
  f.frame.cursorRow = 26;
  std::vector<std::uint8_t> untouched = f.pixels;
  DrawCursor(f.frame, untouched);
  EXPECT_EQ(untouched, f.pixels);

  // Moving the cursor redoes the rows it left and the rows it went to.
  f.frame.cursorRow = 2;
  Window w(1280, 960);
  FrameComposer composer;
  composer.Compose(f.frame, w.target(), true);
  f.frame.cursorRow = 20;
  const std::vector<RowSpan> spans = composer.Compose(f.frame, w.target(), false);
  EXPECT_EQ(spans.size(), 2u);
}

}  // namespace
}  // namespace tw
