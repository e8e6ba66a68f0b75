/*
 * Checks conversion between single-byte Windows code pages and UTF-16 in both directions.
 * MultiByteToWideChar and WideCharToMultiByte are held against fixed samples, against each other
 * and against the table behind device::CodePageCharacter. With glibc that table is also compared
 * with iconv. CP_ACP stands for 1252 here, and a code page that is not supported makes the
 * conversions return 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/codepage.h"
#include "device/system.h"

#if defined(__GLIBC__)
#include <iconv.h>
#endif

namespace {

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
        // With a length of 1 no terminator is read or written, so a single char is enough on each
        // side and the result is 1.
        ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, &byte, 1, &wide, 1), 1);
        EXPECT_EQ(wide, c.character) << "byte " << int(c.byte);
        char back = 0;
        ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, &c.character, 1, &back, 1, nullptr, nullptr), 1);
        EXPECT_EQ(static_cast<unsigned char>(back), c.byte);
    }
}

TEST(CodePage, AllBytesRoundTrip) {
    std::string bytes;
    // Starts at 1 because the conversion below finds the end of the text by its zero byte.
    for (int b = 1; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    // 255 characters and the terminator fill this exactly, and the terminator counts in the
    // returned 256.
    char16_t wide[256];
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
    // The result 4 is a question mark for U+4E2D, one for the whole surrogate pair, the byte 0x92
    // and the terminator.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, out, 8, nullptr, &usedDefault), 4);
    EXPECT_STREQ(out, "??\x92");
    EXPECT_TRUE(usedDefault);
}

TEST(CodePage, SizesAndFailures) {
    // A target size of 0 asks for the room needed: three characters and the terminator. With room
    // for two, the calls below return 0.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", -1, nullptr, 0, nullptr, nullptr), 4);
    char16_t small[2];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, small, 2), 0);
    char narrow[2];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", -1, narrow, 2, nullptr, nullptr), 0);
    EXPECT_EQ(MultiByteToWideChar(65001, 0, "abc", -1, small, 2), 0);
    // A size query cannot fail for lack of room, so the 0 here comes from the code page itself.
    EXPECT_EQ(MultiByteToWideChar(1255, 0, "abc", -1, nullptr, 0), 0);
    EXPECT_EQ(WideCharToMultiByte(932, 0, u"abc", -1, nullptr, 0, nullptr, nullptr), 0);
}

// --- the code pages of the other editions ---------------------------------------------------

// Every byte of every code page converts to its character and back to itself.
TEST(CodePages, EveryByteConvertsBothWays) {
    for (UINT page : device::kCodePages) {
        for (int b = 1; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            char16_t wide = 0;
            ASSERT_EQ(MultiByteToWideChar(page, 0, &byte, 1, &wide, 1), 1);
            // Holds for undefined bytes too: the conversion and the table must name the same
            // character.
            EXPECT_EQ(wide, device::CodePageCharacter(page, static_cast<std::uint8_t>(b)));
            char back = 0;
            // Starts as TRUE, so finding FALSE afterwards proves that the call wrote it.
            BOOL replaced = TRUE;
            ASSERT_EQ(WideCharToMultiByte(page, 0, &wide, 1, &back, 1, nullptr, &replaced), 1);
            EXPECT_EQ(static_cast<unsigned char>(back), b) << "code page " << page << " byte " << b;
            EXPECT_FALSE(replaced);
        }
    }
}

// The letters each code page is there for, with a neighbour they must not be confused with.
TEST(CodePages, LettersOfEachEdition) {
    struct Letter {
        UINT page;
        unsigned char byte;
        char16_t character;
    };
    constexpr Letter kLetters[] = {
        {1250, 0xBF, u'ż'}, {1250, 0x9F, u'ź'}, {1250, 0xE8, u'č'}, {1250, 0xF8, u'ř'},
        {1251, 0xC4, u'Д'}, {1251, 0xFF, u'я'}, {1251, 0xBA, u'є'}, {1251, 0xB3, u'і'},
        {1251, 0xB4, u'ґ'}, {1253, 0xCE, u'Ξ'}, {1253, 0xF9, u'ω'}, {1253, 0xDC, u'ά'},
        {1254, 0xF0, u'ğ'}, {1254, 0xFD, u'ı'}, {1254, 0xDD, u'İ'}, {1254, 0xFE, u'ş'},
        {1257, 0xE8, u'č'}, {1257, 0xFB, u'ū'}, {1257, 0xE0, u'ą'}, {1252, 0x80, u'€'},
    };
    for (const Letter& l : kLetters) {
        EXPECT_EQ(device::CodePageCharacter(l.page, l.byte), l.character)
            << "code page " << l.page << " byte " << int(l.byte);
        char out = 0;
        // Going back from the letter must find the same byte, which catches a table whose entries
        // are right one way but looked up wrongly the other way.
        EXPECT_EQ(WideCharToMultiByte(l.page, 0, &l.character, 1, &out, 1, nullptr, nullptr), 1);
        EXPECT_EQ(static_cast<unsigned char>(out), l.byte);
    }
    // A letter of one code page is a question mark in another.
    BOOL replaced = FALSE;
    char out = 0;
    // The Cyrillic letter has no place in the Greek code page 1253, so one replacement byte is
    // written and the flag is set.
    EXPECT_EQ(WideCharToMultiByte(1253, 0, u"Д", 1, &out, 1, nullptr, &replaced), 1);
    EXPECT_EQ(out, '?');
    EXPECT_TRUE(replaced);
}

TEST(CodePages, SupportedAndDefined) {
    EXPECT_EQ(device::SupportedCodePage(CP_ACP), 1252u);
    EXPECT_EQ(device::SupportedCodePage(1251), 1251u);
    // 0 is the answer for a code page that is not supported.
    EXPECT_EQ(device::SupportedCodePage(1255), 0u);
    EXPECT_EQ(device::SupportedCodePage(65001), 0u);
    EXPECT_FALSE(device::IsDefinedInCodePage(1251, 0x98));
    EXPECT_TRUE(device::IsDefinedInCodePage(1251, 0x99));
    EXPECT_FALSE(device::IsDefinedInCodePage(1253, 0xAA));
    // In an unsupported code page even a plain ASCII letter counts as undefined, and its character
    // is 0.
    EXPECT_FALSE(device::IsDefinedInCodePage(1255, 'a'));
    EXPECT_EQ(device::CodePageCharacter(1255, 'a'), 0);
}

#if defined(__GLIBC__)
// The C library's own tables agree with ours on every byte of every code page: a defined
// byte gives the same character both ways, and iconv refuses the bytes ours leaves undefined.
TEST(CodePages, AgreeWithIconvOnEveryByte) {
    for (UINT page : device::kCodePages) {
        const std::string name = "CP" + std::to_string(page);
        // Naming the byte order keeps iconv from writing a byte order mark and fixes the low byte
        // first, as the code below expects.
        iconv_t decode = iconv_open("UTF-16LE", name.c_str());
        // Skipping is allowed for the first code page alone. If a later one is unknown to iconv,
        // the assertions below fail.
        if (decode == reinterpret_cast<iconv_t>(-1) && page == device::kCodePages[0]) {
            // A build for another processor run under emulation finds no conversion modules
            // of its own C library: there is nothing to compare with.
            GTEST_SKIP() << "iconv knows no " << name << " here (no gconv modules)";
        }
        iconv_t encode = iconv_open(name.c_str(), "UTF-16LE");
        ASSERT_NE(decode, reinterpret_cast<iconv_t>(-1)) << name;
        ASSERT_NE(encode, reinterpret_cast<iconv_t>(-1)) << name;
        // The lower half is ASCII in these code pages, so the comparison starts at 0x80.
        for (int b = 0x80; b < 256; ++b) {
            char in[1] = {static_cast<char>(b)};
            unsigned char out[4] = {};
            // iconv moves the pointers and counts down the lengths it is given, so they are set up
            // afresh for each byte and again for the way back.
            char* inPointer = in;
            char* outPointer = reinterpret_cast<char*>(out);
            std::size_t inLeft = 1;
            std::size_t outLeft = sizeof out;
            const bool known =
                iconv(decode, &inPointer, &inLeft, &outPointer, &outLeft) != std::size_t(-1);
            EXPECT_EQ(known, device::IsDefinedInCodePage(page, static_cast<std::uint8_t>(b)))
                << name << " byte " << b;
            // iconv gave no character for this byte, so there is nothing to compare or convert
            // back.
            if (!known) {
                continue;
            }
            // Joins the two bytes, low one first: 0xAC and 0x20 make 0x20AC.
            const char16_t character = static_cast<char16_t>(out[0] | (out[1] << 8));
            EXPECT_EQ(character, device::CodePageCharacter(page, static_cast<std::uint8_t>(b)))
                << name << " byte " << b;
            unsigned char wide[2] = {static_cast<unsigned char>(character & 0xFF),
                                     static_cast<unsigned char>(character >> 8)};
            char back[2] = {};
            inPointer = reinterpret_cast<char*>(wide);
            outPointer = back;
            inLeft = 2;
            outLeft = sizeof back;
            ASSERT_NE(iconv(encode, &inPointer, &inLeft, &outPointer, &outLeft), std::size_t(-1));
            EXPECT_EQ(static_cast<unsigned char>(back[0]), b) << name;
        }
        iconv_close(decode);
        iconv_close(encode);
    }
}
#endif

}  // namespace
