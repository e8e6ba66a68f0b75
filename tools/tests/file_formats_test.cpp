// The generators' building blocks that the program's readers depend on: the code page
// table, the exact RGB565 file colours, the .bmp row layout and the .rcs records.
#include <gtest/gtest.h>

#include "art/canvas.h"
#include "common/bmp.h"
#include "common/bytes.h"
#include "common/cp1252.h"
#include "common/layout.h"
#include "common/rcs.h"

namespace tools {
namespace {

TEST(Cp1252, MapsBytesToTheirCodePoints) {
    struct Case {
        std::uint8_t byte;
        char32_t code;
    };
    const Case cases[] = {{'A', U'A'}, {0x80, U'\u20AC'}, {0x81, 0},         {0x8A, U'\u0160'},
                          {0x8D, 0},   {0x8F, 0},         {0x90, 0},         {0x92, U'\u2019'},
                          {0x9D, 0},   {0x9F, U'\u0178'}, {0xA0, U'\u00A0'}, {0xFF, U'\u00FF'}};
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252ToUnicode(c.byte), c.code) << int{c.byte};
    }
    EXPECT_FALSE(IsPrintableCp1252(0x1F));
    EXPECT_FALSE(IsPrintableCp1252(0x7F));
    EXPECT_FALSE(IsPrintableCp1252(0x9D));
    EXPECT_TRUE(IsPrintableCp1252(0x20));
    EXPECT_TRUE(IsPrintableCp1252(0xAD));
}

TEST(Cp1252, Utf8ConvertsBackToEveryPrintableByte) {
    for (int byte = 0x20; byte < 256; ++byte) {
        if (!IsPrintableCp1252(static_cast<std::uint8_t>(byte))) {
            continue;
        }
        const char32_t code = Cp1252ToUnicode(static_cast<std::uint8_t>(byte));
        std::string utf8;
        if (code < 0x80) {
            utf8 = {static_cast<char>(code)};
        } else if (code < 0x800) {
            utf8 = {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
        } else {
            utf8 = {static_cast<char>(0xE0 | code >> 12),
                    static_cast<char>(0x80 | (code >> 6 & 0x3F)),
                    static_cast<char>(0x80 | (code & 0x3F))};
        }
        std::string out;
        ASSERT_TRUE(Utf8ToCp1252(utf8, out)) << byte;
        EXPECT_EQ(out, std::string(1, static_cast<char>(byte)));
    }
    std::string out;
    EXPECT_FALSE(Utf8ToCp1252("\xC3", out));          // cut short
    EXPECT_FALSE(Utf8ToCp1252("\xE2\x86\x92", out));  // an arrow: not in the code page
}

TEST(FileColours, ConvertBackToExactlyTheirRgb565Value) {
    for (std::uint32_t value = 0; value <= 0xFFFF; ++value) {
        ASSERT_EQ(Rgb565Of(FileColourOf(static_cast<std::uint16_t>(value))), value);
    }
    EXPECT_EQ(ToRgb565(0xFF00FF), 0xF81F);
    EXPECT_EQ(ToRgb565(0x808080), 0x7BEF);
}

TEST(FileColours, NoPixelKeepsTheKeyAfterKeepClearOfKey) {
    Picture24 picture = MakePicture24(3, 1, FileColourOf(0xF81F));
    picture.At(1, 0) = Rgb8{0, 0, 0};
    EXPECT_EQ(KeepClearOfKey(picture, 0xF81F), 2);
    EXPECT_EQ(Rgb565Of(picture.At(0, 0)), 0xF81E);
    EXPECT_EQ(Rgb565Of(picture.At(1, 0)), 0x0000);
}

TEST(Bmp, RowsArePaddedAndStoredBottomUp) {
    for (int width : {1, 2, 3, 4, 5}) {
        Picture24 picture = MakePicture24(width, 2, Rgb8{1, 2, 3});
        picture.At(0, 0) = Rgb8{200, 100, 50};  // top left
        const std::vector<std::uint8_t> file = EncodeBmp24(picture);
        const int rowBytes = (width * 3 + 3) / 4 * 4;
        ASSERT_EQ(file.size(), 54u + 2u * rowBytes) << width;
        const std::size_t topRow = 54 + rowBytes;  // the second stored row
        EXPECT_EQ(file[topRow], 50);               // blue first
        EXPECT_EQ(file[topRow + 2], 200);
        Picture24 back;
        ASSERT_TRUE(DecodeBmp24(file, back));
        EXPECT_EQ(back.pixels, picture.pixels);
    }
    Picture8 font = MakePicture8(5, 3, 0);
    font.At(4, 0) = 1;
    const std::vector<std::uint8_t> file = EncodeBmp8(font);
    ASSERT_EQ(file.size(), 54u + 1024u + 3u * 8u);
    EXPECT_EQ(file[54 + 1024 + 2 * 8 + 4], 1);
    Picture8 back;
    ASSERT_TRUE(DecodeBmp8(file, back));
    EXPECT_EQ(back.indices, font.indices);
}

TEST(Rcs, RecordsStartAtCodeOneAndMeasureAsTheProgramDoes) {
    GlyphBoxes boxes{};
    boxes['A'] = GlyphBox{10, 0, 17, 11};
    boxes['B'] = GlyphBox{20, 0, 26, 13};
    const std::vector<std::uint8_t> file = EncodeRcs(boxes);
    ASSERT_EQ(file.size(), 4u + 255u * 16u);
    ByteReader in(file);
    EXPECT_EQ(in.I32(), 255);
    in.Skip(16 * ('A' - 1));
    EXPECT_EQ(in.I32(), 10);
    GlyphBoxes back;
    ASSERT_TRUE(DecodeRcs(file, back));
    const TextSize size = MeasureLine(back, "AB");
    EXPECT_EQ(size.width, 15);
    EXPECT_EQ(size.height, 14);
    EXPECT_FALSE(DecodeRcs(std::vector<std::uint8_t>(file.begin(), file.end() - 1), back));
}

}  // namespace
}  // namespace tools
