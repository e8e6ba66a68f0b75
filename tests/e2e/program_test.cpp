// The program as a user meets it, on a fixture skin whose every pixel is known.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/fixture_skin.h"
#include "e2e/session.h"
#include "skin/pixels.h"

namespace e2e {
namespace {

using Skin = FixtureSkin;

constexpr int kWidth = Skin::kScreenWidth;
constexpr int kHeight = Skin::kScreenHeight;

// The answer's pixels replace those of the first frame and everything else must stay as it was, so
// a stray change anywhere fails the comparison.
std::uint16_t FrameWithAnswer(int x, int y) {
    return Skin::IsAnswerPixel(x, y) ? ToRgb565(Skin::kAnswerColor) : Skin::FirstFramePixel(x, y);
}

bool ShowsFirstFrame(const Capture& capture) {
    return CountMismatches(capture, kWidth, kHeight, Skin::FirstFramePixel) == 0;
}

bool ShowsAnswer(const Capture& capture) {
    return CountMismatches(capture, kWidth, kHeight, FrameWithAnswer) == 0;
}

bool ButtonShows(const Capture& capture, std::uint32_t face) {
    // The centre of the button, away from its colour-keyed corners.
    return capture.Rgb565At(Skin::kButtonX + Skin::kButtonWidth / 2,
                            Skin::kButtonY + Skin::kButtonHeight / 2) == ToRgb565(face);
}

// StartOnFixture fills folder, window and place, and the tap helpers add place to their
// coordinates, so it must run before any of them.
class Program : public Session {
  protected:
    // Starts the program on the fixture skin and waits for its first frame.
    void StartOnFixture(const std::map<std::string, std::string>& changes = {}) {
        folder = MakeFixtureFolder();
        ASSERT_TRUE(Start(program, folder, changes));
        window = WaitForWindow(program);
        ASSERT_NE(window, 0u);
        // Waiting for the exact first frame keeps a test from tapping before the program has drawn
        // itself.
        ASSERT_TRUE(WaitForPixels(window, ShowsFirstFrame))
            << CountMismatches(x.Grab(window), kWidth, kHeight, Skin::FirstFramePixel)
            << " pixels differ from the skin; " << Describe(window);
        place = x.Place(window);
    }

    // Turns a point on the device's screen into one on the desktop. The window is shown unscaled,
    // so with its corner at (100, 50) the device point (5, 5) is tapped at (105, 55).
    void TapScreen(int deviceX, int deviceY) { x.Tap(place.x + deviceX, place.y + deviceY); }
    void TapAnswerArea() { TapScreen(Skin::kAreaLeft + 5, Skin::kAreaTop + 5); }
    void TapCancel() {
        TapScreen(Skin::kButtonX + Skin::kButtonWidth / 2,
                  Skin::kButtonY + Skin::kButtonHeight / 2);
    }

