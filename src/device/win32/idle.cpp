// The main loop's zero-length sleep on Windows: MsgWaitForMultipleObjectsEx returns as soon
// as any input reaches the thread's queue (or was there already), and otherwise at the
// program's own wake time, its next timer, rounded up to the next whole millisecond so
// that the timer is due when the loop looks. Without a wake time it waits for input alone:
// an idle program takes no processor time at all.
#include "device/win32/window_state.h"

namespace backend {

void IdleWait(bool workWaiting, std::optional<std::uint32_t> wakeAt) {
    if (workWaiting || !win32::Window().events.empty()) {
        return;
    }
    DWORD limit = INFINITE;
    if (wakeAt) {
        const std::int64_t ns = win32::NanosecondsUntil(*wakeAt);
        if (ns <= 0) {
            return;
        }
        limit = static_cast<DWORD>(std::min<std::int64_t>((ns + 999999) / 1000000, 0x7FFFFFFF));
    }
    MsgWaitForMultipleObjectsEx(0, nullptr, limit, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

}  // namespace backend
