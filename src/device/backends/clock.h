// The device clock: a 32-bit millisecond count that starts at a random reading and runs on a
// host clock, with the waits of the backends measured against it.
#pragma once

#include <cstdint>

namespace device {

// A random clock reading for a process's start, from 0 to 2^31 inclusive: the 32-bit clock
// then runs at least 2^31 ms (24.8 days) before it wraps, and starts differ from each other
// as a handheld's uptimes do.
std::uint32_t RandomClockStart();

// The host's monotonic clock in milliseconds: the device clock runs on it, and the backend
// times its own waits with it.
std::int64_t HostMonotonicMs();
// The same clock in nanoseconds; HostMonotonicMs is this reading in whole milliseconds.
std::int64_t HostMonotonicNs();

// Where a device clock starts: the host clock's reading in whole milliseconds, and the
// device clock's reading then. The program seeds its answers with the clock, so each start
// begins at another random reading.
struct ClockStart {
    std::int64_t hostMs;
    std::uint32_t reading;
};

// The device clock's reading at hostMs (whole milliseconds of the host clock, not before
// start.hostMs): it counts on from start.reading and wraps at 2^32.
std::uint32_t DeviceReading(const ClockStart& start, std::int64_t hostMs);

// How many whole milliseconds after `now` the device clock first gives reading: 0 when reading
// is due, that is when it is now or came before it. The clock wraps, so a reading counts as
// ahead when it lies less than 2^31 ms after now, and as due otherwise.
std::uint32_t MillisecondsAhead(std::uint32_t reading, std::uint32_t now);

// The device clock of a backend that runs it on the host's monotonic clock, started at the
// first call of either function.
std::uint32_t HostDeviceNow();
// How long, in nanoseconds of the host's monotonic clock, until that clock first gives
// reading; 0 when it is due. The device clock counts the host's whole milliseconds: it gives
// a reading from the start of that host millisecond on.
std::int64_t HostNanosecondsUntil(std::uint32_t reading);

}  // namespace device
