// The main loop's zero-length sleep in a page: the program is suspended (Asyncify) and the
// browser runs on until an input event arrives or the program's next timer is due, so an
// idle page costs what a blank one does. Nothing polls.
#include "device/backends/backend.h"
#include "device/backends/web/clock.h"
#include "device/backends/web/page.h"

namespace backend {

void IdleWait(bool workWaiting, std::optional<std::uint32_t> wakeAt) {
    if (workWaiting) {
        return;
    }
    if (!wakeAt.has_value()) {
        oraculix_page_idle_wait(-1);
        return;
    }
    const double wait = web::MillisecondsUntil(*wakeAt);
    if (wait > 0) {
        oraculix_page_idle_wait(wait);
    }
}

}  // namespace backend
