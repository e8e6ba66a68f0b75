// The Windows program under wine: the frames its window shows are the headless device's
// frames, whatever the input; one copy per session; skin files are outside input there too.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "device/backends/backend.h"
#include "e2e/fixture_skin.h"
#include "skin/pixels.h"
#include "wine/frame_log.h"
#include "wine/wine_session.h"

namespace wine {
namespace {

using Skin = e2e::FixtureSkin;
using e2e::CountMismatches;

constexpr int kWidth = Skin::kScreenWidth;
constexpr int kHeight = Skin::kScreenHeight;

// The frame a fade ends on: the fixture's answer pixels in their full colour as 16-bit RGB565, all
// other pixels as in the first frame. A plain function, so that it can be passed as the frame
// pointer that Shows takes.
std::uint16_t FrameWithAnswer(int x, int y) {
    return Skin::IsAnswerPixel(x, y) ? ToRgb565(Skin::kAnswerColor) : Skin::FirstFramePixel(x, y);
}

// True only when not one of the kWidth by kHeight pixels differs from frame; what lies around the
// screen is left to ShowsCentred.
bool Shows(const Capture& c, std::uint16_t (*frame)(int, int), int left = 0, int top = 0) {
    return CountMismatches(c, kWidth, kHeight, frame, left, top) == 0;
}

// The screen at (left, top) and black everywhere around it.
bool ShowsCentred(const Capture& c, std::uint16_t (*frame)(int, int), int left, int top) {
    if (!Shows(c, frame, left, top)) {
        return false;
    }
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            // The bounds are half-open: with left 20, columns 20 to 20 + kWidth - 1 are screen,
            // while 19 and 20 + kWidth are margin and must be black.
            const bool onScreen = x >= left && x < left + kWidth && y >= top && y < top + kHeight;
            if (!onScreen && c.At(x, y) != 0) {
                return false;
            }
        }
    }
    return true;
}

// Reads the log anew on each call, so it can be polled while the program still writes; a present
// written only in part is not counted yet, as ReadFrameLog leaves it out.
std::size_t CountPresents(const std::string& log) {
    std::size_t count = 0;
    for (const LogRecord& record : ReadFrameLog(log)) {
        count += record.kind == LogRecord::Kind::Present ? 1 : 0;
    }
    return count;
}

// Adds nothing to WineSession but the name these tests are grouped under.
class WindowsProgram : public WineSession {};

