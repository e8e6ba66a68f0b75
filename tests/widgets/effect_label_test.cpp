// The answer area on a headless screen with the test clock: the fade tick by tick, its
// end, a new text during a fade, the multi-line layout and the tap.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "device/backends/headless/control.h"
#include "skin/pixels.h"
#include "skin_fixture.h"
#include "widgets/effect_label.h"

namespace {

using namespace widget_tests;

// Drives a text label whose colour climbs from black to a target over a set time, and compares its
// state, the frame, the form's timers and the screen reader output as simulated time passes.
// Colour and time are configured before SetText, which starts the fade; Tick then advances the
// clock. A fade ends on its last tick or when another SetText replaces it, and both ways send
// "stopped" once. The line layout is tested on stages of its own, because it reads whole rows of
// the frame.
constexpr Rect kYes{48, 54, 71, 65};  // "Yes" in 8 x 12 cells on 101 x 101 at (10, 10)

class EffectLabelTest : public ::testing::Test {
  protected:
    // The skin is loaded before FindFont is asked for the font. The handlers reach the fixture
    // through the receiver pointer, since a lambda passed as a plain callback cannot capture it.
    void SetUp() override {
        skin.AddFont("f8x12", 8, 12);
        skin.Load();
        label.AddFont(skin.fonts.FindFont("f8x12"));
        label.SetPosition(10, 10);
        label.SetWidth(101);
        label.SetHeight(101);
        label.events.ConnectEvent("stopped", this, [](void* receiver, std::int32_t) {
            auto* test = static_cast<EffectLabelTest*>(receiver);
            ++test->stops;
            // Sampled inside the handler: the label still counts as running while "stopped" is
            // sent, but no longer once the tick has returned.
            test->runningWhenStopped = test->label.IsRunning();
        });
        label.clickEvents.ConnectEvent("clicked", this, [](void* receiver, std::int32_t) {
            ++static_cast<EffectLabelTest*>(receiver)->clicks;
        });
    }

    // As the main form configures it: the time in milliseconds, taken as seconds.
    void Configure(std::uint32_t colour, std::int32_t milliseconds) {
        label.SetTextColor(colour);
        label.SetEffectTime(static_cast<double>(milliseconds) * 0.001);
    }
    // 41 ms brings one timer call where 40 ms brings none, and the expected shades also count 41
    // ms of progress per tick.
    void Tick() { stage.screen.Run(41, 41); }

