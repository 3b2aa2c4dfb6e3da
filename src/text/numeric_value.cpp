#include "text/numeric_value.h"

#include <cmath>
#include <string>
#include <system_error>

#include "text/float_chars.h"

namespace tw {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exponents beyond this are out of range for any float whatever the digits.
constexpr long kExponentCap = 100000;

}  // namespace

float NumericValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;

  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // The number as the converter reads it: no '+', digits, one point, exponent.
  std::string number;
  bool anyDigit = false;
  bool seenPoint = false;
  bool significant = false;
  // The decimal order of the leading significant digit: 1 for 1…9, 0 for .1…, -1 for .01….
  long order = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      anyDigit = true;
      if (c != '0') significant = true;
      if (!seenPoint && significant) ++order;
      if (seenPoint && !significant) --order;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
    number += c;
  }
  if (!anyDigit) return 0.0f;

  // An exponent counts only with at least one digit; "1e" and "1e+" stop
  // before the e. D marks one as E does, as a double's exponent was written.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    bool negativeExponent = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
    if (j < text.size() && IsDigit(text[j])) {
      long exponent = 0;
      number += negativeExponent ? "e-" : "e";
      for (; j < text.size() && IsDigit(text[j]); ++j) {
        number += text[j];
        if (exponent < kExponentCap) exponent = exponent * 10 + (text[j] - '0');
      }
      order += negativeExponent ? -exponent : exponent;
    }
  }

  float value = 0.0f;
  const auto [end, ec] = FromChars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    value = !significant ? 0.0f : order > 0 ? INFINITY : 0.0f;
  } else if (ec != std::errc() || end != number.data() + number.size()) {
    value = 0.0f;
  }
  // No negative zero: "-0" is plain 0, as every other way of typing nothing.
  return negative && value != 0.0f ? -value : value;
}

}  // namespace tw
