/*
 * Pins down how HIniFile reads text into sections and keys, and how its getters turn values into
 * strings, numbers and lists. Most tests write a file, load it through Parse and query the result;
 * the number rule is tested directly on ParseNumber, which needs no file. Many expected values are
 * quirks of the format, such as lines cut at 255 bytes and lowercase hex digits that do not count,
 * and skin files are read by exactly these rules.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "device/backends/headless/control.h"
#include "skin/ini_file.h"
#include "support/skin_files.h"

namespace {

using testing_support::TempFolder;

class IniFiles : public ::testing::Test {
  protected:
    void SetUp() override { headless::Reset(); }

    // Uses EXPECT_TRUE because ASSERT_TRUE can only be used in functions that return void. If the
    // load fails, the test is marked as failed and goes on with the document as it is.
    HIniFile Parse(const std::string& content) {
        HIniFile ini;
        EXPECT_TRUE(ini.Load(folder.Write("test.ini", content).c_str()));
        return ini;
    }

    TempFolder folder;
};

// Passed as the default, so that an absent key can be told from a key with an empty value.
constexpr const char* kMissing = "<missing>";

TEST_F(IniFiles, Grammar) {
    struct Case {
        const char* what;
        std::string file;
        const char* section;
        const char* key;
        const char* value;  // kMissing: GetString gives its default
    };
    // The rows with a NUL give the length, 15, explicitly; built from the literal alone, the
    // string would end at the NUL. In the rows with bare CR there is no LF to end the line, so
    // everything after the first equals sign is the value, CRs included.
    const Case cases[] = {
        {"key before any header", "a=1\n[S]\n", "", "a", "1"},
        {"repeated header continues", "[A]\nx=1\n[B]\n[A]\nx=2\ny=3\n", "A", "y", "3"},
        {"first key wins", "[A]\nx=1\n[B]\n[A]\nx=2\ny=3\n", "A", "x", "1"},
        {"spaces trimmed, inner ones kept", "  key  =  two words   # note\n", "", "key",
         "two words"},
        {"value holds further equals signs", "a=b=c\n", "", "a", "b=c"},
        {"empty key", "=v\n", "", "", "v"},
        {"empty value", "k=\n", "", "k", ""},
        {"comment cuts the value", "k=a#b=c\n", "", "k", "a"},
        {"comment line", "# k=v\n", "", "k", kMissing},
        {"unclosed bracket is ignored", "[A]\n[open\nz=1\n", "A", "z", "1"},
        {"text after the header", "[S] trailing\nk=v\n", "S", "k", "v"},
        {"space inside the brackets", "[ S]\nk=v\n", " S", "k", "v"},
        {"empty header returns to the unnamed section", "[A]\n[]\nk=v\n", "", "k", "v"},
        {"tab stays part of the key", "\tkey=v\n", "", "\tkey", "v"},
        {"tab key not found without its tab", "\tkey=v\n", "", "key", kMissing},
        {"names are case-sensitive", "[MAIN]\nk=1\n", "Main", "k", kMissing},
        {"CR LF line ends", "[A]\r\nk=v\r\nj=w\r\n", "A", "j", "w"},
        {"no final line end", "[A]\nk=v", "A", "k", "v"},
        {"NUL ends the line's text", std::string("a=1\0junk=2\nb=2\n", 15), "", "b", "2"},
        {"NUL keeps what came before", std::string("a=1\0junk=2\nb=2\n", 15), "", "a", "1"},
        {"CR-only line ends make one line", "a=1\rb=2\r", "", "a", "1\rb=2\r"},
        {"CR-only line ends hide later keys", "a=1\rb=2\r", "", "b", kMissing},
    };
    for (const Case& c : cases) {
        const HIniFile ini = Parse(c.file);
        EXPECT_EQ(ini.GetString(c.section, c.key, kMissing), c.value) << c.what;
    }
}

TEST_F(IniFiles, LinesAreReadInPiecesOf255Bytes) {
    struct Case {
        const char* what;
        std::string file;
        const char* key;
        std::string value;
    };
    // With the two characters of "k=" this fills a piece of 255 bytes exactly.
    const std::string v253(253, 'v');
    // Every piece is parsed as a line of its own. The 5000 characters keep 253 y's as the value of
    // z; the pieces after that hold no equals sign and add no key. When a line is exactly 255
    // long, its line end is read as an empty line and does no harm.
    const Case cases[] = {
        // 300 characters: a line of 255, then one of 45.
        {"first piece", "k=" + v253 + "j=" + std::string(43, 'w') + "\n", "k", v253},
        {"second piece", "k=" + v253 + "j=" + std::string(43, 'w') + "\n", "j",
         std::string(43, 'w')},
        {"255 characters, then the line end alone", "k=" + v253 + "\nn=1\n", "n", "1"},
        {"5000 characters", "z=" + std::string(4998, 'y') + "\nlast=1\n", "z",
         std::string(253, 'y')},
        {"after 5000 characters", "z=" + std::string(4998, 'y') + "\nlast=1\n", "last", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(c.file).GetString("", c.key, kMissing), c.value) << c.what;
    }
}

TEST_F(IniFiles, BinaryJunkLoadsAndLaterLinesStillCount) {
    std::string junk;
    // A fixed seed and wrapping unsigned arithmetic give the same junk on every run, so a failure
    // can be repeated.
    std::uint32_t state = 12345;
    for (int i = 0; i < 8192; ++i) {
        state = state * 1103515245 + 12345;
        junk += static_cast<char>(state >> 16);
    }
    // The line end after the junk makes the header start a line; a header in the middle of a line
    // would not be recognised.
    const HIniFile ini = Parse(junk + "\n[End]\nk=v\n");
    EXPECT_EQ(ini.GetString("End", "k", kMissing), "v");
}

TEST_F(IniFiles, EnumerationIsSortedByteWiseWithTheUnnamedSectionFirst) {
    const HIniFile ini = Parse("b=1\na=2\nC=3\n[b]\n[a]\n[B]\n[\xe9]\n[ab]\n");
    // Five headers and the unnamed section, which is counted as well.
    EXPECT_EQ(ini.SectionCount(), 6);
    // Names compare as unsigned bytes: capitals come before small letters, and 0xE9 comes after
    // all of ASCII. Index 0 is already "B", and the empty name comes back at index 5.
    const char* sections[] = {"B", "a", "ab", "b", "\xe9", ""};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ini.SectionName(i), sections[i]) << i;
    }
    EXPECT_EQ(ini.SectionName(-1), "");
    EXPECT_EQ(ini.KeyCount(""), 3);
    // The last entry is one past the three keys: an index out of range gives an empty name, as -1
    // does.
    const char* keys[] = {"C", "a", "b", ""};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ini.KeyName("", i), keys[i]) << i;
    }
    EXPECT_EQ(ini.KeyName("", -1), "");
    // A section without keys and a section that does not exist both count 0, so KeyCount cannot
    // tell them apart.
    EXPECT_EQ(ini.KeyCount("b"), 0);
    EXPECT_EQ(ini.KeyCount("none"), 0);
    EXPECT_EQ(ini.KeyName("none", 0), "");
}

TEST_F(IniFiles, EmptyFileHasOnlyTheUnnamedSection) {
    const HIniFile ini = Parse("");
    // A successful load always leaves the unnamed section, even from an empty file. A count of 0
    // therefore means that nothing was loaded.
    EXPECT_EQ(ini.SectionCount(), 1);
    EXPECT_EQ(ini.SectionName(0), "");
    EXPECT_EQ(ini.KeyCount(""), 0);
    EXPECT_EQ(Parse("just words\n   \n[open\n").SectionCount(), 1);
}

TEST_F(IniFiles, MissingFileLeavesTheDocumentEmpty) {
    // Starts from a filled document to show that a failed load also drops what was there before.
    HIniFile ini = Parse("[A]\nk=5\n");
    EXPECT_FALSE(ini.Load(folder.Path("missing.ini").c_str()));
    EXPECT_EQ(ini.SectionCount(), 0);
    EXPECT_EQ(ini.SectionName(0), "");
    EXPECT_EQ(ini.GetString("A", "k", "d"), "d");
    EXPECT_EQ(ini.GetInt("A", "k", 7), 7);
    EXPECT_EQ(ini.KeyCount(""), 0);
    std::int32_t values[2] = {};
    EXPECT_EQ(ini.GetIntList("A", "k", values, 2), 0);
    EXPECT_FALSE(ini.Load(folder.WidePath("missing.ini").c_str()));
}

TEST_F(IniFiles, WidePathLoadsTheSameDocument) {
    folder.Write("wide.ini", "[GENERAL]\nfontType=floating\n");
    HIniFile ini;
    ASSERT_TRUE(ini.Load(folder.WidePath("wide.ini").c_str()));
    EXPECT_EQ(ini.GetString("GENERAL", "fontType", ""), "floating");
}

TEST(IniNumbers, NumberRule) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // After "0x" only 0-9 and A-F count and other characters are skipped: 0xfF is 15 and 0xZ12 is
    // 0x12 = 18. If no digit is left, as in 0xff, the result is -1. Longer numbers keep their low
    // 32 bits. Anything else is decimal, read up to the first character that does not fit, so 0X1F
    // gives 0.
    const Case cases[] = {
        {"0x1F", 31},
        {"0x0100", 256},
        {"0xff", -1},
        {"0xfF", 15},
        {"0xZ12", 18},
        {"0x", -1},
        {"0xFFFFFFFF", -1},
        {"0x123456789", 0x23456789},
        {"0x7FFFFFFF", INT_MAX},
        {"0x80000000", INT_MIN},
        {"0X1F", 0},
        {"255", 255},
        {"-7", -7},
        {"+7", 7},
        {" \t42", 42},
        {"12abc", 12},
        {"", 0},
        {"-", 0},
        {"abc", 0},
        {"-2147483648", INT_MIN},
        {"99999999999", INT_MAX},  // beyond 32 bits: saturates
        {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HIniFile::ParseNumber(c.text), c.value) << c.text;
    }
}

TEST_F(IniFiles, GetIntConvertsEveryPresentValue) {
    // The default stands only for a missing key or section. A value that is present but empty or
    // not a number gives 0, and 0xff gives -1 by the number rule.
    const HIniFile ini = Parse("[N]\nempty=\nlower=0xff\nupper=0xFF\nword=abc\n");
    EXPECT_EQ(ini.GetInt("N", "empty", 9), 0);
    EXPECT_EQ(ini.GetInt("N", "lower", 9), -1);
    EXPECT_EQ(ini.GetInt("N", "upper", 9), 255);
    EXPECT_EQ(ini.GetInt("N", "word", 9), 0);
    EXPECT_EQ(ini.GetInt("N", "missing", 9), 9);
    EXPECT_EQ(ini.GetInt("none", "upper", 9), 9);
}

TEST_F(IniFiles, GetIntList) {
    struct Case {
        const char* value;
        std::int32_t capacity;
        std::vector<std::int32_t> stored;
    };
    // Each piece between commas is converted by the number rule, spaces around it ignored. An
    // empty piece counts as 0, so "1,2," holds three numbers and an empty value holds one. Numbers
    // beyond the capacity are dropped and not counted.
    const Case cases[] = {
        {"10, 0x1F ,-3,4", 4, {10, 31, -3, 4}},
        {"10, 0x1F ,-3,4,5", 4, {10, 31, -3, 4}},
        {"1,2,", 8, {1, 2, 0}},
        {"", 4, {0}},
        {"1,2,3", 2, {1, 2}},
        {"1,2,3", 0, {}},
    };
    constexpr std::int32_t kUntouched = 0x5A5A;
    for (const Case& c : cases) {
        const HIniFile ini = Parse(std::string("[L]\nlist=") + c.value + "\n");
        // Longer than any capacity above and filled with a marker, so a write past the returned
        // count shows in the loop below.
        std::vector<std::int32_t> values(10, kUntouched);
        const std::int32_t count = ini.GetIntList("L", "list", values.data(), c.capacity);
        ASSERT_EQ(count, static_cast<std::int32_t>(c.stored.size())) << c.value;
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(values[i], i < c.stored.size() ? c.stored[i] : kUntouched) << c.value;
        }
        // A missing key gives 0 numbers, while a key with an empty value gives 1.
        EXPECT_EQ(ini.GetIntList("L", "missing", values.data(), 4), 0);
    }
}

}  // namespace
