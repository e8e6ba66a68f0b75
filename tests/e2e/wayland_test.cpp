// The program on a Wayland-only session: weston, nested in the test's private Xvfb through
// its X11 backend (which gives it a seat), the program with SDL_VIDEODRIVER=wayland and no
// DISPLAY. Weston's output is an X window: its pixels are read back from the X server, and
// XTest input sent to it reaches weston as its seat's pointer and keyboard.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "e2e/fixture_skin.h"
#include "e2e/headless_frame.h"
#include "e2e/session.h"
#include "skin/pixels.h"

namespace e2e {
namespace {

using Skin = FixtureSkin;

constexpr char kSocket[] = "oraculix-test";
constexpr int kOutputWidth = 800;
constexpr int kOutputHeight = 600;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (end > start && access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Where a width x height frame whose pixels are expected(x, y) lies on the capture; false
// when it is nowhere on it, exactly.
bool FindFrame(const Capture& capture, int width, int height,
               const std::function<std::uint16_t(int, int)>& expected, int& left, int& top) {
    const std::uint16_t corner = expected(0, 0);
    const std::uint16_t middle = expected(width / 2, height / 2);
    for (int y = 0; y + height <= capture.height; ++y) {
        for (int x = 0; x + width <= capture.width; ++x) {
            if (capture.Rgb565At(x, y) == corner &&
                capture.Rgb565At(x + width / 2, y + height / 2) == middle &&
                CountMismatches(capture, width, height, expected, x, y) == 0) {
                left = x;
                top = y;
                return true;
            }
        }
    }
    return false;
}

class Wayland : public Session {
  protected:
    void SetUp() override {
        if (!OnPath("weston")) {
            GTEST_SKIP() << "weston is not installed (Debian package weston): the program is not "
                            "tried on Wayland";
        }
        Session::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // libwayland's sockets live in the session's runtime folder, which only its user may
        // enter.
        runtime = temporary.HostPath("runtime");
        ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
        ASSERT_TRUE(weston.Start(
            "weston",
            {"--backend=x11-backend.so", "--shell=kiosk-shell.so",
             std::string("--socket=") + kSocket, "--no-config", "--idle-time=0",
             "--width=" + std::to_string(kOutputWidth),
             "--height=" + std::to_string(kOutputHeight)},
            {{"DISPLAY", x.Name()}, {"WAYLAND_DISPLAY", ""}, {"XDG_RUNTIME_DIR", runtime}},
            temporary.HostPath("weston.txt")));
        output = x.WaitForWindowOfSize(kOutputWidth, kOutputHeight, kStartLimit);
        ASSERT_NE(output, 0u) << "weston showed no output window:\n"
                              << ReadWholeFile(temporary.HostPath("weston.txt"));
        ASSERT_TRUE(
            WaitUntil([&] { return std::filesystem::exists(runtime + "/" + std::string(kSocket)); },
                      kStartLimit));
        outputPlace = x.Place(output);
        PointerAway();
    }

    std::map<std::string, std::string> OnWayland() {
        return {{"DISPLAY", ""},
                {"WAYLAND_DISPLAY", kSocket},
                {"SDL_VIDEODRIVER", "wayland"},
                {"XDG_RUNTIME_DIR", runtime}};
    }

    // Starts the program of folder on weston and waits until its frame shows exactly
    // somewhere on weston's output; false (with the reason recorded) when it does not.
    bool StartShowing(ChildProcess& program, const std::string& folder, int width, int height,
                      const std::function<std::uint16_t(int, int)>& expected) {
        if (!Start(program, folder, OnWayland())) {
            ADD_FAILURE() << "the program could not be started";
            return false;
        }
        const bool shown = WaitForPixels(output, [&](const Capture& c) {
            return FindFrame(c, width, height, expected, left, top);
        });
        if (!shown) {
            ADD_FAILURE() << "the frame never showed exactly on weston's output; the program "
                          << (program.Running() ? "still runs" : "has ended") << ":\n"
                          << ReadWholeFile(OutputFile(folder));
        }
        return shown;
    }

    // Puts weston's pointer at (outputX, outputY) of its output. Weston takes only motion by
    // how far X's pointer moved, held inside the output, but the place itself when X's
    // pointer enters the output window: so the pointer leaves the window and comes back in
    // there. X hands weston the crossing and every later input event in the order they were
    // made, so nothing needs to be waited for.
    void EnterOutputAt(int outputX, int outputY) {
        // Beside the output on the side where the desktop has room.
        const int outside =
            outputPlace.x > 0 ? outputPlace.x - 1 : outputPlace.x + outputPlace.width;
        x.MovePointer(outside, outputPlace.y + outputY);
        x.MovePointer(outputPlace.x + outputX, outputPlace.y + outputY);
    }

    // The pointer in the corner of weston's output, its picture drawn off the output.
    void PointerAway() { EnterOutputAt(outputPlace.width - 1, outputPlace.height - 1); }

    // Entered one pixel short and moved over the last one, so that the place reaches the
    // program as a motion of its own as well as with the entry.
    void PointAt(int deviceX, int deviceY) {
        EnterOutputAt(left + deviceX - 1, top + deviceY);
        x.MovePointer(outputPlace.x + left + deviceX, outputPlace.y + top + deviceY);
    }

    void Tap(int deviceX, int deviceY) {
        PointAt(deviceX, deviceY);
        x.Button(true);
        x.Button(false);
    }

    bool Shows(int width, int height, const std::function<std::uint16_t(int, int)>& expected) {
        return WaitForPixels(output, [&](const Capture& c) {
            return CountMismatches(c, width, height, expected, left, top) == 0;
        });
    }

    std::string runtime;
    ChildProcess weston;
    Window output = 0;
    WindowPlace outputPlace;
    int left = -1;  // where the program's screen lies on weston's output
    int top = -1;
};

std::uint16_t FrameWithAnswer(int x, int y) {
    return Skin::IsAnswerPixel(x, y) ? ToRgb565(Skin::kAnswerColor) : Skin::FirstFramePixel(x, y);
}

TEST_F(Wayland, FirstFrameIsTheHeadlessDevicesFramePixelForPixel) {
    constexpr int kWidth = 240;
    constexpr int kHeight = 320;
    const std::string folder = MakeProgramFolder("default", ORACULIX_DEFAULT_SKIN);
    const std::vector<std::uint16_t> expected = HeadlessFirstFrame(folder, kWidth, kHeight);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kWidth * kHeight));
    ChildProcess program;
    ASSERT_TRUE(StartShowing(program, folder, kWidth, kHeight,
                             [&](int px, int py) { return expected[py * kWidth + px]; }));
    program.Stop(kExitLimit);
}

TEST_F(Wayland, KeyShowsTheAnswerAndSigtermEndsWithZero) {
    const std::string folder = MakeFixtureFolder();
    ChildProcess program;
    ASSERT_TRUE(StartShowing(program, folder, Skin::kScreenWidth, Skin::kScreenHeight,
                             Skin::FirstFramePixel));
    // X gives the keys to the window under the pointer: weston's output.
    PointerAway();
    x.KeyTap("space");
    EXPECT_TRUE(Shows(Skin::kScreenWidth, Skin::kScreenHeight, FrameWithAnswer))
        << CountMismatches(x.Grab(output), Skin::kScreenWidth, Skin::kScreenHeight, FrameWithAnswer,
                           left, top)
        << " pixels differ from the frame with the answer after the key";
    EXPECT_TRUE(WaitUntil([&] { return AudioHasSound(folder); }, kShowLimit));
    kill(program.Pid(), SIGTERM);
    ExpectExitZero(program);
}

// Weston draws its pointer's picture over the output at the pointer: the whole frame is
// compared only with the pointer away, the pressed button at a pixel above and left of it.
bool PressedAt(const Capture& capture, int left, int top) {
    return capture.Rgb565At(left + Skin::kButtonX + 5, top + Skin::kButtonY + 5) ==
           ToRgb565(Skin::kPressedFace);
}

constexpr int kCancelX = Skin::kButtonX + Skin::kButtonWidth / 2;
constexpr int kCancelY = Skin::kButtonY + Skin::kButtonHeight / 2;

TEST_F(Wayland, TapShowsTheAnswerPixelForPixelAndCancelEndsWithZero) {
    const std::string folder = MakeFixtureFolder();
    ChildProcess program;
    ASSERT_TRUE(StartShowing(program, folder, Skin::kScreenWidth, Skin::kScreenHeight,
                             Skin::FirstFramePixel));
    EXPECT_FALSE(AudioHasSound(folder));
    Tap(Skin::kAreaLeft + 5, Skin::kAreaTop + 5);
    EXPECT_TRUE(WaitUntil([&] { return AudioHasSound(folder); }, kShowLimit))
        << "the tap on the answer area played nothing";
    PointerAway();
    EXPECT_TRUE(Shows(Skin::kScreenWidth, Skin::kScreenHeight, FrameWithAnswer))
        << CountMismatches(x.Grab(output), Skin::kScreenWidth, Skin::kScreenHeight, FrameWithAnswer,
                           left, top)
        << " pixels differ from the frame with the answer after the tap";
    // From the corner back onto the program: a second entry, over the first one's place.
    PointAt(kCancelX, kCancelY);
    x.Button(true);
    EXPECT_TRUE(WaitForPixels(output, [&](const Capture& c) { return PressedAt(c, left, top); }))
        << "Cancel did not show pressed under the pointer";
    x.Button(false);
    ExpectExitZero(program);
}

TEST_F(Wayland, TapOnCancelEndsWithZeroAndPlaysNothing) {
    const std::string folder = MakeFixtureFolder();
    ChildProcess program;
    ASSERT_TRUE(StartShowing(program, folder, Skin::kScreenWidth, Skin::kScreenHeight,
                             Skin::FirstFramePixel));
    Tap(kCancelX, kCancelY);
    ExpectExitZero(program);
    EXPECT_FALSE(AudioHasSound(folder));
}

TEST_F(Wayland, SecondStartEndsWithZeroAndSaysWhetherTheWindowCameForward) {
    const std::string folder = MakeFixtureFolder();
    ChildProcess first;
    ASSERT_TRUE(StartShowing(first, folder, Skin::kScreenWidth, Skin::kScreenHeight,
                             Skin::FirstFramePixel));
    const std::size_t said = ReadWholeFile(OutputFile(folder)).size();
    ChildProcess second;
    ASSERT_TRUE(Start(second, folder, OnWayland()));
    ExpectExitZero(second);
    // Weston offers no activation: a window cannot be brought to the front there.
    EXPECT_EQ(ReadWholeFile(OutputFile(folder)).substr(said),
              "oraculix is already running; its window could not be brought to the front "
              "(the display server does not let programs do that)\n");
    EXPECT_TRUE(first.Running());
    first.Stop(kExitLimit);
}

TEST_F(Wayland, ALostCompositorEndsTheProgramWithOneLine) {
    const std::string folder = MakeFixtureFolder();
    ChildProcess program;
    ASSERT_TRUE(StartShowing(program, folder, Skin::kScreenWidth, Skin::kScreenHeight,
                             Skin::FirstFramePixel));
    const std::size_t said = ReadWholeFile(OutputFile(folder)).size();
    weston.Kill();
    int exitCode = -1;
    ASSERT_TRUE(program.WaitForExit(kExitLimit, exitCode)) << "the program did not end";
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(ReadWholeFile(OutputFile(folder)).substr(said),
              "oraculix: the display server went away; ending.\n");
}

}  // namespace
}  // namespace e2e
