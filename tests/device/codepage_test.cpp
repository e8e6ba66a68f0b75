/*
 * Checks the conversions between the ANSI code page, Windows-1252, and UTF-16 in both directions.
 * Single characters, whole strings, characters without a counterpart and the size rules are each
 * covered.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/system.h"

namespace {

// One byte of the code page and the UTF-16 unit it stands for.
struct Case {
    unsigned char byte;
    char16_t character;
};

// The bytes where Windows-1252 differs from Latin-1, the five undefined ones included.
constexpr Case kCases[] = {
    {0x41, u'A'},   {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D},
    {0x8F, 0x008F}, {0x90, 0x0090}, {0x92, 0x2019}, {0x99, 0x2122}, {0x9D, 0x009D},
    {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
};

TEST(CodePage, EveryTableEntryConvertsBothWays) {
    for (const Case& c : kCases) {
        const char byte = static_cast<char>(c.byte);
        char16_t wide = 0;
        // An explicit length of 1 converts just that byte and adds no terminating zero.
        ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, &byte, 1, &wide, 1), 1);
        EXPECT_EQ(wide, c.character) << "byte " << int(c.byte);
        char back = 0;
        ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, &c.character, 1, &back, 1, nullptr, nullptr), 1);
        EXPECT_EQ(static_cast<unsigned char>(back), c.byte);
    }
}

TEST(CodePage, AllBytesRoundTrip) {
    std::string bytes;
    // Starts at 1 because a zero byte would end the string that is passed with length -1.
    for (int b = 1; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    char16_t wide[256];
    // 255 characters and the terminating zero, which length -1 includes in the count.
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), -1, wide, 256), 256);
    char back[256];
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, back, 256, nullptr, nullptr), 256);
    EXPECT_EQ(std::string(back), bytes);
}

TEST(CodePage, CharactersOutsideBecomeOneQuestionMark) {
    // U+4E2D, then U+1F600 as a surrogate pair, then U+2019 (a 1252 character).
    const char16_t text[] = {0x4E2D, 0xD83D, 0xDE00, 0x2019, 0};
    BOOL usedDefault = FALSE;
    char out[8] = {};
    // Counts two question marks, the byte 0x92 and the zero; the surrogate pair is replaced as one
    // character, not two.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, out, 8, nullptr, &usedDefault), 4);
    EXPECT_STREQ(out, "??\x92");
    EXPECT_TRUE(usedDefault);
}

TEST(CodePage, SizesAndFailures) {
    // An output size of 0 asks for the length needed, the zero included.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", -1, nullptr, 0, nullptr, nullptr), 4);
    char16_t small[2];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, small, 2), 0);
    char narrow[2];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", -1, narrow, 2, nullptr, nullptr), 0);
    EXPECT_EQ(MultiByteToWideChar(65001, 0, "abc", -1, small, 2), 0);
}

}  // namespace
