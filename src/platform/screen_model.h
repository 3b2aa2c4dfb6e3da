// The display that every screen draws on, kept in memory as colour numbers:
// both backends show what this model holds, so a test on the virtual backend
// sees the same pixels as the player in the window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/frame.h"

namespace tw {

class ScreenModel final : public Display {
 public:
  static constexpr int kRows = 25;
  // Rows 1-24 scroll; row 25 stands outside the scroll area.
  static constexpr int kScrollRows = 24;
  static constexpr int kMaxColumns = 80;

  // The display starts in the narrow layout, cleared, light grey on black.
  ScreenModel();

  void ShowPage(int page) override;
  void SetTextColumns(int columns) override;
  void SetColours(std::optional<int> fg, std::optional<int> bg) override;
  void ClearScreen() override;
  void MoveCursor(std::optional<int> row, std::optional<int> column) override;
  void WriteText(std::string_view cp437, bool endLine) override;
  void WriteNumber(float value, bool endLine) override;
  void SetChartViewport() override;
  void DrawLine(double x1, double y1, double x2, double y2, std::optional<int> colour,
                bool dotted) override;
  void PlotPixel(double x, double y, int colour) override;
  void SetCursorShape(bool visible, int first, int last) override;

  // The shown page as a backend presents it. The pixels stay valid until the
  // next call that changes the layout. The text cursor shows where the
  // player types a line, and where the program waits for a key without a
  // time limit (`waitsForKey`) on a page without graphics; never over a
  // chart, whose pixels it would hide, and never in a timed wait, where it
  // would only flicker.
  Frame CurrentFrame(bool waitsForKey = false) const;
  std::uint64_t version() const { return version_; }

  // Line input shows the cursor even where the screen has switched it off.
  void SetInputCursor(bool on);

  Layout layout() const { return layout_; }
  int shownPage() const { return page_; }
  int width() const;
  int height() const;
  int columns() const;
  int cellHeight() const;
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  bool viewportSet() const { return viewport_; }
  int cursorRow() const { return pages_[Index(page_)].row; }
  // One past the last column once text has filled the row: the next
  // character then starts the next row.
  int cursorColumn() const { return pages_[Index(page_)].column; }
  // Colour number of a pixel of the shown page; 0 outside it.
  int Pixel(int x, int y) const;
  // The characters of a text row (1-25) of the shown page, code page 437,
  // as many as the layout has columns; blanks where nothing was written.
  std::string TextRow(int row) const;

 private:
  struct Page {
    std::vector<std::uint8_t> pixels;
    std::array<unsigned char, kRows * kMaxColumns> text{};
    int row = 1;
    int column = 1;
    // A line or pixel was drawn since the page was last cleared.
    bool graphics = false;
  };
  // A pixel rectangle, inclusive.
  struct Rect {
    long long left, top, right, bottom;
    bool Contains(long long x, long long y) const {
      return x >= left && x <= right && y >= top && y <= bottom;
    }
  };

  static std::size_t Index(int page) { return static_cast<std::size_t>(page); }
  Page& Current() { return pages_[Index(page_)]; }
  const Page& Current() const { return pages_[Index(page_)]; }
  void Changed() { ++version_; }

  void SwitchLayout(Layout layout, int page);
  void Fill(const Rect& rect);
  void BlankText(Page& page);
  void PutCharacter(unsigned char code);
  void EndLine();
  void ScrollUp();
  // The rectangle that graphics may touch, and where chart point (0, 0) lies.
  Rect DrawingArea() const;
  int Origin() const { return viewport_ ? 1 : 0; }
  void SetPixel(long long x, long long y, int colour);

  Layout layout_ = Layout::Narrow;
  int page_ = 0;
  std::array<Page, 2> pages_;
  int fg_ = 7;
  int bg_ = 0;
  bool viewport_ = false;
  bool cursorVisible_ = false;
  int cursorFirst_ = 0;
  int cursorLast_ = 0;
  bool inputCursor_ = false;
  std::uint64_t version_ = 1;
};

}  // namespace tw
