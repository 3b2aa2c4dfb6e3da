#include "platform/sdl/screen_geometry.h"

#include <algorithm>

namespace tw {

ScreenRect DestinationRect(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  const long long w = windowWidth, h = windowHeight;
  // Height first, from the width when the window is too narrow for 4:3.
  const long long height = std::min(h, w * 3 / 4);
  const long long width = std::min(w, (height * 4 + 1) / 3);
  return {static_cast<int>((w - width) / 2), static_cast<int>((h - height) / 2), static_cast<int>(width),
          static_cast<int>(height)};
}

WindowSize DefaultWindowSize(int usableWidth, int usableHeight) {
  const long long maxW = usableWidth;
  const long long maxH = static_cast<long long>(usableHeight) - kTitleBarAllowance;
  WindowSize best{640, 480};
  for (long long w = 1280; w <= maxW && w * 3 / 4 <= maxH; w += 640)
    best = {static_cast<int>(w), static_cast<int>(w * 3 / 4)};
  return best;
}

std::vector<AxisSample> AxisMap(int source, int destination) {
  std::vector<AxisSample> map(static_cast<std::size_t>(std::max(destination, 0)));
  if (source <= 0 || destination <= 0) return map;
  const long long s = source, d = destination;
  for (long long i = 0; i < d; ++i) {
    AxisSample& sample = map[static_cast<std::size_t>(i)];
    if (s > d) {
      // Fewer destination than source pixels: the one at the centre.
      sample.source = static_cast<std::uint16_t>((2 * i + 1) * s / (2 * d));
      continue;
    }
    // The destination pixel covers [i·s, (i+1)·s) in units of 1/d source pixel.
    const long long start = i * s, end = start + s;
    const long long first = start / d;
    const long long border = (first + 1) * d;
    sample.source = static_cast<std::uint16_t>(first);
    if (end > border && first + 1 < s)
      sample.weight = static_cast<std::uint16_t>(((end - border) * 256 + s / 2) / s);
  }
  return map;
}

}  // namespace tw
