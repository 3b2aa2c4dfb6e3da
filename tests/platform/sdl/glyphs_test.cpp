// The compiled-in glyph table: code page 437 shapes in both cell sizes.
#include "platform/glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tw {
namespace {

using Rows = std::vector<std::uint8_t>;

struct Font {
  const char* name;
  const std::uint8_t* (*glyph)(unsigned char);
  int rows;
};
constexpr std::array<Font, 2> kFonts = {{{"8x14", Glyph8x14, 14}, {"8x8", Glyph8x8, 8}}};

Rows Shape(const Font& font, int code) {
  const std::uint8_t* g = font.glyph(static_cast<unsigned char>(code));
  return Rows(g, g + font.rows);
}

Rows NonEmptyRows(const Rows& rows) {
  Rows out;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(out), [](std::uint8_t r) { return r != 0; });
  return out;
}

std::uint8_t Mirrored(std::uint8_t row) {
  std::uint8_t out = 0;
  for (int bit = 0; bit < 8; ++bit)
    if (row & (1u << bit)) out = static_cast<std::uint8_t>(out | (0x80u >> bit));
  return out;
}

// The shape moved as far left as it goes, to compare shapes drawn a column apart.
Rows LeftAligned(Rows rows) {
  std::uint8_t all = 0;
  for (std::uint8_t r : rows) all = static_cast<std::uint8_t>(all | r);
  if (all == 0) return rows;
  const int shift = std::countl_zero(all);
  for (std::uint8_t& r : rows) r = static_cast<std::uint8_t>(r << shift);
  return rows;
}

// A row of one unbroken run of set pixels.
bool IsOneRun(std::uint8_t row) {
  const unsigned r = row;
  return r != 0 && ((r >> std::countr_zero(r)) & ((r >> std::countr_zero(r)) + 1)) == 0;
}

TEST(Glyphs, LetterAIsThePcShape) {
  EXPECT_EQ(Shape(kFonts[0], 'A'),
            (Rows{0x00, 0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00, 0x00}));
  EXPECT_EQ(Shape(kFonts[1], 'A'), (Rows{0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00}));
}

TEST(Glyphs, BlanksAndBlocks) {
  for (const Font& font : kFonts) {
    SCOPED_TRACE(font.name);
    for (int code : {0x00, 0x20, 0xFF}) EXPECT_EQ(NonEmptyRows(Shape(font, code)), Rows{}) << code;
    EXPECT_EQ(Shape(font, 0xDB), Rows(static_cast<std::size_t>(font.rows), 0xFF));
    // Upper and lower half blocks split the cell between them.
    const Rows upper = Shape(font, 0xDF), lower = Shape(font, 0xDC);
    for (int row = 0; row < font.rows; ++row) {
      const auto r = static_cast<std::size_t>(row);
      EXPECT_EQ(upper[r] ^ lower[r], 0xFF) << "row " << row;
    }
  }
}

TEST(Glyphs, BoxLinesSpanTheWholeCell) {
  for (const Font& font : kFonts) {
    SCOPED_TRACE(font.name);
    // ─ one line, ═ two lines with a gap, both from edge to edge so boxes join up.
    EXPECT_EQ(NonEmptyRows(Shape(font, 0xC4)), Rows{0xFF});
    const Rows doubled = Shape(font, 0xCD);
    EXPECT_EQ(NonEmptyRows(doubled), (Rows{0xFF, 0xFF}));
    const auto first = std::find(doubled.begin(), doubled.end(), 0xFF);
    EXPECT_EQ(*(first + 1), 0) << "the two lines of ═ must not touch";
    // │ runs from the top row to the bottom row.
    const Rows vertical = Shape(font, 0xB3);
    EXPECT_EQ(std::set<std::uint8_t>(vertical.begin(), vertical.end()).size(), 1u);
    EXPECT_NE(vertical.front(), 0);
  }
}

TEST(Glyphs, TriangleUpIsATriangleNotAnArrow) {
  for (const Font& font : kFonts) {
    SCOPED_TRACE(font.name);
    const Rows triangle = NonEmptyRows(Shape(font, 0x1E));
    ASSERT_GE(triangle.size(), 4u);
    for (std::size_t i = 0; i < triangle.size(); ++i) {
      EXPECT_TRUE(IsOneRun(triangle[i])) << "row " << i;
      if (i > 0) {
        EXPECT_GE(std::popcount(triangle[i]), std::popcount(triangle[i - 1])) << "row " << i;
      }
    }
    EXPECT_GE(std::popcount(triangle.back()), 6);
    // The arrow ↑ (0x18) has a narrow shaft below its head instead.
    const Rows arrow = NonEmptyRows(Shape(font, 0x18));
    EXPECT_LT(std::popcount(arrow.back()), std::popcount(triangle.back()));
  }
}

// Code page 437 holds ¢, ¥ and » where the Nordic code page has ø, Ø and ¤.
TEST(Glyphs, CentYenAndGuillemetAreCodePage437s) {
  for (const Font& font : kFonts) {
    SCOPED_TRACE(font.name);
    // ¢: the stroke stands out above and below the c.
    const Rows cent = NonEmptyRows(Shape(font, 0x9B));
    EXPECT_EQ(cent.front(), 0x18);
    EXPECT_EQ(cent.back(), 0x18);
    // ¥: two arms on top, two crossbars on a stem.
    const Rows yen = NonEmptyRows(Shape(font, 0x9D));
    EXPECT_EQ(yen.front(), 0x66);
    EXPECT_EQ(std::count(yen.begin(), yen.end(), std::uint8_t{0x7E}), 2);
    EXPECT_EQ(yen.back(), 0x18);
    // » is « turned round.
    Rows left = Shape(font, 0xAE);
    ASSERT_NE(NonEmptyRows(left), Rows{});
    std::transform(left.begin(), left.end(), left.begin(), Mirrored);
    EXPECT_EQ(LeftAligned(Shape(font, 0xAF)), LeftAligned(left));
  }
}

TEST(Glyphs, EveryCodeHasItsOwnGlyphExceptTheBlanks) {
  for (const Font& font : kFonts) {
    SCOPED_TRACE(font.name);
    std::map<Rows, std::vector<int>> codesByShape;
    for (int code = 0; code < 256; ++code) codesByShape[Shape(font, code)].push_back(code);
    for (const auto& [shape, codes] : codesByShape) {
      if (codes.size() == 1) continue;
      EXPECT_EQ(codes, (std::vector<int>{0x00, 0x20, 0xFF}))
          << "codes " << codes[0] << " and " << codes[1] << " share a glyph";
    }
  }
}

}  // namespace
}  // namespace tw
