// The display server going away under a running copy: the copy ends at once, saying so.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "e2e/session.h"

namespace e2e {
namespace {

constexpr Milliseconds kLossLimit{1000};
constexpr char kLossLine[] = "oraculix: the display server went away; ending.\n";

class DisplayLoss : public Session {};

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
