/*
 * Keeps the program's windows and carries messages to their procedures. All state sits in one
 * WindowManager: a class must be registered before a window of it is created, and the first
 * parentless window becomes the one the backend shows. Posted messages and device input share a
 * queue that PeekMessageW reads and DispatchMessageW hands on, while sent messages call the
 * procedure directly. Handles are checked against the list of live windows before use, so calls on
 * a destroyed window fail quietly.
 */
#include "device/user.h"

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/backends/backend.h"
#include "device/backends/core.h"
#include "device/host/text.h"
#include "device/setup/command_line.h"

// A window handle is the address of this object. The manager holds each one through a unique_ptr,
// so the address stays the same when the list of windows grows.
struct HWND__ {
    std::u16string className;
    std::u16string title;
    WNDPROC procedure = nullptr;
    bool visible = false;
    bool runningCopy = false;  // stands for the window of another running copy
};

namespace {

// Everything ResetWindowManager must bring back to its start belongs in here, since it replaces
// the whole object.
struct WindowManager {
    std::map<std::u16string, WNDCLASSW> classes;
    // In order of creation, which decides the window FindWindowW returns when several match.
    std::vector<std::unique_ptr<HWND__>> windows;
    // Kept out of windows on purpose: IsLocalWindow then refuses it, so no message is sent to its
    // null procedure.
    std::unique_ptr<HWND__> runningCopy;
    std::deque<MSG> queue;
    // A flag and not a queue entry, so that quitting waits behind queued messages and outlives the
    // destruction of any window.
    bool quitPosted = false;
    int quitCode = 0;
    HWND foreground = nullptr;
    HWND screenWindow = nullptr;  // the window the backend shows; device input goes to it
    std::optional<std::u16string> heldText;  // told before the window opened
};

// Built at the first call, so it does not depend on the order in which static objects of other
// files are set up.
WindowManager& Manager() {
    static WindowManager manager;
    return manager;
}

std::u16string Text(LPCWSTR text) {
    return text ? std::u16string(text) : std::u16string();
}

// A given window also shuts out messages posted to no window. The range includes both ends: 0x0100
// to 0x0102 takes WM_KEYDOWN, WM_KEYUP and WM_CHAR.
bool MatchesFilter(const MSG& message, HWND window, UINT filterMin, UINT filterMax) {
    if (window != nullptr && message.hwnd != window) {
        return false;
    }
    if (filterMin == 0 && filterMax == 0) {
        return true;
    }
    return message.message >= filterMin && message.message <= filterMax;
}

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Manager().queue.push_back(MSG{window, message, wParam, lParam, backend::NowMs(), POINT{0, 0}});
}

LPARAM PackPoint(std::int32_t x, std::int32_t y) {
    // The platform carries stylus points as two unsigned 16-bit halves; points outside the
    // window wrap, as they do there.
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// The foreground changes at once but WM_ACTIVATE is queued, unlike in ShowWindow, which sends it.
// A window losing the focus clears the foreground only if it still holds it, so another window's
// place is not wiped.
void Activate(HWND window, bool active) {
    WindowManager& m = Manager();
    if (active) {
        m.foreground = window;
        Post(window, WM_ACTIVATE, WA_ACTIVE, 0);
    } else {
        if (m.foreground == window) {
            m.foreground = nullptr;
        }
        Post(window, WM_ACTIVATE, WA_INACTIVE, 0);
    }
}

// Moves the device's waiting input into the queue, as messages to the shown window.
void TakeDeviceInput() {
    using Kind = backend::InputEvent::Kind;
    backend::InputEvent event;
    while (backend::PollEvent(event)) {
        HWND window = Manager().screenWindow;
        // Input that arrives while no window is shown is taken from the backend and dropped, not
        // saved for a later window.
        if (window == nullptr) {
            continue;
        }
        switch (event.kind) {
            case Kind::StylusDown:
                Post(window, WM_LBUTTONDOWN, MK_LBUTTON, PackPoint(event.x, event.y));
                break;
            case Kind::StylusUp:
                Post(window, WM_LBUTTONUP, 0, PackPoint(event.x, event.y));
                break;
            case Kind::StylusMove:
                Post(window, WM_MOUSEMOVE, MK_LBUTTON, PackPoint(event.x, event.y));
                break;
            case Kind::KeyDown:
                Post(window, WM_KEYDOWN, event.key, 1);
                break;
            case Kind::KeyUp:
                Post(window, WM_KEYUP, event.key, static_cast<LPARAM>(0xC0000001u));
                break;
            case Kind::FocusGained:
                Activate(window, true);
                break;
            case Kind::FocusLost:
                Activate(window, false);
                break;
            case Kind::CloseRequested:
                Post(window, WM_CLOSE, 0, 0);
                break;
            case Kind::Exposed:
                Post(window, WM_PAINT, 0, 0);
                break;
        }
    }
}

}  // namespace

