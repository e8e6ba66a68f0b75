// The display server going away (killed, crashed, the session ended) ends the program at
// once. Xlib's own handler calls exit, whose clean-up would shut SDL down over the dead
// connection and wait there for ever; this one leaves without any clean-up instead.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include "device/sdl/window_state.h"

namespace {

struct _XDisplay;
using IoErrorHandler = int (*)(_XDisplay*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

constexpr char kDisplayLost[] = "oraculix: the display server went away; ending.\n";

int EndAtOnce(_XDisplay*) {
    (void)!write(STDERR_FILENO, kDisplayLost, sizeof kDisplayLost - 1);
    _exit(1);
}

}  // namespace

namespace sdl {

void EndOnDisplayLoss() {
    // SDL loads Xlib itself when it talks to an X server; only then is there a handler to set.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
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
    dlclose(xlib);
}

}  // namespace sdl
