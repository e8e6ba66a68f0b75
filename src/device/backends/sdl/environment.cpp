#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "device/backends/backend.h"
#include "device/backends/clock.h"
#include "device/backends/sdl/window_state.h"
#include "device/setup/settings.h"

namespace {

// The device clock's start: the program seeds its answers with the clock, so each start
// begins at another random reading; none begins so close to the wrap that a run of less than
// 24 days meets it.
struct ClockStart {
    std::int64_t hostMs;
    std::uint32_t reading;
};

const ClockStart& Start() {
    static const ClockStart start{device::HostMonotonicMs(), device::RandomClockStart()};
    return start;
}

// hostMs is read after Start(), so it is never before the start.
std::uint32_t DeviceReading(const ClockStart& start, std::int64_t hostMs) {
    return start.reading + static_cast<std::uint32_t>(hostMs - start.hostMs);
}

}  // namespace

namespace sdl {

std::int64_t NanosecondsUntil(std::uint32_t reading) {
    const ClockStart& start = Start();
    const std::int64_t nowNs = device::HostMonotonicNs();
    const std::int64_t nowMs = nowNs / 1000000;
    const std::uint32_t now = DeviceReading(start, nowMs);
    if (reading <= now) {
        return 0;
    }
    // The device clock counts the host's whole milliseconds: it reads `reading` from the
    // start of that host millisecond on.
    return (nowMs + (reading - now)) * 1000000 - nowNs;
}

}  // namespace sdl

namespace backend {

// Read from the kernel, because the device needs them before main runs. With plain reads:
// a file stream would build the C++ library's locales first, a tenth of a millisecond of the
// start.
std::vector<std::string> ProgramArguments() {
    std::string bytes;
    const int file = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (file >= 0) {
        char block[4096];
        for (;;) {
            const ssize_t got = read(file, block, sizeof block);
            if (got > 0) {
                bytes.append(block, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                break;
            }
        }
        close(file);
    }
    std::vector<std::string> arguments;
    std::size_t start = bytes.find('\0');
    while (start != std::string::npos && start + 1 < bytes.size()) {
        const std::size_t end = bytes.find('\0', start + 1);
        arguments.push_back(bytes.substr(start + 1, end - start - 1));
        start = end;
    }
    return arguments;
}

device::ScreenSize ScreenSize() {
    return device::DeviceScreen();
}

std::uint32_t NowMs() {
    const ClockStart& start = Start();
    return DeviceReading(start, device::HostMonotonicMs());
}

// A zero-length sleep is the main loop's: IdleWait decides how long it lasts.
void SleepMs(std::uint32_t milliseconds) {
    if (milliseconds == 0) {
        IdleWait(false, std::nullopt);
        return;
    }
    const std::uint32_t nap = milliseconds;
    timespec rest{static_cast<time_t>(nap / 1000), static_cast<long>(nap % 1000) * 1000000L};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

}  // namespace backend
