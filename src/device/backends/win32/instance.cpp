// One running copy per user session: the running copy holds a mutex in the session's own
// namespace ("Local\"), named after the window's class and title; Windows frees it with the
// process, so a copy that crashed or was killed leaves nothing behind. A start that finds the
// mutex held looks for that copy's window and counts it as running only once the window
// answers within a second: a copy that is stopped or hung holds the name too, and a start
// must not give way to it. A start that found it so opens its own window, which the starts
// after it find and answer to.
#include <cstdio>

#include "device/backends/clock.h"
#include "device/backends/win32/window_state.h"
#include "device/host/text.h"

namespace {

constexpr std::int64_t kAnswerLimitMs = 1000;
constexpr DWORD kRetryMs = 20;

struct Instance {
    HANDLE mutex = nullptr;      // held while this process is the running copy
    std::wstring name;           // the mutex's name
    HWND runningCopy = nullptr;  // the window of the running copy found
};

Instance& TheInstance() {
    static Instance instance;
    return instance;
}

// The window of a copy that answers in time. Every window of that class and title is asked:
// a copy that stopped answering keeps its window, and the copy started in its place (when a
// start found it hung) has one too. Windows counts a window that has not taken its messages
// for a few seconds as hung, and asking that one returns at once.
HWND AnsweringWindow(const std::wstring& className, const std::wstring& title,
                     std::int64_t deadlineMs) {
    for (HWND window = FindWindowExW(nullptr, nullptr, className.c_str(), title.c_str());
         window != nullptr;
         window = FindWindowExW(nullptr, window, className.c_str(), title.c_str())) {
        const std::int64_t left = deadlineMs - device::HostMonotonicMs();
        DWORD_PTR answer = 0;
        if (left > 0 && SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                                            static_cast<UINT>(left), &answer) != 0) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

namespace win32 {

UINT RaiseMessage() {
    static const UINT message = RegisterWindowMessageW(L"Oraculix.RaiseRunningCopy");
    return message;
}

}  // namespace win32

namespace backend {

bool FindRunningCopy(const std::string& classUtf8, const std::string& titleUtf8) {
    Instance& instance = TheInstance();
    const std::wstring className = device::host::Widened(classUtf8);
    const std::wstring title = device::host::Widened(titleUtf8);
    const std::wstring name = L"Local\\oraculix-copy/" + className + L"/" + title;
    if (instance.mutex != nullptr && instance.name == name) {
        return false;  // that is this process itself
    }
    win32::ClassName() = className;
    instance.runningCopy = nullptr;
    const std::int64_t deadlineMs = device::HostMonotonicMs() + kAnswerLimitMs;
    // Two copies started at once: one makes the mutex, the other finds it held and meets the
    // first once its window is up; a copy that ends meanwhile frees the name for the next try.
    do {
        if (instance.mutex == nullptr) {
            const HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
            if (mutex != nullptr && GetLastError() != ERROR_ALREADY_EXISTS) {
                instance.mutex = mutex;
                instance.name = name;
                return false;
            }
            if (mutex != nullptr) {
                CloseHandle(mutex);
            }
        }
        instance.runningCopy = AnsweringWindow(className, title, deadlineMs);
        if (instance.runningCopy != nullptr) {
            return true;
        }
        Sleep(kRetryMs);
    } while (device::HostMonotonicMs() < deadlineMs);
    std::fprintf(stderr,
                 "oraculix: another copy is running but has not answered for a second; "
                 "opening a window of this one.\n");
    return false;
}

bool RaiseRunningCopy() {
    Instance& instance = TheInstance();
    const HWND window = instance.runningCopy;
    instance.runningCopy = nullptr;
    if (window == nullptr) {
        return false;
    }
    // The copy being started holds the front (Windows gives it to the newest program), so
    // it may put the running copy's window there; the running copy raises it itself too.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    AllowSetForegroundWindow(process);
    if (IsIconic(window)) {
        ShowWindowAsync(window, SW_RESTORE);
    }
    SetForegroundWindow(window);
    return PostMessageW(window, win32::RaiseMessage(), 0, 0) != 0;
}

bool RunningCopyCameForward() {
    return true;
}

}  // namespace backend
