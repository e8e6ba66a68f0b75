// The device clock of the browser backend, run on the page's performance.now().
#pragma once

#include <cstdint>

namespace web {

// The device clock's reading now (backend::NowMs).
std::uint32_t DeviceNow();
// Milliseconds of the page's clock, with fractions, until the device clock reads reading;
// 0 when it already does.
double MillisecondsUntil(std::uint32_t reading);

}  // namespace web
