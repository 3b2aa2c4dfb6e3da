// Glyph shapes for the tests until the table made from the console fonts is
// in the build. The tests never assume a shape: they read it from here, as
// they read it from the real table. Blank and full block are as in the fonts.
#include <array>

#include "platform/glyphs.h"

namespace tw {
namespace {

template <int Rows>
std::array<std::array<std::uint8_t, Rows>, 256> MakeTable() {
  std::array<std::array<std::uint8_t, Rows>, 256> table{};
  for (int code = 0; code < 256; ++code) {
    for (int r = 0; r < Rows; ++r) {
      std::uint8_t bits = 0;
      if (code == 219) bits = 0xFF;
      else if (code != 0 && code != 32 && code != 255 && r > 0 && r < Rows - 1)
        bits = static_cast<std::uint8_t>((code * 37 + r * 11) | 0x18);
      table[static_cast<std::size_t>(code)][static_cast<std::size_t>(r)] = bits;
    }
  }
  return table;
}

const auto kTable14 = MakeTable<14>();
const auto kTable8 = MakeTable<8>();

}  // namespace

const std::uint8_t* Glyph8x14(unsigned char code) { return kTable14[code].data(); }
const std::uint8_t* Glyph8x8(unsigned char code) { return kTable8[code].data(); }

}  // namespace tw
