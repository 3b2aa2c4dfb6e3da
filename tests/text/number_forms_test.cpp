#include "text/number_forms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/support/german_locale.h"
#include "text/numeric_value.h"

namespace tw {
namespace {

struct FormCase {
  float value;
  const char* display;
  const char* data;
};

// One table for the three forms; the text form is the display form without its trailing blank.
const FormCase kForms[] = {
    {0.0f, " 0 ", "0"},
    {-0.0f, " 0 ", "0"},
    {5.0f, " 5 ", "5"},
    {145.0f, " 145 ", "145"},
    {-3.0f, "-3 ", "-3"},
    {0.5f, " .5 ", ".5"},
    {-0.25f, "-.25 ", "-.25"},
    {20.5f, " 20.5 ", "20.5"},
    {0.1f, " .1 ", ".1"},
    {1234567.0f, " 1234567 ", "1234567"},
    {9999999.0f, " 9999999 ", "9999999"},
    {12345678.0f, " 1.234568E+07 ", "12345678"},
    {1e20f, " 1E+20 ", "1E+20"},
    {-1e20f, "-1E+20 ", "-1E+20"},
    {1e-9f, " 1E-09 ", "1E-09"},
    {1e-7f, " .0000001 ", ".0000001"},
    {1.5e-7f, " 1.5E-07 ", "1.5E-07"},
    {1.0f / 3.0f, " .3333333 ", ".33333334"},
    {84.90566f, " 84.90566 ", "84.90566"},
    {100.0f, " 100 ", "100"},
    {16777217.0f, " 1.677722E+07 ", "16777216"},
    // 2^90: the nearest eight digits lie outside the floats that read back
    // as it, eight others inside.
    {1237940039285380274899124224.0f, " 1.23794E+27 ", "1.2379401E+27"},
    {INFINITY, " Inf ", "Inf"},
};

TEST(NumberForms, TableOfCases) {
  for (const auto& c : kForms) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(DisplayForm(c.value), c.display);
    std::string text = c.display;
    text.pop_back();
    EXPECT_EQ(TextForm(c.value), text);
    EXPECT_EQ(DataFileForm(c.value), c.data);
  }
}

TEST(NumberForms, DataFileFormReadsBackAsTheSameFloat) {
  // Every float pattern class: whole, fractions, extremes, subnormals.
  const float samples[] = {1.0f / 3.0f, 0.1f, 16777217.0f, 3.4028235e38f, 1.17549435e-38f,
                           1e-45f, 123.456789f, -98.7654321f, 0.0084f, 1.4f};
  for (const float v : samples) {
    const auto back = ParseNumber(DataFileForm(v));
    ASSERT_TRUE(back) << DataFileForm(v);
    EXPECT_EQ(std::memcmp(&*back, &v, sizeof v), 0) << DataFileForm(v);
  }
  // The stepping through neighbouring floats is where short forms go wrong.
  float v = 12.3f;
  for (int i = 0; i < 2000; ++i, v = std::nextafter(v, 100.0f))
    ASSERT_EQ(ParseNumber(DataFileForm(v)), v) << DataFileForm(v);
}

TEST(NumberForms, ParseAcceptsEveryWrittenFormAndRefusesTheRest) {
  EXPECT_EQ(ParseNumber(" 5 "), 5.0f);
  EXPECT_EQ(ParseNumber("-.25"), -0.25f);
  EXPECT_EQ(ParseNumber("+7"), 7.0f);
  EXPECT_EQ(ParseNumber("1.234568E+07"), 12345680.0f);
  EXPECT_EQ(ParseNumber("1e-9"), 1e-9f);
  EXPECT_EQ(ParseNumber("1E+39"), INFINITY);
  EXPECT_EQ(ParseNumber("1e99999999999"), INFINITY);
  EXPECT_EQ(ParseNumber("1e-50"), 0.0f);
  EXPECT_TRUE(std::signbit(*ParseNumber("-1e-99999999999")));
  EXPECT_EQ(ParseNumber("-Inf"), -INFINITY);
  EXPECT_TRUE(std::isnan(*ParseNumber("NaN")));
  for (const char* bad : {"", " ", "abc", "1,5", "0x10", "--1", "+-1", "1e", "5 5", "infinity", "."})
    EXPECT_FALSE(ParseNumber(bad)) << bad;
}

// A locale that some library or an embedding program set changes nothing:
// the forms are those of the table, and a point is a point.
TEST(NumberForms, IgnoreTheLocale) {
  TW_WITH_GERMAN_LOCALE(german);
  for (const auto& c : kForms) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(DisplayForm(c.value), c.display);
    EXPECT_EQ(DataFileForm(c.value), c.data);
    if (std::isfinite(c.value)) {
      EXPECT_EQ(ParseNumber(c.data), c.value);
    }
  }
  EXPECT_EQ(ParseNumber("1.5e40"), INFINITY);
  EXPECT_EQ(ParseNumber("1.5"), 1.5f);
  EXPECT_FALSE(ParseNumber("1,5"));
  EXPECT_EQ(NumericValue("2.5"), 2.5f);
  EXPECT_EQ(NumericValue("1,5"), 1.0f);
  EXPECT_EQ(NumericValue("1.5e-50"), 0.0f);
}

}  // namespace
}  // namespace tw
