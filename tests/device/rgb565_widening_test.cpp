#include "device/backends/rgb565_widening.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

std::uint32_t Exact(std::uint32_t v, std::uint32_t most) {
    return v * 255 / most;
}

TEST(Rgb565Widening, EveryChannelValueExactly) {
    const device::WideChannelValues& wide = device::WideValues();
    for (std::uint32_t v = 0; v < 64; ++v) {
        if (v < 32) {
            EXPECT_EQ(wide.five[v], Exact(v, 31)) << v;
        }
        EXPECT_EQ(wide.six[v], Exact(v, 63)) << v;
    }
    EXPECT_EQ(wide.five[31], 255);
    EXPECT_EQ(wide.six[63], 255);
}

// Every RGB565 pixel in two layouts: GDI's (blue in the low byte, no alpha) and one with an
// opaque alpha in the low byte, as an SDL surface may have.
TEST(Rgb565Widening, EveryPixelInPlace) {
    struct Case {
        int redShift, greenShift, blueShift;
        std::uint32_t alpha;
    };
    const Case cases[] = {{16, 8, 0, 0}, {24, 16, 8, 0xFF}};
    for (const Case& c : cases) {
        const device::WidePixelTable table =
            device::MakeWidePixelTable(c.redShift, c.greenShift, c.blueShift, c.alpha);
        for (std::uint32_t p = 0; p < 0x10000; ++p) {
            const std::uint32_t expected = Exact(p >> 11, 31) << c.redShift |
                                           Exact(p >> 5 & 0x3F, 63) << c.greenShift |
                                           Exact(p & 0x1F, 31) << c.blueShift | c.alpha;
            ASSERT_EQ(device::WidePixel(table, static_cast<std::uint16_t>(p)), expected)
                << std::hex << p << " red at " << c.redShift;
        }
    }
}

}  // namespace
