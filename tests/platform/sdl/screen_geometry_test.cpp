// Where the picture goes in the window and how its rows and columns spread.
#include "platform/sdl/screen_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {

// Has to stand in tw itself, outside the unnamed namespace, because GoogleTest finds PrintTo by
// argument-dependent lookup in the namespace of the printed type. Without it failures would show
// raw bytes.
void PrintTo(const ScreenRect& r, std::ostream* os) {
  *os << r.w << " x " << r.h << " at " << r.x << ", " << r.y;
}
void PrintTo(const WindowSize& s, std::ostream* os) { *os << s.w << " x " << s.h; }

namespace {

// The tighter side sets the size and the spare space is halved: 1920 × 1080 allows 1080 · 4 / 3 =
// 1440 columns, leaving 480, so x is 240. An odd spare pixel goes right or below, as with 1001
// columns, where x stays 0. A window without width gives an empty rectangle.
TEST(ScreenGeometry, PictureIsTheLargestCentred4To3Rectangle) {
  struct Case {
    int w, h;
    ScreenRect expected;
  };
  const std::vector<Case> cases = {
      {1280, 960, {0, 0, 1280, 960}},
      {960, 720, {0, 0, 960, 720}},
      {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
      {800, 1000, {0, 200, 800, 600}},     // bars above and below
      {1001, 750, {0, 0, 1000, 750}},
      {641, 481, {0, 0, 640, 480}},
      {0, 480, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(DestinationRect(c.w, c.h), c.expected) << c.w << " x " << c.h;
}

// Sizes are multiples of 640 × 480. The height needs some room to spare: 992 rows admit 960 but
// 991 do not, and 1440 rows do not admit a 1440-row window. The width may fit exactly, as 1280
// does. Areas too small for one step still get 640 × 480.
TEST(ScreenGeometry, DefaultWindowFitsTheScreenAtWholeScalesAcross) {
  struct Case {
    int w, h;
    WindowSize expected;
  };
  // Usable areas: whole screens and screens less a panel.
  const std::vector<Case> cases = {
      {1920, 1080, {1280, 960}}, {1920, 1050, {1280, 960}}, {1280, 1024, {1280, 960}},
      {1280, 992, {1280, 960}},  {1280, 991, {640, 480}},   {1279, 1024, {640, 480}},
      {2560, 1440, {1280, 960}}, {2560, 1600, {1920, 1440}}, {3840, 2160, {2560, 1920}},
      {1366, 768, {640, 480}},   {1024, 768, {640, 480}},   {800, 600, {640, 480}},
      {320, 200, {640, 480}},    {0, 0, {640, 480}},
  };
  for (const Case& c : cases) {
    const WindowSize size = DefaultWindowSize(c.w, c.h);
    EXPECT_EQ(size, c.expected) << c.w << " x " << c.h;
    // Cross-multiplied to test 4:3 exactly, without a rounding division: 1280 · 3 = 960 · 4.
    EXPECT_EQ(size.w * 3, size.h * 4);
    EXPECT_EQ(size.w % 640, 0);
  }
}

// The share of the destination that each source pixel gets, in destination pixels.
std::vector<double> Shares(const std::vector<AxisSample>& map, int source) {
  std::vector<double> share(static_cast<std::size_t>(source), 0.0);
  for (const AxisSample& s : map) {
    // The weight is the next source pixel's part in 256ths: 64 gives 0.75 to this pixel and 0.25
    // to the next.
    share[s.source] += (256 - s.weight) / 256.0;
    // The last source pixel has no successor, so this check also keeps the index inside share when
    // its weight is 0.
    if (s.weight != 0) share[s.source + 1u] += s.weight / 256.0;
  }
  return share;
}

TEST(ScreenGeometry, EveryRowAndColumnGetsTheSameShare) {
  // The wide and narrow layouts in windows of the default sizes and beyond.
  const std::vector<std::pair<int, int>> axes = {{350, 960},  {350, 720}, {200, 960},  {200, 720},
                                                 {640, 1280}, {640, 960}, {350, 1080}, {350, 481}};
  for (const auto& [source, destination] : axes) {
    SCOPED_TRACE(std::to_string(source) + " → " + std::to_string(destination));
    const std::vector<AxisSample> map = AxisMap(source, destination);
    ASSERT_EQ(map.size(), static_cast<std::size_t>(destination));
    // For 350 rows on 960 this is about 2.743, so no whole number of rows could be fair.
    const double even = static_cast<double>(destination) / source;
    const std::vector<double> shares = Shares(map, source);
    // The tolerance leaves room for weights being rounded to 256ths.
    for (std::size_t i = 0; i < shares.size(); ++i)
      EXPECT_NEAR(shares[i], even, 0.02) << "source pixel " << i;
    // Sharp: only a destination pixel on the border of two source pixels mixes them.
    int mixed = 0;
    for (std::size_t i = 0; i < map.size(); ++i) {
      if (map[i].weight != 0) ++mixed;
      // A larger step would jump over a source pixel.
      if (i > 0) {
        EXPECT_LE(map[i].source - map[i - 1].source, 1);
      }
    }
    // There are only source - 1 inner borders, and each can fall inside at most one destination
    // pixel.
    EXPECT_LE(mixed, source);
    EXPECT_EQ(map.front().source, 0);
    // A mixed last pixel reaches the final source pixel through its second half, hence the added
    // 1.
    EXPECT_EQ(map.back().source + (map.back().weight != 0 ? 1 : 0), source - 1);
  }
}

TEST(ScreenGeometry, WholeMultiplesArePurePixelCopies) {
  for (const auto& [source, destination] :
       std::vector<std::pair<int, int>>{{640, 1280}, {320, 960}, {350, 700}}) {
    const std::vector<AxisSample> map = AxisMap(source, destination);
    // Divides evenly for these pairs: 700 / 350 is 2, so destination 5 copies source 2.
    const int factor = destination / source;
    for (int i = 0; i < destination; ++i) {
      EXPECT_EQ(map[static_cast<std::size_t>(i)].source, i / factor);
      EXPECT_EQ(map[static_cast<std::size_t>(i)].weight, 0);
    }
  }
}

// Each destination pixel spans two source pixels and its centre lies at 2 · i + 1, so 0 takes
// source 1 and 174 takes 349, the last one.
TEST(ScreenGeometry, ASmallerDestinationShowsTheNearestPixels) {
  const std::vector<AxisSample> map = AxisMap(350, 175);
  ASSERT_EQ(map.size(), 175u);
  for (std::size_t i = 0; i < map.size(); ++i) {
    EXPECT_EQ(map[i].source, 2 * i + 1);
    EXPECT_EQ(map[i].weight, 0);
  }
  // An empty source still gives a map of full length, while an empty destination gives an empty
  // map.
  EXPECT_TRUE(AxisMap(0, 10).size() == 10u && AxisMap(10, 0).empty());
}

}  // namespace
}  // namespace tw
