// The label on a headless screen: its size rules and where its text lands in the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/backends/headless/control.h"
#include "skin_fixture.h"
#include "widgets/label.h"

namespace {

using namespace widget_tests;

// Loads labels from small ini sections onto a 160 x 120 stage and finds their text in the frame as
// the bounds of white pixels. Texts are therefore coloured 0xFFFFFF, while the only bitmap is
// blue, so that background and glyphs can be told apart. The size and text tests call SetText or
// Load and then compare the rectangle, the pixels, the display log and the announcements. The
// constant here has its right and bottom below its left and top, and is the result for an area
// without white.
constexpr Rect kNowhere{1, 1, 0, 0};

class LabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        skin.AddBitmap("plate", 30, 12, [](int, int) { return 0x0000FFu; });
        // A font one pixel wide lets the number of characters set the text width exactly, odd
        // values included.
        skin.AddFont("f1x8", 1, 8);
        skin.AddFont("f7x10", 7, 10);
        skin.Load();
    }

    void Load(HLabel& label, const std::string& keys) {
        label.Load(skin.Ini("[LabelVersion]\n" + keys), "LabelVersion", skin.resources, skin.fonts);
    }
    // Within area: a resize leaves what the label showed before at its old size.
    static Rect TextBounds(const Rect& area = {0, 0, 159, 119}) {
        return ColourBounds(area, kWhite565);
    }

    TestSkin skin;
};

TEST_F(LabelTest, TextIsCentredWithHalvesTruncatedTowardZero) {
    struct Case {
        std::string text;
        Rect expected;
    };
    // Vertically both cases give (20 - 8) / 2 = 6, so the rows are 56 to 63. If -0.5 were rounded
    // down to -1 instead, the space would land in the label's last column and the bounds would end
    // at 108.
    const Case cases[] = {
        {std::string(31, 'a'), {44, 56, 74, 63}},  // (100 - 31) / 2 = 34
        // 101 wide: x = -0.5 truncated to 0, so the trailing space falls off the right edge
        // and every column of the label shows a glyph.
        {std::string(100, 'a') + " ", {10, 56, 109, 63}},
    };
    for (const Case& c : cases) {
        FormStage stage;
        HLabel label{&stage.form};
        Load(label, "x=10\ny=50\nwidth=100\nheight=20\nfont=f1x8\ncolor=0xFFFFFF\n");
        label.SetText(c.text.c_str());
        EXPECT_EQ(label.GetScreenRect(), (Rect{10, 50, 109, 69})) << "size kept";
        EXPECT_EQ(TextBounds(), c.expected) << c.text.size() << " characters";
    }
}

TEST_F(LabelTest, SizeComesFromTheKeysTheBackgroundOrTheText) {
    struct Case {
        const char* keys;
        Rect screenRect;
        Rect text;
        bool background;
    };
    // Without size keys the text sets the size: 3 * 7 = 21 by 10. A background overrides the keys'
    // 100 x 100 with its own 30 x 12, where "a" starts at (30 - 7) / 2, cut to 11, and so at 16 in
    // the frame. With autoWidth the text's size wins over both.
    const Case cases[] = {
        {"x=5\ny=5\nfont=f7x10\ntext=abc\ncolor=0xFFFFFF\n", {5, 5, 25, 14}, {5, 5, 25, 14}, false},
        {"x=5\ny=5\nwidth=100\nheight=100\nfont=f7x10\ntext=a\nresource=plate\ncolor=0xFFFFFF\n",
         {5, 5, 34, 16},
         {16, 6, 22, 15},
         true},
        {"x=5\ny=5\nwidth=100\nheight=100\nfont=f7x10\ntext=abc\nresource=plate\nautoWidth=1\n"
         "color=0xFFFFFF\n",
         {5, 5, 25, 14},
         {5, 5, 25, 14},
         true},
    };
    for (const Case& c : cases) {
        FormStage stage;
        HLabel label{&stage.form};
        Load(label, c.keys);
        EXPECT_EQ(label.GetScreenRect(), c.screenRect) << c.keys;
        EXPECT_EQ(TextBounds(label.GetScreenRect()), c.text) << c.keys;
        // With autoWidth the text fills the whole label, so this corner holds a glyph instead of
        // the blue plate.
        EXPECT_EQ(headless::FramePixel(5, 5) == kBlue565, c.background && !label.autoWidth)
            << c.keys;
    }
}