    // The order of these members matters: the label is built on the stage's form and uses the
    // skin's font, so it has to be destroyed before both.
    TestSkin skin;
    FormStage stage;
    HEffectLabel label{&stage.form};
    int stops = 0;
    bool runningWhenStopped = false;
    int clicks = 0;
};

TEST_F(EffectLabelTest, TextFadesInFromBlackTickByTick) {
    struct Case {
        std::int32_t milliseconds;
        std::uint32_t target;
        std::vector<std::pair<int, std::uint32_t>> shades;  // tick, colour after it
        int lastTick;                                       // the tick that ends the effect
    };
    // A channel is target * elapsed / time, cut to a whole number. At 1000 ms, tick 1 gives 255 *
    // 0.041 = 10.455, so 0x0A; tick 24 gives 250.92, so 0xFA; tick 25 passes 1.0 and ends the
    // fade. At 410 ms a tick is one tenth, and tick 6 expects 152 rather than 153 because of
    // floating-point rounding. A negative time ends on the first tick.
    const Case cases[] = {
        {1000, 0xFFFFFF, {{1, 0x0A0A0A}, {24, 0xFAFAFA}}, 25},
        {410,
         0xFFFFFF,
         {{1, 0x191919},
          {2, 0x333333},
          {3, 0x4C4C4C},
          {4, 0x666666},
          {5, 0x7F7F7F},
          {6, 0x989898},
          {7, 0xB2B2B2},
          {8, 0xCCCCCC},
          {9, 0xE5E5E5}},
         10},
        {1000, 0x80FF40, {{1, 0x050A02}}, 25},
        {-1000, 0x123456, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        stops = 0;
        Configure(c.target, c.milliseconds);
        label.SetText("Yes");
        EXPECT_EQ(label.currentColor, 0u);
        EXPECT_EQ(stage.form.rootState.timers.size(), 1u);
        std::size_t next = 0;
        for (int tick = 1; tick <= c.lastTick; ++tick) {
            Tick();
            EXPECT_EQ(label.IsRunning(), tick < c.lastTick) << "tick " << tick;
            // The shades are listed in tick order, so the check of next after the loop also
            // catches a listed tick that never matched.
            if (next < c.shades.size() && c.shades[next].first == tick) {
                EXPECT_EQ(label.currentColor, c.shades[next].second) << "tick " << tick;
                EXPECT_EQ(headless::FramePixel(kYes.left, kYes.top),
                          ToRgb565(c.shades[next].second));
                ++next;
            }
        }
        EXPECT_EQ(next, c.shades.size());
        EXPECT_EQ(label.currentColor, c.target);
        EXPECT_EQ(headless::FramePixel(kYes.left, kYes.top), ToRgb565(c.target));
        EXPECT_EQ(stops, 1);
        EXPECT_TRUE(runningWhenStopped);
        EXPECT_FALSE(label.IsHidden());
        EXPECT_EQ(label.timerId, 0);
        EXPECT_TRUE(stage.form.rootState.timers.empty());
    }
}

TEST_F(EffectLabelTest, NothingShowsBeforeTheFirstTick) {
    Configure(0xFFFFFF, 1000);
    label.SetText("Yes");
    stage.screen.Run(40, 40);
    EXPECT_EQ(ColourBounds(label.GetScreenRect(), 0), label.GetScreenRect());
    Tick();
    // Centring gives kYes: the text is 3 * 8 = 24 wide, (101 - 24) / 2 is cut to 38, (101 - 12) /
    // 2 to 44, and the label's offset of 10 is added. Right and bottom are inclusive.
    EXPECT_EQ(ColourBounds(label.GetScreenRect(), ToRgb565(0x0A0A0A)), kYes);
}

TEST_F(EffectLabelTest, WithoutEffectTimeTheTextShowsAtOnce) {
    // Zero is not handled like a negative time: no timer starts and "stopped" is not sent, while
    // -1000 still takes one tick and sends it.
    Configure(0xFFFFFF, 0);
    label.SetText("Yes");
    EXPECT_EQ(ColourBounds(label.GetScreenRect(), kWhite565), kYes);
    EXPECT_TRUE(stage.form.rootState.timers.empty());
    EXPECT_FALSE(label.IsRunning());
    Tick();
    EXPECT_EQ(stops, 0);
}

TEST_F(EffectLabelTest, NewTextDuringAFadeStopsTheOldOneFirst) {
    Configure(0xFFFFFF, 1000);
    label.SetText("Yes");
    Tick();
    Tick();
    label.SetText("No");
    EXPECT_EQ(stops, 1);
    // The old text was shown once in the target colour; the new one is not drawn yet.
    EXPECT_EQ(ColourBounds(label.GetScreenRect(), kWhite565), kYes);
    EXPECT_EQ(label.currentColor, 0u);
    // An ASSERT, because begin() of an empty map must not be dereferenced in the next lines.
    ASSERT_EQ(stage.form.rootState.timers.size(), 1u);
    EXPECT_EQ(stage.form.rootState.timers.begin()->second.target, &label);
    EXPECT_EQ(stage.form.rootState.timers.begin()->first, label.timerId);
    Tick();
    EXPECT_EQ(label.currentColor, 0x0A0A0Au);  // "No" starts from its own first tick
}

TEST_F(EffectLabelTest, TheTextIsToldOnceWhenItIsShownInFull) {
    using Texts = std::vector<std::string>;
    struct Case {
        std::int32_t milliseconds;
        int ticksBefore;  // ticks after SetText with nothing told
    };
    // The fades end on ticks 25, 10 and 1, so one tick fewer has to stay silent.
    const Case cases[] = {{1000, 24}, {410, 9}, {-1000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        Configure(0xFFFFFF, c.milliseconds);
        headless::ClearAnnouncedTexts();
        label.SetText("Maybe\nlater");
        for (int i = 0; i < c.ticksBefore; ++i) {
            Tick();
        }
        EXPECT_TRUE(headless::AnnouncedTexts().empty());
        Tick();
        EXPECT_FALSE(label.IsRunning());
        EXPECT_EQ(headless::AnnouncedTexts(), Texts{"Maybe\nlater"});
        Tick();
        EXPECT_EQ(headless::AnnouncedTexts().size(), 1u);
    }
}

TEST_F(EffectLabelTest, ATextShownAtOnceIsToldAtOnce) {
    Configure(0xFFFFFF, 0);
    headless::ClearAnnouncedTexts();
    label.SetText("Yes");
    label.SetText("Yes");
    EXPECT_EQ(headless::AnnouncedTexts(), (std::vector<std::string>{"Yes", "Yes"}));
}

TEST_F(EffectLabelTest, AFadeCutShortByANewTextIsNotTold) {
    Configure(0xFFFFFF, 410);
    headless::ClearAnnouncedTexts();
    label.SetText("Yes");
    Tick();
    // "Yes" is drawn in its target colour at this point, yet that does not count as shown in full
    // for the screen reader.
    label.SetText("No");
    for (int i = 0; i < 10; ++i) {
        Tick();
    }
    EXPECT_EQ(headless::AnnouncedTexts(), std::vector<std::string>{"No"});
}

TEST_F(EffectLabelTest, NewTextBeforeTheFirstTickLeavesOneTimer) {
    Configure(0xFFFFFF, 1000);
    label.SetText("Yes");
    label.SetText("No");
    label.SetText("Yes");
    EXPECT_EQ(stage.form.rootState.timers.size(), 1u);
    EXPECT_EQ(stops, 2);
}

TEST(EffectLabelLines, LinesAreCentredAsABlock) {
    struct Line {
        int top;  // relative to the label
        int left;
        int width;
    };
    struct Case {
        int height;
        const char* text;
        std::vector<Line> lines;
    };
    // The block is centred first, then each line by itself. At height 40 two lines take 24, so the
    // tops are 8 and 20; "bbb" is 24 wide and starts at (40 - 24) / 2 = 8. At height 30 three
    // lines take 36, so the first top is -3 and its upper rows are cut off.
    const Case cases[] = {
        {40, "a\nbbb", {{8, 16, 8}, {20, 8, 24}}},
        {30, "a\nbbb\ncc", {{-3, 16, 8}, {9, 8, 24}, {21, 12, 16}}},
        {40, "a\n", {{8, 16, 8}}},  // an empty last line still takes its height
        {40, "", {}},
    };
    TestSkin skin;
    skin.AddFont("f8x12", 8, 12);
    skin.Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FormStage fresh;
        HEffectLabel subject{&fresh.form};
        subject.AddFont(skin.fonts.FindFont("f8x12"));
        subject.SetPosition(10, 10);
        subject.SetWidth(40);
        subject.SetHeight(c.height);
        subject.SetTextColor(0xFFFFFF);
        // With no effect time set the text is drawn inside SetText, so the rows can be read
        // without a tick.
        subject.SetText(c.text);
        for (int row = 0; row < c.height; ++row) {
            // The empty rectangle stands for a row without white pixels, the result expected
            // between, above and below the lines.
            Rect expected{1, 1, 0, 0};
            for (const Line& line : c.lines) {
                if (row >= line.top && row < line.top + 12) {
                    expected = {10 + line.left, 10 + row, 10 + line.left + line.width - 1,
                                10 + row};
                }
            }
            EXPECT_EQ(ColourBounds({10, 10 + row, 49, 10 + row}, kWhite565), expected)
                << "row " << row;
        }
    }
}

TEST_F(EffectLabelTest, ReleaseAfterATapThatBeganOnTheLabelClicks) {
    headless::StylusDown(50, 50);
    // The click depends on where the press began, not on where the release lands.
    headless::StylusUp(150, 115);  // outside the label
    stage.screen.DrainMessages();
    EXPECT_EQ(clicks, 1);
    headless::StylusDown(150, 115);
    headless::StylusUp(50, 50);  // began elsewhere: the label hears nothing
    stage.screen.DrainMessages();
    EXPECT_EQ(clicks, 1);
    headless::Tap(60, 60);
    stage.screen.DrainMessages();
    EXPECT_EQ(clicks, 2);
}

}  // namespace
