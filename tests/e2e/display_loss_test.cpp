// The display server going away under a running copy: the copy ends at once, saying so.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "e2e/session.h"

namespace e2e {
namespace {

constexpr Milliseconds kLossLimit{1000};
constexpr char kLossLine[] = "oraculix: the display server went away; ending.\n";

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

}  // namespace
}  // namespace e2e
