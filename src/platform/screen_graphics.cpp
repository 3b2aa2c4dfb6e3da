// Lines, pixels and the chart viewport of the screen model.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/screen_model.h"

namespace tw {
namespace {

// Far beyond any screen, near enough that the line arithmetic below cannot
// overflow: end points further out are moved to this bound.
constexpr double kFar = 1 << 29;

bool IsColour(int c) { return c >= 0 && c <= 15; }

// Chart positions may be fractional: nearest pixel, ties to even.
std::optional<long long> ToPixel(double v) {
  if (std::isnan(v)) return std::nullopt;
  return static_cast<long long>(std::clamp(std::nearbyint(v), -kFar, kFar));
}

// The minor coordinate at step i of a line that advances `minor` over `major`
// steps: the nearest pixel, halves away from the start.
long long MinorStep(long long i, long long minor, long long major) {
  return major == 0 ? 0 : (2 * i * minor + major) / (2 * major);
}

}  // namespace

ScreenModel::Rect ScreenModel::DrawingArea() const {
  const long long w = width(), h = height();
  return viewport_ ? Rect{1, 1, w - 1, h - 1} : Rect{0, 0, w - 1, h - 1};
}

void ScreenModel::SetPixel(long long x, long long y, int colour) {
  if (!DrawingArea().Contains(x, y)) return;
  Page& p = Current();
  p.pixels[static_cast<std::size_t>(y * width() + x)] = static_cast<std::uint8_t>(colour);
  p.graphics = true;
}

void ScreenModel::SetChartViewport() {
  viewport_ = true;
  Fill(DrawingArea());
  BlankText(Current());
  Current().graphics = false;
  Changed();
}

void ScreenModel::PlotPixel(double x, double y, int colour) {
  const auto px = ToPixel(x), py = ToPixel(y);
  if (!IsColour(colour) || !px || !py) return;
  SetPixel(*px + Origin(), *py + Origin(), colour);
  Changed();
}

void ScreenModel::DrawLine(double x1, double y1, double x2, double y2, std::optional<int> colour,
                           bool dotted) {
  const int c = colour.value_or(fg_);
  const auto ax = ToPixel(x1), ay = ToPixel(y1), bx = ToPixel(x2), by = ToPixel(y2);
  if (!IsColour(c) || !ax || !ay || !bx || !by) return;

  // Traced from the end with the smaller x; a vertical line from its first point.
  long long xs = *ax, ys = *ay, xe = *bx, ye = *by;
  if (xe < xs) {
    std::swap(xs, xe);
    std::swap(ys, ye);
  }
  const long long dx = xe - xs;
  const long long dy = std::llabs(ye - ys);
  const long long sy = ye >= ys ? 1 : -1;
  const long long steps = std::max(dx, dy);
  const bool xMajor = dx >= dy;

  // Visit only the steps whose major coordinate falls inside the drawing
  // area, so that a line running far off the screen costs no more than one on it.
  const Rect area = DrawingArea();
  const long long o = Origin();
  long long first = 0, last = steps;
  if (xMajor) {
    first = std::max(first, area.left - o - xs);
    last = std::min(last, area.right - o - xs);
  } else if (sy > 0) {
    first = std::max(first, area.top - o - ys);
    last = std::min(last, area.bottom - o - ys);
  } else {
    first = std::max(first, ys - (area.bottom - o));
    last = std::min(last, ys - (area.top - o));
  }
  // The dotted pattern 1000 1000 …: every fourth pixel from the first.
  const long long stride = dotted ? 4 : 1;
  first = (first + stride - 1) / stride * stride;

  for (long long i = first; i <= last; i += stride) {
    const long long x = xMajor ? xs + i : xs + MinorStep(i, dx, dy);
    const long long y = xMajor ? ys + sy * MinorStep(i, dy, dx) : ys + sy * i;
    SetPixel(x + o, y + o, c);
  }
  Changed();
}

}  // namespace tw
