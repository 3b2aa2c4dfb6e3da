// Where the picture goes in the window, and how its pixels map onto the
// window's pixels. Both layouts fill a 4:3 rectangle, as an EGA monitor
// stretched 640 × 350 and 320 × 200 alike over its whole tube.
#pragma once

#include <cstdint>
#include <vector>

namespace tw {

struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ScreenRect&) const = default;
};

struct WindowSize {
  int w = 0, h = 0;
  bool operator==(const WindowSize&) const = default;
};

// The largest 4:3 rectangle in a window of this size, centred.
ScreenRect DestinationRect(int windowWidth, int windowHeight);

// The window's first size: the largest 4:3 size whose width is a whole
// multiple of 640 (so that both layouts, 640 and 320 pixels wide, scale by
// whole numbers across and every column stays crisp) and that fits into the
// usable area of the desktop with room for a title bar; 640 × 480 at the
// least. 1280 × 960 on a screen of 1080 lines.
WindowSize DefaultWindowSize(int usableWidth, int usableHeight);

// The height that DefaultWindowSize leaves for the window manager's frame.
inline constexpr int kTitleBarAllowance = 32;

// One destination pixel along one axis: the source pixel it shows, and the
// share (in 256ths) that the next source pixel has in it.
struct AxisSample {
  std::uint16_t source = 0;
  std::uint16_t weight = 0;  // 0: `source` alone; otherwise mixed with source + 1
};

// How `destination` pixels show `source` pixels along one axis. Each
// destination pixel shows the source pixels it covers in proportion to the
// area covered, so every source pixel gets the same share of the destination
// (350 rows in 960 are 2.74 rows each, never 2 here and 3 there), and only a
// destination pixel on the border of two source pixels mixes them: the
// picture stays as sharp as the size allows. A destination smaller than the
// source shows the nearest source pixel.
std::vector<AxisSample> AxisMap(int source, int destination);

}  // namespace tw
