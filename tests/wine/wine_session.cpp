#include "wine/wine_session.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "e2e/fixture_skin.h"

namespace wine {

std::map<std::string, std::string> WineEnvironment(const std::string& display) {
    const char* prefix = std::getenv("WINEPREFIX");
    // An unset WINEPREFIX becomes an empty string, because a std::string must not be built from a
    // null pointer.
    return {{"DISPLAY", display},
            {"WINEPREFIX", prefix != nullptr ? prefix : ""},
            {"WINEDEBUG", "-all"},
            {"WINEDLLOVERRIDES", "mscoree,mshtml="},
            {"HANDHELD_SCREEN", ""},
            {"HANDHELD_ZOOM", "1"},
            {"LC_ALL", ""},
            {"LC_MESSAGES", ""},
            {"LANG", "C"}};
}

namespace {

constexpr Milliseconds kDesktopLimit{20000};

// Whether a wine desktop process (explorer.exe /desktop) of the prefix runs. Every wine
// program of a prefix shows its windows on that prefix's one desktop, which belongs to the
// X server of the program that started it: one left by an earlier program (the prefix's
// own set-up, with no X server at all, or an earlier test's) ends a few seconds after its
// last program, and a window made while it ends fails (CreateWindowEx, error 1400).
bool DesktopRuns(const std::string& prefix) {
    const std::string wanted = "WINEPREFIX=" + prefix;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string command = e2e::ReadWholeFile((entry.path() / "cmdline").string());
        if (command.find("explorer.exe") == std::string::npos ||
            command.find("/desktop") == std::string::npos) {
            continue;
        }
        const std::string environment = e2e::ReadWholeFile((entry.path() / "environ").string());
        for (std::size_t at = 0; at < environment.size();) {
            const std::size_t end = std::min(environment.find('\0', at), environment.size());
            if (environment.compare(at, end - at, wanted) == 0) {
                return true;
            }
            at = end + 1;
        }
    }
    return false;
}

}  // namespace

void WineSession::SetUp() {
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix == nullptr || !std::filesystem::is_directory(prefix)) {
        GTEST_SKIP() << "WINEPREFIX names no wine prefix (scripts/windows-tests.sh makes one)";
    }
    // This test's programs start the prefix's desktop anew on its own X server.
    ASSERT_TRUE(WaitUntil([&] { return !DesktopRuns(prefix); }, kDesktopLimit))
        << "the wine desktop of " << prefix << " did not end in " << kDesktopLimit.count() / 1000
        << " s";
    Session::SetUp();
}

std::string WineSession::MakeWindowsFolder(const std::string& name, bool fixture) {
    const std::filesystem::path folder = temporary.HostPath(name);
    std::filesystem::create_directories(folder);
    // Without overwrite_existing, copy_file would fail when a test makes the same folder twice.
    std::filesystem::copy_file(ORACULIX_PROGRAM, folder / "oraculix.exe",
                               std::filesystem::copy_options::overwrite_existing);
    if (fixture) {
        e2e::FixtureSkin::Write(folder.string());
    }
    return folder.string();
}

bool WineSession::StartWindows(ChildProcess& program, const std::string& folder,
                               const std::map<std::string, std::string>& changes,
                               const std::vector<std::string>& arguments) {
    std::map<std::string, std::string> environment = WineEnvironment(x.Name());
    // Applied after the defaults, so a change with the same name replaces the default.
    for (const auto& [name, value] : changes) {
        environment[name] = value;
    }
    std::vector<std::string> words{folder + "/oraculix.exe"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return program.Start(kWine, words, environment, OutputFile(folder));
}

Window WineSession::WaitForAnyWindow(ChildProcess& program) {
    const Window window = x.WaitForWindow(0, e2e::kTitle, e2e::kStartLimit);
    // EXPECT_NE does not stop the test, so callers still receive 0 and must be ready for it.
    EXPECT_NE(window, 0u) << "no window showed; the program "
                          << (program.Running() ? "still runs" : "has ended");
    return window;
}

std::string WineSession::OutputOf(const std::string& folder, const std::string& name) {
    std::string text = e2e::ReadWholeFile(folder + "/" + name);
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops a carriage return only directly before a newline: "a\r\nb\r" becomes "a\nb\r".
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            lines += text[i];
        }
    }
    return lines;
}

void WineSession::GiveFocus(Window window) {
    Display* display = XOpenDisplay(x.Name().c_str());
    if (display != nullptr) {
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        // Waits until the server has handled the focus request before the connection closes.
        XSync(display, False);
        XCloseDisplay(display);
    }
}

void WineSession::TapAt(Window window, int px, int py) {
    // Window coordinates become screen coordinates: a window at (10, 20) tapped at (5, 5) gives
    // (15, 25).
    const e2e::WindowPlace place = x.Place(window);
    x.Tap(place.x + px, place.y + py);
}

}  // namespace wine
