// The display server going away under a running copy, or hanging, or missing at the start:
// the copy ends at once, in its own one line.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "e2e/session.h"

namespace e2e {
namespace {

constexpr Milliseconds kLossLimit{1000};
constexpr char kLossLine[] = "oraculix: the display server went away; ending.\n";
constexpr char kHungLine[] =
    "oraculix: the display server does not answer; ending without closing the window.\n";

class DisplayLoss : public Session {};

// Whether the process ignores SIGPIPE, from the mask of ignored signals the kernel reports.
bool IgnoresBrokenPipes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigIgn:", 0) == 0) {
            const std::uint64_t ignored = std::stoull(line.substr(7), nullptr, 16);
            return (ignored >> (SIGPIPE - 1) & 1) != 0;
        }
    }
    return false;
}

TEST_F(DisplayLoss, EndsWithinASecondWithOneLineAndStatusOne) {
    struct Case {
        const char* name;
        bool terminatedToo;  // SIGTERM at the same moment, as when a session ends
    };
    const Case cases[] = {{"killed", false}, {"killed and terminated", true}};
    constexpr int kRounds = 5;
    for (const Case& c : cases) {
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            XServer server;
            const std::string log = temporary.HostPath("xvfb-" + std::to_string(round) + ".txt");
            ASSERT_TRUE(server.Start(640, 480, log)) << server.Failure();
            const std::string folder =
                MakeFixtureFolder(std::string(c.terminatedToo ? "t" : "k") + std::to_string(round));
            ChildProcess program;
            ASSERT_TRUE(Start(program, folder, {{"DISPLAY", server.Name()}}));
            ASSERT_NE(server.WaitForWindow(program.Pid(), kTitle, kStartLimit), 0u);
            // A write to the server after it went must fail and reach the handler, not end
            // the program by the signal's default, silently.
            EXPECT_TRUE(IgnoresBrokenPipes(program.Pid()));
            if (c.terminatedToo) {
                kill(program.Pid(), SIGTERM);
            }
            server.Kill();
            int exitCode = -1;
            ASSERT_TRUE(program.WaitForExit(kLossLimit, exitCode))
                << "still running a second after the display server went away";
            const std::string output = ReadWholeFile(OutputFile(folder));
            if (c.terminatedToo && exitCode == 0) {
                EXPECT_EQ(output, "") << "closed before the server went";
            } else {
                EXPECT_EQ(exitCode, 1);
                EXPECT_EQ(output, kLossLine);
            }
        }
    }
}

TEST_F(DisplayLoss, EndSignalsEndTheProgramWithinASecondThoughTheServerHangs) {
    struct Case {
        const char* name;
        int signal;
        bool serverStopped;
    };
    const Case cases[] = {
        {"SIGTERM", SIGTERM, false},
        {"SIGINT", SIGINT, false},
        {"SIGTERM, server stopped", SIGTERM, true},
        {"SIGINT, server stopped", SIGINT, true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XServer server;
        ASSERT_TRUE(server.Start(640, 480, temporary.HostPath("xvfb-signal.txt")))
            << server.Failure();
        const std::string folder = MakeFixtureFolder("signal" + std::to_string(round++));
        ChildProcess program;
        ASSERT_TRUE(Start(program, folder, {{"DISPLAY", server.Name()}}));
        ASSERT_NE(server.WaitForWindow(program.Pid(), kTitle, kStartLimit), 0u);
        if (c.serverStopped) {
            server.Pause();
        }
        kill(program.Pid(), c.signal);
        int exitCode = -1;
        ASSERT_TRUE(program.WaitForExit(kLossLimit, exitCode))
            << "still running a second after " << c.name;
        EXPECT_EQ(exitCode, c.serverStopped ? 1 : 0);
        EXPECT_EQ(ReadWholeFile(OutputFile(folder)), c.serverStopped ? kHungLine : "");
        server.Resume();
    }
}

// Exactly one line, from the program itself: no library's own lines before or after it.
void ExpectOwnLine(const std::string& output, const std::string& start) {
    EXPECT_EQ(output.rfind(start, 0), 0u) << output;
    EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
}

TEST_F(DisplayLoss, ANamedServerThatIsNotThereIsOneLine) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> changes;
    };
    // A display number no Xvfb of these tests reaches.
    const Case cases[] = {
        {"X alone", {{"DISPLAY", ":64999"}, {"XDG_RUNTIME_DIR", ""}}},
        {"X and Wayland", {{"DISPLAY", ":64999"}, {"WAYLAND_DISPLAY", "wayland-64999"}}},
        {"Wayland alone, no runtime folder",
         {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-64999"}, {"XDG_RUNTIME_DIR", ""}}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = MakeFixtureFolder("missing" + std::to_string(round++));
        ChildProcess program;
        ASSERT_TRUE(Start(program, folder, c.changes));
        int exitCode = -1;
        ASSERT_TRUE(program.WaitForExit(kExitLimit, exitCode));
        EXPECT_EQ(exitCode, 1);
        ExpectOwnLine(ReadWholeFile(OutputFile(folder)), "oraculix: cannot open a window: ");
    }
}

TEST_F(DisplayLoss, AServerLostWhileTheProgramStartsIsOneLine) {
    // Soon after the start the program is still reading its skin; later it connects, opens
    // its window or draws: whichever it does, the loss is said in its own words. Each server
    // has a display number of its own, far above those servers pick for themselves: a program
    // that connects after the loss must not find another test's server under the same name.
    int number = 30000 + static_cast<int>(getpid() % 4000) * 8;
    for (const int delayMs : {20, 60, 100, 150, 250}) {
        SCOPED_TRACE("lost " + std::to_string(delayMs) + " ms after the start");
        std::unique_ptr<XServer> started;
        for (int attempt = 0; attempt < 20 && !started; ++attempt) {
            auto candidate = std::make_unique<XServer>();
            if (candidate->Start(640, 480, temporary.HostPath("xvfb-start.txt"), number++)) {
                started = std::move(candidate);
            }
        }
        ASSERT_TRUE(started) << "no display number of its own for Xvfb";
        XServer& server = *started;
        const std::string folder = MakeFixtureFolder("start" + std::to_string(delayMs));
        ChildProcess program;
        ASSERT_TRUE(Start(program, folder, {{"DISPLAY", server.Name()}}));
        std::this_thread::sleep_for(Milliseconds(delayMs));
        server.Kill();
        int exitCode = -1;
        ASSERT_TRUE(program.WaitForExit(kExitLimit, exitCode));
        EXPECT_EQ(exitCode, 1);
        ExpectOwnLine(ReadWholeFile(OutputFile(folder)), "oraculix: ");
    }
}

}  // namespace
}  // namespace e2e
