#include "device/clock.h"

#include <sys/random.h>
#include <time.h>

#include <chrono>

namespace device {

std::uint32_t RandomClockStart() {
    std::uint32_t random = 0;
    if (getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        // Without the kernel's generator, the host's clock still differs from start to start.
        random =
            static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                       std::chrono::system_clock::now().time_since_epoch().count());
    }
    constexpr std::uint64_t kValues = (std::uint64_t{1} << 31) + 1;
    return static_cast<std::uint32_t>(random % kValues);
}

std::int64_t HostMonotonicMs() {
    return HostMonotonicNs() / 1000000;
}

std::int64_t HostMonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

}  // namespace device
