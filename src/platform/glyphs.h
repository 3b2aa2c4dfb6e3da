// The code page 437 glyphs, compiled in at build time from Debian's console fonts.
// Each row is one byte, bit 7 the leftmost pixel.
#pragma once

#include <cstdint>

namespace tw {

// 14 rows of the 8 × 14 glyph (the wide layout).
const std::uint8_t* Glyph8x14(unsigned char code);
// 8 rows of the 8 × 8 glyph (the narrow layout).
const std::uint8_t* Glyph8x8(unsigned char code);

}  // namespace tw
