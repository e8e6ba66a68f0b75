// What `make valgrind` runs: the real program under Valgrind's memcheck, driven by taps, keys
// and Cancel, ending with 0 and with no byte definitely lost in the program's own code (the
// suppression file names what SDL, Mesa, X and D-Bus keep by design). Skipped in the usual
// test runs, which are built with AddressSanitizer instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "e2e/fixture_skin.h"
#include "e2e/session.h"
#include "skin/pixels.h"

namespace e2e {
namespace {

constexpr Milliseconds kUnderValgrindLimit{180000};

// The lines of memcheck's log that say what was lost.
std::string LeakSummary(const std::string& log) {
    std::istringstream lines(log);
    std::string summary;
    bool inSummary = false;
    for (std::string line; std::getline(lines, line);) {
        inSummary = inSummary || line.find("LEAK SUMMARY") != std::string::npos;
        if (inSummary || line.find("ERROR SUMMARY") != std::string::npos) {
            summary += line + "\n";
        }
    }
    return summary;
}

class UnderValgrind : public Session {};

TEST_F(UnderValgrind, TapsKeysAndCancelLoseNothingOfOurs) {
    const char* suppressions = std::getenv("ORACULIX_VALGRIND_SUPPRESSIONS");
    if (suppressions == nullptr) {
        GTEST_SKIP() << "make valgrind runs this";
    }
    const std::string folder = MakeFixtureFolder();
    const std::string log = folder + "/memcheck.txt";
    ChildProcess program;
    ASSERT_TRUE(program.Start(
        "valgrind",
        {"--leak-check=full", "--show-leak-kinds=definite", "--keep-debuginfo=yes",
         "--errors-for-leak-kinds=definite", "--error-exitcode=99",
         std::string("--suppressions=") + suppressions, "--log-file=" + log, folder + "/oraculix"},
        Environment(folder), OutputFile(folder)));
    const Window window = x.WaitForWindow(program.Pid(), kTitle, kUnderValgrindLimit);
    ASSERT_NE(window, 0u) << ReadWholeFile(log);
    const WindowPlace place = x.Place(window);
    auto tap = [&](int deviceX, int deviceY) { x.Tap(place.x + deviceX, place.y + deviceY); };
    tap(FixtureSkin::kAreaLeft + 5, FixtureSkin::kAreaTop + 5);
    EXPECT_TRUE(WaitForPixels(
        window,
        [](const Capture& c) {
            return c.width >= FixtureSkin::kScreenWidth &&
                   c.Rgb565At(FixtureSkin::kAnswerLeft, FixtureSkin::kAnswerTop) ==
                       ToRgb565(FixtureSkin::kAnswerColor);
        },
        kUnderValgrindLimit))
        << "no answer after a tap";
    x.KeyTap("space");
    x.KeyTap("Return");
    tap(FixtureSkin::kAreaLeft + 20, FixtureSkin::kAreaTop + 20);
    tap(FixtureSkin::kButtonX + FixtureSkin::kButtonWidth / 2,
        FixtureSkin::kButtonY + FixtureSkin::kButtonHeight / 2);
    int exitCode = -1;
    ASSERT_TRUE(program.WaitForExit(kUnderValgrindLimit, exitCode)) << "Cancel did not end it";
    const std::string summary = LeakSummary(ReadWholeFile(log));
    std::printf("%s", summary.c_str());
    EXPECT_EQ(exitCode, 0) << "memcheck found a definite loss or the program failed; see " << log
                           << "\n"
                           << ReadWholeFile(log);
}

}  // namespace
}  // namespace e2e
