// The form: its size at construction, the keys of its section, and exactly which
// background pixels it draws, read from the back buffer.
#include <gtest/gtest.h>

#include <string>

#include "skin/pixels.h"
#include "skin_fixture.h"
#include "support/headless_screen.h"
#include "widgets/form.h"

namespace {

using namespace widget_tests;
using testing_support::HeadlessScreen;

// Builds forms from three bitmaps and a font, then compares their fields, and for one form
// attached to the screen its back buffer, with tables of expected values. First and Second give
// the two large bitmaps colours that depend on the position, so a shifted or wrongly clipped copy
// shows up. Their blue parts, 0x80 and 0x40, stay different in 16-bit colour, which tells the
// bitmaps apart at any pixel. The tests share the fixture's skin but create their own forms, which
// are gone before the skin is.
std::uint32_t First(int px, int py) {
    return static_cast<std::uint32_t>(px * 5) << 16 | static_cast<std::uint32_t>(py * 6) << 8 |
           0x80u;
}
std::uint32_t Second(int px, int py) {
    return static_cast<std::uint32_t>(255 - px * 5) << 16 |
           static_cast<std::uint32_t>(255 - py * 6) << 8 | 0x40u;
}

// Bitmaps in sorted order: 0 "a_back" 50 x 40, 1 "b_small" 20 x 10, 2 "c_second" 50 x 40.
class FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        skin.AddBitmap("a_back", 50, 40, First);
        skin.AddBitmap("b_small", 20, 10, [](int, int) { return 0x00FF00u; });
        skin.AddBitmap("c_second", 50, 40, Second);
        skin.AddFont("f7x10", 7, 10);
        skin.Load();
    }

    HeadlessScreen screen{160, 120};
    TestSkin skin;
};

TEST_F(FormTest, ConstructorTakesTheBackgroundsSizeElseTheScreens) {
    struct Case {
        bool withList;
        std::int32_t index;
        Rect expected;
    };
    // Only an index that names a bitmap sets the size. Here 3 is one past the last bitmap and -1
    // lies before the first, so both fall back to 160 x 120, with inclusive corners 159 and 119.
    // The index itself is stored unchanged either way.
    const Case cases[] = {
        {false, 0, {0, 0, 159, 119}}, {false, -1, {0, 0, 159, 119}}, {true, 0, {0, 0, 49, 39}},
        {true, 1, {0, 0, 19, 9}},     {true, 3, {0, 0, 159, 119}},   {true, -1, {0, 0, 159, 119}},
    };
    for (const Case& c : cases) {
        HForm form{c.withList ? &skin.resources : nullptr, c.index, nullptr};
        EXPECT_EQ(form.GetScreenRect(), c.expected) << c.withList << " " << c.index;
        EXPECT_EQ(form.background, c.index);
        EXPECT_EQ(form.GetFont(), nullptr);
    }
    const HFont* font = skin.fonts.FindFont("f7x10");
    HForm withFont{nullptr, 0, font};
    EXPECT_EQ(withFont.GetFont(), font);
}

TEST_F(FormTest, LoadReadsItsSectionAndKeepsTheSize) {
    struct Case {
        const char* keys;
        std::int32_t background;
        double transparency;
        std::uint32_t transparentColor;
        bool hasFont;
    };
    // A missing "resource" key and an unknown name differ: the first keeps index 0, the second
    // stores -1. Transparency is given in percent, so 50 becomes 0.5. An unknown font adds no
    // entry to the form's fonts.
    const Case cases[] = {
        {"", 0, 0.0, 0, false},  // no "resource": the constructor's index stays
        {"transparency=50\n", 0, 0.5, 0, false},
        {"resource=missing\n", -1, 0.0, 0, false},
        {"resource=c_second\ntransparentColor=0xFF00FF\n", 2, 0.0, 0xFF00FF, false},
        {"font=f7x10\n", 0, 0.0, 0, true},
        {"font=nothere\n", 0, 0.0, 0, false},
    };
    for (const Case& c : cases) {
        HForm form{nullptr, 0, nullptr};
        form.Load(skin.Ini(std::string("[Form]\n") + c.keys), "Form", skin.resources, skin.fonts);
        EXPECT_EQ(form.background, c.background) << c.keys;
        EXPECT_EQ(form.transparency, c.transparency) << c.keys;
        EXPECT_EQ(form.transparentColor, c.transparentColor) << c.keys;
        EXPECT_EQ(form.fonts.size(), c.hasFont ? 1u : 0u) << c.keys;
        EXPECT_EQ(form.resources, &skin.resources);
        // Even c_second, which is 50 x 40, does not resize the form: only the constructor takes a
        // background's size.
        EXPECT_EQ(form.GetScreenRect(), (Rect{0, 0, 159, 119})) << c.keys;
    }
}

TEST_F(FormTest, ClipRedrawsExactlyTheBackgroundPixelsUnderIt) {
    HForm form{&skin.resources, 0, nullptr};
    ASSERT_TRUE(screen.Attach(form));
    // The back buffer is one row of 160 pixels after another, and the lambda reads it anew at each
    // call.
    auto back = [&form](int px, int py) { return form.rootState.pixels[py * 160 + px]; };
    // One row and one column past the 50 x 40 bitmap are included, to show that drawing stops at
    // its edge.
    for (int py = 0; py < 41; ++py) {
        for (int px = 0; px < 51; ++px) {
            const bool inBitmap = px < 50 && py < 40;
            ASSERT_EQ(back(px, py), inBitmap ? ToRgb565(First(px, py)) : 0) << px << "," << py;
        }
    }

    // Setting the field draws nothing by itself, so the old bitmap stays outside the clip and
    // marks what the repaint left alone.
    form.background = 2;
    // Both corners belong to the clip, which makes it 10 x 10 pixels.
    const Rect clip{10, 5, 19, 14};
    form.Repaint(&clip);
    for (int py = 0; py < 40; ++py) {
        for (int px = 0; px < 50; ++px) {
            const bool inClip = px >= 10 && px <= 19 && py >= 5 && py <= 14;
            ASSERT_EQ(back(px, py), ToRgb565(inClip ? Second(px, py) : First(px, py)))
                << px << "," << py;
        }
    }

    // An index that names no bitmap draws nothing: what the frame held stays.
    form.background = -1;
    form.SetDirty(true);
    form.Repaint(nullptr);
    EXPECT_EQ(back(0, 0), ToRgb565(First(0, 0)));
    EXPECT_EQ(back(12, 7), ToRgb565(Second(12, 7)));
}

}  // namespace
