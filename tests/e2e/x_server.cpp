#include "e2e/x_server.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "e2e/x_window.h"

namespace e2e {

namespace {

constexpr Milliseconds kServerStartLimit{10000};
// The display numbers the servers of these tests take when none is asked for: far above those
// Xvfb (from 0) and xvfb-run (from 99) pick for themselves, and below those tests ask for.
constexpr int kFirstDisplay = 20000;
constexpr int kDisplays = 10000;
// How many numbers a server is started on, while servers that are not these tests' (another
// user's, one started by hand) hold them.
constexpr int kServerStarts = 8;

// Holds display number for this object's server alone among the tests of every build on the
// machine: a lock on that byte of one shared file, which the kernel lets go when the holder
// closes it or ends, so a killed test leaves no claim behind. Servers that pick their own
// number race each other over the lock files a killed one left, and two may then both take
// that number: a program and its test would reach another test's server. -1 when the number
// is held already.
int ClaimDisplay(int number) {
    // Beside the X servers' own locks, which lie in /tmp whatever TMPDIR says, and open to
    // every user, as the display numbers are.
    const int fd = open("/tmp/oraculix-e2e-displays.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return -1;
    }
    static_cast<void>(fchmod(fd, 0666));
    struct flock byte {};
    byte.l_type = F_WRLCK;
    byte.l_whence = SEEK_SET;
    byte.l_start = number;
    byte.l_len = 1;
    if (fcntl(fd, F_OFD_SETLK, &byte) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Xvfb writes its display number to the pipe once it accepts connections.
std::string ReadDisplayNumber(int fd, Milliseconds limit) {
    // Digits gathered so far. They are returned only once the newline has come, so "1" is not
    // taken for a display 12 still being written; a timeout or a closed pipe gives an empty
    // string.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{fd, POLLIN, 0};
        // Short waits of 50 ms bring the loop back to its deadline even when nothing arrives.
        if (poll(&waiting, 1, 50) <= 0) {
            continue;
        }
        char c = 0;
        // Zero bytes mean that no write end is open any more, as when Xvfb ended early.
        if (read(fd, &c, 1) != 1) {
            break;
        }
        if (c == '\n') {
            return number;
        }
        number += c;
    }
    return "";
}

// Windows come and go while a test looks at them; an error about one that just went is an
// answer, not a reason to end the test program.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// Connections to a server that was killed: closing one would talk to the dead server, so
// they are kept, still reachable, until the test program ends.
std::vector<Display*>& AbandonedConnections() {
    static std::vector<Display*> connections;
    return connections;
}

}  // namespace

// Clearing display_ keeps the destructor from closing the connection. The methods that use it need
// a new Start first.
void XServer::Kill() {
    xvfb_.Kill();
    if (display_ != nullptr) {
        AbandonedConnections().push_back(display_);
        display_ = nullptr;
    }
}

// A stopped server keeps its connections but answers nothing, so a call here that waits for a
// reply, Sync included, would block until Resume.
void XServer::Pause() {
    if (xvfb_.Running()) {
        kill(xvfb_.Pid(), SIGSTOP);
    }
}

void XServer::Resume() {
    if (xvfb_.Running()) {
        kill(xvfb_.Pid(), SIGCONT);
    }
}

XServer::~XServer() {
    // Closing the connection waits for the server's answer.
    Resume();
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
    xvfb_.Stop(Milliseconds(3000));
    if (claim_ >= 0) {
        close(claim_);
    }
}

bool XServer::Start(int width, int height, const std::string& logFile, int displayNumber) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    if (displayNumber >= 0) {
        claim_ = ClaimDisplay(displayNumber);
        if (claim_ < 0) {
            failure_ = "display :" + std::to_string(displayNumber) + " is held by another test";
            return false;
        }
        return StartOn(displayNumber, screen, logFile);
    }
    const int offset = static_cast<int>(getpid() % kDisplays);
    int starts = 0;
    for (int tried = 0; tried < kDisplays && starts < kServerStarts; ++tried) {
        const int number = kFirstDisplay + (offset + tried) % kDisplays;
        claim_ = ClaimDisplay(number);
        if (claim_ < 0) {
            continue;
        }
        ++starts;
        if (StartOn(number, screen, logFile)) {
            return true;
        }
        if (xvfb_.Running()) {
            return false;  // a server that started and failed otherwise
        }
        close(claim_);
        claim_ = -1;
    }
    if (starts == 0) {
        failure_ = "no display number of its own for Xvfb";
    }
    return false;
}

bool XServer::StartOn(int displayNumber, const std::string& screen, const std::string& logFile) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        failure_ = "no pipe";
        return false;
    }
    const std::vector<std::string> arguments = {":" + std::to_string(displayNumber),
                                                "-displayfd",
                                                std::to_string(pipeFds[1]),
                                                "-screen",
                                                "0",
                                                screen,
                                                "-nolisten",
                                                "tcp",
                                                "-noreset"};
    const bool started = xvfb_.Start("Xvfb", arguments, {}, logFile, pipeFds[1]);
    close(pipeFds[1]);
    const std::string number = started ? ReadDisplayNumber(pipeFds[0], kServerStartLimit) : "";
    close(pipeFds[0]);
    if (number.empty()) {
        failure_ = "Xvfb did not start (is the xvfb package installed?)";
        return false;
    }
    name_ = ":" + number;
    XSetErrorHandler(IgnoreError);
    WaitUntil([this] { return (display_ = XOpenDisplay(name_.c_str())) != nullptr; },
              kServerStartLimit);
    if (display_ == nullptr) {
        failure_ = "cannot connect to Xvfb on " + name_;
        return false;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        failure_ = "Xvfb has no XTEST extension";
        return false;
    }
    return true;
}

