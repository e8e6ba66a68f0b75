/*
 * Exercises HResources against real files: each test writes an ini and BMP pictures into a
 * temporary folder, loads them and checks the lookups. Sections become bitmap indices and named
 * regions, and a section whose picture cannot be used is left out without failing the load.
 * Indices are then turned into RGB565 pixels through GetBitmap. All loaded pictures, fonts
 * included, draw on one pixel budget, so objects that never meet can still affect each other's
 * loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/backends/headless/control.h"
#include "skin/font.h"
#include "skin/pixel_budget.h"
#include "skin/resources.h"
#include "support/skin_files.h"

namespace {

// A second name of the file target: a symbolic link, or on Windows, where making one takes a
// privilege, a hard link.
void LinkTo(const std::string& target, const std::string& name) {
#ifdef _WIN32
    std::filesystem::create_hard_link(target, name);
#else
    // A symbolic link keeps the target text as given, and a relative target is resolved from the
    // link's own directory.
    std::filesystem::create_symlink(target, name);
#endif
}

using namespace testing_support;

// What FindRegion answers when there is no such region. It differs from {0, 0, 0, 0}, which an
// entry with too few numbers gives.
constexpr Rect kNoRegion = {1, 1, 0, 0};

class Resources : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        resources.SetFolder(folder.Folder());
    }

    bool LoadIni(const std::string& content) {
        return resources.Load(folder.Write("resources.ini", content).c_str());
    }

    // Declared before resources, so it is destroyed after it and the files outlast the object that
    // loaded them.
    TempFolder folder;
    HResources resources;
};

TEST_F(Resources, SectionsLoadInSortedOrderWithTheirRegions) {
    folder.Write("a.bmp", BmpTrueColor(1, 1, {0xFF0000}));
    folder.Write("b.bmp", BmpTrueColor(2, 1, {0xFFFFFF, 0xFFFFFF}));
    folder.Write("indexed.bmp", BmpIndexed(1, 1, {0}));
    // Sixteen pixels need at least 48 bytes besides the headers, so the first 60 bytes end inside
    // the picture.
    folder.Write("truncated.bmp", BmpTrueColor(4, 4, std::vector<std::uint32_t>(16)).substr(0, 60));
    ASSERT_TRUE(
        LoadIni("[B]\nfileName=b.bmp\nface=0,0,59,29\nshort=0,0,59\nhex=0x10, 2 ,3,4,99\n"
                "[A]\nfileName=a.bmp\n"
                "[NoFile]\nface=1,2,3,4\n"
                "[Empty]\nfileName=\n"
                "[Broken]\nfileName=missing.bmp\n"
                "[Indexed]\nfileName=indexed.bmp\n"
                "[Truncated]\nfileName=truncated.bmp\n"));
    // B comes first in the ini, yet A gets index 0: indices follow the sorted names. The sections
    // left out take no index, so GetBitmap(2) is null.
    EXPECT_EQ(resources.FindBitmap("A"), 0);
    EXPECT_EQ(resources.FindBitmap("B"), 1);
    // The last name, a lower-case b, shows that section lookup is case-sensitive.
    for (const char* leftOut : {"NoFile", "Empty", "Broken", "Indexed", "Truncated", "b"}) {
        EXPECT_EQ(resources.FindBitmap(leftOut), -1) << leftOut;
    }
    ASSERT_NE(resources.GetBitmap(0), nullptr);
    EXPECT_EQ(resources.GetBitmap(0)->pixels[0], 0xF800);
    EXPECT_EQ(resources.GetBitmap(1)->width, 2);
    EXPECT_EQ(resources.GetBitmap(2), nullptr);
    EXPECT_EQ(resources.GetBitmap(-1), nullptr);

    EXPECT_EQ(resources.FindRegion("B", "face"), (Rect{0, 0, 59, 29}));
    // Three numbers instead of four give an all-zero region, not the 59 that was read.
    EXPECT_EQ(resources.FindRegion("B", "short"), (Rect{0, 0, 0, 0}));
    // Hexadecimal and surrounding blanks are accepted, and the fifth number is ignored.
    EXPECT_EQ(resources.FindRegion("B", "hex"), (Rect{16, 2, 3, 4}));
    EXPECT_EQ(resources.FindRegion("B", "missing"), kNoRegion);
    EXPECT_EQ(resources.FindRegion("B", "fileName"), kNoRegion);
    // A section without a usable picture loses its regions too, even well-formed ones.
    EXPECT_EQ(resources.FindRegion("NoFile", "face"), kNoRegion);
}

TEST_F(Resources, PixelsAreConvertedToRgb565TopRowFirst) {
    const std::vector<std::uint32_t> picture = {0xFF0000, 0xFFFFFF, 0x808080,
                                                0x080008, 0x090909, 0x000000};
    // The values match scaling by 31/255, or 63/255 for green, with the fraction dropped. 0x80
    // gives 15.56 and 31.6, so 15, 31, 15, which packs to 0x7BEF; plain shifts would give 0x8410.
    // Likewise 8 * 31 / 255 stays below 1 and turns black, while 9 reaches 1.
    const std::vector<std::uint16_t> expected = {0xF800, 0xFFFF, 0x7BEF, 0x0000, 0x0841, 0x0000};
    for (const std::uint16_t bits : {std::uint16_t{24}, std::uint16_t{32}}) {
        const std::string path =
            folder.Write("p" + std::to_string(bits) + ".bmp", BmpTrueColor(3, 2, picture, bits));
        const std::int32_t index = resources.LoadBitmap(path.c_str());
        // Has to stop the test here, because GetBitmap answers null for -1 and the next lines
        // dereference it.
        ASSERT_GE(index, 0) << bits;
        const HBitmap* bitmap = resources.GetBitmap(index);
        EXPECT_EQ(bitmap->type, 0);
        EXPECT_EQ(bitmap->width, 3);
        EXPECT_EQ(bitmap->height, 2);
        // The pitch is in bytes: three pixels of two bytes, without the padding to four bytes that
        // rows have in a BMP file.
        EXPECT_EQ(bitmap->pitch, 6);
        EXPECT_EQ(bitmap->planes, 1);
        EXPECT_EQ(bitmap->bitsPerPixel, 16);
        EXPECT_EQ(std::vector<std::uint16_t>(bitmap->pixels.begin(), bitmap->pixels.end()),
                  expected)
            << bits;
    }
}

TEST_F(Resources, OtherBitCountsAndLongPathsAreLeftOut) {
    // Each picture has its full pixel data, with rows padded to four bytes, so it is the format
    // that gets it refused.
    const std::string files[] = {
        BmpFile(4, 1, 1, 2, std::string(4, '\0')),
        BmpFile(4, 1, 4, 16, std::string(4, '\0')),
        BmpIndexed(4, 1, {1, 2, 3, 4}),
        BmpFile(2, 1, 16, 0, std::string(4, '\x7F')),
    };
    for (const std::string& file : files) {
        EXPECT_EQ(resources.LoadBitmap(folder.Write("p.bmp", file).c_str()), -1);
    }
    EXPECT_EQ(resources.GetBitmap(0), nullptr);
    const std::string longName = std::string(300, 'n') + ".bmp";
    EXPECT_EQ(resources.LoadBitmap(folder.Path(longName).c_str()), -1);
    EXPECT_EQ(resources.LoadBitmap(nullptr), -1);
}

TEST_F(Resources, TheEmptyKeyNamesACommonSubFolder) {
    folder.Write("skin/a.bmp", BmpTrueColor(1, 1, {0}));
    // The entry stands before any section and has nothing left of the equals sign. Its value is
    // put in front of a.bmp, and the backslash has to find the host's skin/a.bmp.
    ASSERT_TRUE(LoadIni("=skin\\\n[A]\nfileName=a.bmp\n"));
    EXPECT_EQ(resources.FindBitmap("A"), 0);
}

TEST_F(Resources, SectionsNamingOneFileShareOneBitmap) {
    folder.Write("label.bmp", BmpTrueColor(2, 1, {0xFF0000, 0x0000FF}));
    folder.Write("other.bmp", BmpTrueColor(1, 1, {0xFFFFFF}));
    constexpr int kSections = 20000;
    std::string ini = "[other]\nfileName=other.bmp\n[upper]\nfileName=LABEL.BMP\n";
    for (int i = 0; i < kSections; ++i) {
        ini += "[r" + std::to_string(i) + "]\nfileName=label.bmp\nface=0,0,1,0\n";
    }
    ASSERT_TRUE(LoadIni(ini));
    EXPECT_EQ(resources.FindBitmap("other"), 0);
    // Sorted, the sections run other, r0 and so on, then upper. The first r section therefore
    // loads label.bmp as index 1, and upper reuses it although it spells the name in capitals.
    const std::int32_t shared = resources.FindBitmap("r0");
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(resources.FindBitmap("upper"), shared);
    EXPECT_EQ(resources.FindBitmap("r" + std::to_string(kSections - 1)), shared);
    // Only the bitmap is shared; regions are still found by section name.
    EXPECT_EQ(resources.FindRegion("r12345", "face"), (Rect{0, 0, 1, 0}));
    EXPECT_EQ(resources.GetBitmap(2), nullptr) << "one bitmap for all the sections naming one file";
}

TEST_F(Resources, BitmapsPastThePixelBudgetAreLeftOut) {
    // The largest picture the device loads, 16 Mi pixels: 32 MiB once converted, so eight
    // of them take the whole budget. Links give one file many names.
    constexpr std::int32_t kSide = 4096;
    folder.Write("huge.bmp",
                 BmpTrueColor(kSide, kSide,
                              std::vector<std::uint32_t>(std::size_t{kSide} * kSide, 0x00FF00)));
    const std::size_t converted = std::size_t{kSide} * kSide * 2;
    const std::size_t fit = kSkinPixelBudget / converted;
    std::string ini;
    // Two sections more than fit. Each needs its own file name, since sections naming one file
    // would share a bitmap and use the budget once. With eight fitting, r0 to r9 sort in number
    // order, so r8 is the first left out.
    for (std::size_t i = 0; i < fit + 2; ++i) {
        const std::string name = "link" + std::to_string(i) + ".bmp";
        LinkTo(folder.Host() + "/huge.bmp", folder.Host() + "/" + name);
        ini += "[r" + std::to_string(i) + "]\nfileName=" + name + "\n";
    }
    folder.Write("small.bmp", BmpTrueColor(1, 1, {0}));
    folder.Write("font.ini", "[GENERAL]\nfontType=fixed\n");
    folder.Write("font.bmp", BmpIndexed(4, 2, {0, 1, 2, 3, 4, 5, 6, 7}));
    {
        HResources full;
        full.SetFolder(folder.Folder());
        ASSERT_TRUE(full.Load(folder.Write("resources.ini", ini).c_str()));
        EXPECT_NE(full.GetBitmap(static_cast<std::int32_t>(fit) - 1), nullptr);
        EXPECT_EQ(full.GetBitmap(static_cast<std::int32_t>(fit)), nullptr);
        EXPECT_EQ(full.FindBitmap("r" + std::to_string(fit)), -1);
        EXPECT_EQ(PixelShare::Left(), 0u);
        // A different object is refused as well, even for a single pixel, because the budget is
        // not kept per list.
        EXPECT_EQ(resources.LoadBitmap(folder.Path("small.bmp").c_str()), -1);
        HFont font;
        EXPECT_EQ(font.Load(folder.Path("font.ini").c_str()), -1) << "a font picture counts too";
    }
    EXPECT_EQ(PixelShare::Left(), kSkinPixelBudget) << "a list gives its share back";
    // The same file now loads as index 0, so the earlier refusal neither took an index nor was
    // remembered.
    EXPECT_EQ(resources.LoadBitmap(folder.Path("small.bmp").c_str()), 0);
}

// Without an ini Load returns false, unlike an ini with unusable sections, and the lookups still
// give their not-found answers.
TEST_F(Resources, MissingFileLoadsNothing) {
    EXPECT_FALSE(resources.Load(folder.Path("resources.ini").c_str()));
    EXPECT_EQ(resources.FindBitmap("A"), -1);
    EXPECT_EQ(resources.FindRegion("A", "face"), kNoRegion);
    EXPECT_EQ(resources.GetBitmap(0), nullptr);
}

}  // namespace
