// One running copy per user and display.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "e2e/fixture_skin.h"
#include "e2e/session.h"
#include "skin/pixels.h"

namespace e2e {
namespace {

// The starts of one test share the folder, the X display and the temporary folder named in their
// environment, which is what lets the copies find each other.
class SingleCopy : public Session {
  protected:
    // A failed ASSERT in the base SetUp only leaves that function, so its outcome has to be asked
    // for here before a folder is made for a test without an X server.
    void SetUp() override {
        Session::SetUp();
        if (!HasFatalFailure()) {
            folder = MakeFixtureFolder();
        }
    }

    // True once the copy's window shows the answer after a tap on the answer area.
    bool Answers(Window window) {
        const WindowPlace place = x.Place(window);
        // Tap takes screen coordinates, so the window's place is added. The starts here run at
        // zoom 1, where a device pixel is a window pixel and needs no scaling.
        x.Tap(place.x + FixtureSkin::kAreaLeft + 5, place.y + FixtureSkin::kAreaTop + 5);
        return WaitForPixels(window, [](const Capture& c) {
            // The width is compared first, so that the answer's pixel is not read from a capture
            // narrower than the screen.
            return c.width >= FixtureSkin::kScreenWidth &&
                   c.Rgb565At(FixtureSkin::kAnswerLeft, FixtureSkin::kAnswerTop) ==
                       ToRgb565(FixtureSkin::kAnswerColor);
        });
    }

    // Every copy started from it writes to the same output.txt, so tests remember its size and
    // look only at the text after that point.
    std::string folder;
};

// What the copies meet by, left in their folder.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST_F(SingleCopy, AnEndSignalAtAnyMomentOfTheStartLeavesNoSocketOrLock) {
    const std::string meeting = temporary.Host() + "/oraculix-" + std::to_string(geteuid());
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (const int delayMs : {0, 1, 2, 3, 5, 8, 12, 18, 27, 40, 60, 90, 140, 220, 400}) {
            ChildProcess program;
            ASSERT_TRUE(Start(program, folder));
            std::this_thread::sleep_for(Milliseconds(delayMs));
            kill(program.Pid(), signal);
            int exitCode = -1;
            ASSERT_TRUE(program.WaitForExit(kExitLimit, exitCode))
                << "signal " << signal << " after " << delayMs << " ms: the program did not end";
            // Before the C library has run the program's own start, the signal's default ends
            // it; from then on it closes as from its close button.
            EXPECT_TRUE(exitCode == 0 || exitCode == 128 + signal)
                << "signal " << signal << " after " << delayMs << " ms: exit " << exitCode;
            const std::vector<std::string> left = Entries(meeting);
            EXPECT_TRUE(left.empty())
                << "signal " << signal << " after " << delayMs << " ms left " << left.size()
                << " files, the first " << (left.empty() ? "" : left[0]);
        }
    }
}

TEST_F(SingleCopy, SecondStartEndsWithZeroAndTheFirstStillAnswers) {
    ChildProcess first;
    ASSERT_TRUE(Start(first, folder));
    const Window window = WaitForWindow(first);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntil([&] { return x.FocusedWindow() == window; }, kShowLimit));
    x.FocusNothing();
    const std::size_t said = ReadWholeFile(OutputFile(folder)).size();
    ChildProcess second;
    ASSERT_TRUE(Start(second, folder));
    ExpectExitZero(second);
    EXPECT_EQ(ReadWholeFile(OutputFile(folder)).substr(said),
              "oraculix is already running; its window was brought to the front\n");
    EXPECT_EQ(x.CountWindows(kTitle), 1);
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(WaitUntil([&] { return x.FocusedWindow() == window; }, kShowLimit))
        << "the second start should give the first copy's window the keyboard";
    EXPECT_TRUE(Answers(window));

    // Options of a start that only raised the running copy are not lost without a word.
    struct Case {
        std::vector<std::string> options;
        const char* said;
    };
    const Case cases[] = {
        {{"--zoom", "2"}, "; --zoom applies to a new start"},
        {{"--skin", folder, "--screen", "240x320", "--zoom=1"},
         "; --skin, --screen and --zoom apply to a new start"},
    };
    for (const Case& c : cases) {
        const std::size_t before = ReadWholeFile(OutputFile(folder)).size();
        ChildProcess withOptions;
        ASSERT_TRUE(Start(withOptions, folder, {}, c.options));
        ExpectExitZero(withOptions);
        EXPECT_EQ(ReadWholeFile(OutputFile(folder)).substr(before),
                  std::string("oraculix is already running; its window was brought to the front") +
                      c.said + "\n");
    }
    EXPECT_EQ(x.CountWindows(kTitle), 1);
}

