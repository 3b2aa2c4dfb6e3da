#include "text/float_chars.h"

#ifdef TW_FLOAT_CHARS_FALLBACK
#include "text/float_chars_fallback.h"
#endif

namespace tw {

#ifdef TW_FLOAT_CHARS_FALLBACK

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return fallback::FromChars(first, last, value);
}

std::to_chars_result ToCharsShortest(char* first, char* last, float value) {
  return fallback::ToCharsShortest(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision) {
  return fallback::ToChars(first, last, value, format, precision);
}

#else

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}

std::to_chars_result ToCharsShortest(char* first, char* last, float value) {
  return std::to_chars(first, last, value, std::chars_format::scientific);
}

std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision) {
  return std::to_chars(first, last, value, format, precision);
}

#endif

}  // namespace tw
