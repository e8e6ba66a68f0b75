#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "device/gdi.h"
#include "device/headless/control.h"
#include "device/internal.h"
#include "support/skin_files.h"

namespace {

using namespace testing_support;

class Bitmaps : public ::testing::Test {
  protected:
    void SetUp() override { headless::Reset(); }

    HBITMAP Load(const std::string& bytes) {
        folder.Write("picture.bmp", bytes);
        return SHLoadDIBitmap(folder.WidePath("picture.bmp").c_str());
    }

    static BITMAP Describe(HBITMAP bitmap) {
        BITMAP info = {};
        EXPECT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
        return info;
    }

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
        bytes[i] = static_cast<char>(i * 7 + 1);
    }
    return bytes;
}

TEST_F(Bitmaps, KeptExactlyAsStoredForEveryBitCount) {
    struct Case {
        std::uint16_t bits;
        std::int32_t width;
        std::int32_t stride;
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
            EXPECT_EQ(table[1], 0x030201u);  // blue 1, green 2, red 3
        }
        EXPECT_EQ(DeleteObject(bitmap), TRUE);
    }
}

TEST_F(Bitmaps, TopDownFilesAreKeptBottomUp) {
    const std::string rows = Pattern(3 * 4);
    std::string file = BmpFile(1, 3, 24, 0, rows);
    PutU32(file, kBmpHeight, static_cast<std::uint32_t>(-3));
    HBITMAP bitmap = Load(file);
    ASSERT_NE(bitmap, nullptr);
    const BITMAP info = Describe(bitmap);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(Bits(info), rows.substr(8, 4) + rows.substr(4, 4) + rows.substr(0, 4));
    DeleteObject(bitmap);
}

TEST_F(Bitmaps, HandlesAfterDeleteAndOtherHandlesDescribeNothing) {
    HBITMAP bitmap = Load(BmpTrueColor(2, 2, {0, 0, 0, 0}));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info = {};
    EXPECT_EQ(GetObjectW(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(GetObjectW(bitmap, sizeof info - 1, &info), 0);
    EXPECT_EQ(DeleteObject(bitmap), TRUE);
    EXPECT_EQ(DeleteObject(bitmap), FALSE);
    EXPECT_EQ(GetObjectW(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(DeleteObject(nullptr), FALSE);
    EXPECT_EQ(SHLoadDIBitmap(nullptr), nullptr);
    EXPECT_EQ(SHLoadDIBitmap(folder.WidePath("missing.bmp").c_str()), nullptr);
    folder.Write("sub/a.bmp", BmpTrueColor(1, 1, {0}));
    EXPECT_EQ(SHLoadDIBitmap(folder.WidePath("sub").c_str()), nullptr);
}

TEST_F(Bitmaps, FilesThatCannotBeLoadedFaithfullyGiveNull) {
    const std::string good = BmpTrueColor(3, 2, {1, 2, 3, 4, 5, 6});
    const std::string indexed = BmpFile(4, 2, 8, 256, Pattern(8));
    struct Case {
        const char* what;
        std::string file;
    };
    auto with32 = [](std::string file, std::size_t offset, std::uint32_t value) {
        PutU32(file, offset, value);
        return file;
    };
    auto with16 = [](std::string file, std::size_t offset, std::uint16_t value) {
        PutU16(file, offset, value);
        return file;
    };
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
        {"bit fields", with16(with32(good, kBmpCompression, 3), kBmpBitCount, 32)},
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
        DeleteObject(bitmap);
    }
    HBITMAP sound = Load(good);  // the fixture itself loads
    EXPECT_NE(sound, nullptr);
    DeleteObject(sound);
}

}  // namespace
