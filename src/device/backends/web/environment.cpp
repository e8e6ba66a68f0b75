#include <emscripten.h>

#include <cmath>

#include "device/backends/backend.h"
#include "device/backends/clock.h"
#include "device/backends/web/clock.h"
#include "device/backends/web/page.h"
#include "device/setup/settings.h"

namespace {

// The device clock's start: a random reading, as on the desktop, so that each start seeds
// its answers differently; the page's clock counts from there in whole milliseconds.
struct ClockStart {
    double pageMs;
    std::uint32_t reading;
};

const ClockStart& Start() {
    static const ClockStart start{std::floor(oraculix_page_now()), device::RandomClockStart()};
    return start;
}

std::uint32_t ReadingAt(const ClockStart& start, double pageMs) {
    return start.reading + static_cast<std::uint32_t>(std::floor(pageMs) - start.pageMs);
}

}  // namespace

namespace web {

std::uint32_t DeviceNow() {
    const ClockStart& start = Start();
    return ReadingAt(start, oraculix_page_now());
}

double MillisecondsUntil(std::uint32_t reading) {
    const ClockStart& start = Start();
    const double nowMs = oraculix_page_now();
    const std::uint32_t now = ReadingAt(start, nowMs);
    if (static_cast<std::int32_t>(reading - now) <= 0) {
        return 0;
    }
    // The reading begins with the page millisecond that makes it.
    return std::floor(nowMs) + (reading - now) - nowMs;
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

// A zero-length sleep is the main loop's: IdleWait decides how long it lasts.
void SleepMs(std::uint32_t milliseconds) {
    if (milliseconds == 0) {
        IdleWait(false, std::nullopt);
        return;
    }
    emscripten_sleep(milliseconds);
}

}  // namespace backend