// Checks the frames twice: first live, by grabbing the window after each input, then from the log,
// which also holds the short-lived steps of the fades that a grab could miss.
TEST_F(WindowsProgram, TapsAKeyAndCancelGiveTheHeadlessDevicesFrames) {
    const std::string folder = MakeWindowsFolder("fixture");
    const std::string log = folder + "/frames.log";
    ChildProcess program;
    ASSERT_TRUE(StartWindows(program, folder, {{"ORACULIX_FRAME_LOG", log}}));
    const Window window = WaitForAnyWindow(program);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitForPixels(window, [](const Capture& c) {
        return Shows(c, Skin::FirstFramePixel);
    })) << Describe(window);

    // A tap asks: the answer fades in.
    TapAt(window, Skin::kAreaLeft + 5, Skin::kAreaTop + 5);
    EXPECT_TRUE(WaitForPixels(window, [](const Capture& c) { return Shows(c, FrameWithAnswer); }))
        << CountMismatches(x.Grab(window), kWidth, kHeight, FrameWithAnswer)
        << " pixels differ from the frame with the answer";

    // A key asks again: another fade, which ends on the same answer.
    GiveFocus(window);
    // Counted before the key, because the window already shows the answer: waiting for its pixels
    // alone would pass at once without a second fade. With 10 presents here, the wait below ends
    // at 13 or more.
    const std::size_t presents = CountPresents(log);
    x.KeyTap("space");
    EXPECT_TRUE(WaitUntil([&] { return CountPresents(log) > presents + 2; }, e2e::kShowLimit));
    EXPECT_TRUE(WaitForPixels(window, [](const Capture& c) { return Shows(c, FrameWithAnswer); }));

    // Cancel pressed, shown pressed, then let go: the program ends.
    const e2e::WindowPlace place = x.Place(window);
    // The middle of the button within the window; the pointer moves in the display's coordinates,
    // so the window's own place is added to it.
    const int buttonX = Skin::kButtonX + Skin::kButtonWidth / 2;
    const int buttonY = Skin::kButtonY + Skin::kButtonHeight / 2;
    x.MovePointer(place.x + buttonX, place.y + buttonY);
    x.Button(true);
    // The width is checked first, so that no pixel is read beyond the right edge of a narrower
    // grab. Waiting here also keeps the release from following before the pressed button was
    // drawn.
    EXPECT_TRUE(WaitForPixels(window, [&](const Capture& c) {
        return c.width > buttonX && c.Rgb565At(buttonX, buttonY) == ToRgb565(Skin::kPressedFace);
    }));
    x.Button(false);
    ExpectExitZero(program);

    // Every frame the window showed until Cancel, the fades' steps included, is the headless
    // device's. (Cancel's own press and release race the end of the program.)
    const std::vector<LogRecord> records =
        BeforeLastInput(ReadFrameLog(log), static_cast<int>(backend::InputEvent::Kind::StylusDown));
    // Counted over the whole log, not the shortened records: the key's fade must be in the file
    // the replay is built from.
    EXPECT_GT(CountPresents(log), presents + 2);
    const std::vector<std::string> differences =
        ReplayDifferences(records, folder, kWidth, kHeight);
    for (const std::string& difference : differences) {
        ADD_FAILURE() << difference;
    }
    // Only for a failed run: the course of the log, with times counted from its first record. A
    // first record at 5000 and a present at 5120 give \" present@120\"; the unsigned subtraction
    // stays right even if the clock wraps round in between.
    if (!differences.empty()) {
        std::string input;
        for (const LogRecord& record : records) {
            input += record.kind == LogRecord::Kind::Input
                         ? " input " + std::to_string(record.values[0]) + "@" +
                               std::to_string(record.time - records.front().time)
                         : " present@" + std::to_string(record.time - records.front().time);
        }
        ADD_FAILURE() << "the log:" << input;
    }
}

