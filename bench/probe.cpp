// A small X client for the whole-program benchmark: starts a program and tells when its
// window first shows pixels, finds a program's window, and taps like a user's mouse.
//   probe first-frame TITLE PROGRAM [ARGS...]   prints "PID MILLISECONDS", leaves it running
//   probe place PID TITLE                       prints "X Y WIDTH HEIGHT" of its window
//   probe tap X Y                               a left click at root coordinates
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "e2e/x_window.h"

namespace {

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void Nap(long microseconds) {
    timespec pause{0, microseconds * 1000};
    nanosleep(&pause, nullptr);
}

// The viewable top-level window of pid titled title, or 0.
Window FindWindow(Display* display, pid_t pid, const char* title) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return 0;
    }
    for (unsigned i = 0; i < count && found == 0; ++i) {
        if (x_window::ShowsTitle(display, children[i], title) &&
            x_window::MadeBy(display, children[i], pid)) {
            found = children[i];
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// True once the window's middle row holds any pixel that is not black.
bool ShowsPixels(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.width <= 0) {
        return false;
    }
    XImage* image = XGetImage(display, window, 0, attributes.height / 2,
                              static_cast<unsigned>(attributes.width), 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    bool shown = false;
    for (int x = 0; x < attributes.width && !shown; ++x) {
        shown = (XGetPixel(image, x, 0) & 0xFFFFFF) != 0;
    }
    XDestroyImage(image);
    return shown;
}

int FirstFrame(Display* display, const char* title, char** command) {
    const double start = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(command[0], command);
        _exit(127);
    }
    while (NowMs() - start < 10000) {
        const Window window = FindWindow(display, pid, title);
        if (window != 0 && ShowsPixels(display, window)) {
            std::printf("%d %.1f\n", pid, NowMs() - start);
            return 0;
        }
        Nap(500);
    }
    std::printf("%d -1\n", pid);
    return 1;
}

int Place(Display* display, pid_t pid, const char* title) {
    for (int attempt = 0; attempt < 2000; ++attempt) {
        const Window window = FindWindow(display, pid, title);
        if (window != 0) {
            XWindowAttributes attributes;
            XGetWindowAttributes(display, window, &attributes);
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y,
                                  &child);
            std::printf("%d %d %d %d\n", x, y, attributes.width, attributes.height);
            return 0;
        }
        Nap(5000);
    }
    return 1;
}

int Tap(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    return 0;
}

// Windows come and go while the probe looks at them: a window gone is simply not found.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    XSetErrorHandler(IgnoreError);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || argc < 2) {
        std::fprintf(stderr, "probe: no display, or no command\n");
        return 2;
    }
    const std::string command = argv[1];
    if (command == "first-frame" && argc >= 4) {
        return FirstFrame(display, argv[2], argv + 3);
    }
    if (command == "place" && argc == 4) {
        return Place(display, std::atoi(argv[2]), argv[3]);
    }
    if (command == "tap" && argc == 4) {
        return Tap(display, std::atoi(argv[2]), std::atoi(argv[3]));
    }
    std::fprintf(stderr, "probe: unknown command\n");
    return 2;
}
