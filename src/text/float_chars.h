// Floats to and from text without the C locale: std::from_chars and
// std::to_chars, the same results in every build. Where the standard
// library has them for float they are its own; a library without them (the
// libc++ of Debian's Emscripten) gets the exact ones of float_chars_fallback.
#pragma once

#include <charconv>

namespace tw {

// As std::from_chars(first, last, value) with chars_format::general.
std::from_chars_result FromChars(const char* first, const char* last, float& value);

// As std::to_chars(first, last, value, std::chars_format::scientific): the
// shortest digits that read back as `value`, e.g. "1.5e-07".
std::to_chars_result ToCharsShortest(char* first, char* last, float value);

// As std::to_chars(first, last, value, format, precision) for format
// scientific, fixed or general: the exact value rounded to nearest, ties to
// even, e.g. "1.234568e+07" (scientific, 6) or "0.100000001" (general, 9).
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision);

}  // namespace tw
