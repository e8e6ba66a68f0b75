// What a test or a benchmark asks of a top-level window on an X server: whether it shows,
// under which title, and which process made it. Header-only, for the end-to-end tests and
// the whole-program benchmark's X client alike.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>

namespace x_window {

// True for a viewable window titled title.
inline bool ShowsTitle(Display* display, Window window, const std::string& title) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
        return false;
    }
    char* name = nullptr;
    const bool named = XFetchName(display, window, &name) && name != nullptr && title == name;
    if (name != nullptr) {
        XFree(name);
    }
    return named;
}

// True when the window's _NET_WM_PID names pid.
inline bool MadeBy(Display* display, Window window, pid_t pid) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool same = false;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data != nullptr) {
        same = items == 1 && format == 32 &&
               static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
        XFree(data);
    }
    return same;
}

}  // namespace x_window
