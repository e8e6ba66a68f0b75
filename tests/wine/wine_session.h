// The frame of every test of the Windows program: a private X server, a temporary folder,
// and the program copied into a folder of that, started under wine in the wine prefix that
// WINEPREFIX names (made for the run by scripts/windows-tests.sh).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "e2e/session.h"

namespace wine {

using e2e::Capture;
using e2e::ChildProcess;
using e2e::Milliseconds;
using e2e::WaitUntil;

inline constexpr char kWine[] = "/usr/lib/wine/wine64";

// The wine session's environment: the prefix, quiet, no Mono or Gecko to install.
std::map<std::string, std::string> WineEnvironment(const std::string& display);

class WineSession : public e2e::Session {
  protected:
    void SetUp() override;

    // A folder holding oraculix.exe and, when fixture, the fixture skin beside it.
    std::string MakeWindowsFolder(const std::string& name, bool fixture = true);
    // Starts folder's program with arguments; its output goes to OutputFile(folder).
    bool StartWindows(ChildProcess& program, const std::string& folder,
                      const std::map<std::string, std::string>& changes = {},
                      const std::vector<std::string>& arguments = {});
    // The program's window: the only one titled Oraculix (wine's own process ids are not
    // the X client's), or 0 with a failure recorded.
    Window WaitForAnyWindow(ChildProcess& program);
    // What the program wrote, its lines ended as on Linux (Windows' C library ends them with
    // a carriage return too).
    static std::string OutputOf(const std::string& folder, const std::string& name = "output.txt");
    // Gives window the keyboard, as a window manager does when it is clicked (wine leaves that
    // to the window manager, and there is none).
    void GiveFocus(Window window);
    // Taps the point (device pixels at zoom 1) of the window.
    void TapAt(Window window, int x, int y);
};

}  // namespace wine
