#include <time.h>

#include <cerrno>

#include "device/backend.h"
#include "device/settings.h"

namespace backend {

void ScreenSize(int& width, int& height) {
    const device::ScreenSize screen = device::DeviceScreen();
    width = screen.width;
    height = screen.height;
}

// Counted from the host's start, as the handheld counts from its own: the program seeds its
// answers with this, so it must differ from one start to the next.
std::uint32_t NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                       static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(milliseconds);
}

// A zero-length sleep gives the processor away; on a desktop that is a one-millisecond nap,
// so that the program's polling loop does not keep a core busy while it waits.
void SleepMs(std::uint32_t milliseconds) {
    const std::uint32_t nap = milliseconds == 0 ? 1 : milliseconds;
    timespec rest{static_cast<time_t>(nap / 1000), static_cast<long>(nap % 1000) * 1000000L};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

}  // namespace backend
