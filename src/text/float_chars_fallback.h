// The float conversions of float_chars for a standard library without them:
// reading by fast_float and writing by fmt, both exact, with the results,
// ends and errors of std::from_chars and std::to_chars. Compiled into a build
// whose library lacks them, and natively into the test that holds them to
// the library's own.
#pragma once

#include <charconv>

namespace tw::fallback {

std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::to_chars_result ToCharsShortest(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision);

}  // namespace tw::fallback
