#include "device/clock.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#ifndef __EMSCRIPTEN__
#include <sys/random.h>
#endif

namespace {

// True when the host's generator filled the bytes. The browser has no getrandom; its
// getentropy takes the bytes from the page's crypto.getRandomValues.
bool FillRandom(void* bytes, std::size_t size) {
#ifdef __EMSCRIPTEN__
    return getentropy(bytes, size) == 0;
#else
    return getrandom(bytes, size, GRND_NONBLOCK) == static_cast<ssize_t>(size);
#endif
}

}  // namespace

namespace device {

std::uint32_t RandomClockStart() {
    std::uint32_t random = 0;
    if (!FillRandom(&random, sizeof random)) {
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
