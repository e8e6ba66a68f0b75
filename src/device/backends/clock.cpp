/*
 * Keeps the device clock as an offset on the host's monotonic clock: the first use fixes a host
 * time and a random reading, and later readings add the host milliseconds passed since. Waits go
 * the other way, from a device reading back to host nanoseconds.
 */
#include "device/backends/clock.h"

#include <chrono>

#include "device/host/host.h"

namespace device {

namespace {

const ClockStart& HostClockStart() {
    // Initialised once, on the first call, and shared by HostDeviceNow and HostNanosecondsUntil so
    // that both measure the same clock.
    static const ClockStart start{HostMonotonicMs(), RandomClockStart()};
    return start;
}

}  // namespace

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

std::uint32_t DeviceReading(const ClockStart& start, std::int64_t hostMs) {
    return start.reading + static_cast<std::uint32_t>(hostMs - start.hostMs);
}

std::uint32_t MillisecondsAhead(std::uint32_t reading, std::uint32_t now) {
    // Unsigned subtraction carries across the wrap: reading 5 at now 4294967290 is 11 ahead.
    // Reading 100 at now 103 gives 2^32 - 3, beyond half a turn, so it is due.
    const std::uint32_t ahead = reading - now;
    constexpr std::uint32_t kHalfTurn = std::uint32_t{1} << 31;
    return ahead < kHalfTurn ? ahead : 0;
}

std::uint32_t HostDeviceNow() {
    // The start first: the host reading must not come before it.
    const ClockStart& start = HostClockStart();
    return DeviceReading(start, HostMonotonicMs());
}

std::int64_t HostNanosecondsUntil(std::uint32_t reading) {
    const ClockStart& start = HostClockStart();
    // One host reading serves both units; a second could fall in the next millisecond and
    // disagree.
    const std::int64_t nowNs = HostMonotonicNs();
    const std::int64_t nowMs = nowNs / 1000000;
    const std::uint32_t ahead = MillisecondsAhead(reading, DeviceReading(start, nowMs));
    if (ahead == 0) {
        return 0;
    }
    // Counts to the start of the target millisecond: at 7400000 ns with 3 ms ahead, the wait is
    // 10000000 - 7400000 = 2600000 ns, not 3000000.
    return (nowMs + ahead) * 1000000 - nowNs;
}

}  // namespace device
