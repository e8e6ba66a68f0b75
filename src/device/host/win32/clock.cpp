#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include "device/host/host.h"

namespace device::host {

bool RandomBytes(void* buffer, std::size_t count) {
    return count <= 0xFFFFFFFFu &&
           BCryptGenRandom(nullptr, static_cast<PUCHAR>(buffer), static_cast<ULONG>(count),
                           BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
}

std::int64_t MonotonicNs() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER value{};
        QueryPerformanceFrequency(&value);
        return value.QuadPart;
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    // Whole seconds and the rest apart, so that the product cannot overflow.
    const std::int64_t seconds = now.QuadPart / frequency;
    const std::int64_t rest = now.QuadPart % frequency;
    return seconds * 1000000000 + rest * 1000000000 / frequency;
}

}  // namespace device::host
