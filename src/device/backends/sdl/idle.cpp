// The main loop's zero-length sleep on a desktop. The loop polls: it takes input, runs the
// due timers and sleeps for "no time" again. Here that sleep waits in ppoll() on the display
// server's connection (X11's or the Wayland compositor's) and the sockets other copies call
// on, so any input ends it at once;
// the longest it lasts decides how often the program wakes:
//  - until the program's own wake time when it gave one (its next timer), to the
//    nanosecond, so that a timer runs as soon as the clock says it is due, but no longer
//    than a quarter of a second;
//  - else a quarter of a second: the program's timers are all it does by itself, so with
//    none due only input or a call can give it work;
//  - at most 10 ms while a key is held on Wayland, whose repeats SDL makes itself.
// A pass that follows a wait ended by the timer alone, nothing having arrived, does not ask
// SDL for events.
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>
#include <wayland-client-core.h>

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
// SDL's Wayland driver makes a held key's repeats itself, when it is asked for events.
constexpr std::int64_t kKeyRepeatWaitNs = 10000000;

// Xlib, as SDL loaded it: events it has read but SDL not yet taken wait in its queue, where
// poll() cannot see them; and requests still in its buffer must reach the server first.
struct XConnection {
    int fd = -1;
    void* display = nullptr;
    int (*eventsQueued)(void*, int) = nullptr;
    int (*flush)(void*) = nullptr;
};

// The connection the idle wait watches: X's, or the compositor's, whose events libwayland
// reads only between wl_display_prepare_read() and wl_display_read_events().
struct DisplayConnection {
    int fd = -1;
    XConnection x;
    wl_display* wayland = nullptr;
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

DisplayConnection FindConnection() {
    DisplayConnection connection;
    connection.wayland = sdl::Window().wayland;
    if (connection.wayland != nullptr) {
        connection.fd = wl_display_get_fd(connection.wayland);
        return connection;
    }
    connection.x = FindXConnection();
    connection.fd = connection.x.fd;
    return connection;
}

struct IdleState {
    bool eventsMayWait = true;
    bool raiseHint = true;
    SDL_Window* connectedFor = nullptr;  // the window whose connection this is
    DisplayConnection connection;
};

IdleState& Idle() {
    static IdleState state;
    return state;
}

const DisplayConnection& CurrentConnection(IdleState& idle) {
    SDL_Window* window = sdl::Window().window;
    if (idle.connectedFor != window) {
        idle.connection = FindConnection();
        idle.connectedFor = window;
    }
    return idle.connection;
}

// Readies the connection for a wait: false when SDL, Xlib or libwayland already hold events
// (waiting would leave them lying). Else what is still to be sent is sent and, on Wayland,
// libwayland is left ready to read, until EndWait.
bool ReadyToWait(const DisplayConnection& c) {
    constexpr int kQueuedAlready = 0;
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        return false;
    }
    if (c.wayland != nullptr) {
        if (wl_display_prepare_read(c.wayland) != 0) {
            return false;
        }
        wl_display_flush(c.wayland);
        return true;
    }
    if (c.x.eventsQueued(c.x.display, kQueuedAlready) > 0) {
        return false;
    }
    c.x.flush(c.x.display);
    return true;
}

// SDL reads what arrived when it is next asked for events.
void EndWait(const DisplayConnection& c) {
    if (c.wayland != nullptr) {
        wl_display_cancel_read(c.wayland);
    }
}

// True while a key is down on Wayland, where SDL repeats it only when asked for events.
bool RepeatsKey(const DisplayConnection& c) {
    if (c.wayland == nullptr) {
        return false;
    }
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    return std::any_of(keys, keys + count, [](Uint8 down) { return down != 0; });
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
    const DisplayConnection& c = CurrentConnection(idle);
    if (workWaiting || c.fd < 0 || !ReadyToWait(c)) {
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
    // The display's connection first, then the end signals' pipe (which PollEvent looks at
    // anyway), then the sockets other copies call on.
    std::array<pollfd, kMostSockets> watched{};
    watched[0] = pollfd{c.fd, POLLIN, 0};
    watched[1] = pollfd{sdl::EndSignalSocket(), POLLIN, 0};
    std::array<int, kMostSockets - 2> sockets{};
    const int count = sdl::RaiseRequestSockets(sockets.data(), kMostSockets - 2);
    for (int i = 0; i < count; ++i) {
        watched[static_cast<std::size_t>(i) + 2] =
            pollfd{sockets[static_cast<std::size_t>(i)], POLLIN, 0};
    }
    const bool repeating = RepeatsKey(c);
    const std::int64_t limitNs =
        repeating ? std::min(kKeyRepeatWaitNs, WaitLimitNs(wakeAt)) : WaitLimitNs(wakeAt);
    const bool forTimer = limitNs < kIdleWaitNs && !repeating;
    const timespec limit = Span(limitNs);
    const int ready = ppoll(watched.data(), static_cast<nfds_t>(count + 2), &limit, nullptr);
    EndWait(c);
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
