// The float conversions that a library without them gets must read and
// write every text exactly as this library's std::from_chars and
// std::to_chars: the same end, the same error, the same bits and digits.
#include "text/float_chars_fallback.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tw {
namespace {

// A fixed sequence of pseudo-random numbers.
struct Random {
  std::uint64_t state;
  std::uint32_t Next() {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state >> 32);
  }
};

// Floats of every kind: the ends of the range, powers of two and ten and
// their neighbours, and bit patterns at random.
std::vector<float> SampleOfFloats() {
  std::vector<float> values = {0.0f, -0.0f, 1, 0.5f, 1234566.5f, 1234567.5f, 16777217.0f, 0.1f, 1e20f,
                               std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                               -std::numeric_limits<float>::quiet_NaN()};
  for (int e = -149; e <= 127; ++e) {
    const float p = std::ldexp(1.0f, e);
    values.insert(values.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, INFINITY)});
  }
  for (int e = -45; e <= 38; ++e) {
    const std::string power = "1e" + std::to_string(e);
    float p = 0;
    std::from_chars(power.data(), power.data() + power.size(), p);
    values.insert(values.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, INFINITY)});
  }
  Random random{7};
  for (int i = 0; i < 300000; ++i) values.push_back(std::bit_cast<float>(random.Next()));
  return values;
}

std::string Text(char* first, std::to_chars_result r) {
  return r.ec == std::errc() ? std::string(first, r.ptr) : "error";
}

TEST(FloatCharsFallback, WritesTheShortestDigitsAsTheLibrary) {
  for (const float v : SampleOfFloats()) {
    char expected[64], got[64];
    const auto e = std::to_chars(expected, expected + sizeof expected, v, std::chars_format::scientific);
    const auto g = fallback::ToCharsShortest(got, got + sizeof got, v);
    ASSERT_EQ(Text(got, g), Text(expected, e)) << std::bit_cast<std::uint32_t>(v);
  }
}

TEST(FloatCharsFallback, RoundsAsTheLibrary) {
  struct Form {
    std::chars_format format;
    int precision;
  };
  const Form forms[] = {{std::chars_format::scientific, 0}, {std::chars_format::scientific, 3},
                        {std::chars_format::scientific, 6}, {std::chars_format::scientific, 8},
                        {std::chars_format::general, 1},    {std::chars_format::general, 7},
                        {std::chars_format::general, 9},    {std::chars_format::fixed, 2}};
  const std::vector<float> values = SampleOfFloats();
  for (const Form& form : forms) {
    for (std::size_t i = 0; i < values.size(); i += form.format == std::chars_format::fixed ? 7 : 1) {
      const float v = values[i];
      char expected[128], got[128];
      const auto e = std::to_chars(expected, expected + sizeof expected, v, form.format, form.precision);
      const auto g = fallback::ToChars(got, got + sizeof got, v, form.format, form.precision);
      ASSERT_EQ(Text(got, g), Text(expected, e)) << std::bit_cast<std::uint32_t>(v) << " precision " << form.precision;
    }
  }
}

TEST(FloatCharsFallback, SaysWhenTheTextDoesNotFit) {
  char text[4];
  const auto shortest = fallback::ToCharsShortest(text, text + sizeof text, 1.5e-7f);
  EXPECT_EQ(shortest.ec, std::errc::value_too_large);
  EXPECT_EQ(shortest.ptr, text + sizeof text);
  const auto rounded = fallback::ToChars(text, text + sizeof text, 0.1f, std::chars_format::general, 9);
  EXPECT_EQ(rounded.ec, std::errc::value_too_large);
  EXPECT_EQ(rounded.ptr, text + sizeof text);
  const auto fits = fallback::ToChars(text, text + sizeof text, 40, std::chars_format::general, 9);
  EXPECT_EQ(Text(text, fits), "40");
}

void ExpectReadAsTheLibrary(const std::string& text) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  float expected = -7.0f, got = -7.0f;
  const std::from_chars_result e = std::from_chars(first, last, expected);
  const std::from_chars_result g = fallback::FromChars(first, last, got);
  EXPECT_EQ(g.ptr - first, e.ptr - first) << '"' << text << '"';
  EXPECT_EQ(g.ec, e.ec) << '"' << text << '"';
  EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected)) << '"' << text << '"';
}

TEST(FloatCharsFallback, ReadsOddTextsAsTheLibrary) {
  for (const char* text : {
           "0", "1", "-1", ".5", "-.25", "5.", "0.1", "145", "1E+20", "1.5E-07", "1e20", "16777217",
           "0.30000001192092896", "3.4028235e38", "3.4028236e38", "3.5e38", "1e39", "-1e39", "1e-38",
           "1.17549435e-38", "1e-40", "1.4e-45", "7e-46", "7.1e-46", "1e-50", "-1e-50", "0e-50", "0e999",
           "0.0000000000", "12abc", "1e", "1e+", "1e-x", "1.2.3", "--1", "+1", " 1", "\t1", ".", "", "-", "e5",
           "inf", "-Infinity", "INFINITE", "infinit", "nan", "-nan", "NaN(123)", "nan(", "nan(a_1)x", "nan()",
           "1,5", "99999999999999999999999999999999999999999", "0.000000000000000000000000000000000000000000000000001e60",
           "1e-99999999999", "1e99999999999", "000000000000000000000000000000000000001.5",
           // halfway between two floats, and a digit either side of it
           "16777217", "16777217.000000000000000000001", "16777216.999999999999999999999",
           "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625e-46",
           "7.0064923216240853546186479164495806564013097093825788587853414194489554134293030074331909418106079101563e-46",
       })
    ExpectReadAsTheLibrary(text);
}

TEST(FloatCharsFallback, ReadsTheTextsOfEveryKindOfFloatAsTheLibrary) {
  Random random{11};
  for (const float v : SampleOfFloats()) {
    char text[128];
    char* end = std::to_chars(text, text + sizeof text, v).ptr;
    ExpectReadAsTheLibrary(std::string(text, end));
    end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 9).ptr;
    ExpectReadAsTheLibrary(std::string(text, end));
    // Halfway to the next float, exactly, which must round to even.
    if (std::isfinite(v) && v != std::numeric_limits<float>::max()) {
      const double half = (static_cast<double>(v) + static_cast<double>(std::nextafter(v, INFINITY))) / 2;
      end = std::to_chars(text, text + sizeof text, half, std::chars_format::scientific, 60).ptr;
      ExpectReadAsTheLibrary(std::string(text, end));
    }
  }
  // Decimal texts at random: digits, a point and an exponent of any size.
  for (int i = 0; i < 100000; ++i) {
    std::string text = random.Next() % 4 == 0 ? "-" : "";
    const int digits = 1 + static_cast<int>(random.Next() % 30);
    const int point = static_cast<int>(random.Next() % static_cast<unsigned>(digits + 2));
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + random.Next() % 10);
    }
    if (random.Next() % 2) text += "e" + std::to_string(static_cast<int>(random.Next() % 120) - 60);
    ExpectReadAsTheLibrary(text);
  }
}

}  // namespace
}  // namespace tw
