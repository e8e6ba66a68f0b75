#include <emscripten.h>

#include <cmath>

#include "device/backends/backend.h"
#include "device/backends/clock.h"
#include "device/backends/web/clock.h"
#include "device/backends/web/page.h"
#include "device/setup/settings.h"

namespace {

std::int64_t WholeMs(double pageMs) {
    return static_cast<std::int64_t>(std::floor(pageMs));
}

// The device clock's start: a random reading, as on the desktop, so that each start seeds
// its answers differently; the page's clock counts from there in whole milliseconds.
const device::ClockStart& Start() {
    static const device::ClockStart start{WholeMs(oraculix_page_now()), device::RandomClockStart()};
    return start;
}

}  // namespace

namespace web {

std::uint32_t DeviceNow() {
    const device::ClockStart& start = Start();
    return device::DeviceReading(start, WholeMs(oraculix_page_now()));
}

double MillisecondsUntil(std::uint32_t reading) {
    const device::ClockStart& start = Start();
    const double nowMs = oraculix_page_now();
    const std::uint32_t ahead =
        device::MillisecondsAhead(reading, device::DeviceReading(start, WholeMs(nowMs)));
    if (ahead == 0) {
        return 0;
    }
    // The reading begins with the page millisecond that makes it.
    return std::floor(nowMs) + ahead - nowMs;
}

}  // namespace web

namespace backend {

// A page has no command line; its settings come from the address (page.js puts them into
// the environment).
std::vector<std::string> ProgramArguments() {
    return {};
}

device::ScreenSize ScreenSize() {
    return device::DeviceScreen();
}

std::uint32_t NowMs() {
    return web::DeviceNow();
}

void SleepMs(std::uint32_t milliseconds) {
    emscripten_sleep(milliseconds);
}

}  // namespace backend