void XServer::Sync() {
    // Sends what is buffered and waits until the server has processed it; False leaves received
    // events in the queue.
    XSync(display_, False);
}

std::vector<Window> XServer::TopLevelWindows() {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> windows;
    // These are the root's direct children. A window manager that wraps windows in frames would
    // put the programs' own windows one level deeper.
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        windows.assign(children, children + count);
        XFree(children);
    }
    return windows;
}

bool XServer::WindowMatches(Window window, pid_t pid, const std::string& title) {
    if (!x_window::ShowsTitle(display_, window, title)) {
        return false;
    }
    // A pid of 0 stands for any process, which is how CountWindows sees the windows of all copies.
    return pid == 0 || x_window::MadeBy(display_, window, pid);
}

Window XServer::WaitForWindow(pid_t pid, const std::string& title, Milliseconds limit) {
    // Remains 0, which is no window, when the limit passes. The list is fetched anew on each try,
    // since a window may appear or get its title later.
    Window found = 0;
    WaitUntil(
        [&] {
            for (Window window : TopLevelWindows()) {
                if (WindowMatches(window, pid, title)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        limit);
    return found;
}

Window XServer::WaitForWindowOfSize(int width, int height, Milliseconds limit) {
    Window found = 0;
    WaitUntil(
        [&] {
            for (Window window : TopLevelWindows()) {
                XWindowAttributes attributes{};
                if (XGetWindowAttributes(display_, window, &attributes) &&
                    attributes.map_state == IsViewable && attributes.width == width &&
                    attributes.height == height) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        limit);
    return found;
}

int XServer::CountWindows(const std::string& title) {
    int count = 0;
    for (Window window : TopLevelWindows()) {
        count += WindowMatches(window, 0, title) ? 1 : 0;
    }
    return count;
}

WindowPlace XServer::Place(Window window) {
    XWindowAttributes attributes{};
    WindowPlace place;
    if (XGetWindowAttributes(display_, window, &attributes)) {
        Window child = 0;
        // Translating the window's own corner gives its place on the screen; the x and y in the
        // attributes are relative to its parent. A window that has gone leaves place as it was
        // constructed.
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &place.x,
                              &place.y, &child);
        place.width = attributes.width;
        place.height = attributes.height;
    }
    return place;
}

Window XServer::FocusedWindow() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus;
}

void XServer::FocusNothing() {
    // With no focus window the server discards key presses until the focus is set again.
    XSetInputFocus(display_, None, RevertToNone, CurrentTime);
    Sync();
}

Capture XServer::Grab(Window window) {
    Capture capture;
    const WindowPlace place = Place(window);
    if (place.width <= 0 || place.height <= 0) {
        return capture;
    }
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(place.width),
                              static_cast<unsigned>(place.height), AllPlanes, ZPixmap);
    // The window may go between Place and this call, or lie partly outside the screen; both give
    // no image, and the capture is returned unfilled.
    if (image == nullptr) {
        return capture;
    }
    capture.width = place.width;
    capture.height = place.height;
    capture.pixels.resize(static_cast<std::size_t>(place.width) * place.height);
    for (int y = 0; y < place.height; ++y) {
        for (int x = 0; x < place.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // Rows follow one another, so at width 240 the pixel (2, 1) has index 242. The shifts
            // expect red, green and blue in bits 16, 8 and 0: 0x123456 splits into 0x12, 0x34 and
            // 0x56, and bits above them are dropped.
            capture.pixels[static_cast<std::size_t>(y) * place.width + x] =
                static_cast<std::uint32_t>(((p & image->red_mask) >> 16 & 0xFF) << 16 |
                                           ((p & image->green_mask) >> 8 & 0xFF) << 8 |
                                           (p & image->blue_mask & 0xFF));
        }
    }
    XDestroyImage(image);
    return capture;
}

void XServer::MovePointer(int x, int y) {
    // The position is on the screen, not in a window. The last argument is a delay in
    // milliseconds, and CurrentTime is 0, so the event happens at once.
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    Sync();
}

void XServer::Button(bool down) {
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    Sync();
}

void XServer::Tap(int x, int y) {
    // The pointer moves first, because a press goes to the window under it.
    MovePointer(x, y);
    Button(true);
    Button(false);
}

void XServer::Key(const char* keyName, bool down) {
    // Only the key itself is pressed: a name for a shifted symbol would find its key but not hold
    // Shift.
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keyName));
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    Sync();
}

