/*
 * Writes small BMP files into a temporary folder, loads them with SHLoadDIBitmap and compares what
 * GetObjectW reports with the bytes that went into the file. Rows are expected in bottom-up order
 * with their padding, and 32-bit bit-field pixels as blue, green, red and a zero byte. A handle
 * stays usable until its own DeleteObject, even when another handle to the same file has been
 * deleted. A file that breaks a rule of the format or a size limit must give a null handle, not a
 * partial picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "device/backends/core.h"
#include "device/backends/headless/control.h"
#include "device/gdi.h"
#include "support/skin_files.h"

namespace {

using namespace testing_support;

class Bitmaps : public ::testing::Test {
  protected:
    void SetUp() override { headless::Reset(); }

    // Each call overwrites the same picture.bmp, so tests that load in a loop rely on a rewritten
    // file being read again and not served from an earlier load.
    HBITMAP Load(const std::string& bytes) {
        folder.Write("picture.bmp", bytes);
        return SHLoadDIBitmap(folder.WidePath("picture.bmp").c_str());
    }

    // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. After
    // a failure the caller still goes on with info, which starts zeroed.
    static BITMAP Describe(HBITMAP bitmap) {
        BITMAP info = {};
        EXPECT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
        return info;
    }

    // Takes stride times height bytes, so row padding is part of the comparison. The explicit
    // length keeps zero bytes from ending the string.
    static std::string Bits(const BITMAP& info) {
        return std::string(static_cast<const char*>(info.bmBits),
                           static_cast<std::size_t>(info.bmWidthBytes) * info.bmHeight);
    }

    TempFolder folder;
};

// Stored rows of distinct bytes, so that any misplaced byte shows.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The values run 1, 8, 15 and so on. As 7 shares no factor with 256, no value repeats
        // within 256 bytes, which is more than these tests ask for.
        bytes[i] = static_cast<char>(i * 7 + 1);
    }
    return bytes;
}

TEST_F(Bitmaps, KeptExactlyAsStoredForEveryBitCount) {
    struct Case {
        std::uint16_t bits;
        std::int32_t width;
        // Bytes per stored row, rounded up to a multiple of four: 9 pixels of 4 bits are 36 bits,
        // so 5 bytes, stored as 8.
        std::int32_t stride;
        // Palette entries in the file, 0 where pixels hold their colour directly. The case with 7
        // shows that an 8-bit picture may have fewer than 256 and that the count is kept.
        std::uint32_t colors;
    };
    const Case cases[] = {
        {1, 9, 4, 2},  {4, 9, 8, 16},  {8, 5, 8, 256}, {8, 3, 4, 7},
        {16, 3, 8, 0}, {24, 3, 12, 0}, {32, 3, 12, 0},
    };
    for (const Case& c : cases) {
        const std::string rows = Pattern(static_cast<std::size_t>(c.stride) * 2);
        HBITMAP bitmap = Load(BmpFile(c.width, 2, c.bits, c.colors, rows));
        ASSERT_NE(bitmap, nullptr) << c.bits;
        const BITMAP info = Describe(bitmap);
        EXPECT_EQ(info.bmType, 0);
        EXPECT_EQ(info.bmWidth, c.width);
        EXPECT_EQ(info.bmHeight, 2);
        EXPECT_EQ(info.bmWidthBytes, c.stride);
        EXPECT_EQ(info.bmPlanes, 1);
        EXPECT_EQ(info.bmBitsPixel, c.bits);
        EXPECT_EQ(Bits(info), rows) << c.bits;
        std::uint32_t table[256] = {};
        ASSERT_EQ(device::BitmapColorTable(bitmap, table, 256), static_cast<int>(c.colors));
        if (c.colors > 1) {
            // Red sits in bits 16 to 23 and blue lowest, the reverse of a COLORREF.
            EXPECT_EQ(table[1], 0x030201u);  // blue 1, green 2, red 3
        }
        EXPECT_EQ(DeleteObject(bitmap), TRUE);
    }
}

TEST_F(Bitmaps, TopDownFilesAreKeptBottomUp) {
    // One 24-bit pixel takes 3 bytes and is padded to 4, so three rows make 12 bytes.
    const std::string rows = Pattern(3 * 4);
    std::string file = BmpFile(1, 3, 24, 0, rows);
    // A negative height marks a file whose first row is the top one. The field is written
    // unsigned, so -3 goes in as 0xFFFFFFFD.
    PutU32(file, kBmpHeight, static_cast<std::uint32_t>(-3));
    HBITMAP bitmap = Load(file);
    ASSERT_NE(bitmap, nullptr);
    const BITMAP info = Describe(bitmap);
    EXPECT_EQ(info.bmHeight, 3);
    // The file's first row is the top of the picture and must therefore come last in memory. The
    // reported height is positive again.
    EXPECT_EQ(Bits(info), rows.substr(8, 4) + rows.substr(4, 4) + rows.substr(0, 4));
    DeleteObject(bitmap);
}

TEST_F(Bitmaps, HandlesAfterDeleteAndOtherHandlesDescribeNothing) {
    HBITMAP bitmap = Load(BmpTrueColor(2, 2, {0, 0, 0, 0}));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info = {};
    // A null buffer asks for the size needed. With a buffer one byte too short the answer is 0,
    // not a partly filled structure.
    EXPECT_EQ(GetObjectW(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(GetObjectW(bitmap, sizeof info - 1, &info), 0);
    EXPECT_EQ(DeleteObject(bitmap), TRUE);
    // The first delete ends the handle, so a second one is refused and GetObjectW no longer
    // describes it.
    EXPECT_EQ(DeleteObject(bitmap), FALSE);
    EXPECT_EQ(GetObjectW(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(DeleteObject(nullptr), FALSE);
    EXPECT_EQ(SHLoadDIBitmap(nullptr), nullptr);
    EXPECT_EQ(SHLoadDIBitmap(folder.WidePath("missing.bmp").c_str()), nullptr);
    // Writing a file below sub makes sub an existing folder, so the next load tests a path that is
    // there but is not a file.
    folder.Write("sub/a.bmp", BmpTrueColor(1, 1, {0}));
    EXPECT_EQ(SHLoadDIBitmap(folder.WidePath("sub").c_str()), nullptr);
}

// Red, green, blue and alpha masks; the common ones.
const std::uint32_t kMasks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

// A 32-bit file with bit-field masks: info header of infoSize bytes, the masks inside it
// from offset 40 when it is 52 bytes or longer, after it otherwise (four of them for
// compression 6); pixels given top row first, width 2, height 1.
std::string BitFieldFile(std::uint32_t infoSize, std::uint32_t compression,
                         const std::uint32_t (&masks)[4],
                         const std::vector<std::uint32_t>& pixels) {
    // A 40-byte header with compression 3 is followed by three masks, 12 bytes, which puts the
    // pixels at 14 + 40 + 12 = 66. From 52 bytes on the masks lie inside the header and add
    // nothing.
    const std::size_t maskCount = infoSize >= 52 ? 0 : (compression == 6 ? 4 : 3);
    std::string file(14 + infoSize + maskCount * 4, '\0');
    file[0] = 'B';
    file[1] = 'M';
    // Must be taken before the pixels are appended, while the size of the file is still the offset
    // where they will begin.
    PutU32(file, kBmpPixelOffset, static_cast<std::uint32_t>(file.size()));
    PutU32(file, kBmpInfoSize, infoSize);
    PutU32(file, kBmpWidth, static_cast<std::uint32_t>(pixels.size()));
    PutU32(file, kBmpHeight, 1);
    PutU16(file, kBmpPlanes, 1);
    PutU16(file, kBmpBitCount, 32);
    PutU32(file, kBmpCompression, compression);
    // How many masks fit in the header beyond its first 40 bytes: 3 for 52, 4 for 56, and 17 cut
    // to 4 for 108. infoSize must be at least 40, since the subtraction is unsigned.
    const std::size_t inHeader = std::min<std::size_t>(4, (infoSize - 40) / 4);
    for (std::size_t i = 0; i < (maskCount > 0 ? maskCount : inHeader); ++i) {
        // 54 is 14 + 40, the place of the first mask in both layouts, so one loop serves masks
        // inside the header and after it.
        PutU32(file, 54 + i * 4, masks[i]);
    }
    for (std::uint32_t pixel : pixels) {
        file += U32(pixel);
    }
    // The size field covers the whole file, so it is filled in after the last pixel.
    PutU32(file, 2, static_cast<std::uint32_t>(file.size()));
    return file;
}

TEST_F(Bitmaps, BitFieldPixelsAreStoredAsBlueGreenRed) {
    // Pixels: red 0x12, green 0x34, blue 0x56 in each layout, with some alpha.
    struct Case {
        const char* what;
        std::uint32_t infoSize;
        std::uint32_t compression;
        std::uint32_t masks[4];
        std::uint32_t pixel;
        std::string stored;  // blue, green, red, 0
    };
    // The length is given because the text ends in a zero byte, which a plain C string would lose.
    const std::string blueGreenRed("\x56\x34\x12\0", 4);
    // Narrow and wide channels are scaled so that their highest value becomes 255. Of 10 bits,
    // 1023 gives 0xFF and 511 gives 0x7F. In 5-6-5, green 32 of 63 gives 0x82, where a plain shift
    // by two would give 0x80, and blue 1 of 31 gives 0x08. A mask of zero leaves its channel at 0.
    const Case cases[] = {
        {"40-byte header, masks after it",
         40,
         3,
         {0x00FF0000, 0x0000FF00, 0x000000FF, 0},
         0x80123456,
         blueGreenRed},
        {"40-byte header, four masks after it",
         40,
         6,
         {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
         0x80123456,
         blueGreenRed},
        {"52-byte header",
         52,
         3,
         {0x000000FF, 0x0000FF00, 0x00FF0000, 0},
         0x80563412,
         blueGreenRed},
        {"56-byte header with alpha",
         56,
         6,
         {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
         0x12345680,
         blueGreenRed},
        {"108-byte header",
         108,
         3,
         {0x0000FF00, 0x00FF0000, 0xFF000000, 0},
         0x56341280,
         blueGreenRed},
        {"124-byte header",
         124,
         3,
         {0x00FF0000, 0x0000FF00, 0x000000FF, 0},
         0x00123456,
         blueGreenRed},
        {"10 bits a channel",
         124,
         3,
         {0x3FF00000, 0x000FFC00, 0x000003FF, 0},
         0xC0000000 | 1023u << 20 | 0u << 10 | 511u,
         std::string("\x7F\0\xFF\0", 4)},
        {"5-6-5 in 32 bits",
         40,
         3,
         {0xF800, 0x07E0, 0x001F, 0},
         31u << 11 | 32u << 5 | 1u,
         std::string("\x08\x82\xFF\0", 4)},
        {"no green mask",
         40,
         3,
         {0x00FF0000, 0, 0x000000FF, 0},
         0x00123456,
         std::string("\x56\0\x12\0", 4)},
    };
    for (const Case& c : cases) {
        // The second pixel is zero and makes the picture two wide. It must come out as four zero
        // bytes, so nothing of the first pixel may spill into it.
        HBITMAP bitmap = Load(BitFieldFile(c.infoSize, c.compression, c.masks, {c.pixel, 0}));
        ASSERT_NE(bitmap, nullptr) << c.what;
        const BITMAP info = Describe(bitmap);
        EXPECT_EQ(info.bmBitsPixel, 32) << c.what;
        EXPECT_EQ(Bits(info), c.stored + std::string(4, '\0')) << c.what;
        DeleteObject(bitmap);
    }
}

TEST_F(Bitmaps, HandlesOfOneFileShareItsPixels) {
    folder.Write("one.bmp", BmpTrueColor(2, 1, {1, 2}));
    HBITMAP first = SHLoadDIBitmap(folder.WidePath("one.bmp").c_str());
    HBITMAP second = SHLoadDIBitmap(folder.WidePath("one.bmp").c_str());
    ASSERT_NE(first, nullptr);
    // Two loads give two handles, each to be deleted on its own, although both point at the same
    // pixels.
    ASSERT_NE(second, first);
    EXPECT_EQ(Describe(first).bmBits, Describe(second).bmBits);
    EXPECT_EQ(DeleteObject(first), TRUE);
    // Reading through the second handle after the first is deleted shows that the pixels live as
    // long as a handle needs them. 54 skips the two headers, 14 and 40 bytes, and with one row the
    // order of rows does not matter.
    EXPECT_EQ(Bits(Describe(second)), BmpTrueColor(2, 1, {1, 2}).substr(54));
    EXPECT_EQ(DeleteObject(second), TRUE);
    // A file written anew is read anew.
    folder.Write("one.bmp", BmpTrueColor(2, 1, {3, 4}));
    HBITMAP third = SHLoadDIBitmap(folder.WidePath("one.bmp").c_str());
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(Bits(Describe(third)), BmpTrueColor(2, 1, {3, 4}).substr(54));
    DeleteObject(third);
}

TEST_F(Bitmaps, FilesThatCannotBeLoadedFaithfullyGiveNull) {
    const std::string good = BmpTrueColor(3, 2, {1, 2, 3, 4, 5, 6});
    const std::string indexed = BmpFile(4, 2, 8, 256, Pattern(8));
    struct Case {
        const char* what;
        std::string file;
    };
    // The file is taken by value, so each case changes its own copy and good and indexed stay as
    // they were for the next one.
    auto with32 = [](std::string file, std::size_t offset, std::uint32_t value) {
        PutU32(file, offset, value);
        return file;
    };
    auto with16 = [](std::string file, std::size_t offset, std::uint16_t value) {
        PutU16(file, offset, value);
        return file;
    };
    // Most cases spoil one field of a well-formed file. Some sit right at a limit: 4097 x 4096 is
    // 16781312 pixels, just above 16777216, and the most negative height has no positive
    // counterpart in 32 bits. Pixels at 54 + 100 leave room for 25 palette entries of four bytes
    // where 256 are declared.
    const Case cases[] = {
        {"empty file", ""},
        {"truncated header", good.substr(0, 30)},
        {"truncated pixels", good.substr(0, good.size() - 1)},
        {"not BM", with16(good, 0, 0x4142)},
        {"width 0", with32(good, kBmpWidth, 0)},
        {"width negative", with32(good, kBmpWidth, static_cast<std::uint32_t>(-3))},
        {"width 0x7FFFFFFF", with32(good, kBmpWidth, 0x7FFFFFFF)},
        {"height 0", with32(good, kBmpHeight, 0)},
        {"height 0x7FFFFFFF", with32(good, kBmpHeight, 0x7FFFFFFF)},
        {"height most negative", with32(good, kBmpHeight, 0x80000000)},
        {"more than 16 Mi pixels", with32(with32(good, kBmpWidth, 4097), kBmpHeight, 4096)},
        {"pixels offset past the end", with32(good, kBmpPixelOffset, 1000)},
        {"pixels offset inside the header", with32(good, kBmpPixelOffset, 20)},
        {"RLE8", with32(indexed, kBmpCompression, 1)},
        {"RLE4", with16(with32(indexed, kBmpCompression, 2), kBmpBitCount, 4)},
        {"bit-field masks over the pixels",
         with16(with32(good, kBmpCompression, 3), kBmpBitCount, 32)},
        {"bit fields at 24 bits", with16(BitFieldFile(40, 3, kMasks, {1, 2}), kBmpBitCount, 24)},
        {"bit fields at 16 bits", with16(BitFieldFile(40, 3, kMasks, {1, 2}), kBmpBitCount, 16)},
        {"a mask with a gap", BitFieldFile(40, 3, {0x00FF0000, 0x0000F0F0, 0xFF, 0}, {1, 2})},
        {"bit fields past the end", BitFieldFile(40, 3, kMasks, {1, 2}).substr(0, 60)},
        {"palette shorter than the bit count needs", with32(indexed, kBmpPixelOffset, 54 + 100)},
        {"more colours than the bit count allows", with32(indexed, kBmpColorsUsed, 257)},
        {"info header size 12", with32(good, kBmpInfoSize, 12)},
        {"info header size 64", with32(good, kBmpInfoSize, 64)},
        {"info header past the end", with32(good, kBmpInfoSize, 124)},
        {"two planes", with16(good, kBmpPlanes, 2)},
        {"2 bits per pixel", with16(good, kBmpBitCount, 2)},
    };
    for (const Case& c : cases) {
        HBITMAP bitmap = Load(c.file);
        EXPECT_EQ(bitmap, nullptr) << c.what;
        // Normally gets null and just returns FALSE. It frees the bitmap if a case loads against
        // expectation.
        DeleteObject(bitmap);
    }
    HBITMAP sound = Load(good);  // the fixture itself loads
    EXPECT_NE(sound, nullptr);
    DeleteObject(sound);
}

}  // namespace
