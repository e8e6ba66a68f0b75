// The display server going away or hanging must not hold the program.
//  - Gone (killed, crashed, the session ended): the program ends at once. Xlib's own handler
//    calls exit, whose clean-up would shut SDL down over the dead connection and wait there
//    for ever; this one leaves without any clean-up instead. SDL's Wayland driver turns a
//    lost compositor into a request to quit, which ends the program the same way.
//  - Hung (stopped, overloaded): SIGTERM, SIGINT and SIGHUP close the program as its close button
//    does, and the clean-up that follows talks to the server. So each signal also starts a
//    deadline: a program whose clean-up has not ended by then leaves at once, saying so.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>
#include <wayland-client-core.h>

#include <cerrno>
#include <cstdlib>

#include "device/backends/sdl/quiet.h"
#include "device/backends/sdl/window_state.h"

namespace {

struct _XDisplay;
using IoErrorHandler = int (*)(_XDisplay*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

constexpr char kDisplayLost[] = "oraculix: the display server went away; ending.\n";
constexpr char kDisplayHung[] =
    "oraculix: the display server does not answer; ending without closing the window.\n";
// Well within the second a user or a session manager waits for a program to end.
constexpr suseconds_t kCleanUpLimitUs = 700 * 1000;

int EndAtOnce(_XDisplay*) {
    sdl::RemoveOwnSocketNow();
    (void)!write(sdl::ownStandardError, kDisplayLost, sizeof kDisplayLost - 1);
    _exit(1);
}

// Written by the signal handler, read by the main loop.
volatile sig_atomic_t closeAsked = 0;
volatile sig_atomic_t closeTaken = 0;
volatile sig_atomic_t cleanUpOver = 0;
int wakeUp[2] = {-1, -1};  // the handler writes a byte, which ends the idle wait

void EndNow(int) {
    sdl::RemoveOwnSocketNow();
    (void)!write(sdl::ownStandardError, kDisplayHung, sizeof kDisplayHung - 1);
    _exit(1);
}

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void AskToClose(int) {
    const int saved = errno;
    if (closeAsked == 0 && cleanUpOver == 0) {
        closeAsked = 1;
        // The deadline's own handler, in place only once a deadline runs: until then SIGALRM
        // is left to whoever else uses it in this process.
        Handle(SIGALRM, EndNow);
        itimerval deadline{};
        deadline.it_value.tv_usec = kCleanUpLimitUs;
        setitimer(ITIMER_REAL, &deadline, nullptr);
        const char byte = 1;
        (void)!write(wakeUp[1], &byte, 1);
    }
    errno = saved;
}

}  // namespace

namespace sdl {

void EndOnDisplayLoss() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        return;
    }
    // Loaded before SDL loads it (the same library then) and kept for the life of the program,
    // so that a server lost while SDL connects to it is reported too: Xlib's own handler would
    // print its own lines and end the program by exit.
    static void* const xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (xlib == nullptr) {
        return;
    }
    // Xlib writes with plain writes: one to a server that has gone raises SIGPIPE, whose
    // default ends the program silently (status 141) before Xlib sees the loss. Ignored, the
    // write fails and Xlib calls the handler.
    signal(SIGPIPE, SIG_IGN);
    auto setHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (setHandler != nullptr) {
        setHandler(EndAtOnce);
    }
}

void CloseOnEndSignals() {
    if (wakeUp[0] >= 0 || pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    Handle(SIGTERM, AskToClose);
    Handle(SIGINT, AskToClose);
    // A closed terminal or the end of the session.
    Handle(SIGHUP, AskToClose);
}

int EndSignalSocket() {
    return wakeUp[0];
}

bool TakeCloseRequest() {
    if (closeAsked == 0 || closeTaken != 0) {
        return false;
    }
    closeTaken = 1;
    char bytes[8];
    (void)!read(wakeUp[0], bytes, sizeof bytes);
    return true;
}

void EndIfDisplayLost() {
    wl_display* wayland = Window().wayland;
    if (wayland != nullptr && wl_display_get_error(wayland) != 0) {
        EndAtOnce(nullptr);
    }
}

void CleanUpEnded() {
    cleanUpOver = 1;
    const itimerval none{};
    setitimer(ITIMER_REAL, &none, nullptr);
}

}  // namespace sdl