namespace device {

// Compares addresses without looking behind the handle, so a handle whose window is already
// destroyed can be asked about.
bool IsLocalWindow(HWND window) {
    if (window == nullptr) {
        return false;
    }
    for (const auto& w : Manager().windows) {
        if (w.get() == window) {
            return true;
        }
    }
    return false;
}

// Changes the record alone: no WM_ACTIVATE is queued or sent, and the backend is not told.
void SetForegroundDirect(HWND window) {
    Manager().foreground = window;
}

}  // namespace device

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr ||
        windowClass->lpszClassName == nullptr || windowClass->lpszClassName[0] == 0) {
        return 0;
    }
    // emplace leaves an existing entry untouched, so a second registration of a name fails and the
    // first class stays in force.
    auto [it, inserted] = Manager().classes.emplace(Text(windowClass->lpszClassName), *windowClass);
    if (!inserted) {
        return 0;
    }
    // Counted after the insertion, so the first class gets 0xC001. Classes are not removed one by
    // one, so the numbers do not repeat.
    return static_cast<ATOM>(0xC000 + Manager().classes.size());
}

HGDIOBJ GetStockObject(int object) {
    // One byte per stock object, used for its address only: each index gives its own non-null
    // handle, the same on every call.
    static char stockObjects[NULL_BRUSH + 1];
    if (object < 0 || object > NULL_BRUSH) {
        return nullptr;
    }
    return reinterpret_cast<HGDIOBJ>(&stockObjects[object]);
}

HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR title, DWORD style, int, int, int width,
                     int height, HWND parent, HMENU, HINSTANCE, LPVOID) {
    WindowManager& m = Manager();
    auto found = m.classes.find(Text(className));
    if (found == m.classes.end()) {
        return nullptr;
    }
    auto window = std::make_unique<HWND__>();
    window->className = found->first;
    window->title = Text(title);
    window->procedure = found->second.lpfnWndProc;
    window->visible = (style & WS_VISIBLE) != 0;
    HWND handle = window.get();

    // Later windows, and those with a parent, exist for messages only while one is shown; the
    // backend opens nothing for them.
    const bool shownByDevice = parent == nullptr && m.screenWindow == nullptr;
    // Opened before the window is listed, so a failure leaves no trace in the manager.
    if (shownByDevice && !backend::OpenWindow(device::Utf16ToUtf8(window->title), width, height)) {
        return nullptr;
    }
    // Must come before WM_CREATE: the procedure may already use its handle, and IsLocalWindow
    // knows listed windows only.
    m.windows.push_back(std::move(window));
    if (shownByDevice) {
        m.screenWindow = handle;
        // A text given before the window existed is told now, once, and ahead of anything the
        // procedure announces during WM_CREATE.
        if (m.heldText) {
            backend::AnnounceText(device::Utf16ToUtf8(*m.heldText));
            m.heldText.reset();
        }
    }
    // A procedure refuses creation by returning -1. It then also gets WM_DESTROY, and the
    // backend's window is closed if this was the shown one.
    if (handle->procedure(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    return handle;
}

BOOL DestroyWindow(HWND window) {
    if (!device::IsLocalWindow(window)) {
        return FALSE;
    }
    // Sent while the window is still listed, so that the procedure can go on using the handle.
    window->procedure(window, WM_DESTROY, 0, 0);
    WindowManager& m = Manager();
    // Done after WM_DESTROY so that messages posted during it go too. A PostQuitMessage made there
    // survives, because it is not in the queue.
    std::erase_if(m.queue, [window](const MSG& message) { return message.hwnd == window; });
    if (m.foreground == window) {
        m.foreground = nullptr;
    }
    if (m.screenWindow == window) {
        // Frees the place, so that the next parentless window is shown by the backend.
        m.screenWindow = nullptr;
        backend::CloseWindow();
    }
    // Frees the object; the handle must not be dereferenced from here on.
    std::erase_if(m.windows, [window](const auto& w) { return w.get() == window; });
    return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
    if (!device::IsLocalWindow(window)) {
        return FALSE;
    }
    // Read before any change, as the result tells the earlier state.
    const BOOL wasVisible = window->visible ? TRUE : FALSE;
    if (command == SW_HIDE) {
        window->visible = false;
        if (Manager().foreground == window) {
            // Set before the message is sent, so a procedure that calls GetForegroundWindow
            // already sees the new state.
            Manager().foreground = nullptr;
            SendMessageW(window, WM_ACTIVATE, WA_INACTIVE, 0);
        }
        return wasVisible;
    }
    window->visible = true;
    // A window that is already in front gets no second WM_ACTIVATE, even if it was not visible.
    if (Manager().foreground != window) {
        Manager().foreground = window;
        SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND window) {
    if (!device::IsLocalWindow(window)) {
        return FALSE;
    }
    // Goes straight to the procedure, ahead of whatever is queued.
    SendMessageW(window, WM_PAINT, 0, 0);
    return TRUE;
}

// Only WM_CLOSE has a default action. The 0 for other messages lets creation go on when a
// procedure passes WM_CREATE here.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE) {
        DestroyWindow(window);
    }
    return 0;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!device::IsLocalWindow(window)) {
        return 0;
    }
    return window->procedure(window, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null is allowed: the message is queued without a window, and the loop must handle it itself,
    // as dispatching it does nothing.
    if (window != nullptr && !device::IsLocalWindow(window)) {
        return FALSE;
    }
    Post(window, message, wParam, lParam);
    return TRUE;
}

// A second call before the loop has taken WM_QUIT replaces the exit code.
void PostQuitMessage(int exitCode) {
    Manager().quitPosted = true;
    Manager().quitCode = exitCode;
}

namespace device {

// Looks at what is already queued and does not fetch device input; Sleep passes the answer to the
// backend's wait.
bool MessagesWaiting() {
    return !Manager().queue.empty() || Manager().quitPosted;
}

}  // namespace device

BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    // Fetched first, so new input lines up behind messages posted earlier and can be returned by
    // this same call.
    TakeDeviceInput();
    WindowManager& m = Manager();
    for (auto it = m.queue.begin(); it != m.queue.end(); ++it) {
        if (MatchesFilter(*it, window, filterMin, filterMax)) {
            *message = *it;
            if (remove & PM_REMOVE) {
                // Erasing invalidates the iterator, which is harmless only because the function
                // returns right after.
                m.queue.erase(it);
            }
            return TRUE;
        }
    }
    // Reached when no queued message matches, though others may still wait. The range counts here
    // but the window does not: 0x0100 to 0x0102 leaves WM_QUIT (0x0012) pending.
    const bool quitWanted =
        (filterMin == 0 && filterMax == 0) || (WM_QUIT >= filterMin && WM_QUIT <= filterMax);
    if (m.quitPosted && quitWanted) {
        *message = MSG{nullptr, WM_QUIT,          static_cast<WPARAM>(m.quitCode),
                       0,       backend::NowMs(), POINT{0, 0}};
        if (remove & PM_REMOVE) {
            // WM_QUIT is delivered once; later calls return FALSE until PostQuitMessage is called
            // again.
            m.quitPosted = false;
        }
        return TRUE;
    }
    return FALSE;
}

