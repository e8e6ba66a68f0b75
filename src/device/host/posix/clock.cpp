#include <time.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/random.h>
#endif

#include "device/host/host.h"

namespace device::host {

// The browser has no getrandom; its getentropy takes the bytes from the page's
// crypto.getRandomValues.
bool RandomBytes(void* buffer, std::size_t count) {
#ifdef __EMSCRIPTEN__
    return getentropy(buffer, count) == 0;
#else
    return getrandom(buffer, count, GRND_NONBLOCK) == static_cast<ssize_t>(count);
#endif
}

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

}  // namespace device::host
