// RGB565 widened exactly to 8 bits a channel, as every backend shows a frame: v * 255 / 31 for
// red and blue, v * 255 / 63 for green, so that 0x1F and 0x3F give 255 and 0 gives 0.
#pragma once

#include <cstdint>

namespace device {

// Each 5-bit and 6-bit channel value widened.
struct WideChannelValues {
    std::uint8_t five[32];
    std::uint8_t six[64];
};
const WideChannelValues& WideValues();

// Each channel value widened and put in place in a 32-bit pixel of one layout: red, green
// and blue shifted left by their shifts, alpha (the bits of an opaque alpha, or 0) in every
// red entry.
struct WidePixelTable {
    std::uint32_t red[32];
    std::uint32_t green[64];
    std::uint32_t blue[32];
};
WidePixelTable MakeWidePixelTable(int redShift, int greenShift, int blueShift, std::uint32_t alpha);

inline std::uint32_t WidePixel(const WidePixelTable& table, std::uint16_t pixel) {
    return table.red[pixel >> 11] | table.green[pixel >> 5 & 0x3F] | table.blue[pixel & 0x1F];
}

}  // namespace device
