// The colours that colour numbers stand for on the EGA.
#pragma once

#include <array>

#include "platform/display.h"
#include "platform/frame.h"

namespace tw {

// The sixteen colours of the EGA default palette: every foreground colour,
// and the background in the narrow layout.
inline constexpr std::array<Rgb, 16> kEgaDefaultPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// A value of the EGA's 64 colours: bits 0-2 add blue, green and red at two
// thirds of full intensity, bits 3-5 blue, green and red at one third. The
// wide layout loads the background number into the palette register as such
// a value, which is why background 9 is a pure blue there and 6 a dark yellow.
constexpr Rgb EgaColour64(int value) {
  const auto channel = [value](int twoThirdsBit, int oneThirdBit) {
    return static_cast<std::uint8_t>(((value >> twoThirdsBit) & 1) * 0xAA +
                                     ((value >> oneThirdBit) & 1) * 0x55);
  };
  return {channel(2, 5), channel(1, 4), channel(0, 3)};
}

// How the display-wide background colour number shows in a layout.
constexpr Rgb BackgroundColour(Layout layout, int number) {
  return layout == Layout::Narrow ? kEgaDefaultPalette[static_cast<std::size_t>(number & 15)]
                                  : EgaColour64(number & 15);
}

}  // namespace tw
