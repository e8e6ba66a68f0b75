// The window on the desktop: whole-number zoom, resizing, and no display server at all.
#include <gtest/gtest.h>

#include "e2e/fixture_skin.h"
#include "e2e/session.h"

namespace e2e {
namespace {

using Skin = FixtureSkin;

class DesktopWindow : public Session {
  protected:
    void SetUp() override {
        Session::SetUp();
        if (!HasFatalFailure()) {
            folder = MakeFixtureFolder();
        }
    }

    // Taps the Cancel button of a screen shown at (left, top) of the window with zoom.
    void TapCancel(Window window, int left, int top, int zoom) {
        const WindowPlace place = x.Place(window);
        const int deviceX = Skin::kButtonX + Skin::kButtonWidth / 2;
        const int deviceY = Skin::kButtonY + Skin::kButtonHeight / 2;
        x.Tap(place.x + left + deviceX * zoom + zoom - 1, place.y + top + deviceY * zoom);
    }

    std::string folder;
    ChildProcess program;
};

TEST_F(DesktopWindow, UnsetZoomFitsTheDesktopWithWholePixels) {
    // A 1024 x 768 desktop holds the 240 x 320 screen twice, not three times.
    ASSERT_TRUE(Start(program, folder, {{"HANDHELD_ZOOM", ""}}));
    const Window window = WaitForWindow(program);
    ASSERT_NE(window, 0u);
    const WindowPlace place = x.Place(window);
    EXPECT_EQ(place.width, 480);
    EXPECT_EQ(place.height, 640);
    EXPECT_TRUE(WaitForPixels(window, [](const Capture& c) {
        return CountMismatches(c, Skin::kScreenWidth, Skin::kScreenHeight, Skin::FirstFramePixel, 0,
                               0, 2) == 0;
    }));
    TapCancel(window, 0, 0, 2);
    ExpectExitZero(program);
}

TEST_F(DesktopWindow, ResizedWindowKeepsWholeZoomCentredAndTapsInDevicePixels) {
    ASSERT_TRUE(Start(program, folder));
    const Window window = WaitForWindow(program);
    ASSERT_NE(window, 0u);
    // 500 x 700 holds zoom 2 with 10 columns and 30 rows to spare.
    x.MoveResize(window, 0, 0, 500, 700);
    EXPECT_TRUE(WaitForPixels(window, [](const Capture& c) {
        return c.width == 500 && c.height == 700 &&
               CountMismatches(c, Skin::kScreenWidth, Skin::kScreenHeight, Skin::FirstFramePixel,
                               10, 30, 2) == 0 &&
               c.At(9, 350) == 0 && c.At(490, 350) == 0 && c.At(250, 29) == 0 &&
               c.At(250, 670) == 0;
    })) << "expected the screen at zoom 2 centred, with black margins";
    TapCancel(window, 10, 30, 2);
    ExpectExitZero(program);
}

TEST_F(DesktopWindow, ScreenSizeSettingSizesTheWindow) {
    ASSERT_TRUE(Start(program, folder, {{"HANDHELD_SCREEN", "320x240"}}));
    const Window window = WaitForWindow(program);
    ASSERT_NE(window, 0u);
    const WindowPlace place = x.Place(window);
    EXPECT_EQ(place.width, 320);
    EXPECT_EQ(place.height, 240);
    x.RequestClose(window);
    ExpectExitZero(program);
}

TEST_F(DesktopWindow, WithoutADisplayServerItSaysWhatToDoAndEndsWithOne) {
    ASSERT_TRUE(Start(program, folder, {{"DISPLAY", ""}}));
    int exitCode = -1;
    ASSERT_TRUE(program.WaitForExit(kExitLimit, exitCode));
    EXPECT_EQ(exitCode, 1);
    const std::string output = ReadWholeFile(OutputFile(folder));
    EXPECT_NE(output.find("no display server"), std::string::npos) << output;
    EXPECT_NE(output.find("xvfb-run"), std::string::npos) << output;
    EXPECT_EQ(output.find('\n'), output.size() - 1) << "expected one line: " << output;
}

}  // namespace
}  // namespace e2e