// The device has no text input, so no key turns into WM_CHAR.
BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT DispatchMessageW(const MSG* message) {
    if (message == nullptr) {
        return 0;
    }
    return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
}

HWND FindWindowW(LPCWSTR className, LPCWSTR title) {
    WindowManager& m = Manager();
    for (const auto& w : m.windows) {
        if ((className == nullptr || w->className == className) &&
            (title == nullptr || w->title == title)) {
            return w.get();
        }
    }
    // The program's own windows come first. Looking for another copy needs both names, so a search
    // with a null stops here.
    if (className == nullptr || title == nullptr) {
        return nullptr;
    }
    if (!backend::FindRunningCopy(device::Utf16ToUtf8(className), device::Utf16ToUtf8(title))) {
        return nullptr;
    }
    // One object stands for the other copy and is reused, so repeated searches return the same
    // handle with its names renewed.
    if (!m.runningCopy) {
        m.runningCopy = std::make_unique<HWND__>();
        m.runningCopy->runningCopy = true;
    }
    m.runningCopy->className = className;
    m.runningCopy->title = title;
    return m.runningCopy.get();
}

BOOL SetForegroundWindow(HWND window) {
    // An HWND__ is aligned to more than one byte, so its address is even and clearing the bit
    // restores it: 0x1001 becomes 0x1000.
    window = reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(window) &
                                    ~static_cast<std::uintptr_t>(1));
    WindowManager& m = Manager();
    // Tested before IsLocalWindow, which would refuse this handle. The other copy is raised
    // through the backend, and this program's foreground window stays as it was.
    if (window != nullptr && window == m.runningCopy.get()) {
        if (!backend::RaiseRunningCopy()) {
            return FALSE;
        }
        std::fprintf(stderr, "%s\n",
                     device::RunningCopyLine(backend::RunningCopyCameForward()).c_str());
        return TRUE;
    }
    if (!device::IsLocalWindow(window)) {
        return FALSE;
    }
    // Raised even when it is already the foreground window here, since the desktop may have put
    // others over it.
    if (window == m.screenWindow) {
        backend::RaiseWindow();
    }
    if (m.foreground != window) {
        Activate(window, true);
    }
    return TRUE;
}

HWND GetForegroundWindow() {
    return Manager().foreground;
}

int GetSystemMetrics(int index) {
    // The size of the emulated screen, not of the desktop; an index other than the two handled
    // gives 0.
    const device::ScreenSize screen = backend::ScreenSize();
    switch (index) {
        case SM_CXSCREEN:
            return screen.width;
        case SM_CYSCREEN:
            return screen.height;
        default:
            return 0;
    }
}

BOOL NotifyWinEventText(DWORD event, HWND window, LPCWSTR text) {
    WindowManager& m = Manager();
    if (event != EVENT_OBJECT_LIVEREGIONCHANGED || text == nullptr) {
        return FALSE;
    }
    if (window == nullptr && m.screenWindow == nullptr) {
        // Each new text replaces the one before, so only the latest is told. It is copied, as the
        // caller's buffer may be gone when the window opens.
        m.heldText = std::u16string(text);
        return TRUE;
    }
    if (window != nullptr && window != m.screenWindow) {
        return FALSE;
    }
    backend::AnnounceText(device::Utf16ToUtf8(text));
    return TRUE;
}

namespace device {

// Frees the windows without sending WM_DESTROY and without closing the backend's window; handles
// from before must not be used again.
void ResetWindowManager() {
    Manager() = WindowManager{};
}

}  // namespace device