// One copy runs per session, not per folder: the second start comes from a folder of its own and
// must still give way to the first.
TEST_F(WindowsProgram, ASecondStartRaisesTheFirstAndAResizeKeepsTheScreenCentred) {
    const std::string folder = MakeWindowsFolder("fixture");
    ChildProcess first;
    ASSERT_TRUE(StartWindows(first, folder));
    const Window window = WaitForAnyWindow(first);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(
        WaitForPixels(window, [](const Capture& c) { return Shows(c, Skin::FirstFramePixel); }));

    const std::string other = MakeWindowsFolder("second");
    ChildProcess second;
    ASSERT_TRUE(StartWindows(second, other));
    int exitCode = -1;
    // Waited for before its output and the windows are looked at, so that the message is complete
    // and a window of the second copy would have had its chance to show.
    ASSERT_TRUE(second.WaitForExit(e2e::kExitLimit, exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(OutputOf(other),
              "oraculix is already running; its window was brought to the front\n");
    EXPECT_EQ(x.CountWindows(e2e::kTitle), 1);
    // The first still answers.
    TapAt(window, Skin::kAreaLeft + 5, Skin::kAreaTop + 5);
    EXPECT_TRUE(WaitForPixels(window, [](const Capture& c) { return Shows(c, FrameWithAnswer); }));

    // 40 columns and 50 rows to spare: the screen in the middle, margins black.
    x.MoveResize(window, 0, 0, kWidth + 40, kHeight + 50);
    // Half of the spare room goes to each side: 40 / 2 = 20 columns on the left and 50 / 2 = 25
    // rows above. The answer given before the resize must still be there.
    EXPECT_TRUE(WaitForPixels(window, [](const Capture& c) {
        return ShowsCentred(c, FrameWithAnswer, 20, 25);
    })) << Describe(window);

    x.RequestClose(window);
    ExpectExitZero(first);
}

// Three copies in turn: one stopped, one that gives up on it and opens its own window, and one
// that must find the second, not the stopped one.
TEST_F(WindowsProgram, AStoppedCopyIsPassedByAndTheNextStartFindsTheNewOne) {
    const std::string folder = MakeWindowsFolder("fixture");
    ChildProcess stopped;
    ASSERT_TRUE(StartWindows(stopped, folder));
    ASSERT_NE(WaitForAnyWindow(stopped), 0u);
    // SIGSTOP cannot be caught or ignored: the process and its window stay, but it answers
    // nothing. It is sent only once the window is up, so that there is a running copy for the next
    // start to find.
    ASSERT_EQ(kill(stopped.Pid(), SIGSTOP), 0);

    ChildProcess second;
    ASSERT_TRUE(StartWindows(second, MakeWindowsFolder("second")));
    // The stopped copy's window counts too, since the X server keeps it as long as its connection
    // is open; two therefore means that the second copy opened one.
    EXPECT_TRUE(WaitUntil([&] { return x.CountWindows(e2e::kTitle) == 2; }, e2e::kShowLimit));
    EXPECT_EQ(OutputOf(temporary.HostPath("second")),
              "oraculix: another copy is running but has not answered for a second; opening a "
              "window of this one.\n");

    ChildProcess third;
    const std::string thirdFolder = MakeWindowsFolder("third");
    ASSERT_TRUE(StartWindows(third, thirdFolder));
    int exitCode = -1;
    EXPECT_TRUE(third.WaitForExit(e2e::kExitLimit, exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(OutputOf(thirdFolder),
              "oraculix is already running; its window was brought to the front\n");
    // Still two: the third start opened no window of its own.
    EXPECT_EQ(x.CountWindows(e2e::kTitle), 2);
    // A stopped process acts on hardly any signal but SIGKILL until it is continued, so it is let
    // go before the test ends.
    kill(stopped.Pid(), SIGCONT);
}

// The Windows path of a host path, as wine maps the Linux root to drive Z:.
std::string WindowsPath(const std::string& hostPath) {
    std::string path = "Z:" + hostPath;
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
}

TEST_F(WindowsProgram, EveryFormOfSkinPathReadsTheSkinAndPrintsBackslashes) {
    // wine reads the Linux arguments in the locale's encoding.
    const auto Utf8Environment = [&] {
        std::map<std::string, std::string> environment = WineEnvironment(x.Name());
        // LC_ALL outranks LANG and the other LC_ variables, so the encoding is UTF-8 whatever the
        // machine's own settings are.
        environment["LC_ALL"] = "C.UTF-8";
        return environment;
    };
    const std::string folder = MakeWindowsFolder("program", false);
    // A space and two letters outside ASCII, written as UTF-8 bytes. The literal is split because
    // a hex escape takes in every hex digit that follows: the c of \"code\" would otherwise become
    // part of the escape before it.
    const std::string skin = temporary.HostPath(
        "My Skins/\xC3\x9Cn\xC3\xAF"
        "code");
    std::filesystem::create_directories(skin);
    e2e::FixtureSkin::Write(skin);
    const std::string windows = WindowsPath(skin);
    const std::string parent = WindowsPath(temporary.HostPath("My Skins"));
    struct Case {
        const char* what;
        std::string given;
    };
    // Different spellings of the same folder. The extended-length form stays first, as the start
    // with a window below uses cases[0].
    const Case cases[] = {
        {"extended-length", "\\\\?\\" + windows},
        {"with a dot", parent + "\\.\\\xC3\x9Cn\xC3\xAF"
                                "code"},
        {"with slashes", "Z:" + skin},
        {"with a trailing separator", windows + "\\"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.given);
        const std::string output = "languages" + std::to_string(index++) + ".txt";
        ChildProcess listing;
        ASSERT_TRUE(listing.Start(kWine,
                                  {folder + "/oraculix.exe", "--skin", c.given, "--language"},
                                  Utf8Environment(), temporary.HostPath(output)));
        int exitCode = -1;
        ASSERT_TRUE(listing.WaitForExit(e2e::kExitLimit, exitCode))
            << OutputOf(temporary.Host(), output);
        EXPECT_EQ(exitCode, 0);
        const std::string said = OutputOf(temporary.Host(), output);
        EXPECT_EQ(said.find("none"), std::string::npos) << said;
        EXPECT_NE(said.find("current.mui"), std::string::npos) << said;
        // No slash at all may be printed, not even for the case whose path was given with slashes.
        EXPECT_EQ(said.find('/'), std::string::npos) << said;
    }

    ChildProcess program;
    // The listing only showed that the skin's files are found; this start shows that the form is
    // drawn from them, with the path form that Windows does not normalise.
    ASSERT_TRUE(StartWindows(program, folder, {{"LC_ALL", "C.UTF-8"}}, {"--skin", cases[0].given}));
    const Window window = WaitForAnyWindow(program);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(WaitForPixels(window, [](const Capture& c) {
        return Shows(c, Skin::FirstFramePixel);
    })) << Describe(window);
    x.RequestClose(window);
    ExpectExitZero(program);
}

TEST_F(WindowsProgram, TheHelpNamesTheUsersFolderInWindowsWords) {
    const std::string folder = MakeWindowsFolder("program");
    ChildProcess help;
    ASSERT_TRUE(StartWindows(help, folder, {}, {"--help"}));
    int exitCode = -1;
    ASSERT_TRUE(help.WaitForExit(e2e::kExitLimit, exitCode));
    EXPECT_EQ(exitCode, 0);
    const std::string said = OutputOf(folder);
    EXPECT_NE(said.find("%APPDATA%\\Oraculix"), std::string::npos) << said;
    // XDG and .local belong to the Linux way of naming a user's folders and must not turn up in
    // the Windows help.
    EXPECT_EQ(said.find("XDG"), std::string::npos) << said;
    EXPECT_EQ(said.find(".local"), std::string::npos) << said;
}

// Started without a console, as from the Start menu: what ends the program with an error
// shows in a box, and still goes to standard error.
TEST_F(WindowsProgram, AFailureWithoutAConsoleShowsInABox) {
    const std::string folder = MakeWindowsFolder("program");
    ChildProcess program;
    ASSERT_TRUE(StartWindows(program, folder, {}, {"--skin", "C:\\no such skin"}));
    const Window box = x.WaitForWindow(0, e2e::kTitle, e2e::kStartLimit);
    ASSERT_NE(box, 0u) << "no box showed; the program "
                       << (program.Running() ? "still runs" : "has ended");
    // The box holds the program up: it must still run while the box is open, and ends with its
    // error code only after the box is closed.
    EXPECT_TRUE(program.Running());
    x.RequestClose(box);
    int exitCode = -1;
    ASSERT_TRUE(program.WaitForExit(e2e::kExitLimit, exitCode));
    EXPECT_EQ(exitCode, 2);
    EXPECT_EQ(OutputOf(folder), "oraculix: --skin C:\\no such skin: no such folder\n");
}

TEST_F(WindowsProgram, ASecondStartRaisesACoveredFirstAndSaysWhichOptionsItLeaves) {
    const std::string folder = MakeWindowsFolder("fixture");
    ChildProcess first;
    ASSERT_TRUE(StartWindows(first, folder));
    const Window window = WaitForAnyWindow(first);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(
        WaitForPixels(window, [](const Capture& c) { return Shows(c, Skin::FirstFramePixel); }));
    e2e::WindowPlace place = x.Place(window);
    const Window cover = x.Cover(place);
    // The premise of the test: if the cover were not on top to begin with, finding the window
    // above it later would prove nothing.
    ASSERT_TRUE(x.IsAbove(cover, window));

    const std::string other = MakeWindowsFolder("second");
    ChildProcess second;
    // The options are given as --zoom, then --skin, while the message names --skin first: its
    // order does not follow the command line.
    ASSERT_TRUE(StartWindows(second, other, {}, {"--zoom", "2", "--skin", other}));
    int exitCode = -1;
    ASSERT_TRUE(second.WaitForExit(e2e::kExitLimit, exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(OutputOf(other),
              "oraculix is already running; its window was brought to the front; --skin and "
              "--zoom apply to a new start\n");
    // Polled, since the change of stacking may reach the display only after the second program has
    // ended.
    EXPECT_TRUE(WaitUntil([&] { return x.IsAbove(window, cover); }, e2e::kShowLimit));
    x.Uncover(cover);
    x.RequestClose(window);
    ExpectExitZero(first);
}

// A linear congruential generator with a fixed seed: the same bytes on every run, so a failure can
// be repeated. The unsigned state wraps by definition, and the bytes come from bits 16 to 23
// because the low bits of such a generator repeat after short periods.
std::string Junk(std::size_t size) {
    std::string bytes;
    unsigned state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 16);
    }
    return bytes;
}

// Counting from 100000 keeps all keys distinct and equally long: 10000 answers run from a100000 to
// a109999.
std::string ManyAnswers(int count, std::size_t length) {
    std::string mui = "[MAIN]\nName=English\n[ANSWERS]\n";
    for (int i = 0; i < count; ++i) {
        mui += "a" + std::to_string(100000 + i) + "=" + std::string(length, 'x') + "\n";
    }
    return mui;
}

// What the window shows is not compared here: a bad skin may look like anything, but the program
// must open a window, take a tap and end with zero.
TEST_F(WindowsProgram, MalformedSkinsStartAnswerAndEndWithZero) {
    const std::vector<std::string> names{"resources.ini",  "fonts.ini", "OraculixMainForm.ini",
                                         "current.mui",    "cells.ini", "cells.bmp",
                                         "background.bmp", "answer.wav"};
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;  // written over the fixture skin
    };
    std::map<std::string, std::string> empty, junk;
    for (const std::string& name : names) {
        empty[name] = "";
        junk[name] = Junk(5000);
    }
    // Files a case does not name stay the fixture's, so the last three cases change the language
    // file alone; the very last of them has no answers section at all.
    const Case cases[] = {
        {"every skin file empty", empty},
        {"every skin file binary junk", junk},
        {"10 000 answers", {{"current.mui", ManyAnswers(10000, 5)}}},
        {"answers longer than 255 bytes", {{"current.mui", ManyAnswers(3, 400)}}},
        {"a name of 300 characters", {{"current.mui", "[MAIN]\nName=" + std::string(300, 'n')}}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = MakeWindowsFolder("bad" + std::to_string(index++));
        for (const auto& [name, bytes] : c.files) {
            e2e::WriteWholeFile(folder + "/" + name, bytes);
        }
        ChildProcess program;
        ASSERT_TRUE(StartWindows(program, folder));
        const Window window = WaitForAnyWindow(program);
        ASSERT_NE(window, 0u);
        TapAt(window, Skin::kAreaLeft + 5, Skin::kAreaTop + 5);
        x.RequestClose(window);
        ExpectExitZero(program);
        // The window must be gone before the next case starts: a copy still there could take over
        // that start, and its window would be mistaken for the new one.
        EXPECT_TRUE(WaitUntil([&] { return x.CountWindows(e2e::kTitle) == 0; }, e2e::kShowLimit));
    }
}

}  // namespace
}  // namespace wine
