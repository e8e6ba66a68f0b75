#include <time.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "device/backend.h"
#include "device/clock.h"
#include "device/settings.h"

namespace backend {

// Read from the kernel, because the device needs them before main runs.
std::vector<std::string> ProgramArguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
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

// The program seeds its answers with the clock, so each start begins at another random
// reading; none begins so close to the wrap that a run of less than 24 days meets it.
std::uint32_t NowMs() {
    static const std::int64_t startedAt = device::HostMonotonicMs();
    static const std::uint32_t startReading = device::RandomClockStart();
    return startReading + static_cast<std::uint32_t>(device::HostMonotonicMs() - startedAt);
}

// A zero-length sleep is the main loop's: IdleWait decides how long it lasts.
void SleepMs(std::uint32_t milliseconds) {
    if (milliseconds == 0) {
        IdleWait(false);
        return;
    }
    const std::uint32_t nap = milliseconds;
    timespec rest{static_cast<time_t>(nap / 1000), static_cast<long>(nap % 1000) * 1000000L};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

}  // namespace backend
