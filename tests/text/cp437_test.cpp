#include "text/cp437.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(Cp437, LiteralConvertsAtCompileTime) {
  constexpr auto umlauts = "Grüße ÄÖÜ"_cp437;
  static_assert(umlauts.view().size() == 9);
  EXPECT_EQ(umlauts.view(), "Gr\x81\xe1" "e \x8e\x99\x9a");
  constexpr auto enter = "↵ENTER"_cp437;
  EXPECT_EQ(enter.view(), "\x1b\xd9" "ENTER");
  EXPECT_EQ(("─═╬"_cp437).view(), "\xc4\xcd\xce");
}

TEST(Cp437, RunTimeConversionsRoundTripEveryCode) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  // Control codes come back as their glyphs and then map to the same codes.
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
  EXPECT_EQ(Utf8ToCp437("å€"), "\x86?");
  EXPECT_EQ(Cp437ToUtf8(std::string("\x00\x1b\xd9", 3)), " ←┘");
}

}  // namespace
}  // namespace tw
