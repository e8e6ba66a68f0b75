// The button on a headless screen: its faces and text read back from the presented frame,
// driven by injected stylus and key input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "skin_fixture.h"
#include "support/headless_screen.h"
#include "widgets/button.h"
#include "widgets/effect_label.h"
#include "widgets/form.h"
#include "widgets/label.h"

namespace {

using namespace widget_tests;
using testing_support::HeadlessScreen;

// The faces: normal red at 0..79, focused green at 80..159, pressed blue at 160..239.
std::uint32_t Faces(int px, int) {
    return px < 80 ? 0xFF0000 : px < 160 ? 0x00FF00 : 0x0000FF;
}

const char* const kButtonSection =
    "[CancelButton]\nx=20\ny=40\nfont=f7x10\ntext=abc\nresource=faces\ncolor=0xFFFFFF\n"
    "pressedTextCorrectionX=1\npressedTextCorrectionY=1\n";

void WriteButtonSkin(TestSkin& skin) {
    skin.AddBitmap("faces", 240, 30, Faces,
                   {"normal=0,0,79,29", "focused=80,0,159,29", "pressed=160,0,239,29"});
    skin.AddBitmap("plain", 80, 30, Faces, {"normal=0,0,79,29"});
    skin.AddFont("f7x10", 7, 10);
    skin.Load();
}

Rect TextBounds() {
    return ColourBounds({0, 0, 159, 119}, kWhite565);
}

class ButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteButtonSkin(skin);
        ASSERT_TRUE(screen.Attach(form));
        // Connected before Load: Load leaves the event table alone.
        button.events.ConnectEvent("clicked", this, [](void* receiver, std::int32_t argument) {
            auto* test = static_cast<ButtonTest*>(receiver);
            ++test->clicks;
            test->clickArgument = argument;
            test->faceAtClick = headless::FramePixel(21, 41);
        });
    }

    void Load(const std::string& section) {
        button.Load(skin.Ini(section), "CancelButton", skin.resources, skin.fonts);
    }
    void Input(void (*inject)(int, int), int px, int py) {
        inject(px, py);
        screen.DrainMessages();
    }

    HeadlessScreen screen{160, 120};
    TestSkin skin;
    HForm form{nullptr, 0, nullptr};
    HButton button{&form};
    int clicks = 0;
    std::int32_t clickArgument = -1;
    std::uint16_t faceAtClick = 0;
};

TEST_F(ButtonTest, TapAndReleaseOnTheButtonShowTheFacesAndClickOnceAfterTheRepaint) {
    Load(kButtonSection);
    EXPECT_EQ(headless::FramePixel(21, 41), kRed565);
    EXPECT_EQ(TextBounds(), (Rect{49, 50, 69, 59}));  // 80 x 30 face, 21 x 10 text at 29, 10

    Input(headless::StylusDown, 30, 45);
    EXPECT_EQ(button.state, ButtonState::Pressed);
    EXPECT_EQ(headless::FramePixel(21, 41), kBlue565);
    EXPECT_EQ(TextBounds(), (Rect{50, 51, 70, 60}));  // moved by the pressed correction
    EXPECT_EQ(clicks, 0);

    Input(headless::StylusUp, 90, 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clickArgument, 0);
    EXPECT_EQ(faceAtClick, kGreen565);  // released and focused before the handler ran
    EXPECT_EQ(button.state, ButtonState::Normal);
    EXPECT_EQ(TextBounds(), (Rect{49, 50, 69, 59}));
}

TEST_F(ButtonTest, ReleaseOutsideTheButtonEndsThePressWithoutAClick) {
    Load(kButtonSection);
    Input(headless::StylusDown, 30, 45);
    Input(headless::StylusUp, 150, 110);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.state, ButtonState::Normal);
    // The press gave the button the focus and the release elsewhere left it there.
    EXPECT_EQ(headless::FramePixel(21, 41), kGreen565);
    EXPECT_EQ(TextBounds(), (Rect{49, 50, 69, 59}));

    Input(headless::StylusDown, 150, 110);  // empty form space takes the focus
    EXPECT_EQ(headless::FramePixel(21, 41), kRed565);
}

