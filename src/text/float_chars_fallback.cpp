#include "text/float_chars_fallback.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fast_float/fast_float.h>
#define FMT_HEADER_ONLY
// Digits only: no thousands separators, so none of the library's locales.
#define FMT_STATIC_THOUSANDS_SEPARATOR 1
#include <fmt/compile.h>
#include <fmt/format.h>

namespace tw::fallback {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What fmt wrote, or that it did not fit, as std::to_chars says so.
std::to_chars_result Written(char* first, char* last, std::size_t size) {
  if (size > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
  return {first + size, std::errc()};
}

}  // namespace

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  float read = 0;
  const fast_float::from_chars_result r = fast_float::from_chars(first, last, read);
  if (r.ec != std::errc()) return {r.ptr, r.ec};
  // fast_float gives infinity or zero for a number beyond the range of a
  // float; std::from_chars calls that out of range and leaves the value.
  const char* p = first != last && *first == '-' ? first + 1 : first;
  const bool number = IsDigit(*p) || *p == '.';
  if (number) {
    bool nonzero = false;
    for (; p != r.ptr && *p != 'e' && *p != 'E'; ++p) nonzero = nonzero || (IsDigit(*p) && *p != '0');
    if (std::isinf(read) || (read == 0 && nonzero)) return {r.ptr, std::errc::result_out_of_range};
  }
  value = read;
  return {r.ptr, std::errc()};
}

std::to_chars_result ToCharsShortest(char* first, char* last, float value) {
  // fmt writes the shortest digits, plain or with an exponent as it sees
  // fit; they are rewritten in the scientific form.
  char plain[64];
  const auto written = fmt::format_to_n(plain, sizeof plain, FMT_COMPILE("{}"), value);
  const std::string_view text(plain, written.size);
  if (!std::isfinite(value)) {  // inf, -inf, nan, -nan as they are
    if (text.size() > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
  }

  std::string_view::size_type i = 0;
  const bool negative = text[0] == '-';
  if (negative) ++i;
  char digits[16];
  std::size_t n = 0;
  int exponent = 0;  // of the first digit written
  bool point = false;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      point = true;
    } else if (n == 0 && text[i] == '0') {
      if (point) --exponent;  // a zero after the point before the first digit
    } else {
      if (n < sizeof digits) digits[n++] = text[i];
      if (!point) ++exponent;
    }
  }
  if (n == 0) {  // zero
    digits[n++] = '0';
    exponent = 1;
  }
  if (i < text.size()) {
    int e = 0;
    const char* from = text.data() + i + 1;
    if (*from == '+') ++from;
    std::from_chars(from, text.data() + text.size(), e);
    exponent += e;
  }
  while (n > 1 && digits[n - 1] == '0') --n;  // the padding of a plain whole number

  // [-]d[.ddd]e±XX, with at least two exponent digits.
  char out[32];
  std::size_t size = 0;
  if (negative) out[size++] = '-';
  out[size++] = digits[0];
  if (n > 1) {
    out[size++] = '.';
    for (std::size_t k = 1; k < n; ++k) out[size++] = digits[k];
  }
  const int power = exponent - 1;
  out[size++] = 'e';
  out[size++] = power < 0 ? '-' : '+';
  const int magnitude = std::abs(power);
  if (magnitude >= 100) out[size++] = static_cast<char>('0' + magnitude / 100);
  out[size++] = static_cast<char>('0' + magnitude / 10 % 10);
  out[size++] = static_cast<char>('0' + magnitude % 10);
  if (size > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
  std::memcpy(first, out, size);
  return {first + size, std::errc()};
}

std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision) {
  if (precision < 0) precision = 6;
  const std::size_t room = static_cast<std::size_t>(last - first);
  switch (format) {
    case std::chars_format::scientific:
      return Written(first, last, fmt::format_to_n(first, room, FMT_COMPILE("{:.{}e}"), value, precision).size);
    case std::chars_format::fixed:
      return Written(first, last, fmt::format_to_n(first, room, FMT_COMPILE("{:.{}f}"), value, precision).size);
    default:
      return Written(first, last, fmt::format_to_n(first, room, FMT_COMPILE("{:.{}g}"), value, precision).size);
  }
}

}  // namespace tw::fallback
