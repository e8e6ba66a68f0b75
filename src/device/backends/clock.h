// Where the device clock starts.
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

}  // namespace device
