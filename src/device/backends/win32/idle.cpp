// The main loop's zero-length sleep on Windows: MsgWaitForMultipleObjectsEx returns as soon
// as any input reaches the thread's queue (or was there already), and otherwise when the
// program's own wake time, its next timer, has come: a waitable timer set to the
// nanoseconds until then (of high resolution where Windows has it), so that a timer runs as
// soon as the clock says it is due, not a scheduler's tick later. Without a wake time it
// waits for input alone: an idle program takes no processor time at all.
#include "device/backends/clock.h"
#include "device/backends/win32/window_state.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

HANDLE WakeTimer() {
    static const HANDLE timer = [] {
        HANDLE made = CreateWaitableTimerExW(
            nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        return made != nullptr ? made : CreateWaitableTimerW(nullptr, TRUE, nullptr);
    }();
    return timer;
}

}  // namespace

namespace backend {

void IdleWait(bool workWaiting, std::optional<std::uint32_t> wakeAt) {
    if (workWaiting || !win32::Window().events.empty()) {
        return;
    }
    if (!wakeAt) {
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        return;
    }
    const std::int64_t ns = device::HostNanosecondsUntil(*wakeAt);
    if (ns <= 0) {
        return;
    }
    const HANDLE timer = WakeTimer();
    LARGE_INTEGER due{};
    due.QuadPart = -((ns + 99) / 100);  // relative, in 100 ns
    if (timer == nullptr || !SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>((ns + 999999) / 1000000),
                                    QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        return;
    }
    MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    CancelWaitableTimer(timer);
}

}  // namespace backend
