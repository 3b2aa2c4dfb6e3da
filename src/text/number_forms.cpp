#include "text/number_forms.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "text/ascii.h"
#include "text/float_chars.h"
#include "text/numeric_value.h"

namespace tw {
namespace {

struct Decimal {
  std::string digits;  // significant digits, no trailing zeros, at least one
  int exponent = 0;    // value = 0.d1d2d3... × 10^exponent
};

// The digits and exponent of a magnitude as std::to_chars writes it in
// scientific form: "1.2345e+07", "5e-01", "0e+00".
Decimal FromScientific(const char* first, const char* last) {
  Decimal d;
  const char* p = first;
  for (; p != last && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  int exponent = 0;
  if (p != last && ++p != last && *p == '+') ++p;
  std::from_chars(p, last, exponent);
  d.exponent = exponent + 1;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// The value rounded to `precision` significant digits, trailing zeros dropped.
Decimal RoundToDigits(float value, int precision) {
  char text[48];
  const auto written = ToChars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, precision - 1);
  return FromScientific(text, written.ptr);
}

// The shortest digits that read back as exactly `value`.
Decimal ShortestDigits(float value) {
  char text[48];
  const auto written = ToCharsShortest(text, text + sizeof text, std::fabs(value));
  return FromScientific(text, written.ptr);
}

// An exponent as the forms write it: a sign and at least two digits.
std::string ExponentText(int exponent) {
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits, exponent < 0 ? -exponent : exponent);
  std::string out(exponent < 0 ? "-" : "+");
  if (written.ptr - digits < 2) out += '0';
  return out.append(digits, written.ptr);
}

std::string Digits(float value, const Decimal& d) {
  std::string out;
  if (std::signbit(value) && value != 0) out += '-';
  if (value == 0) return out + "0";
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  // Digit positions of the plain form: integer digits, or leading zeros after the point.
  const int positions = e > 0 ? std::max(e, n) : n - e;
  // Seven positions as a player reads them; more only for the digits a float needs to read back.
  if (positions <= std::max(7, n)) {
    if (e <= 0) {
      out += '.';
      out.append(static_cast<std::size_t>(-e), '0');
      out += d.digits;
    } else if (e >= n) {
      out += d.digits;
      out.append(static_cast<std::size_t>(e - n), '0');
    } else {
      out += d.digits.substr(0, static_cast<std::size_t>(e));
      out += '.';
      out += d.digits.substr(static_cast<std::size_t>(e));
    }
    return out;
  }
  out += d.digits[0];
  if (n > 1) out += '.' + d.digits.substr(1);
  return out + "E" + ExponentText(e - 1);
}

std::string NonFinite(float value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Inf" : "Inf";
}

std::string Shown(float value) {
  if (!std::isfinite(value)) return NonFinite(value);
  return Digits(value, RoundToDigits(value, 7));
}

}  // namespace

std::string DisplayForm(float value) {
  const std::string s = Shown(value);
  return (s[0] == '-' ? "" : " ") + s + " ";
}

std::string TextForm(float value) {
  const std::string s = Shown(value);
  return (s[0] == '-' ? "" : " ") + s;
}

std::string DataFileForm(float value) {
  if (!std::isfinite(value)) return NonFinite(value);
  return Digits(value, ShortestDigits(value));
}

std::optional<float> ParseNumber(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  if (text == "Inf") return negative ? -INFINITY : INFINITY;
  if (text == "NaN") return NAN;
  // Only decimal digits, one point and an exponent: no hexadecimal, no "infinity" spelled out.
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
      return std::nullopt;
  float value = 0;
  const auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size()) return std::nullopt;
  // Too small underflows to zero and too large overflows to infinity, as a
  // typed answer does.
  if (ec == std::errc::result_out_of_range) value = NumericValue(text);
  else if (ec != std::errc()) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace tw