// Either copy may win the race, so the test first finds out which one ended and then treats the
// other as the survivor.
TEST_F(SingleCopy, TwoStartsAtOnceGiveExactlyOneWindow) {
    ChildProcess copies[2];
    ASSERT_TRUE(Start(copies[0], folder));
    ASSERT_TRUE(Start(copies[1], folder));
    // Stays -1 until a copy has ended; the ASSERT around the wait leaves the test before it could
    // be used as an index.
    int ended = -1;
    int exitCode = -1;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (int i = 0; i < 2; ++i) {
                if (!copies[i].Running()) {
                    ended = i;
                    return true;
                }
            }
            return false;
        },
        kStartLimit));
    ASSERT_TRUE(copies[ended].WaitForExit(kExitLimit, exitCode));
    EXPECT_EQ(exitCode, 0);
    // The other index of the two: 1 - 0 is 1 and 1 - 1 is 0.
    ChildProcess& running = copies[1 - ended];
    const Window window = WaitForWindow(running);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(x.CountWindows(kTitle), 1);
    EXPECT_TRUE(Answers(window));
}

TEST_F(SingleCopy, KilledCopyLeavesNothingBehind) {
    {
        ChildProcess killed;
        ASSERT_TRUE(Start(killed, folder));
        // Waiting for the window makes sure the copy is killed while running, not in the middle of
        // its start.
        ASSERT_NE(WaitForWindow(killed), 0u);
        killed.Kill();
    }
    ChildProcess next;
    ASSERT_TRUE(Start(next, folder));
    const Window window = WaitForWindow(next);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(Answers(window));
}

// Counts the places where part begins. The search goes on one character after each find, so
// overlapping places count too: "aa" is found twice in "aaa".
int CountLines(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(SingleCopy, StoppedCopyGivesItsNameToTheNextStart) {
    ChildProcess stopped;
    ASSERT_TRUE(Start(stopped, folder));
    ASSERT_NE(WaitForWindow(stopped), 0u);
    // Only the later starts count: a stale copy of an earlier run on a display of the same
    // name may have made the first one say so too.
    const std::size_t before = ReadWholeFile(OutputFile(folder)).size();
    // A stopped process keeps its window and its open sockets but runs no code, so it still looks
    // present and cannot answer.
    ASSERT_EQ(kill(stopped.Pid(), SIGSTOP), 0);
    ChildProcess next;
    ASSERT_TRUE(Start(next, folder));
    const Window window = WaitForWindow(next);
    ASSERT_NE(window, 0u);
    // The later starts find the new copy, not the stopped one.
    for (int i = 0; i < 2; ++i) {
        ChildProcess later;
        ASSERT_TRUE(Start(later, folder));
        // Each later start has ended before the next begins, so both meet the same settled state.
        ExpectExitZero(later);
    }
    // The stopped copy's window, which the X server still holds, and the new copy's; the later
    // starts added none.
    EXPECT_EQ(x.CountWindows(kTitle), 2);
    const std::string said = ReadWholeFile(OutputFile(folder)).substr(before);
    // The one line comes from the start that took over, and the two below from the starts that
    // found it.
    EXPECT_EQ(CountLines(said, "another copy is running but has not answered"), 1) << said;
    EXPECT_EQ(CountLines(said, "already running"), 2) << said;
    // A copy killed after taking the name over leaves nothing that holds the next start up.
    next.Kill();
    ChildProcess last;
    ASSERT_TRUE(Start(last, folder));
    EXPECT_TRUE(Answers(WaitForWindow(last)));
    // Still one, counted from the same offset: the last start did not run into a copy that fails
    // to answer.
    EXPECT_EQ(CountLines(ReadWholeFile(OutputFile(folder)).substr(before), "has not answered"), 1);
    // A stopped process acts on signals other than SIGKILL only once it is continued, so it is set
    // going before its ChildProcess is destroyed.
    kill(stopped.Pid(), SIGCONT);
}

// --- another user ------------------------------------------------------------------------------

constexpr uid_t kOtherUser = 65534;  // nobody

// Runs work as the other user in a child process; its exit code (-1 when it did not run).
int AsOtherUser(const std::function<int()>& work) {
    // The change of user cannot be undone, so it happens in a child and the test process stays
    // root.
    const pid_t pid = fork();
    if (pid == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it.
        if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) {
            // Differs from the 0 and 1 of ConnectionRefused, so a failed change of user cannot
            // pass for a refusal.
            _exit(100);
        }
        // _exit skips the exit handlers and destructors of the state copied from the parent, which
        // would otherwise act on the test's X connection and processes.
        _exit(work());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// The socket files in folder (the lock files beside them left out).
std::vector<std::string> SocketsIn(const std::string& folder) {
    std::vector<std::string> sockets;
    std::error_code error;
    // With an error code given, a folder that is missing or cannot be opened yields an empty list
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_socket()) {
            sockets.push_back(entry.path().string());
        }
    }
    return sockets;
}

