// The window on the desktop: whole-number zoom, resizing, and no display server at all.
#include <gtest/gtest.h>

#include <map>
#include <string>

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

    // Starts the program with changes to its environment and returns its window, which must
    // be width x height; 0 when there is none.
    Window StartSized(const std::map<std::string, std::string>& changes, int width, int height) {
        if (!Start(program, folder, changes)) {
            ADD_FAILURE() << "the program did not start";
            return 0;
        }
        const Window window = WaitForWindow(program);
        if (window != 0) {
            const WindowPlace place = x.Place(window);
            EXPECT_EQ(place.width, width);
            EXPECT_EQ(place.height, height);
        }
        return window;
    }

    std::string folder;
    ChildProcess program;
};

TEST_F(DesktopWindow, UnsetZoomFitsTheDesktopWithWholePixels) {
    // A 1024 x 768 desktop holds the 240 x 320 screen twice, not three times.
    const Window window = StartSized({{"HANDHELD_ZOOM", ""}}, 480, 640);
    ASSERT_NE(window, 0u);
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
    const Window window = StartSized({{"HANDHELD_SCREEN", "320x240"}}, 320, 240);
    ASSERT_NE(window, 0u);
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
