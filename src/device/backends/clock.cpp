#include "device/backends/clock.h"

#include <chrono>

#include "device/host/host.h"

namespace device {

std::uint32_t RandomClockStart() {
    std::uint32_t random = 0;
    if (!host::RandomBytes(&random, sizeof random)) {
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
    return host::MonotonicNs();
}

}  // namespace device
