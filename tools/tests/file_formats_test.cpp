// The generators' building blocks that the program's readers depend on: the code page,
// the exact RGB565 file colours, the .bmp row layout and the .rcs records, each read back
// with the program's own loaders.
#include <gtest/gtest.h>

#include "art/canvas.h"
#include "device/gdi.h"
#include "device/host/text.h"
#include "skin/font.h"
#include "skin/resources.h"
#include "skintool/formats/bmp_writer.h"
#include "skintool/formats/bytes.h"
#include "skintool/formats/cp1252.h"
#include "skintool/formats/rcs_file.h"
#include "support/skin_files.h"

namespace tools {
namespace {

// The file formats and the code page are the skin kit's, shared with the generators.
using namespace skintool;
using testing_support::TempFolder;

// A code of 0 stands for a byte to which the code page gives no character: 0x81, 0x8D, 0x8F, 0x90
// and 0x9D.
TEST(Cp1252, MapsBytesToTheirCodePoints) {
    struct Case {
        std::uint8_t byte;
        char32_t code;
    };
    const Case cases[] = {{'A', U'A'}, {0x80, U'\u20AC'}, {0x81, 0},         {0x8A, U'\u0160'},
                          {0x8D, 0},   {0x8F, 0},         {0x90, 0},         {0x92, U'\u2019'},
                          {0x9D, 0},   {0x9F, U'\u0178'}, {0xA0, U'\u00A0'}, {0xFF, U'\u00FF'}};
    for (const Case& c : cases) {
        // As an int the byte is printed as a number; a std::uint8_t would come out as a raw
        // character.
        EXPECT_EQ(Cp1252ToUnicode(c.byte), c.code) << int{c.byte};
    }
    // Control codes and unassigned bytes are not printable, while the soft hyphen, 0xAD, counts as
    // printable.
    EXPECT_FALSE(IsPrintableCp1252(0x1F));
    EXPECT_FALSE(IsPrintableCp1252(0x7F));
    EXPECT_FALSE(IsPrintableCp1252(0x9D));
    EXPECT_TRUE(IsPrintableCp1252(0x20));
    EXPECT_TRUE(IsPrintableCp1252(0xAD));
}

TEST(Cp1252, Utf8ConvertsBackToEveryPrintableByte) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int byte = 0x20; byte < 256; ++byte) {
        if (!IsPrintableCp1252(static_cast<std::uint8_t>(byte))) {
            continue;
        }
        const char32_t code = Cp1252ToUnicode(static_cast<std::uint8_t>(byte));
        std::string utf8;
        // The UTF-8 is put together by hand, so the converter is not checked against itself. Byte
        // 0x80 is U+20AC and becomes E2 82 AC. Three bytes are enough, as Windows-1252 holds no
        // character above U+FFFF.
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
    // The counter is wider than 16 bits so that it can pass 0xFFFF and end the loop. ASSERT stops
    // at the first wrong value instead of reporting thousands.
    for (std::uint32_t value = 0; value <= 0xFFFF; ++value) {
        ASSERT_EQ(Rgb565Of(FileColourOf(static_cast<std::uint16_t>(value))), value);
    }
}

TEST(FileColours, NoPixelKeepsTheKeyAfterKeepClearOfKey) {
    // All three pixels start as the key and the middle one turns black, so two are left to move.
    // Each moves by the lowest blue bit alone, from 0xF81F to 0xF81E, and the black one stays as
    // it was.
    Picture24 picture = MakePicture24(3, 1, FileColourOf(0xF81F));
    picture.At(1, 0) = Rgb8{0, 0, 0};
    EXPECT_EQ(KeepClearOfKey(picture, 0xF81F), 2);
    EXPECT_EQ(Rgb565Of(picture.At(0, 0)), 0xF81E);
    EXPECT_EQ(Rgb565Of(picture.At(1, 0)), 0x0000);
}

TEST(Bmp, RowsArePaddedStoredBottomUpAndLoadAsDrawn) {
    const TempFolder folder;
    // These widths need 1, 2, 3, 0 and 1 bytes of padding, which covers each possible remainder.
    for (int width : {1, 2, 3, 4, 5}) {
        Picture24 picture = MakePicture24(width, 2, FileColourOf(0x1234));
        // A single differing pixel in one corner shows a swap of rows or columns, which an even
        // picture would hide.
        picture.At(0, 0) = FileColourOf(0xF81F);  // top left
        const std::vector<std::uint8_t> file = EncodeBmp24(picture);
        // Rounds the row up to a multiple of four: width 5 has 15 bytes, and 18 / 4 * 4 gives 16.
        const int rowBytes = (width * 3 + 3) / 4 * 4;
        // 54 bytes are the two headers, 14 and 40. With width 5 the file has 54 + 2 * 16 = 86
        // bytes.
        ASSERT_EQ(file.size(), 54u + 2u * rowBytes) << width;
        HResources resources;
        const HBitmap* loaded =
            resources.GetBitmap(resources.LoadBitmap(folder.Write("p.bmp", file).c_str()));
        ASSERT_NE(loaded, nullptr) << width;
        std::vector<std::uint16_t> expected(static_cast<std::size_t>(width) * 2, 0x1234);
        expected[0] = 0xF81F;
        EXPECT_EQ(std::vector<std::uint16_t>(loaded->pixels.begin(), loaded->pixels.end()),
                  expected)
            << width;
    }
    Picture8 font = MakePicture8(5, 3, 0);
    font.At(4, 0) = 1;
    const std::vector<std::uint8_t> file = EncodeBmp8(font);
    // An 8-bit file also carries a palette of 256 entries, four bytes each, and its rows of 5
    // pixels are padded to 8.
    ASSERT_EQ(file.size(), 54u + 1024u + 3u * 8u);
    const std::u16string path = device::Utf8ToUtf16(folder.Write("f.bmp", file));
    HBITMAP bitmap = SHLoadDIBitmap(path.c_str());
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObjectW(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmBitsPixel, 8);
    EXPECT_EQ(info.bmWidthBytes, 8);
    // Stored bottom-up: the picture's top row is the last stored row.
    const auto* bits = static_cast<const std::uint8_t*>(info.bmBits);
    // Stored row 2 starts at byte 16, so column 4 is byte 20. Byte 4 belongs to the picture's
    // bottom row, where nothing was drawn.
    EXPECT_EQ(bits[2 * 8 + 4], 1);
    EXPECT_EQ(bits[4], 0);
    DeleteObject(bitmap);
}

TEST(Rcs, RecordsStartAtCodeOneAndMeasureInTheProgram) {
    GlyphBoxes boxes{};
    boxes['A'] = GlyphBox{10, 0, 17, 11};
    boxes['B'] = GlyphBox{20, 0, 26, 13};
    const std::vector<std::uint8_t> file = EncodeRcs(boxes);
    // A four-byte count comes first, then 255 records of four 32-bit numbers. Code 0 has no
    // record, so the record of a code starts at 4 + 16 * (code - 1); for 'A', 65, that is byte
    // 1028.
    ASSERT_EQ(file.size(), 4u + 255u * 16u);
    auto le32 = [&file](std::size_t at) {
        return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24;
    };
    EXPECT_EQ(le32(0), 255);
    EXPECT_EQ(le32(4 + 16 * ('A' - 1)), 10);

    const TempFolder folder;
    // Load gets only the path of f.ini, so the records and the picture must already lie beside it
    // under the same base name.
    folder.Write("f.rcs", file);
    folder.Write("f.bmp", EncodeBmp8(MakePicture8(32, 16, 255)));
    HFont font;
    ASSERT_EQ(font.Load(folder.Write("f.ini", "[GENERAL]\nfontType=floating\n").c_str()), 0);
    const TextSize size = font.TextExtent("AB");
    // The right and bottom edges belong to the box: 'A' spans 10 to 17, 8 pixels, and 'B' 20 to
    // 26, 7 pixels, 15 together. The height is that of the taller box, 0 to 13, or 14 rows.
    EXPECT_EQ(size.width, 15);
    EXPECT_EQ(size.height, 14);
}

}  // namespace
}  // namespace tools