// 0 when connecting to the socket at path failed for want of permission.
int ConnectionRefused(const std::string& path) {
    const int client = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // At most all but the last byte is copied, so the zeroed address keeps its closing zero; a
    // longer path would be cut short.
    std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof address.sun_path - 1));
    const bool connected =
        connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // EACCES alone counts as refused. A missing socket (ENOENT) or one nobody listens on
    // (ECONNREFUSED) gives 1, so neither can pass for protection by permissions.
    return !connected && errno == EACCES ? 0 : 1;
}

class OtherUser : public SingleCopy {
  protected:
    void SetUp() override {
        if (getuid() != 0) {
            // A skip in SetUp also keeps the test body from running.
            GTEST_SKIP() << "needs root to act as another user";
        }
        SingleCopy::SetUp();
        // The other user may walk to the folders below, as to /tmp and /run/user.
        std::filesystem::permissions(temporary.Host(), std::filesystem::perms(0711));
    }

    // The environment of a start meeting other copies in a runtime folder (as a login
    // session has) or, without one, in a shared temporary folder.
    std::map<std::string, std::string> Meeting(bool runtime) {
        // May be called again within a test: existing folders are kept and get the same
        // permissions once more.
        const std::string runtimeFolder = temporary.HostPath("runtime");
        const std::string shared = temporary.HostPath("shared");
        std::filesystem::create_directories(runtimeFolder);
        std::filesystem::permissions(runtimeFolder, std::filesystem::perms(0700));
        std::filesystem::create_directories(shared);
        std::filesystem::permissions(shared, std::filesystem::perms(01777));
        meetingFolder = runtime ? runtimeFolder + "/oraculix" : shared + "/oraculix-0";
        // Laid over the usual environment of a start; the empty value removes XDG_RUNTIME_DIR,
        // leaving TMPDIR as the meeting place.
        return {{"XDG_RUNTIME_DIR", runtime ? runtimeFolder : ""}, {"TMPDIR", shared}};
    }

    std::string meetingFolder;
};

TEST_F(OtherUser, CannotCallTheRunningCopy) {
    // The runtime folder (0700) shuts others out by itself; the shared one (01777) is open to all,
    // so there the program's own folder or socket must do it.
    for (const bool runtime : {true, false}) {
        SCOPED_TRACE(runtime ? "runtime folder" : "shared temporary folder");
        const std::map<std::string, std::string> meeting = Meeting(runtime);
        ChildProcess copy;
        ASSERT_TRUE(Start(copy, folder, meeting));
        const Window window = WaitForWindow(copy);
        ASSERT_NE(window, 0u);
        const std::vector<std::string> sockets = SocketsIn(meetingFolder);
        ASSERT_EQ(sockets.size(), 1u);
        EXPECT_EQ(AsOtherUser([&] { return ConnectionRefused(sockets[0]); }), 0)
            << "another user reached " << sockets[0];
        ChildProcess second;
        ASSERT_TRUE(Start(second, folder, meeting));
        // The same user still gets through to the running copy, so the refusal above was not due
        // to a dead socket.
        ExpectExitZero(second);
        EXPECT_EQ(x.CountWindows(kTitle), 1);
        x.RequestClose(window);
        ExpectExitZero(copy);
        EXPECT_TRUE(SocketsIn(meetingFolder).empty()) << "the copy left its socket behind";
    }
}

TEST_F(OtherUser, WhoTookTheSharedFolderIsNamedAndTheStartGoesOn) {
    // Called for its side effects: it makes the shared folder and sets meetingFolder, which the
    // next line needs.
    Meeting(false);
    std::filesystem::create_directory(meetingFolder);
    // The start runs as root, whom permissions would not keep out, so the program has to look at
    // the folder's owner to notice.
    ASSERT_EQ(chown(meetingFolder.c_str(), kOtherUser, kOtherUser), 0);
    const std::size_t before = ReadWholeFile(OutputFile(folder)).size();
    ChildProcess copy;
    ASSERT_TRUE(Start(copy, folder, Meeting(false)));
    const Window window = WaitForWindow(copy);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(Answers(window));
    EXPECT_EQ(ReadWholeFile(OutputFile(folder)).substr(before),
              "oraculix: " + meetingFolder +
                  " is not a folder of this user's that only this user may enter; this start "
                  "cannot find or be found by other running copies.\n");
    EXPECT_TRUE(SocketsIn(meetingFolder).empty());
}

}  // namespace
}  // namespace e2e
