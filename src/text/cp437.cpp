#include "text/cp437.h"

namespace tw {

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = cp437::DecodeUtf8(utf8, i);
    if (c == cp437::kReturnSymbolUnicode) {
      out += kReturnSymbol;
    } else if (const auto b = cp437::FromUnicode(c)) {
      out += static_cast<char>(*b);
    } else {
      out += '?';
    }
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    char32_t c = cp437::kGlyphUnicode[static_cast<unsigned char>(ch)];
    if (c == 0) c = U' ';
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace tw
