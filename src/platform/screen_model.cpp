#include "platform/screen_model.h"

#include <algorithm>
#include <cstring>

#include "platform/ega_palette.h"
#include "platform/glyphs.h"
#include "text/number_forms.h"

namespace tw {
namespace {

struct Geometry {
  int width, height, columns, cellHeight;
};

constexpr Geometry kNarrow{320, 200, 40, 8};
constexpr Geometry kWide{640, 350, 80, 14};

constexpr const Geometry& GeometryOf(Layout layout) {
  return layout == Layout::Narrow ? kNarrow : kWide;
}

bool IsColour(int c) { return c >= 0 && c <= 15; }

}  // namespace

ScreenModel::ScreenModel() { SwitchLayout(Layout::Narrow, 0); }

int ScreenModel::width() const { return GeometryOf(layout_).width; }
int ScreenModel::height() const { return GeometryOf(layout_).height; }
int ScreenModel::columns() const { return GeometryOf(layout_).columns; }
int ScreenModel::cellHeight() const { return GeometryOf(layout_).cellHeight; }

void ScreenModel::SwitchLayout(Layout layout, int page) {
  layout_ = layout;
  page_ = page;
  viewport_ = false;
  const auto size = static_cast<std::size_t>(width() * height());
  for (Page& p : pages_) {
    p.pixels.assign(size, 0);
    BlankText(p);
    p.row = 1;
    p.column = 1;
    p.graphics = false;
  }
  Changed();
}

void ScreenModel::BlankText(Page& page) { page.text.fill(' '); }

void ScreenModel::ShowPage(int page) {
  if (page != 0 && page != 1) return;
  if (layout_ == Layout::Narrow) {
    SwitchLayout(Layout::Wide, page);
  } else if (page != page_) {
    page_ = page;
    Changed();
  }
}

void ScreenModel::SetTextColumns(int columns) {
  if (columns == 40 && layout_ == Layout::Wide) SwitchLayout(Layout::Narrow, 0);
  if (columns == 80 && layout_ == Layout::Narrow) SwitchLayout(Layout::Wide, 0);
}

void ScreenModel::SetColours(std::optional<int> fg, std::optional<int> bg) {
  // Colour numbers outside 0-15 leave the colour as it is.
  if (fg && IsColour(*fg)) fg_ = *fg;
  if (bg && IsColour(*bg)) {
    bg_ = *bg;
    Changed();
  }
}

void ScreenModel::Fill(const Rect& rect) {
  Page& p = Current();
  const int w = width();
  for (long long y = rect.top; y <= rect.bottom; ++y) {
    auto* row = p.pixels.data() + y * w;
    std::fill(row + rect.left, row + rect.right + 1, std::uint8_t{0});
  }
}

void ScreenModel::ClearScreen() {
  Page& p = Current();
  if (viewport_) {
    Fill(DrawingArea());
  } else {
    std::fill(p.pixels.begin(), p.pixels.end(), std::uint8_t{0});
    p.row = 1;
    p.column = 1;
  }
  BlankText(p);
  p.graphics = false;
  Changed();
}

void ScreenModel::MoveCursor(std::optional<int> row, std::optional<int> column) {
  // Positions outside the grid go to its nearest edge.
  Page& p = Current();
  if (row) p.row = std::clamp(*row, 1, kRows);
  if (column) p.column = std::clamp(*column, 1, columns());
  Changed();
}

void ScreenModel::WriteText(std::string_view cp437, bool endLine) {
  for (const char c : cp437) PutCharacter(static_cast<unsigned char>(c));
  if (endLine) EndLine();
  Changed();
}

void ScreenModel::WriteNumber(float value, bool endLine) { WriteText(DisplayForm(value), endLine); }

void ScreenModel::PutCharacter(unsigned char code) {
  Page& p = Current();
  if (p.column > columns()) {
    // Row 25 cannot move on to another row: what runs past its end is lost.
    if (p.row == kRows) return;
    EndLine();
  }
  const int ch = cellHeight();
  const int w = width();
  const std::uint8_t* glyph = layout_ == Layout::Narrow ? Glyph8x8(code) : Glyph8x14(code);
  const auto fg = static_cast<std::uint8_t>(fg_);
  std::uint8_t* cell = p.pixels.data() + (p.row - 1) * ch * w + (p.column - 1) * 8;
  for (int y = 0; y < ch; ++y, cell += w) {
    const unsigned bits = glyph[y];
    for (int x = 0; x < 8; ++x) cell[x] = (bits & (0x80u >> x)) ? fg : std::uint8_t{0};
  }
  p.text[static_cast<std::size_t>((p.row - 1) * kMaxColumns + p.column - 1)] = code;
  ++p.column;
}

void ScreenModel::EndLine() {
  Page& p = Current();
  p.column = 1;
  if (p.row < kScrollRows) {
    ++p.row;
  } else if (p.row == kScrollRows) {
    ScrollUp();
  }
  // On row 25 the cursor goes back to column 1 of the same row: nothing scrolls.
}

void ScreenModel::ScrollUp() {
  Page& p = Current();
  const auto rowBytes = static_cast<std::size_t>(cellHeight() * width());
  std::uint8_t* pixels = p.pixels.data();
  std::memmove(pixels, pixels + rowBytes, rowBytes * (kScrollRows - 1));
  std::fill(pixels + rowBytes * (kScrollRows - 1), pixels + rowBytes * kScrollRows, std::uint8_t{0});
  auto* text = p.text.data();
  std::memmove(text, text + kMaxColumns, kMaxColumns * (kScrollRows - 1));
  std::fill(text + kMaxColumns * (kScrollRows - 1), text + kMaxColumns * kScrollRows, ' ');
}

void ScreenModel::SetCursorShape(bool visible, int first, int last) {
  cursorVisible_ = visible;
  cursorFirst_ = std::clamp(first, 0, 31);
  cursorLast_ = std::clamp(last, 0, 31);
  Changed();
}

void ScreenModel::SetInputCursor(bool on) {
  if (inputCursor_ == on) return;
  inputCursor_ = on;
  Changed();
}

Frame ScreenModel::CurrentFrame(bool waitsForKey) const {
  Frame f;
  f.width = width();
  f.height = height();
  f.pixels = Current().pixels.data();
  f.palette = kEgaDefaultPalette;
  f.palette[0] = BackgroundColour(layout_, bg_);
  f.version = version_;
  f.cellHeight = cellHeight();
  f.text = Current().text.data();
  f.columns = columns();
  f.textStride = kMaxColumns;
  f.cursorRow = Current().row;
  f.cursorColumn = std::min(Current().column, columns());
  f.cursorVisible = inputCursor_ || (cursorVisible_ && waitsForKey && !Current().graphics);
  if (cursorVisible_) {
    f.cursorFirstLine = cursorFirst_;
    f.cursorLastLine = cursorLast_;
  } else {
    // The underline that line input shows by default.
    f.cursorFirstLine = f.cellHeight - 2;
    f.cursorLastLine = f.cellHeight - 1;
  }
  return f;
}

int ScreenModel::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  return Current().pixels[static_cast<std::size_t>(y * width() + x)];
}

std::string ScreenModel::TextRow(int row) const {
  if (row < 1 || row > kRows) return {};
  const auto* start = Current().text.data() + (row - 1) * kMaxColumns;
  return std::string(reinterpret_cast<const char*>(start), static_cast<std::size_t>(columns()));
}

}  // namespace tw
