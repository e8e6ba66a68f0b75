// One running copy per user and display.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "e2e/fixture_skin.h"
#include "e2e/session.h"
#include "skin/pixels.h"

namespace e2e {
namespace {

class SingleCopy : public Session {
  protected:
    void SetUp() override {
        Session::SetUp();
        if (!HasFatalFailure()) {
            folder = MakeFixtureFolder();
        }
    }

    // True once the copy's window shows the answer after a tap on the answer area.
    bool Answers(Window window) {
        const WindowPlace place = x.Place(window);
        x.Tap(place.x + FixtureSkin::kAreaLeft + 5, place.y + FixtureSkin::kAreaTop + 5);
        return WaitForPixels(window, [](const Capture& c) {
            return c.width >= FixtureSkin::kScreenWidth &&
                   c.Rgb565At(FixtureSkin::kAnswerLeft, FixtureSkin::kAnswerTop) ==
                       ToRgb565(FixtureSkin::kAnswerColor);
        });
    }

    std::string folder;
};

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
}

TEST_F(SingleCopy, TwoStartsAtOnceGiveExactlyOneWindow) {
    ChildProcess copies[2];
    ASSERT_TRUE(Start(copies[0], folder));
    ASSERT_TRUE(Start(copies[1], folder));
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
        ASSERT_NE(WaitForWindow(killed), 0u);
        killed.Kill();
    }
    ChildProcess next;
    ASSERT_TRUE(Start(next, folder));
    const Window window = WaitForWindow(next);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(Answers(window));
}

int CountLines(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(SingleCopy, StoppedCopyDoesNotSwallowLaterStarts) {
    ChildProcess stopped;
    ASSERT_TRUE(Start(stopped, folder));
    ASSERT_NE(WaitForWindow(stopped), 0u);
    // Only the later starts count: a stale copy of an earlier run on a display of the same
    // name may have made the first one say so too.
    const std::size_t before = ReadWholeFile(OutputFile(folder)).size();
    ASSERT_EQ(kill(stopped.Pid(), SIGSTOP), 0);
    // More starts than a listening socket queues callers: each must open its own window.
    constexpr int kStarts = 20;
    for (int i = 0; i < kStarts; ++i) {
        ChildProcess next;
        ASSERT_TRUE(Start(next, folder));
        ASSERT_NE(WaitForWindow(next), 0u) << "start " << i << " showed no window";
        next.Kill();
    }
    EXPECT_EQ(CountLines(ReadWholeFile(OutputFile(folder)).substr(before),
                         "another copy is running but has not answered"),
              kStarts);
}

// Another user takes the name under which our running copy would listen.
pid_t SquatAsOtherUser(const std::string& name) {
    int ready[2];
    if (pipe(ready) != 0) {
        return -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(2);
        }
        const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(listener, 8) != 0) {
            _exit(3);
        }
        const char ok = 1;
        (void)!write(ready[1], &ok, 1);
        for (;;) {
            pause();
        }
    }
    close(ready[1]);
    char ok = 0;
    const bool listening = pid > 0 && read(ready[0], &ok, 1) == 1;
    close(ready[0]);
    if (!listening && pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

TEST_F(SingleCopy, AnotherUserCannotBlockTheStart) {
    if (getuid() != 0) {
        GTEST_SKIP() << "needs root to act as another user";
    }
    const std::string name =
        "oraculix-copy/" + std::to_string(getuid()) + "/" + x.Name() + "//TOraculix/" + kTitle;
    const pid_t squatter = SquatAsOtherUser(name);
    ASSERT_GT(squatter, 0);
    ChildProcess program;
    ASSERT_TRUE(Start(program, folder));
    const Window window = WaitForWindow(program);
    EXPECT_NE(window, 0u) << "the other user's socket made the start give up";
    kill(squatter, SIGKILL);
    waitpid(squatter, nullptr, 0);
}

}  // namespace
}  // namespace e2e
