/*
 * Runs the kit's preview and reveal commands in process through Kit, decodes the PNGs they write
 * with ReadPng, and compares pixels with what the program draws on the headless device.
 * ProgramFrame supplies the reference: it starts the real form on the same skin folder, optionally
 * taps to reveal an answer, and returns the last frame as 16-bit pixels. Narrowed brings a PNG
 * pixel down to that same format, so both sides compare for equality. The skin comes from
 * WriteSkin in a temporary folder, and the 40x60 size must agree between the skin, the kit's
 * options and the headless screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/application.h"
#include "device/backends/headless/control.h"
#include "device/setup/paths.h"
#include "oracle/main_form.h"
#include "png_reader.h"
#include "skin/pixels.h"
#include "skin_fixture.h"
#include "skintool/session/reveal_run.h"

namespace skintool_test {
namespace {

// The program itself on the headless device, closed at closeAt, with a tap at tapAt that
// reveals "Yes".
std::vector<std::uint16_t> ProgramFrame(const TempFolder& folder, std::uint32_t tapAt,
                                        std::uint32_t closeAt) {
    // The headless device has process-wide state, so it is reset before the size and the program's
    // location are set. All input is queued ahead, because RunApplication keeps control until the
    // close event ends it.
    headless::Reset();
    headless::SetScreenSize(40, 60);
    device::SetProgramLocation(u"\\Program Files\\Oraculix\\oraculix", folder.Host());
    HApplication application;
    OraculixMainForm form;
    form.answers = {"Yes"};
    // A tapAt of 0 means no tap, which leaves the start screen. The point (20, 25) lies inside the
    // skin's MessageRect, columns 0 to 39 and rows 10 to 39.
    if (tapAt > 0) {
        headless::InjectAt(tapAt, {backend::InputEvent::Kind::StylusDown, 20, 25, 0});
        headless::InjectAt(tapAt, {backend::InputEvent::Kind::StylusUp, 20, 25, 0});
    }
    headless::InjectAt(closeAt, {backend::InputEvent::Kind::CloseRequested});
    RunApplication(application, form, nullptr);
    return headless::Frame();
}

// Reads the top left pixel of the zoomed square for screen pixel (x, y) and drops the low bits of
// its components: 5 bits of red, 6 of green and 5 of blue remain. For example 0x203080 gives 4, 12
// and 16, packed as 0x2190.
std::uint16_t Narrowed(const Decoded& image, int x, int y, int zoom) {
    // With a zoom of 3 and a width of 120, pixel (1, 1) starts at byte (3 * 120 + 3) * 3 = 1089.
    const std::size_t at = (static_cast<std::size_t>(y * zoom) * image.width + x * zoom) * 3;
    return static_cast<std::uint16_t>((image.rgb[at] >> 3) << 11 | (image.rgb[at + 1] >> 2) << 5 |
                                      image.rgb[at + 2] >> 3);
}

TEST(Preview, IsTheProgramsFramePixelForPixel) {
    TempFolder folder;
    WriteSkin(folder);
    const std::string out = folder.Host() + "/start.png";
    ASSERT_EQ(Kit({"preview", folder.Host(), out, "--zoom", "3", "--screen", "40x60"}).status, 0);
    const Decoded image = ReadPng(out);
    // ReadPng returns a width of 0 and no bytes for a file it cannot open, so the size is asserted
    // before the loops index the picture.
    ASSERT_EQ(image.width, 120);
    ASSERT_EQ(image.height, 180);
    const std::vector<std::uint16_t> frame = ProgramFrame(folder, 0, 100);
    ASSERT_EQ(frame.size(), 40u * 60u);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(Narrowed(image, x, y, 3), frame[static_cast<std::size_t>(y * 40 + x)])
                << x << ", " << y;
        }
    }
    // Every pixel of a zoomed square is the same, and 0x1F widens to 255.
    EXPECT_EQ(image.rgb[0], image.rgb[3 * 2]);
}

TEST(Preview, AnAnswerAtATimeIsTheProgramsShadeOfThatTick) {
    TempFolder folder;
    WriteSkin(folder);
    const std::string out = folder.Host() + "/answer.png";
    // No zoom is given, so screen and picture coordinates are the same below, and 82 ms is two
    // ticks of 41 ms.
    ASSERT_EQ(
        Kit({"preview", folder.Host(), out, "--answer", "Yes", "--at", "82", "--screen", "40x60"})
            .status,
        0);
    const Decoded image = ReadPng(out);
    // Tick 2 of a 400 ms reveal of 0xFFE7A6: each component x 0.082 / 0.4, truncated.
    const std::uint32_t shade = (255 * 82 / 400) << 16 | (0xE7 * 82 / 400) << 8 | (0xA6 * 82 / 400);
    // The components come to 52, 47 and 34. Three 2-pixel cells centred in 40 columns start at 17,
    // and a 2-pixel line centred in rows 10 to 39 starts at 24, so (17, 24) is the answer's top
    // left corner.
    EXPECT_EQ(Narrowed(image, 17, 24, 1), ToRgb565(shade));
}

TEST(Reveal, HoldsEveryTickToTheEnd) {
    TempFolder folder;
    WriteSkin(folder);
    skintool::SkinSession session(folder.Host(), {40, 60});
    const std::string answer = "Yes";
    // Starts as true so that the EXPECT_FALSE below proves the call cleared it.
    bool cut = true;
    const std::vector<skintool::RevealFrame> frames =
        skintool::RevealFrames(session, &answer, 10, cut);
    ASSERT_EQ(frames.size(), 10u);  // 41 ms ticks; the tenth reaches 400 ms
    EXPECT_FALSE(cut);
    // Nine ticks reach just 369 of the 400 ms, so the limit ends the reveal early. The returned
    // frames are dropped; the checks below still use the ten from the first call.
    skintool::RevealFrames(session, &answer, 9, cut);
    EXPECT_TRUE(cut);
    EXPECT_EQ(frames.front().at, 41u);
    EXPECT_EQ(frames.back().at, 410u);
    EXPECT_EQ(frames.back().pixels[24 * 40 + 17], ToRgb565(0xFFE7A6));
    // The tap comes at 100 ms and the close 600 ms later, which leaves 200 ms after the 400 ms
    // reveal for the program to settle on the full colour.
    const std::vector<std::uint16_t> program = ProgramFrame(folder, 100, 100 + 600);
    for (std::size_t i = 0; i < program.size(); ++i) {
        ASSERT_EQ(frames.back().pixels[i], program[i]) << i;
    }
    const std::string out = folder.Host() + "/reveal.png";
    ASSERT_EQ(Kit({"reveal", folder.Host(), out, "--answer", "Yes", "--screen", "40x60"}).status,
              0);
    // The sheet must be wider than six unscaled frames side by side, 240 pixels; a file that
    // cannot be opened has width 0 and fails too.
    EXPECT_GT(ReadPng(out).width, 6 * 40);
}

// A broken skin still gives its picture, and one line says how much check finds in it; a
// clean skin on the program's own screen gives no line at all.
TEST(Preview, ABrokenSkinIsSaidInOneLine) {
    TempFolder empty;
    TempFolder clean;
    WriteSkin(clean);
    // These runs pass no --screen, so the fixture's 40x60 background is replaced by one of
    // 240x320.
    clean.Write("background.bmp", testing_support::BmpTrueColor(
                                      240, 320, std::vector<std::uint32_t>(240 * 320, 0x203080)));
    TempFolder out;
    for (const char* command : {"preview", "reveal"}) {
        const Result broken = Kit({command, empty.Host(), out.Host() + "/empty.png"});
        EXPECT_EQ(broken.status, 0) << command << broken.err;
        EXPECT_EQ(std::count(broken.err.begin(), broken.err.end(), '\n'), 1) << broken.err;
        const std::string said = std::string("oraculix-skin ") + command +
                                 ": warning: `oraculix-skin check " + empty.Host() + "` finds ";
        // Searching backwards from position 0 can match just at the start, so the warning has to
        // open the output.
        EXPECT_EQ(broken.err.rfind(said, 0), 0u) << broken.err;
        EXPECT_NE(broken.err.find(" errors and "), std::string::npos) << broken.err;
        const Result fine = Kit({command, clean.Host(), out.Host() + "/clean.png"});
        EXPECT_EQ(fine.status, 0) << command;
        EXPECT_EQ(fine.err, "") << command;
    }
}

TEST(Preview, BadInputIsAClearMessageAndNoFile) {
    TempFolder folder;
    WriteSkin(folder);
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // The cases that get as far as naming a writable output share this path, so one look after the
    // loop shows whether a refused command left a picture.
    const std::string out = folder.Host() + "/out.png";
    // Status 2 stands for arguments or input that are refused, status 1 for a picture that cannot
    // be written.
    const Case cases[] = {
        {{"preview", folder.Host()}, 2, "expects a skin folder and an output .png"},
        {{"preview", folder.Host() + "/none", out}, 2, "none: does not exist"},
        {{"preview", folder.Host() + "/current.mui", out},
         2,
         "current.mui: is a file, not a folder"},
        {{"preview", folder.Host(), out, "--zoom", "0"}, 2, "--zoom takes a whole number"},
        {{"preview", folder.Host(), out, "--at", "-5"}, 2, "--at takes milliseconds"},
        {{"preview", folder.Host(), out, "--answer", "\xE2\x98\x83"},
         2,
         "--answer cannot be shown: no code page the program supports holds `\xE2\x98\x83`"},
        {{"preview", folder.Host(), out, "--answer", "\xD7\xA9"}, 2, "written right to left"},
        {{"preview", folder.Host(), out, "--language", "xx"}, 2, "no language xx in "},
        {{"preview", folder.Host(), out, "--screen", "0x10"}, 2, "--screen takes"},
        {{"preview", folder.Host(), folder.Host() + "/no/such/folder.png"}, 1, "cannot write"},
        {{"reveal", folder.Host(), out, "--zoom", "2"}, 2, "unknown option --zoom"},
    };
    for (const Case& c : cases) {
        const Result result = Kit(c.args);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
    // The missing parent folder must not be created on the way to the failed write.
    EXPECT_FALSE(std::filesystem::exists(folder.Host() + "/no"));
}

}  // namespace
}  // namespace skintool_test