    std::string folder;
    ChildProcess program;
    Window window = 0;
    WindowPlace place;
};

TEST_F(Program, FirstFrameShowsTheSkinExactlyInAnActiveWindow) {
    StartOnFixture();
    EXPECT_EQ(place.width, kWidth);
    EXPECT_EQ(place.height, kHeight);
    // The focus can arrive after the window is shown, so it is polled for instead of read once.
    EXPECT_TRUE(WaitUntil([&] { return x.FocusedWindow() == window; }, kShowLimit))
        << "the window did not get the keyboard";
}

TEST_F(Program, TapOnTheAnswerAreaPlaysTheSoundAndShowsTheAnswer) {
    StartOnFixture();
    // Silence before the tap shows that the sound found afterwards came from the tap.
    EXPECT_FALSE(AudioHasSound(folder));
    TapAnswerArea();
    EXPECT_TRUE(WaitUntil([&] { return AudioHasSound(folder); }, kShowLimit))
        << "the disk audio driver wrote only silence";
    EXPECT_TRUE(WaitForPixels(window, ShowsAnswer))
        << CountMismatches(x.Grab(window), kWidth, kHeight, FrameWithAnswer)
        << " pixels differ from the frame with the answer";
    TapCancel();
    ExpectExitZero(program);
}

TEST_F(Program, KeyReleaseAsks) {
    StartOnFixture();
    // A key goes to the window that has the focus, so one sent earlier could be lost.
    ASSERT_TRUE(WaitUntil([&] { return x.FocusedWindow() == window; }, kShowLimit));
    x.KeyTap("space");
    EXPECT_TRUE(WaitForPixels(window, ShowsAnswer));
    EXPECT_TRUE(WaitUntil([&] { return AudioHasSound(folder); }, kShowLimit));
}

TEST_F(Program, CancelReleasedOutsideKeepsRunningAndATapOnItEndsWithZero) {
    StartOnFixture();
    // Press and release are sent apart, so that the pointer can move in between. The point lies 10
    // pixels inside the button in both directions.
    x.MovePointer(place.x + Skin::kButtonX + 10, place.y + Skin::kButtonY + 10);
    x.Button(true);
    EXPECT_TRUE(
        WaitForPixels(window, [](const Capture& c) { return ButtonShows(c, Skin::kPressedFace); }));
    // Dragged off the window altogether before letting go.
    x.MovePointer(place.x - 20, place.y - 20);
    x.Button(false);
    EXPECT_TRUE(WaitForPixels(window, [](const Capture& c) {
        return ButtonShows(c, Skin::kFocusedFace);
    })) << "the button should be released and keep the focus the tap gave it";
    // Still running and answering.
    x.KeyTap("Return");
    // The expected frame differs from the first in two ways: the answer is shown, and the button
    // keeps the focus. A pixel that had the normal face colour is therefore expected in the
    // focused one, and the rest as in the first frame.
    EXPECT_TRUE(WaitForPixels(window, [](const Capture& c) {
        return CountMismatches(c, kWidth, kHeight, [](int px, int py) {
                   if (Skin::IsAnswerPixel(px, py)) {
                       return ToRgb565(Skin::kAnswerColor);
                   }
                   const std::uint16_t normal = ToRgb565(Skin::kNormalFace);
                   const std::uint16_t shown = Skin::FirstFramePixel(px, py);
                   return shown == normal ? ToRgb565(Skin::kFocusedFace) : shown;
               }) == 0;
    }));
    // Checked before Cancel is tapped, so that the exit below can be put down to that tap and not
    // to the earlier release outside.
    EXPECT_TRUE(program.Running());
    TapCancel();
    ExpectExitZero(program);
}

TEST_F(Program, TapOnCancelEndsWithZeroAndPlaysNothing) {
    StartOnFixture();
    TapCancel();
    ExpectExitZero(program);
    // Looked at only after the program has ended, when no more sound can be written.
    EXPECT_FALSE(AudioHasSound(folder));
}

TEST_F(Program, CloseButtonEndsWithZero) {
    StartOnFixture();
    x.RequestClose(window);
    ExpectExitZero(program);
}

TEST_F(Program, WithoutAnySkinFileItStartsAndCloses) {
    const std::string empty = MakeProgramFolder("empty");
    // A process of its own, because the fixture's program is tied to the fixture skin by
    // StartOnFixture.
    ChildProcess bare;
    ASSERT_TRUE(Start(bare, empty));
    const Window shown = WaitForWindow(bare);
    ASSERT_NE(shown, 0u);
    x.RequestClose(shown);
    ExpectExitZero(bare);
}

TEST_F(Program, WithoutAnAudioDeviceItRunsSilentAndSaysSoOnce) {
    // The sound card's own driver when there is no card, else one that does not exist.
    const bool noCard = !std::filesystem::exists("/dev/snd");
    // Where there is a card the alsa driver might open it, so a name that no driver has is used to
    // make opening fail there too.
    StartOnFixture({{"SDL_AUDIODRIVER", noCard ? "alsa" : "no-such-driver"}});
    TapAnswerArea();
    ASSERT_TRUE(WaitForPixels(window, ShowsAnswer));
    // Asks a second time, so the test can tell a message given once from one repeated at each
    // answer.
    x.KeyTap("space");
    TapCancel();
    ExpectExitZero(program);
    // Read after the exit, so the output is complete, including whatever was said on the way out.
    const std::string output = ReadWholeFile(OutputFile(folder));
    const std::size_t first = output.find("no sound");
    ASSERT_NE(first, std::string::npos) << output;
    // The search goes on one character past the first match, so it finds only a second message.
    EXPECT_EQ(output.find("no sound", first + 1), std::string::npos) << output;
    // Only the program's own line: nothing of the audio library's.
    EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
}

}  // namespace
}  // namespace e2e
