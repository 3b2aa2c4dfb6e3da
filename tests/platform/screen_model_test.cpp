/*
 * Pins down how the screen model behaves by driving it through its drawing and text calls, then
 * reading back pixels, text rows, cursor and frame. The model holds colour numbers per page, and
 * the frame's palette turns them into RGB, so many cases compare numbers and a few compare shown
 * colours. Each test starts from a fresh fixture in the narrow layout; showing a page from there
 * switches to a cleared wide display, which is why most tests call ShowPage first. Later calls
 * depend on the page, colours, cursor and viewport left by earlier ones, so the order of calls
 * within a test matters.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/platform/platform_fixture.h"
#include "text/cp437.h"

namespace tw::testing {
namespace {

using ScreenTest = PlatformTest;

constexpr Rgb kLightBlue{0x55, 0x55, 0xFF};
constexpr Rgb kPureBlue{0x00, 0x00, 0xFF};

// --- layouts and pages ---

TEST_F(ScreenTest, StartsNarrowAndShowPageFromNarrowStartsAClearedWideDisplay) {
  EXPECT_EQ(screen.layout(), Layout::Narrow);
  EXPECT_EQ(screen.width(), 320);
  EXPECT_EQ(screen.height(), 200);
  EXPECT_EQ(screen.columns(), 40);

  screen.MoveCursor(10, 20);
  screen.WriteText("menu", false);
  screen.ShowPage(1);
  EXPECT_EQ(screen.layout(), Layout::Wide);
  EXPECT_EQ(screen.shownPage(), 1);
  const Frame f = screen.CurrentFrame();
  EXPECT_EQ(f.width, 640);
  EXPECT_EQ(f.height, 350);
  EXPECT_EQ(f.cellHeight, 14);
  // The menu text was written in the narrow layout; a count of 640 * 350 pixels of colour 0 shows
  // that none of it came across.
  EXPECT_EQ(Count(0), 640 * 350);
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_FALSE(screen.viewportSet());
}

TEST_F(ScreenTest, PageOneIsKeptAcrossADialogOnPageZero) {
  screen.ShowPage(1);
  screen.SetColours(7, 0);
  screen.SetChartViewport();
  screen.DrawLine(40, 37, 600, 317, 4, false);
  screen.PlotPixel(100, 100, 12);
  screen.MoveCursor(5, 10);
  screen.WriteText("chart", false);
  // These are colour numbers, not RGB values, so the later comparison does not depend on which
  // background the dialog sets.
  const auto chart = Pixels();
  const auto chartText = screen.TextRow(5);

  screen.ShowPage(0);
  screen.SetColours(15, 9);
  screen.ClearScreen();
  screen.MoveCursor(3, 1);
  screen.WriteText("A dialog", true);
  EXPECT_EQ(screen.cursorRow(), 4);

  screen.ShowPage(1);
  screen.SetColours(7, 0);
  EXPECT_EQ(Pixels(), chart);
  EXPECT_EQ(screen.TextRow(5), chartText);
  EXPECT_EQ(screen.cursorRow(), 5);
  // Column 10 plus the five letters of "chart". The cursor belongs to the page, so the dialog's
  // own moves on page 0 do not disturb it.
  EXPECT_EQ(screen.cursorColumn(), 15);
  EXPECT_TRUE(screen.viewportSet());

  // and page 0 kept its own cursor
  screen.ShowPage(0);
  EXPECT_EQ(screen.cursorRow(), 4);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(Row(3), "A dialog");
}

TEST_F(ScreenTest, ShowingTheShownPageChangesNothing) {
  screen.ShowPage(0);
  screen.WriteText("kept", false);
  // The version stands for what is shown. Equal values before and after mean that a repeated
  // ShowPage neither clears the page nor marks the frame as changed.
  const auto before = screen.version();
  screen.ShowPage(0);
  EXPECT_EQ(screen.version(), before);
  EXPECT_EQ(Row(1), "kept");
  EXPECT_EQ(screen.cursorColumn(), 5);
}

TEST_F(ScreenTest, SetTextColumnsSwitchesToNarrowOnlyFromWide) {
  screen.ShowPage(0);
  screen.WriteText("wide", false);
  screen.SetTextColumns(80);
  EXPECT_EQ(screen.layout(), Layout::Wide);
  EXPECT_EQ(Row(1), "wide");

  // Leaving wide clears the display and homes the cursor, unlike the call with 80 above, which
  // keeps the text because the layout is already wide.
  screen.SetTextColumns(40);
  EXPECT_EQ(screen.layout(), Layout::Narrow);
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Count(0), 320 * 200);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(ScreenTest, ReturningToTheMenuLeavesNoTraceOfTheChart) {
  screen.ShowPage(1);
  screen.SetChartViewport();
  screen.DrawLine(0, 0, 638, 348, 15, false);
  screen.WriteText("chart", true);
  screen.ShowPage(0);
  screen.SetTextColumns(40);
  EXPECT_EQ(Count(0), 320 * 200);
  EXPECT_FALSE(screen.viewportSet());

  // the next run finds both pages cleared
  screen.ShowPage(1);
  EXPECT_EQ(Count(0), 640 * 350);
  EXPECT_EQ(Row(1), "");
  screen.ShowPage(0);
  // The switch out of narrow cleared both pages. This second ShowPage goes from wide to wide,
  // which clears nothing by itself.
  EXPECT_EQ(Count(0), 640 * 350);
}

// --- text ---

TEST_F(ScreenTest, EveryCodeIsDrawnAsItsGlyphInBothLayouts) {
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide" : "narrow");
    if (wide) screen.ShowPage(0);
    screen.SetColours(14, std::nullopt);
    const int columns = screen.columns();
    // All codes are written before any is checked, so a glyph that spilled into a neighbouring
    // cell would be noticed. With 80 columns code 255 lands in row 4, column 16; with 40 columns
    // in row 7, column 16.
    for (int code = 0; code < 256; ++code) {
      screen.MoveCursor(1 + code / columns, 1 + code % columns);
      // The string is built with an explicit length because code 0 would end a C string. Codes
      // such as 10 and 13 must be drawn as glyphs too, not act as line ends.
      screen.WriteText(std::string(1, static_cast<char>(code)), false);
    }
    for (int code = 0; code < 256; ++code)
      EXPECT_TRUE(CellShows(1 + code / columns, 1 + code % columns, static_cast<unsigned char>(code), 14));
  }
}

TEST_F(ScreenTest, ACharacterReplacesItsWholeCell) {
  screen.ShowPage(0);
  screen.SetColours(4, std::nullopt);
  screen.MoveCursor(2, 3);
  // The block sets each pixel of the cell to colour 4, so any pixel that the "A" failed to reset
  // to 0 would still show.
  screen.WriteText("\xdb", false);  // full block
  screen.SetColours(2, std::nullopt);
  screen.MoveCursor(2, 3);
  screen.WriteText("A", false);
  EXPECT_TRUE(CellShows(2, 3, 'A', 2));
  EXPECT_EQ(screen.cursorColumn(), 4);
  // the cells around it are untouched
  EXPECT_TRUE(CellShows(2, 4, ' ', 0));
  EXPECT_TRUE(CellShows(1, 3, ' ', 0));
}

TEST_F(ScreenTest, TheEscapeCodeAndTheReturnSymbolAreGlyphs) {
  screen.ShowPage(0);
  screen.SetColours(15, std::nullopt);
  screen.WriteText(std::string(kReturnSymbol) + "ENTER", false);
  EXPECT_TRUE(CellShows(1, 1, 27, 15));
  EXPECT_TRUE(CellShows(1, 2, 217, 15));
  EXPECT_TRUE(CellShows(1, 3, 'E', 15));
  // Two symbol glyphs and five letters move the cursor from column 1 to 8.
  EXPECT_EQ(screen.cursorColumn(), 8);
}

TEST_F(ScreenTest, EndingALineOnRow24ScrollsRows1To24AndLeavesRow25) {
  screen.ShowPage(0);
  screen.SetColours(7, std::nullopt);
  // No line end is written here, so filling rows 24 and 25 does not scroll; the scroll under test
  // comes from the "!" alone.
  for (int row = 1; row <= 25; ++row) {
    screen.MoveCursor(row, 1);
    screen.WriteText("row " + std::to_string(row), false);
  }
  // Row 24 covers y 322 to 335, so this line at y 327 runs through its cells. After the scroll it
  // must be at 313, one cell of 14 pixels higher.
  screen.DrawLine(0, 14 * 23 + 5, 639, 14 * 23 + 5, 12, false);  // across row 24
  const auto before = Pixels();
  screen.MoveCursor(24, 7);
  screen.WriteText("!", true);

  EXPECT_EQ(Row(1), "row 2");
  EXPECT_EQ(Row(23), "row 24!");
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(Row(25), "row 25");
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 1);
  // everything drawn in rows 2-24 moved up one cell height, the line too
  for (int x = 0; x < 640; ++x) {
    // Column 7 covers x 48 to 55. Writing the "!" replaced that whole cell before the scroll, so
    // the line has a gap there.
    const bool inTheNewCell = x >= 48 && x < 56;  // the "!" replaced that cell of the line
    if (!inTheNewCell) {
      EXPECT_EQ(screen.Pixel(x, 14 * 22 + 5), 12);
    }
    EXPECT_EQ(screen.Pixel(x, 14 * 23 + 5), 0);
    // y 339 lies in row 25, which starts at 336. Pixels are stored row by row, hence y * 640 + x;
    // this row must equal its copy from before the scroll.
    EXPECT_EQ(screen.Pixel(x, 14 * 24 + 3), before[static_cast<std::size_t>((14 * 24 + 3) * 640 + x)]);
  }
  EXPECT_TRUE(CellShows(1, 1, 'r', 7));
}

TEST_F(ScreenTest, EndingALineOnRow25ScrollsNothing) {
  screen.ShowPage(0);
  screen.WriteText("top", false);
  screen.MoveCursor(25, 1);
  screen.WriteText("keys", true);
  EXPECT_EQ(Row(1), "top");
  EXPECT_EQ(Row(25), "keys");
  EXPECT_EQ(screen.cursorRow(), 25);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(ScreenTest, TextRunsOnIntoTheNextRowAndAFullRowEndsWithOneLineEnd) {
  screen.ShowPage(0);
  screen.WriteText(std::string(80, 'a'), false);
  EXPECT_EQ(screen.cursorRow(), 1);
  // After a character in the last column the move to the next row is held back: the frame still
  // reports column 80 of row 1, and the "b" that follows goes to the start of row 2.
  EXPECT_EQ(screen.CurrentFrame().cursorColumn, 80);
  screen.WriteText("b", false);
  EXPECT_EQ(Row(2), "b");

  screen.MoveCursor(5, 1);
  screen.WriteText(std::string(80, 'c'), true);
  // The held-back move and the requested line end count as one. Were both carried out, the cursor
  // would be on row 7.
  EXPECT_EQ(screen.cursorRow(), 6);

  // a full row 24 does not scroll until more text follows
  screen.MoveCursor(24, 1);
  screen.WriteText(std::string(80, 'd'), false);
  EXPECT_EQ(Row(1), std::string(80, 'a'));
  // row 25 cannot run on: the rest is lost
  screen.MoveCursor(25, 78);
  // Only three cells are left from column 78, so "12" is dropped. Neither a wrap to another row
  // nor a scroll may follow, as the check of row 1 shows.
  screen.WriteText("xyz12", false);
  EXPECT_EQ(Row(25), std::string(77, ' ') + "xyz");
  EXPECT_EQ(Row(1), std::string(80, 'a'));
}

TEST_F(ScreenTest, CursorPositionsOutsideTheGridGoToItsEdge) {
  struct Case {
    bool wide;
    std::optional<int> row, column;
    int wantRow, wantColumn;
  };
  const Case cases[] = {
      {true, 0, 0, 1, 1},          {true, -17, 200, 1, 80},     {true, 26, 81, 25, 80},
      {false, 12, 41, 12, 40},     {true, std::nullopt, 9, 3, 9}, {true, 7, std::nullopt, 7, 4},
  };
  // The cases share one screen, so each picks its layout first. The move to (3, 4) then gives a
  // known position, which an omitted row or column must keep: no row with column 9 gives (3, 9).
  for (const Case& c : cases) {
    if (c.wide) screen.ShowPage(0);
    else screen.SetTextColumns(40);
    screen.MoveCursor(3, 4);
    screen.MoveCursor(c.row, c.column);
    EXPECT_EQ(screen.cursorRow(), c.wantRow);
    EXPECT_EQ(screen.cursorColumn(), c.wantColumn);
    screen.WriteText("x", false);  // and writing there is safe
  }
}

TEST_F(ScreenTest, NumbersAreWrittenInTheirDisplayForm) {
  screen.ShowPage(0);
  screen.WriteNumber(5, false);
  screen.WriteNumber(-0.25f, true);
  // TextRow keeps trailing spaces, which Row would strip. The 5 has a space in place of a sign and
  // one after it, and -0.25 loses the zero before its point.
  EXPECT_EQ(screen.TextRow(1).substr(0, 9), " 5 -.25  ");
  EXPECT_EQ(screen.cursorRow(), 2);
}

// --- colours ---

TEST_F(ScreenTest, TextBackground9IsLightBlueNarrowAndPureBlueWide) {
  screen.SetColours(15, 9);
  EXPECT_EQ(Shown(0, 0), kLightBlue);
  // The background number 9 survives the change of layout, but is turned into another colour:
  // narrow takes it from the default palette, wide reads it as a colour value.
  screen.ShowPage(0);
  EXPECT_EQ(Shown(0, 0), kPureBlue);
}

TEST_F(ScreenTest, WideBackgroundNumbersAreEgaColourValues) {
  // The wide number is read bit by bit: 1 adds 0xAA to blue, 2 to green, 4 to red, and 8 adds 0x55
  // to blue. So 9 gives blue 0xAA + 0x55 = 0xFF, and 12 gives red 0xAA with blue 0x55.
  const std::pair<int, Rgb> cases[] = {
      {0, {0x00, 0x00, 0x00}},  {1, {0x00, 0x00, 0xAA}},  {6, {0xAA, 0xAA, 0x00}},
      {7, {0xAA, 0xAA, 0xAA}},  {8, {0x00, 0x00, 0x55}},  {9, {0x00, 0x00, 0xFF}},
      {10, {0x00, 0xAA, 0x55}}, {11, {0x00, 0xAA, 0xFF}}, {12, {0xAA, 0x00, 0x55}},
      {13, {0xAA, 0x00, 0xFF}}, {14, {0xAA, 0xAA, 0x55}}, {15, {0xAA, 0xAA, 0xFF}},
  };
  screen.ShowPage(0);
  for (const auto& [number, rgb] : cases) {
    screen.SetColours(std::nullopt, number);
    EXPECT_EQ(screen.CurrentFrame().palette[0], rgb) << "background " << number;
  }
}

TEST_F(ScreenTest, ForegroundNumbersAreTheDefaultPaletteInBothLayouts) {
  const std::pair<int, Rgb> cases[] = {
      {1, {0x00, 0x00, 0xAA}}, {6, {0xAA, 0x55, 0x00}}, {7, {0xAA, 0xAA, 0xAA}},
      {8, {0x55, 0x55, 0x55}}, {9, {0x55, 0x55, 0xFF}}, {14, {0xFF, 0xFF, 0x55}},
      {15, {0xFF, 0xFF, 0xFF}},
  };
  for (const bool wide : {false, true}) {
    if (wide) screen.ShowPage(0);
    // Background 6 has a different colour in wide than foreground 6. Setting it here shows that a
    // background change touches palette entry 0 and leaves entry 6 as it was.
    screen.SetColours(std::nullopt, 6);
    for (const auto& [number, rgb] : cases) {
      EXPECT_EQ(screen.CurrentFrame().palette[static_cast<std::size_t>(number)], rgb);
      screen.SetColours(number, std::nullopt);
      screen.MoveCursor(1, 1);
      // The full block covers its cell, so the pixel at (3, 3) is sure to be in the foreground
      // colour.
      screen.WriteText("\xdb", false);
      EXPECT_EQ(Shown(3, 3), rgb) << "foreground " << number << (wide ? " wide" : " narrow");
    }
  }
}

TEST_F(ScreenTest, ABackgroundChangeRepaintsColourZeroOnBothPagesWithoutDrawing) {
  screen.ShowPage(1);
  screen.SetColours(7, 0);
  screen.DrawLine(10, 10, 100, 10, std::nullopt, false);
  const auto page1 = Pixels();
  screen.ShowPage(0);
  screen.WriteText("dialog", false);
  const auto page0 = Pixels();
  const auto version = screen.version();

  // Both pages show colour 0 through the same palette entry. The change therefore reaches page 1
  // while page 0 is shown, without any pixel being rewritten, yet the version must move on so that
  // the new colour gets displayed.
  screen.SetColours(std::nullopt, 4);
  EXPECT_NE(screen.version(), version);
  EXPECT_EQ(Pixels(), page0);
  EXPECT_EQ(Shown(639, 349), (Rgb{0xAA, 0x00, 0x00}));
  EXPECT_EQ(screen.foreground(), 7);
  screen.ShowPage(1);
  EXPECT_EQ(Pixels(), page1);
  EXPECT_EQ(Shown(639, 349), (Rgb{0xAA, 0x00, 0x00}));
  EXPECT_EQ(Shown(50, 10), (Rgb{0xAA, 0xAA, 0xAA}));
}

TEST_F(ScreenTest, ColourNumbersOutsideTheRangeChangeNothing) {
  screen.ShowPage(0);
  screen.SetColours(3, 2);
  screen.SetColours(16, -1);
  EXPECT_EQ(screen.foreground(), 3);
  EXPECT_EQ(screen.background(), 2);
  // An invalid colour makes the drawing call do nothing; it neither wraps into range nor falls
  // back to the foreground, so the page stays at colour 0.
  screen.PlotPixel(5, 5, 99);
  screen.DrawLine(0, 0, 9, 9, -3, false);
  EXPECT_EQ(Count(0), 640 * 350);
}

// --- clearing and the chart viewport ---

TEST_F(ScreenTest, ClearScreenWithoutTheViewportClearsThePageAndHomesTheCursor) {
  screen.ShowPage(0);
  screen.SetColours(5, std::nullopt);
  screen.PlotPixel(0, 0, 3);
  screen.MoveCursor(10, 10);
  screen.WriteText("text", false);
  screen.ClearScreen();
  EXPECT_EQ(Count(0), 640 * 350);
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(Row(10), "");
}

TEST_F(ScreenTest, ClearScreenWithTheViewportLeavesRowZeroAndColumnZeroAndTheCursor) {
  screen.ShowPage(1);
  screen.SetColours(15, std::nullopt);
  // 25 rows of 80 blocks cover the full 640 by 350 pixels. Each row is filled to its last column,
  // but the next MoveCursor comes before more text, so nothing wraps or scrolls.
  for (int row = 1; row <= 25; ++row) {
    screen.MoveCursor(row, 1);
    screen.WriteText(std::string(80, '\xdb'), false);
  }
  screen.SetChartViewport();
  // Setting the viewport clears its inside. What remains is pixel row 0 with 640 pixels and column
  // 0 with 349 more, the corner being counted once.
  EXPECT_EQ(Count(15), 640 + 349);
  // Text is not limited by the viewport, so this fills the screen again and gives ClearScreen
  // something to remove.
  for (int row = 1; row <= 25; ++row) {
    screen.MoveCursor(row, 1);
    screen.WriteText(std::string(80, '\xdb'), false);
  }
  screen.MoveCursor(12, 30);
  screen.ClearScreen();
  EXPECT_EQ(Count(15), 640 + 349);
  for (int x = 0; x < 640; ++x) EXPECT_EQ(screen.Pixel(x, 0), 15);
  for (int y = 0; y < 350; ++y) EXPECT_EQ(screen.Pixel(0, y), 15);
  EXPECT_EQ(screen.Pixel(1, 1), 0);
  EXPECT_EQ(screen.cursorRow(), 12);
  EXPECT_EQ(screen.cursorColumn(), 30);
}

TEST_F(ScreenTest, TheViewportMovesGraphicsOnePixelAndCutsThemAtItsEdge) {
  screen.ShowPage(1);
  screen.SetChartViewport();
  screen.PlotPixel(0, 0, 9);
  screen.PlotPixel(638, 348, 10);
  screen.PlotPixel(639, 100, 11);  // screen x 640: outside
  screen.PlotPixel(-1, 100, 11);   // screen x 0: outside the viewport
  screen.PlotPixel(100, -1, 11);   // screen y 0
  screen.DrawLine(-50, 200, 700, 200, 12, false);
  EXPECT_EQ(screen.Pixel(1, 1), 9);
  EXPECT_EQ(screen.Pixel(639, 349), 10);
  EXPECT_EQ(Count(11), 0);
  // The line is cut to screen x 1 to 639 on y 201, which is 639 pixels; column 0 stays outside.
  EXPECT_EQ(Count(12), 639);
  EXPECT_EQ(screen.Pixel(0, 201), 0);
  EXPECT_EQ(screen.Pixel(1, 201), 12);
  EXPECT_EQ(screen.Pixel(639, 201), 12);
  // text is not moved
  screen.MoveCursor(1, 1);
  screen.SetColours(7, std::nullopt);
  screen.WriteText("\xdb", false);
  EXPECT_EQ(screen.Pixel(0, 0), 7);
}

TEST_F(ScreenTest, WithoutTheViewportGraphicsUseScreenPixels) {
  screen.ShowPage(0);
  screen.PlotPixel(0, 0, 9);
  screen.PlotPixel(639, 349, 10);
  EXPECT_EQ(screen.Pixel(0, 0), 9);
  EXPECT_EQ(screen.Pixel(639, 349), 10);
}

// --- lines and pixels ---

TEST_F(ScreenTest, TheDottedGridLinesSetEveryFourthPixel) {
  screen.ShowPage(1);
  screen.SetChartViewport();
  screen.DrawLine(40, 100, 600, 100, 7, true);
  // x 40 to 600 spans 560 steps, and a dot on every fourth gives 560 / 4 + 1 = 141. The vertical
  // line below spans 280 steps and gives 71.
  EXPECT_EQ(Count(7), 141);
  for (int x = 41; x <= 601; x += 4) EXPECT_EQ(screen.Pixel(x, 101), 7) << x;

  screen.ClearScreen();
  screen.DrawLine(40, 317, 40, 37, 7, true);
  EXPECT_EQ(Count(7), 71);
  // A vertical line starts its dots at the first point given, here the lower end at y 318, and
  // goes upwards.
  for (int y = 318; y >= 38; y -= 4) EXPECT_EQ(screen.Pixel(41, y), 7) << y;
}

TEST_F(ScreenTest, LinesAreTracedFromTheSmallerXOrAVerticalOneFromItsFirstPoint) {
  struct Case {
    double x1, y1, x2, y2;
    std::vector<std::pair<int, int>> dots;
  };
  // The dots show where tracing begins, since the first pixel is set and then every fourth. From
  // (10, 5) to (3, 5) tracing starts at x 3, giving 3 and 7. The steep line steps along y: at y 4
  // x is 4 * 2 / 9 = 0.89, rounded to 1, and at y 8 it is 1.78, rounded to 2.
  const Case cases[] = {
      {10, 5, 3, 5, {{3, 5}, {7, 5}}},                 // right to left: from x 3
      {3, 5, 10, 5, {{3, 5}, {7, 5}}},
      {20, 300, 20, 290, {{20, 300}, {20, 296}, {20, 292}}},  // vertical, upwards
      {20, 290, 20, 300, {{20, 290}, {20, 294}, {20, 298}}},
      {8, 0, 0, 8, {{0, 8}, {4, 4}, {8, 0}}},          // diagonal from its left end
      {0, 0, 2, 9, {{0, 0}, {1, 4}, {2, 8}}},          // steep: steps along y
  };
  screen.ShowPage(0);
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> want = c.dots;
    // Lit lists pixels by y and then x, while sorting pairs orders them by x first, so both lists
    // are sorted before they are compared.
    std::sort(want.begin(), want.end());
    screen.ClearScreen();
    screen.DrawLine(c.x1, c.y1, c.x2, c.y2, 5, true);
    auto lit = Lit();
    std::sort(lit.begin(), lit.end());
    EXPECT_EQ(lit, want) << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
  }
}

TEST_F(ScreenTest, SolidLinesIncludeBothEndPoints) {
  screen.ShowPage(0);
  screen.DrawLine(5, 7, 5, 7, 3, false);
  EXPECT_EQ(Lit(), (std::vector<std::pair<int, int>>{{5, 7}}));
  screen.ClearScreen();
  screen.DrawLine(0, 0, 4, 2, 3, false);
  auto lit = Lit();
  std::sort(lit.begin(), lit.end());
  // At x 1 the exact y is 0.5 and the pixel goes to 1, so halfway points along this line do not
  // follow the ties-to-even rule used for the given positions.
  EXPECT_EQ(lit, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}));
  screen.ClearScreen();
  screen.DrawLine(40, 37, 40, 317, std::nullopt, false);
  EXPECT_EQ(Count(screen.foreground()), 281);
}

TEST_F(ScreenTest, FractionalPositionsRoundToTheNearestPixelTiesToEven) {
  struct Case {
    double x, y;
    int wantX, wantY;
  };
  // Ties go to the even neighbour: 2.5 becomes 2 but 3.5 becomes 4. Rounding comes before the cut
  // at the edge, so x -0.5 becomes 0 and is still drawn.
  const Case cases[] = {
      {2.5, 3.5, 2, 4}, {10.4, 10.6, 10, 11}, {177.0, 176.5, 177, 176}, {-0.5, 0.5, 0, 0},
  };
  screen.ShowPage(0);
  for (const Case& c : cases) {
    screen.ClearScreen();
    screen.PlotPixel(c.x, c.y, 6);
    EXPECT_EQ(Lit(), (std::vector<std::pair<int, int>>{{c.wantX, c.wantY}})) << c.x << "," << c.y;
  }
  // a line's end points round the same way
  screen.ClearScreen();
  screen.DrawLine(40, 316.6, 600, 316.6, 6, true);  // the y of 0.15 %
  // 316.6 rounds to 317, and as the dots begin at the left end, the pixel at x 40 must be set.
  EXPECT_EQ(screen.Pixel(40, 317), 6);
}

TEST_F(ScreenTest, GraphicsFarOutsideTheScreenAreCutOffWithoutHarm) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  screen.ShowPage(1);
  screen.SetChartViewport();
  screen.DrawLine(40, -2.8e30, 600, -2.8e30, 11, true);
  screen.DrawLine(40, 1e300, 600, 1e300, 11, true);
  screen.DrawLine(nan, 5, 600, 5, 11, false);
  screen.DrawLine(-inf, 5, inf, 5, 11, false);
  screen.PlotPixel(1e20, -1e20, 11);
  screen.PlotPixel(nan, 3, 11);
  // Lines far above or below are dropped, and a NaN coordinate draws nothing. The line with
  // infinite ends at y 5 still fills the viewport's width of 639 pixels.
  EXPECT_EQ(Count(11), 639);  // only the infinite horizontal line, across the viewport
  screen.ClearScreen();
  screen.DrawLine(-1e9, -1e9, 1e9, 1e9, 11, false);  // through the screen diagonally
  EXPECT_EQ(screen.Pixel(101, 101), 11);
  // The viewport is 639 by 349 pixels, so the diagonal leaves it at the bottom after 349 steps,
  // one pixel for each y.
  EXPECT_EQ(Count(11), 349);
}

// --- what a backend is shown ---

TEST_F(ScreenTest, TheFrameVersionChangesWithEverythingShown) {
  const auto changes = [&](auto&& action) {
    const auto before = screen.CurrentFrame().version;
    action();
    return screen.CurrentFrame().version != before;
  };
  EXPECT_TRUE(changes([&] { screen.ShowPage(0); }));
  EXPECT_TRUE(changes([&] { screen.ShowPage(1); }));
  EXPECT_TRUE(changes([&] { screen.SetColours(std::nullopt, 3); }));
  EXPECT_TRUE(changes([&] { screen.WriteText("a", false); }));
  EXPECT_TRUE(changes([&] { screen.MoveCursor(4, 4); }));
  EXPECT_TRUE(changes([&] { screen.PlotPixel(3, 3, 3); }));
  EXPECT_TRUE(changes([&] { screen.SetCursorShape(true, 4, 4); }));
  EXPECT_TRUE(changes([&] { screen.SetTextColumns(40); }));
  // The previous call left the layout narrow, so asking for 40 columns again has no effect and
  // must not count as a change. This check depends on that order.
  EXPECT_FALSE(changes([&] { screen.SetTextColumns(40); }));
}

TEST_F(ScreenTest, TheFrameCarriesTheCursor) {
  screen.SetCursorShape(true, 4, 4);
  screen.MoveCursor(16, 12);
  // The argument says that the program is waiting for a key without a time limit. Without such a
  // wait the cursor stays hidden even when its shape is switched on.
  Frame f = screen.CurrentFrame(true);
  EXPECT_TRUE(f.cursorVisible);
  EXPECT_EQ(f.cursorRow, 16);
  EXPECT_EQ(f.cursorColumn, 12);
  EXPECT_EQ(f.cursorFirstLine, 4);
  EXPECT_EQ(f.cursorLastLine, 4);
  EXPECT_EQ(f.cellHeight, 8);
  screen.SetCursorShape(false, 0, 0);
  EXPECT_FALSE(screen.CurrentFrame(true).cursorVisible);
}

TEST_F(ScreenTest, TheCursorShowsOnlyOnTextWhileTheProgramWaitsForAKeyOrALine) {
  struct Case {
    const char* what;
    bool shape;        // switched on by SetCursorShape
    bool line;         // a line is read
    bool graphics;     // a line or pixel on the shown page
    bool waitsForKey;  // without a time limit
    bool shows;
  };
  // A line being read shows the cursor even over graphics or with the shape switched off.
  // Otherwise it takes all three: shape on, no graphics on the shown page, and a wait without a
  // time limit.
  const Case cases[] = {
      {"a menu waiting for its key", true, false, false, true, true},
      {"a timed wait on text", true, false, false, false, false},
      {"a chart waiting for its key", true, false, true, true, false},
      {"a chart in a timed wait", true, false, true, false, false},
      {"switched off", false, false, false, true, false},
      {"a line typed on text", false, true, false, true, true},
      {"a line typed over a chart", true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh model for each case keeps graphics and cursor settings of one case out of the next.
    ScreenModel s;
    s.ShowPage(1);
    s.SetCursorShape(c.shape, 4, 4);
    s.SetInputCursor(c.line);
    if (c.graphics) s.DrawLine(10, 10, 20, 10, 7, false);
    EXPECT_EQ(s.CurrentFrame(c.waitsForKey).cursorVisible, c.shows);
  }
}

TEST_F(ScreenTest, APageHoldsGraphicsUntilItIsCleared) {
  screen.SetCursorShape(true, 4, 4);
  screen.ShowPage(1);
  screen.PlotPixel(5, 5, 3);
  EXPECT_FALSE(screen.CurrentFrame(true).cursorVisible);
  // Page 0 has its own pixels: text only.
  screen.ShowPage(0);
  EXPECT_TRUE(screen.CurrentFrame(true).cursorVisible);
  screen.ShowPage(1);
  // Setting the viewport clears its inside, and with that the page counts as text again, although
  // the pixel was drawn before the viewport existed.
  screen.SetChartViewport();
  EXPECT_TRUE(screen.CurrentFrame(true).cursorVisible);
  screen.DrawLine(1, 1, 1, 30, std::nullopt, true);
  EXPECT_FALSE(screen.CurrentFrame(true).cursorVisible);
  // A dialog clears the viewport of a page that a chart was on.
  screen.ClearScreen();
  EXPECT_TRUE(screen.CurrentFrame(true).cursorVisible);
  // A pixel outside the drawing area draws nothing.
  screen.PlotPixel(-5, -5, 3);
  EXPECT_TRUE(screen.CurrentFrame(true).cursorVisible);
  screen.PlotPixel(5, 5, 3);
  // The change to narrow clears the display, so the pixel just plotted no longer hides the cursor.
  screen.SetTextColumns(40);
  EXPECT_TRUE(screen.CurrentFrame(true).cursorVisible);
}

}  // namespace
}  // namespace tw::testing