TEST_F(LabelTest, AutoWidthFollowsEveryNewText) {
    FormStage stage;
    HLabel label{&stage.form};
    Load(label,
         "x=5\ny=5\nwidth=50\nheight=50\nautoWidth=1\nfont=f7x10\ntext=abc\n"
         "color=0xFFFFFF\n");
    EXPECT_EQ(label.GetScreenRect(), (Rect{5, 5, 25, 14}));
    label.SetText("abcd");
    EXPECT_EQ(label.GetScreenRect(), (Rect{5, 5, 32, 14}));
    EXPECT_EQ(TextBounds(label.GetScreenRect()), (Rect{5, 5, 32, 14}));
}

TEST_F(LabelTest, HiddenLabelTakesItsTextWithoutBeingDrawn) {
    FormStage stage;
    HLabel label{&stage.form};
    Load(label, "x=5\ny=5\nfont=f7x10\ntext=abc\ncolor=0xFFFFFF\n");
    label.SetHidden(true);
    // Cleared here so that output from loading and hiding does not count against SetText.
    headless::ClearDisplayLog();
    label.SetText("abcdefg");
    EXPECT_TRUE(headless::DisplayLog().empty());
    EXPECT_FALSE(label.dirty);
    EXPECT_STREQ(label.text, "abcdefg");

    label.autoWidth = true;
    label.SetText("abcd");
    EXPECT_EQ(label.width, 28);  // resized, and SetWidth repainted, but nothing showed it
    EXPECT_FALSE(headless::DisplayLog().empty());
    // These bounds are still those of the old "abc", 21 pixels wide; "abcd" would reach column 32.
    EXPECT_EQ(TextBounds(label.GetScreenRect()), (Rect{5, 5, 25, 14}));
}

TEST_F(LabelTest, AShownTextIsToldToAScreenReaderAHiddenOneIsNot) {
    FormStage stage;
    HLabel label{&stage.form};
    Load(label, "font=f7x10\ntext=abc\ncolor=0xFFFFFF\n");
    EXPECT_EQ(headless::AnnouncedTexts(), std::vector<std::string>{"abc"});
    // The literal is split after the escape because "a" is a hexadecimal digit and would otherwise
    // be read as part of it.
    label.SetText(
        "v.0.4 Fran\xE7"
        "ais");  // the code page's byte, told as UTF-8
    EXPECT_EQ(headless::AnnouncedTexts().back(),
              "v.0.4 Fran\xC3\xA7"
              "ais");
    headless::ClearAnnouncedTexts();
    label.SetHidden(true);
    label.SetText("hidden");
    EXPECT_TRUE(headless::AnnouncedTexts().empty());
}

TEST_F(LabelTest, BackgroundIndexZeroIsABackgroundAndMinusOneIsNone) {
    FormStage stage;
    HLabel label{&stage.form};
    // The bitmap list has to be set first, since SetBackground takes the size from it.
    label.SetResources(&skin.resources);
    label.SetBackground(-1);
    EXPECT_EQ(label.width, 0);
    label.SetBackground(0);
    EXPECT_EQ(label.GetLocalRect(), (Rect{0, 0, 29, 11}));
    label.SetBackground(7);  // no such bitmap: the size stays
    EXPECT_EQ(label.GetLocalRect(), (Rect{0, 0, 29, 11}));
    // The index is stored even though it names no bitmap.
    EXPECT_EQ(label.background, 7);
    EXPECT_EQ(TextBounds(), kNowhere);
}

}  // namespace
