// A private X server for one end-to-end test: Xvfb on a display number of its own, real input
// through the XTest extension, and pixels read back from the server.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "e2e/process.h"

namespace e2e {

// Pixels of a window as the X server holds them.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // The pixel taken back to RGB565: every way of widening RGB565 to 8 bits per channel
    // (bit replication, rounding) keeps the top bits.
    std::uint16_t Rgb565At(int x, int y) const {
        const std::uint32_t p = At(x, y);
        return static_cast<std::uint16_t>(((p >> 19) & 0x1F) << 11 | ((p >> 10) & 0x3F) << 5 |
                                          ((p >> 3) & 0x1F));
    }
};

struct WindowPlace {
    int x = 0;  // root coordinates of the top-left corner
    int y = 0;
    int width = 0;
    int height = 0;
};

class XServer {
  public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts Xvfb with one screen of width x height at 24 bits and connects to it. False,
    // with the reason in Failure(), when either does not happen within a few seconds.
    // Its messages go to logFile. The display number is displayNumber when one is given,
    // else one of a range no server picks for itself; either is held for this server alone
    // among the tests running on the machine until this object is gone.
    bool Start(int width, int height, const std::string& logFile, int displayNumber = -1);
    bool Running() { return xvfb_.Running(); }
    // Ends the server at once, as a crash would. Nothing of this object talks to it after.
    void Kill();
    // Stops the server (SIGSTOP), as a hung one: it takes calls but answers none until
    // Resume. Nothing of this object talks to it meanwhile.
    void Pause();
    void Resume();
    const std::string& Failure() const { return failure_; }
    const std::string& Name() const { return name_; }  // for DISPLAY, e.g. ":3"

    // The viewable top-level window titled title of process pid (any process for pid 0),
    // waited for at most limit; 0 when there is none by then.
    Window WaitForWindow(pid_t pid, const std::string& title, Milliseconds limit);
    // The viewable top-level window of width x height, waited for at most limit; 0 when
    // there is none by then (for a window without a title in Latin-1, as a nested
    // compositor's output).
    Window WaitForWindowOfSize(int width, int height, Milliseconds limit);
    // How many viewable top-level windows are titled title.
    int CountWindows(const std::string& title);
    WindowPlace Place(Window window);
    Window FocusedWindow();
    // Takes the keyboard away from every window, as switching to another program does.
    void FocusNothing();
    Capture Grab(Window window);

    // Input, in root coordinates, as a user's mouse and keyboard make it.
    void MovePointer(int x, int y);
    void Button(bool down);
    void Tap(int x, int y);
    void Key(const char* keyName, bool down);
    void KeyTap(const char* keyName);

    // What a window manager sends when the window's close button is pressed.
    void RequestClose(Window window);
    // Pixels can be read back only from a window that lies wholly on the screen.
    void MoveResize(Window window, int x, int y, int width, int height);
    // Lays a white window over the given part of the screen and takes it away again, so
    // that what lay under it must be drawn anew by its owner.
    void CoverAndUncover(const WindowPlace& part);
    // Lays a white window over the given part of the screen and leaves it there, as another
    // program's window opened over it; Uncover takes it away.
    Window Cover(const WindowPlace& part);
    void Uncover(Window cover);
    // True when window lies above other in the stacking order of the top-level windows.
    bool IsAbove(Window window, Window other);

  private:
    bool StartOn(int number, const std::string& screen, const std::string& logFile);
    void Sync();
    bool WindowMatches(Window window, pid_t pid, const std::string& title);
    std::vector<Window> TopLevelWindows();

    ChildProcess xvfb_;
    int claim_ = -1;  // the lock that holds the display number for this server
    Display* display_ = nullptr;
    std::string name_;
    std::string failure_;
};

}  // namespace e2e
