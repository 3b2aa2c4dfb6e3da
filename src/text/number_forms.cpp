#include "text/number_forms.h"

#include "text/ascii.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>

namespace tw {
namespace {

struct Decimal {
  std::string digits;  // significant digits, no trailing zeros, at least one
  int exponent = 0;    // value = 0.d1d2d3... × 10^exponent
};

// The magnitude in scientific notation with `precision` significant digits.
struct Scientific {
  char text[48];
  Scientific(float value, int precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(std::fabs(value)));
  }
  Decimal digits() const {
    Decimal d;
    const char* p = text;
    for (; *p != 'e'; ++p)
      if (*p >= '0' && *p <= '9') d.digits += *p;
    d.exponent = std::atoi(p + 1) + 1;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
  }
};

// The value rounded to `precision` significant digits, trailing zeros dropped.
Decimal RoundToDigits(float value, int precision) { return Scientific(value, precision).digits(); }

// The shortest digits that read back as exactly `value`.
Decimal ShortestDigits(float value) {
  for (int precision = 1; precision < 9; ++precision) {
    const Scientific candidate(value, precision);
    if (std::strtof(candidate.text, nullptr) == std::fabs(value)) return candidate.digits();
  }
  return RoundToDigits(value, 9);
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
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%+03d", e - 1);
  return out + exp;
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
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Too small underflows to zero; too large overflows to infinity, as strtof would.
    const double d = std::strtod(std::string(text).c_str(), nullptr);
    value = d > FLT_MAX ? INFINITY : static_cast<float>(d);
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace tw
