// The main loop's zero-length sleep on a desktop. The loop polls: it takes input, runs the
// due timers and sleeps for "no time" again. Here that sleep waits in ppoll() on the display
// server's connection and the sockets other copies call on, so any input ends it at once;
// the longest it lasts decides how often the program wakes:
//  - until the program's own wake time when it gave one (its next timer), to the
//    nanosecond, so that a timer runs as soon as the clock says it is due, but no longer
//    than a quarter of a second;
//  - else a quarter of a second: the program's timers are all it does by itself, so with
//    none due only input or a call can give it work.
// A pass that follows a wait ended by the timer alone, nothing having arrived, does not ask
// SDL for events.
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>

#include "device/backends/backend.h"
#include "device/backends/clock.h"
#include "device/backends/sdl/window_state.h"

namespace {

constexpr std::int64_t kBusyWaitNs = 1000000;
constexpr std::int64_t kIdleWaitNs = 250000000;
constexpr int kMostSockets = 16;

// Xlib, as SDL loaded it: events it has read but SDL not yet taken wait in its queue, where
// poll() cannot see them; and requests still in its buffer must reach the server first.
struct XConnection {
    int fd = -1;
    void* display = nullptr;
    int (*eventsQueued)(void*, int) = nullptr;
    int (*flush)(void*) = nullptr;
};

XConnection FindXConnection() {
    XConnection x;
    SDL_Window* window = sdl::Window().window;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return x;
    }
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return x;
    }
    x.eventsQueued = reinterpret_cast<int (*)(void*, int)>(dlsym(xlib, "XEventsQueued"));
    x.flush = reinterpret_cast<int (*)(void*)>(dlsym(xlib, "XFlush"));
    auto connectionNumber = reinterpret_cast<int (*)(void*)>(dlsym(xlib, "XConnectionNumber"));
    dlclose(xlib);  // SDL keeps it loaded
    if (x.eventsQueued != nullptr && x.flush != nullptr && connectionNumber != nullptr) {
        x.display = info.info.x11.display;
        x.fd = connectionNumber(x.display);
    }
    return x;
}

struct IdleState {
    bool eventsMayWait = true;
    bool raiseHint = true;
    SDL_Window* connectedFor = nullptr;  // the window whose connection x is
    XConnection x;
};

IdleState& Idle() {
    static IdleState state;
    return state;
}

XConnection& CurrentConnection(IdleState& idle) {
    SDL_Window* window = sdl::Window().window;
    if (idle.connectedFor != window) {
        idle.x = FindXConnection();
        idle.connectedFor = window;
    }
    return idle.x;
}

// True when SDL or Xlib already hold events: waiting would leave them lying.
bool EventsAlreadyHeld(const XConnection& x) {
    constexpr int kQueuedAlready = 0;
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        return true;
    }
    return x.display != nullptr && x.eventsQueued(x.display, kQueuedAlready) > 0;
}

// The longest a wait may last, in nanoseconds: see the top of the file.
std::int64_t WaitLimitNs(std::optional<std::uint32_t> wakeAt) {
    if (wakeAt.has_value()) {
        return std::min(kIdleWaitNs, device::HostNanosecondsUntil(*wakeAt));
    }
    return kIdleWaitNs;
}

timespec Span(std::int64_t ns) {
    constexpr std::int64_t kPerSecond = 1000000000;
    return timespec{static_cast<std::time_t>(ns / kPerSecond), static_cast<long>(ns % kPerSecond)};
}

}  // namespace

namespace sdl {

bool EventsMayWait() {
    return Idle().eventsMayWait;
}

void EventsTaken() {
    Idle().eventsMayWait = false;
}

bool TakeRaiseHint() {
    const bool hint = Idle().raiseHint;
    Idle().raiseHint = false;
    return hint;
}

}  // namespace sdl

namespace backend {

void IdleWait(bool workWaiting, std::optional<std::uint32_t> wakeAt) {
    IdleState& idle = Idle();
    const XConnection& x = CurrentConnection(idle);
    if (workWaiting || x.fd < 0 || EventsAlreadyHeld(x)) {
        // Without a connection to watch (another video driver), SDL is asked at every pass.
        idle.eventsMayWait = true;
        idle.raiseHint = true;
        const std::int64_t napNs = std::min(kBusyWaitNs, WaitLimitNs(wakeAt));
        if (!workWaiting && napNs > 0) {
            const timespec nap = Span(napNs);
            nanosleep(&nap, nullptr);
        }
        return;
    }
    x.flush(x.display);
    // The display's connection first, then the end signals' pipe (which PollEvent looks at
    // anyway), then the sockets other copies call on.
    std::array<pollfd, kMostSockets> watched{};
    watched[0] = pollfd{x.fd, POLLIN, 0};
    watched[1] = pollfd{sdl::EndSignalSocket(), POLLIN, 0};
    std::array<int, kMostSockets - 2> sockets{};
    const int count = sdl::RaiseRequestSockets(sockets.data(), kMostSockets - 2);
    for (int i = 0; i < count; ++i) {
        watched[static_cast<std::size_t>(i) + 2] =
            pollfd{sockets[static_cast<std::size_t>(i)], POLLIN, 0};
    }
    const std::int64_t limitNs = WaitLimitNs(wakeAt);
    const bool forTimer = limitNs < kIdleWaitNs;
    const timespec limit = Span(limitNs);
    const int ready = ppoll(watched.data(), static_cast<nfds_t>(count + 2), &limit, nullptr);
    if (ready < 0 || !forTimer || watched[0].revents != 0) {
        // Input, a signal, or a long wait over: SDL is asked once more.
        idle.eventsMayWait = true;
    }
    for (int i = 2; i < count + 2; ++i) {
        if (ready < 0 || watched[static_cast<std::size_t>(i)].revents != 0) {
            idle.raiseHint = true;
        }
    }
}

}  // namespace backend
