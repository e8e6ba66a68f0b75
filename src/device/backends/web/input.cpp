// Input from the page's listeners (page.js), which keep one pointer at a time as the stylus
// (mouse, touch or pen), turn keys into virtual-key codes and points into device pixels.
#include "device/backends/backend.h"
#include "device/backends/web/page.h"
#include "device/backends/web/screen.h"

namespace backend {

bool PollEvent(InputEvent& event) {
    std::int32_t fields[4] = {};
    while (oraculix_page_poll_event(fields) != 0) {
        if (fields[0] >= static_cast<std::int32_t>(InputEvent::Kind::StylusDown) &&
            fields[0] <= static_cast<std::int32_t>(InputEvent::Kind::Exposed)) {
            event = InputEvent{static_cast<InputEvent::Kind>(fields[0]), fields[1], fields[2],
                               static_cast<std::uint32_t>(fields[3])};
            if (event.kind == InputEvent::Kind::Exposed) {
                web::ForgetShownFrame();
            }
            return true;
        }
    }
    return false;
}

}  // namespace backend
