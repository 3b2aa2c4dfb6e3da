#include <gtest/gtest.h>

#include <cstring>

#include "model_fixture.h"

namespace tw {
namespace {

using testing::RunLevel;

std::uint32_t Bits(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// A run with keys of every kind: the levers, the command keys, a two-byte key.
const std::map<int, std::string> kMixedKeys = {
    {41, "s"}, {42, "S"}, {60, "b"}, {61, "B"}, {80, "n"}, {100, "d"}, {120, "P"},
    {130, "o"}, {140, "F"}, {150, std::string("\0H", 2)}, {160, "\r"}, {170, "x"}, {300, "s"},
};

TEST(ModelRun, TheSameKeysGiveTheSameRunBitForBit) {
  for (int level = 1; level <= 4; ++level) {
    const auto first = RunLevel(level, kMixedKeys, "y", 10.5f, 12);
    const auto second = RunLevel(level, kMixedKeys, "y", 10.5f, 12);
    ASSERT_EQ(first.size(), 561u);
    for (std::size_t i = 0; i < first.size(); ++i) {
      ASSERT_EQ(Bits(first[i].employment), Bits(second[i].employment));
      ASSERT_EQ(Bits(first[i].production), Bits(second[i].production));
      ASSERT_EQ(Bits(first[i].score), Bits(second[i].score));
    }
  }
}

TEST(ModelRun, KeysOtherThanTheLeversChangeNothing) {
  std::map<int, std::string> others;
  for (const auto& [x, key] : kMixedKeys)
    if (key.size() != 1 || std::strchr("sSdDbBnN", key[0]) == nullptr) others[x] = key;
  const auto plain = RunLevel(4);
  const auto withKeys = RunLevel(4, others);
  for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(Bits(plain[i].employment), Bits(withKeys[i].employment));
}

TEST(ModelRun, FinalScoreOfLevelOneWithoutKeys) {
  // Pins the arithmetic: a change in evaluation order or precision moves these bits.
  const auto run = RunLevel(1);
  EXPECT_EQ(run.back().score, 130);
  EXPECT_NEAR(run.back().employment, 37.0, 0.05);
}

}  // namespace
}  // namespace tw
