// What the number forms take from float_chars, on this build's library.
#include "text/float_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace tw {
namespace {

std::string Shortest(float value) {
  char text[64];
  const auto [end, ec] = ToCharsShortest(text, text + sizeof text, value);
  EXPECT_EQ(ec, std::errc());
  return std::string(text, end);
}

std::string Rounded(float value, std::chars_format format, int precision) {
  char text[64];
  const auto [end, ec] = ToChars(text, text + sizeof text, value, format, precision);
  EXPECT_EQ(ec, std::errc());
  return std::string(text, end);
}

TEST(FloatChars, WritesTheShortestDigitsThatReadBack) {
  struct Case {
    float value;
    const char* text;
  };
  for (const Case& c : {Case{0.1f, "1e-01"}, Case{1e20f, "1e+20"}, Case{1.5e-7f, "1.5e-07"}, Case{-0.25f, "-2.5e-01"},
                        Case{16777216.0f, "1.6777216e+07"}, Case{1.0f / 3.0f, "3.3333334e-01"}, Case{0.0f, "0e+00"},
                        Case{-0.0f, "-0e+00"}, Case{std::numeric_limits<float>::max(), "3.4028235e+38"},
                        Case{std::numeric_limits<float>::denorm_min(), "1e-45"}})
    EXPECT_EQ(Shortest(c.value), c.text) << c.text;
}

TEST(FloatChars, RoundsTheExactValueToNearestTiesToEven) {
  struct Case {
    float value;
    std::chars_format format;
    int precision;
    const char* text;
  };
  constexpr auto sci = std::chars_format::scientific;
  constexpr auto general = std::chars_format::general;
  for (const Case& c : {Case{1234566.5f, sci, 6, "1.234566e+06"}, Case{1234567.5f, sci, 6, "1.234568e+06"},
                        Case{0.5f, sci, 0, "5e-01"}, Case{2.5f, std::chars_format::fixed, 0, "2"},
                        Case{0.1f, general, 9, "0.100000001"}, Case{1e20f, general, 9, "1.00000002e+20"},
                        Case{40.0f, general, 9, "40"}, Case{-7.5e-5f, general, 9, "-7.50000036e-05"}})
    EXPECT_EQ(Rounded(c.value, c.format, c.precision), c.text) << c.text;
}

TEST(FloatChars, ReadsWithTheEndAndErrorOfTheStandard) {
  struct Case {
    const char* text;
    std::size_t end;
    std::errc error;
    float value;  // -7 where the value is left as it was
  };
  const float kept = -7;
  for (const Case& c : {Case{"1.5", 3, std::errc(), 1.5f}, Case{".5x", 2, std::errc(), 0.5f},
                        Case{"1e", 1, std::errc(), 1}, Case{"-0", 2, std::errc(), -0.0f},
                        Case{"1.5e40", 6, std::errc::result_out_of_range, kept},
                        Case{"1e-50", 5, std::errc::result_out_of_range, kept},
                        Case{"1e-40", 5, std::errc(), 1e-40f}, Case{"+1", 0, std::errc::invalid_argument, kept},
                        Case{" 1", 0, std::errc::invalid_argument, kept}, Case{"1,5", 1, std::errc(), 1}}) {
    float value = kept;
    const auto [end, ec] = FromChars(c.text, c.text + std::strlen(c.text), value);
    EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.end) << c.text;
    EXPECT_EQ(ec, c.error) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
  }
}

}  // namespace
}  // namespace tw
