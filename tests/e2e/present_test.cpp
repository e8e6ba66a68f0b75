// The frame on a large window: at zoom 3 only what changed is sent to the display server,
// and the whole window stays right after a change of size and after being uncovered.
#include <gtest/gtest.h>

#include "e2e/fixture_skin.h"
#include "e2e/session.h"
#include "skin/pixels.h"

namespace e2e {
namespace {

using Skin = FixtureSkin;

constexpr int kWidth = Skin::kScreenWidth;
constexpr int kHeight = Skin::kScreenHeight;
constexpr int kZoom = 3;

std::uint16_t FrameWithAnswer(int x, int y) {
    return Skin::IsAnswerPixel(x, y) ? ToRgb565(Skin::kAnswerColor) : Skin::FirstFramePixel(x, y);
}

// Every pixel of the capture: the screen at (left, top) scaled by kZoom, black around it.
bool ShowsWhole(const Capture& c, const std::function<std::uint16_t(int, int)>& frame, int left,
                int top) {
    if (CountMismatches(c, kWidth, kHeight, frame, left, top, kZoom) != 0) {
        return false;
    }
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const bool onScreen =
                x >= left && x < left + kWidth * kZoom && y >= top && y < top + kHeight * kZoom;
            if (!onScreen && c.At(x, y) != 0) {
                return false;
            }
        }
    }
    return true;
}

class Present : public Session {
  protected:
    // A desktop that holds the screen three times.
    void SetUp() override {
        ASSERT_TRUE(x.Start(1600, 1200, temporary.HostPath("xvfb.txt"))) << x.Failure();
    }
};

TEST_F(Present, ZoomThreeStaysExactAfterAnAnswerAResizeAndAnExposure) {
    const std::string folder = MakeFixtureFolder();
    ChildProcess program;
    ASSERT_TRUE(Start(program, folder, {{"HANDHELD_ZOOM", std::to_string(kZoom)}}));
    const Window window = WaitForWindow(program);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitForPixels(window, [](const Capture& c) {
        return ShowsWhole(c, Skin::FirstFramePixel, 0, 0);
    })) << Describe(window);
    x.MoveResize(window, 0, 0, kWidth * kZoom, kHeight * kZoom);
    WindowPlace place = x.Place(window);

    // The answer fades in by frames of the answer area alone.
    x.Tap(place.x + (Skin::kAreaLeft + 5) * kZoom, place.y + (Skin::kAreaTop + 5) * kZoom);
    EXPECT_TRUE(WaitForPixels(
        window, [](const Capture& c) { return ShowsWhole(c, FrameWithAnswer, 0, 0); }))
        << CountMismatches(x.Grab(window), kWidth, kHeight, FrameWithAnswer, 0, 0, kZoom)
        << " pixels differ from the frame with the answer";

    // 40 columns and 50 rows to spare: the screen moves to the middle, margins black.
    x.MoveResize(window, 0, 0, kWidth * kZoom + 40, kHeight * kZoom + 50);
    EXPECT_TRUE(WaitForPixels(
        window, [](const Capture& c) { return ShowsWhole(c, FrameWithAnswer, 20, 25); }))
        << "expected the frame with the answer centred; " << Describe(window);

    // Covered in part and uncovered: drawn anew, the margins too.
    place = x.Place(window);
    x.CoverAndUncover({place.x + 10, place.y + 10, 300, 500});
    EXPECT_TRUE(WaitForPixels(
        window, [](const Capture& c) { return ShowsWhole(c, FrameWithAnswer, 20, 25); }))
        << "expected the uncovered part drawn again; " << Describe(window);

    x.RequestClose(window);
    ExpectExitZero(program);
}

}  // namespace
}  // namespace e2e
