/*
 * Builds small font files in a temporary folder, loads them through HFont and HFontList, and
 * compares glyph rectangles, text extents and failures with worked values. A font is loaded from
 * its .ini description, which needs an 8-bit .bmp of the same base name and, for floating fonts,
 * an .rcs metrics file too, so each test writes those files before it calls Load. The list tests
 * go one level higher: a list file maps keys to font descriptions, and FindFont returns null for a
 * key whose font did not load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/backends/headless/control.h"
#include "skin/font.h"
#include "support/skin_files.h"

namespace {

using namespace testing_support;

// Expected for a code that has no metrics record. Corners are inclusive, so this rectangle still
// measures one pixel by one rather than nothing.
constexpr Rect kNoGlyph = {0, 0, 0, 0};

// GoogleTest builds a new fixture object for each test, so every test starts with its own folder
// and with the headless device reset.
class Fonts : public ::testing::Test {
  protected:
    void SetUp() override { headless::Reset(); }

    // Writes name.ini with the description and name.bmp with a small 8-bit picture.
    std::string WriteFont(const std::string& name, const std::string& description) {
        // Load receives only the .ini path, so the picture must share its base name to be found.
        // Calling this again with the same name replaces both files.
        folder.Write(name + ".bmp", BmpIndexed(4, 2, {0, 1, 2, 3, 4, 5, 6, 7}));
        return folder.Write(name + ".ini", description);
    }

    TempFolder folder;
};

TEST_F(Fonts, FixedFontCellsAndExtents) {
    HFont font;
    ASSERT_EQ(font.Load(WriteFont("f",
                                  "[GENERAL]\nfontType=fixed\nwidth=8\nheight=13\n"
                                  "backgroundColor=511\n")
                            .c_str()),
              0);
    EXPECT_EQ(font.Type(), FontType::Fixed);
    // The description says 511, but a background index has to fit an 8-bit picture, and 255 comes
    // back.
    EXPECT_EQ(font.BackgroundColor(), 255);
    EXPECT_NE(font.Info().bmBits, nullptr);
    EXPECT_EQ(font.Info().bmBitsPixel, 8);
    EXPECT_EQ(font.Info().bmWidth, 4);
    EXPECT_EQ(font.Description().GetString("GENERAL", "width", ""), "8");
    // Cells lie 16 to a row, with inclusive corners. Code 65 is 4 * 16 + 1, so column 1 and row 4:
    // left 1 * 8 = 8, top 4 * 13 = 52, right 15, bottom 64. The rectangle follows from the code
    // alone and is not cut to the 4 x 2 picture.
    EXPECT_EQ(font.GlyphRect(65), (Rect{8, 52, 15, 64}));
    EXPECT_EQ(font.GlyphRect(255), (Rect{120, 195, 127, 207}));
    EXPECT_EQ(font.GlyphRect(0), (Rect{0, 0, 7, 12}));
    EXPECT_EQ(font.TextExtent("abc").width, 24);
    EXPECT_EQ(font.TextExtent("abc").height, 13);
    // In a fixed font an empty text keeps the line height, unlike in a floating font, where both
    // extents are 0.
    EXPECT_EQ(font.TextExtent("").width, 0);
    EXPECT_EQ(font.TextExtent("").height, 13);
}

TEST_F(Fonts, DescriptionWithoutGeneralGivesTheFixedDefaults) {
    HFont font;
    // The fontType here stands in another section and must not be picked up; otherwise the load
    // would look for a metrics file that was never written and fail.
    ASSERT_EQ(font.Load(WriteFont("d", "[OTHER]\nfontType=floating\n").c_str()), 0);
    EXPECT_EQ(font.Type(), FontType::Fixed);
    EXPECT_EQ(font.Width(), 8);
    EXPECT_EQ(font.Height(), 13);
    EXPECT_EQ(font.BackgroundColor(), 0);
}

TEST_F(Fonts, FloatingFontGlyphsComeFromTheMetricsFile) {
    // Record k describes code k + 1, because code 0 has no record. With 66 records the last code
    // described is 66, so code 67 falls back to the empty rectangle.
    std::vector<Rect> records(66, kNoGlyph);
    records[64] = {10, 0, 17, 11};  // code 65
    records[65] = {20, 0, 26, 13};  // code 66
    folder.Write("g.rcs", RcsFile(66, records));
    HFont font;
    ASSERT_EQ(font.Load(WriteFont("g", "[GENERAL]\nfontType=floating\n").c_str()), 0);
    EXPECT_EQ(font.Type(), FontType::Floating);
    EXPECT_EQ(font.BackgroundColor(), 255);
    EXPECT_EQ(font.GlyphRect(65), (Rect{10, 0, 17, 11}));
    EXPECT_EQ(font.GlyphRect(67), kNoGlyph);
    // Inclusive corners add one to each difference: A is 17 - 10 + 1 = 8 wide and B is 26 - 20 + 1
    // = 7, together 15. The height is the larger of 12 and 14.
    EXPECT_EQ(font.TextExtent("AB").width, 15);
    EXPECT_EQ(font.TextExtent("AB").height, 14);
    EXPECT_EQ(font.TextExtent("").width, 0);
    EXPECT_EQ(font.TextExtent("").height, 0);
    EXPECT_EQ(font.TextExtent("\x01\x43").width, 2);  // glyphs of 0, 0, 0, 0 are one pixel
    EXPECT_EQ(font.TextExtent("\x01\x43").height, 1);
}

TEST_F(Fonts, TheTallestGlyphGivesTheHeightAlsoWhenEveryHeightIsNegative) {
    std::vector<Rect> records(66, kNoGlyph);
    records[64] = {0, 10, 3, 5};  // code 65: 4 wide, -4 high
    records[65] = {0, 10, 1, 7};  // code 66: 2 wide, -2 high
    folder.Write("n.rcs", RcsFile(66, records));
    HFont font;
    ASSERT_EQ(font.Load(WriteFont("n", "[GENERAL]\nfontType=floating\n").c_str()), 0);
    // A maximum that started from 0 would give 0 here. The height must start from the first glyph,
    // and only an empty text gives 0.
    EXPECT_EQ(font.TextExtent("A").height, -4);
    EXPECT_EQ(font.TextExtent("AB").height, -2);
    EXPECT_EQ(font.TextExtent("AB").width, 6);
    EXPECT_EQ(font.TextExtent("").height, 0);
}

TEST_F(Fonts, MetricsFilesOfAnyCountLoadOnlyWhatTheyHold) {
    const Rect r1 = {1, 2, 3, 4};
    const Rect r2 = {-5, -6, 1000000, 2000000};  // far outside the picture: kept as written
    struct Case {
        const char* what;
        std::string rcs;
        // Shorter than 255 entries when the file describes fewer codes; the loop below expects
        // kNoGlyph for the rest.
        std::vector<Rect> glyphs;  // codes 1, 2, ...; later codes 0, 0, 0, 0
    };
    std::vector<Rect> many(300, r1);
    // Both this record and the next differ from r1, so a record stored one place off, or one past
    // code 255 that wrapped round to code 0, shows up in the comparison.
    many[254] = r2;  // code 255, the last used
    many[255] = r2;
    std::vector<Rect> expectedMany(255, r1);
    expectedMany[254] = r2;
    // The count in the file is only an upper limit: reading also stops at the end of the data and
    // at code 255. A negative count, or a file too short to hold one, gives a font without glyphs
    // and not a failed load.
    const Case cases[] = {
        {"count 3", RcsFile(3, {r1, r2, r1, r2}), {r1, r2, r1}},
        {"negative count", RcsFile(-1, {r1, r2}), {}},
        {"huge count", RcsFile(0x7FFFFFFF, {r1, r2}), {r1, r2}},
        {"more records than codes", RcsFile(1000, many), expectedMany},
        {"partial last record", RcsFile(5, {r1, r2}) + std::string(7, '\x11'), {r1, r2}},
        {"no count at all", std::string("\x02\x00", 2), {}},
    };
    for (const Case& c : cases) {
        folder.Write("m.rcs", c.rcs);
        HFont font;
        ASSERT_EQ(font.Load(WriteFont("m", "[GENERAL]\nfontType=floating\n").c_str()), 0) << c.what;
        EXPECT_EQ(font.GlyphRect(0), kNoGlyph) << c.what;
        for (std::int32_t code = 1; code < 256; ++code) {
            const std::size_t k = static_cast<std::size_t>(code - 1);
            const Rect expected = k < c.glyphs.size() ? c.glyphs[k] : kNoGlyph;
            ASSERT_EQ(font.GlyphRect(code), expected) << c.what << " code " << code;
        }
    }
}

TEST_F(Fonts, FontsThatCannotBeUsedFailToLoad) {
    // Written directly and not through WriteFont, which would put an 8-bit picture in place of
    // this 24-bit one.
    folder.Write("deep.bmp", BmpTrueColor(1, 1, {0}));
    folder.Write("deep.ini", "[GENERAL]\nfontType=fixed\n");
    folder.Write("nopicture.ini", "[GENERAL]\n");
    struct Case {
        const char* what;
        std::string path;
    };
    // The WriteFont calls run while this array is built, so all the files exist before the first
    // Load. The fontType words are matched exactly, capital letters included.
    const Case cases[] = {
        {"fontType spelt Fixed", WriteFont("upper", "[GENERAL]\nfontType=Fixed\n")},
        {"unknown fontType", WriteFont("other", "[GENERAL]\nfontType=bold\n")},
        {"floating without metrics", WriteFont("norcs", "[GENERAL]\nfontType=floating\n")},
        {"missing picture", folder.Path("nopicture.ini")},
        {"24-bit picture", folder.Path("deep.ini")},
        {"missing description", folder.Path("none.ini")},
        {"path shorter than four characters", "\\ab"},
        {"path longer than 259 characters", folder.Path(std::string(300, 'x') + ".ini")},
    };
    for (const Case& c : cases) {
        HFont font;
        EXPECT_EQ(font.Load(c.path.c_str()), -1) << c.what;
    }
    HFont font;
    EXPECT_EQ(font.Load(nullptr), -1);
    // Measuring text without a font gives an empty extent, so a caller may pass on a null result
    // from FindFont.
    EXPECT_EQ(TextExtentOf(nullptr, "abc").width, 0);
    EXPECT_EQ(TextExtentOf(nullptr, "abc").height, 0);
}

TEST_F(Fonts, ListKeepsTheFontsThatLoad) {
    WriteFont("f", "[GENERAL]\nwidth=6\n");
    WriteFont("upper", "[GENERAL]\nfontType=Fixed\n");
    const std::string ini = folder.Write(
        "fonts.ini",
        "[fonts]\nfont_default=f.ini\nfont_main=f.ini\nbroken=missing.ini\nupper=upper.ini\n"
        "[other]\nx=f.ini\n");
    HFontList list;
    // The entries name their fonts by bare file name, so the folder has to be set before Load
    // resolves them.
    list.SetFolder(folder.Folder());
    // Load reports whether the list file itself could be read; the two entries whose fonts fail do
    // not turn the result to false.
    ASSERT_TRUE(list.Load(ini.c_str()));
    const HFont* first = list.FindFont("font_default");
    const HFont* second = list.FindFont("font_main");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Width(), 6);
    // Left out for four different reasons: no such file, a description that is refused, a key in
    // another section, and a key that differs in case.
    for (const char* leftOut : {"broken", "upper", "x", "Font_default"}) {
        EXPECT_EQ(list.FindFont(leftOut), nullptr) << leftOut;
    }
    HFontList empty;
    EXPECT_FALSE(empty.Load(folder.Path("missing.ini").c_str()));
    EXPECT_EQ(empty.FindFont("font_default"), nullptr);
}

// A code page's section gives its fonts in place of the Western ones of the same name; the
// Western font stays where the section has none, and 1252 (or CP_ACP) reads only "fonts".
TEST_F(Fonts, ACodePagesSectionGivesItsOwnFonts) {
    WriteFont("western", "[GENERAL]\nwidth=6\n");
    WriteFont("cyrillic", "[GENERAL]\nwidth=7\n");
    WriteFont("greek", "[GENERAL]\nwidth=8\n");
    const std::string ini =
        folder.Write("fonts.ini",
                     "[fonts]\nfont_main=western.ini\nfont_default=western.ini\n"
                     "[fonts.1251]\nfont_main=cyrillic.ini\nfont_extra=cyrillic.ini\n"
                     "[fonts.1253]\nfont_main=missing.ini\n");
    struct Case {
        UINT codePage;
        // Each description has a width of its own, so the width tells which file a key was loaded
        // from.
        int mainWidth;  // 0: no font
        int defaultWidth;
        int extraWidth;
    };
    // For 1251, font_main is replaced (7), font_default is inherited (6) and font_extra exists
    // only in that section (7).
    constexpr Case kCases[] = {
        {1252, 6, 6, 0}, {CP_ACP, 6, 6, 0},
        {1251, 7, 6, 7}, {1250, 6, 6, 0},  // no section of its own: the Western fonts, as before
        {1253, 0, 6, 0},  // its own font does not load: left out, not the Western one
    };
    const auto width = [](const HFont* font) { return font == nullptr ? 0 : font->Width(); };
    for (const Case& c : kCases) {
        HFontList list;
        list.SetFolder(folder.Folder());
        ASSERT_TRUE(list.Load(ini.c_str(), c.codePage));
        EXPECT_EQ(width(list.FindFont("font_main")), c.mainWidth) << c.codePage;
        EXPECT_EQ(width(list.FindFont("font_default")), c.defaultWidth) << c.codePage;
        EXPECT_EQ(width(list.FindFont("font_extra")), c.extraWidth) << c.codePage;
    }
}

TEST_F(Fonts, ManyKeysForOneFontShareItsPicture) {
    WriteFont("f", "[GENERAL]\nwidth=6\n");
    // Large enough that reading the picture again for every key would be a heavy cost in time and
    // memory.
    constexpr int kKeys = 10000;
    std::string ini = "[fonts]\n";
    for (int i = 0; i < kKeys; ++i) {
        ini += "font" + std::to_string(i) + "=f.ini\n";
    }
    HFontList list;
    list.SetFolder(folder.Folder());
    ASSERT_TRUE(list.Load(folder.Write("fonts.ini", ini).c_str()));
    const HFont* first = list.FindFont("font0");
    const HFont* last = list.FindFont("font" + std::to_string(kKeys - 1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_NE(first, last) << "each key has a font of its own";
    // Compares addresses, not pixels: equal pointers show that the fonts share one block of
    // picture data.
    EXPECT_EQ(first->Info().bmBits, last->Info().bmBits) << "their picture is read once";
}

}  // namespace