void XServer::KeyTap(const char* keyName) {
    Key(keyName, true);
    Key(keyName, false);
}

Window XServer::Cover(const WindowPlace& part) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(display_, DefaultScreen(display_));
    const Window cover =
        XCreateWindow(display_, DefaultRootWindow(display_), part.x, part.y,
                      static_cast<unsigned>(part.width), static_cast<unsigned>(part.height), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attributes);
    XMapRaised(display_, cover);
    Sync();
    return cover;
}

void XServer::Uncover(Window cover) {
    XDestroyWindow(display_, cover);
    Sync();
}

bool XServer::IsAbove(Window window, Window other) {
    // XQueryTree lists the children bottom first.
    const std::vector<Window> windows = TopLevelWindows();
    const auto at = std::find(windows.begin(), windows.end(), window);
    const auto otherAt = std::find(windows.begin(), windows.end(), other);
    return at != windows.end() && otherAt != windows.end() && at > otherAt;
}

void XServer::CoverAndUncover(const WindowPlace& part) {
    XSetWindowAttributes attributes{};
    // Keeps a window manager from placing or framing the cover, so it lies exactly over the part.
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(display_, DefaultScreen(display_));
    const Window cover = XCreateWindow(
        display_, DefaultRootWindow(display_), part.x, part.y, static_cast<unsigned>(part.width),
        static_cast<unsigned>(part.height), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display_, cover);
    Sync();
    // Taking the cover away makes the server send Expose events for what lay beneath, unless it
    // had kept those contents.
    XDestroyWindow(display_, cover);
    Sync();
}

// Sends the message a window manager sends for its close button, so the program closes by its own
// path and can clean up.
void XServer::RequestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window.
    XSendEvent(display_, window, False, NoEventMask, &event);
    Sync();
}

void XServer::MoveResize(Window window, int x, int y, int width, int height) {
    XMoveResizeWindow(display_, window, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    Sync();
}

}  // namespace e2e
