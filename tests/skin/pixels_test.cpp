#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "skin/pixels.h"

namespace {

TEST(Pixels, ToRgb565TruncatesEachChannel) {
    struct Case {
        std::uint32_t color;
        std::uint16_t pixel;
    };
    const Case cases[] = {
        {0xFFFFFF, 0xFFFF}, {0xFF00FF, 0xF81F},
        {0x808080, 0x7BEF}, {0xFF0000, 0xF800},
        {0x00FF00, 0x07E0}, {0x0000FF, 0x001F},
        {0x080008, 0x0000}, {0x090009, 0x0801},
        {0x080808, 0x0020}, {0x090909, 0x0841},                // green reaches its first step at 5
        {0x000000, 0x0000}, {0xAB123456, ToRgb565(0x123456)},  // bits 24 to 31 ignored
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToRgb565(c.color), c.pixel) << std::hex << c.color;
    }
}

TEST(Pixels, BlendWidensMixesAndPacksAgain) {
    struct Case {
        std::uint16_t frame;
        std::uint16_t bitmap;
        double transparency;
        std::uint16_t result;
    };
    const Case cases[] = {
        {0x0000, 0xFFFF, 0.5, 0x7BEF},
        {0xFFFF, 0xFFFF, 0.5, 0xFFFF},
        {0x0000, 0x8410, 1.0, 0x7BEF},  // 16 of 5 bits comes back as 15
        {0x1234, 0xFFFF, 0.0, 0x0A13},  // the frame too goes to 8 bits and back
        {0xF800, 0x001F, 0.25, 0xB807},
        {0x0000, 0xFFFF, 2.0, 0xFFFF},   // clamped to 255 per channel
        {0x0000, 0xFFFF, -1.0, 0x0000},  // clamped to 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlendRgb565(c.frame, c.bitmap, c.transparency), c.result)
            << std::hex << c.frame << " " << c.bitmap << " " << c.transparency;
    }
}

TEST(Pixels, LoopsTouchOnlyTheirBlockAndSkipTheKey) {
    std::uint16_t frame[3 * 4];
    std::fill(std::begin(frame), std::end(frame), 0x1111);
    const std::uint16_t source[] = {0xAAAA, 0xF81F, 0xBBBB, 0xCCCC};  // 2 x 2
    CopyPixelsKeyed({frame + 4 + 1, 4, 2, 2}, source, 2, 0xF81F);
    const std::uint16_t expected[] = {0x1111, 0x1111, 0x1111, 0x1111,  //
                                      0x1111, 0xAAAA, 0x1111, 0x1111,  //
                                      0x1111, 0xBBBB, 0xCCCC, 0x1111};
    EXPECT_TRUE(std::equal(std::begin(frame), std::end(frame), std::begin(expected)));

    // A glyph picture stored bottom-up: the source starts at the last stored row.
    const std::uint8_t stored[] = {7, 0, 0, 0, /* top row: */ 0, 7, 0, 0};
    std::uint16_t glyph[2 * 2] = {};
    FillGlyphPixels({glyph, 2, 2, 2}, stored + 4, -4, 0, 0xFFFF);
    EXPECT_EQ(glyph[0], 0x0000);
    EXPECT_EQ(glyph[1], 0xFFFF);
    EXPECT_EQ(glyph[2], 0xFFFF);
    EXPECT_EQ(glyph[3], 0x0000);
}

}  // namespace