TEST_F(ButtonTest, MissingFacesShowTheNormalRegion) {
    Load("[CancelButton]\nx=20\ny=40\nresource=plain\n");
    EXPECT_EQ(button.frames[HButton::kFocusedFrame], (Rect{0, 0, 79, 29}));
    EXPECT_EQ(button.frames[HButton::kPressedFrame], (Rect{0, 0, 79, 29}));
    EXPECT_EQ(button.frames[HButton::kDisabledFrame], (Rect{0, 0, 79, 29}));
    Input(headless::StylusDown, 30, 45);
    EXPECT_EQ(headless::FramePixel(21, 41), kRed565);
}

TEST(ButtonLoad, SizeComesFromTheNormalRegionElseFromTheKeysElseFromTheText) {
    struct Case {
        const char* section;
        Rect screenRect;
        Rect text;  // where the white text lies
    };
    const Case cases[] = {
        {"[CancelButton]\nx=20\ny=40\nwidth=5\nheight=100\nfont=f7x10\ntext=abc\n"
         "resource=faces\ncolor=0xFFFFFF\n",
         {20, 40, 99, 69},
         {49, 50, 69, 59}},
        // Without a resource no face is drawn and the text is centred on the button.
        {"[CancelButton]\nx=10\ny=10\nwidth=40\nheight=20\nfont=f7x10\ntext=abc\n"
         "color=0xFFFFFF\n",
         {10, 10, 49, 29},
         {19, 15, 39, 24}},
        // A resource name the list does not hold still sets the missing normal region's
        // size, 0 x 0, so nothing shows.
        {"[CancelButton]\nx=10\ny=10\nwidth=40\nheight=20\nfont=f7x10\ntext=abc\n"
         "resource=nothing\ncolor=0xFFFFFF\n",
         {10, 10, 9, 9},
         {1, 1, 0, 0}},
        {"[CancelButton]\nx=10\ny=10\nfont=f7x10\ntext=abc\ncolor=0xFFFFFF\n",
         {10, 10, 30, 19},
         {10, 10, 30, 19}},
    };
    TestSkin skin;
    WriteButtonSkin(skin);
    for (const Case& c : cases) {
        HeadlessScreen fresh{160, 120};
        HForm root{nullptr, 0, nullptr};
        ASSERT_TRUE(fresh.Attach(root));
        HButton subject{&root};
        subject.Load(skin.Ini(c.section), "CancelButton", skin.resources, skin.fonts);
        EXPECT_EQ(subject.GetScreenRect(), c.screenRect) << c.section;
        EXPECT_EQ(TextBounds(), c.text) << c.section;
        if (subject.bitmapIndex < 0) {
            EXPECT_EQ(ColourBounds({0, 0, 159, 119}, kRed565), (Rect{1, 1, 0, 0}));
        }
    }
}

TEST_F(ButtonTest, FirstActionKeyClicksWhenTheFormHandsItOn) {
    Load(kButtonSection);
    const KeyMap& keys = form.GetKeyMap();
    headless::KeyUp(keys.keyAction1);
    screen.DrainMessages();
    EXPECT_EQ(clicks, 0);  // the form holds the focus and keeps the key

    headless::KeyUp(keys.keyDown);  // the focus moves to the button
    screen.DrainMessages();
    EXPECT_EQ(headless::FramePixel(21, 41), kGreen565);
    headless::KeyDown(keys.keyAction1);
    headless::KeyUp(keys.keyAction2);
    screen.DrainMessages();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(headless::FramePixel(21, 41), kGreen565);  // no pressed face for keys

    headless::KeyUp(keys.keyAction1);
    screen.DrainMessages();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DisabledButtonIgnoresTheStylus) {
    Load(kButtonSection);
    button.state = ButtonState::Disabled;
    Input(headless::StylusDown, 30, 45);
    Input(headless::StylusUp, 30, 45);
    EXPECT_EQ(button.state, ButtonState::Disabled);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, WidgetTextsAreCutTo255Bytes) {
    const std::string longText(300, 'x');
    HLabel label{&form};
    HEffectLabel answer{&form};
    button.SetText(longText.c_str());
    label.SetText(longText.c_str());
    answer.SetText(longText.c_str());
    for (const char* text : {button.text, label.text, answer.text}) {
        EXPECT_EQ(std::strlen(text), 255u);
        EXPECT_EQ(std::string(text), longText.substr(0, 255));
    }
}

}  // namespace
