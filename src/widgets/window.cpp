// The root's window: the single-instance check, the window and its display.
#include <string>

#include "device/system.h"
#include "device/user.h"
#include "display/display_service.h"
#include "widgets/widget.h"

// Asks for its own state, not the root's, so a widget without one fails before any window call.
// After a false result foundRunningCopy tells a running copy from a failed window or display.
bool HWidget::CreateFormWindow(HINSTANCE instance) {
    RootState* state = OwnRootState();
    if (state == nullptr) {
        return false;
    }
    const std::u16string title = name;
    // A form named Oraculix gets the class TOraculix; a running copy must match both class and
    // title.
    const std::u16string className = u"T" + title;
    state->foundRunningCopy = false;

    HWND running = FindWindowW(className.c_str(), title.c_str());
    if (running != nullptr) {
        state->foundRunningCopy = true;
        // On Windows CE the low bit set in the handle also brings the window's owned windows
        // forward.
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(running) | 1));
        return false;
    }

    state->window = CreateWindowExW(0, className.c_str(), title.c_str(), WS_VISIBLE, 0, 0,
                                    GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                    nullptr, nullptr, instance, nullptr);
    // Makes the form the root, where Root() stops climbing.
    parent = nullptr;
    if (state->window == nullptr) {
        return false;
    }
    return OpenDisplay();
}

bool HWidget::OpenDisplay() {
    RootState* state = OwnRootState();
    if (state == nullptr) {
        return false;
    }
    state->display = OpenDisplayFor(state->window, displayParams, state->keyMap);
    return state->display != nullptr;
}

void HWidget::Show() {
    if (RootState* state = OwnRootState()) {
        ShowWindow(state->window, SW_SHOW);
    }
}

void HWidget::Close() {
    // The message is only queued, so a handler may call this and still finish before the window
    // closes.
    if (RootState* state = GetRootState()) {
        PostMessageW(state->window, WM_CLOSE, 0, 0);
    }
}

void HWidget::NotifyCreate() {
    // The form goes first, so children it attaches in its own OnCreate are told too. A child's
    // OnCreate must not attach to this widget, since that would invalidate the loop.
    OnCreate();
    for (HWidget* child : children) {
        child->OnCreate();
    }
}

void HWidget::CloseDisplay() {
    if (RootState* state = OwnRootState()) {
        Display::Destroy(state->display);
        // Paint tests this pointer and stops on null.
        state->display = nullptr;
    }
}

void HWidget::AnnounceText(const char* shownText) const {
    const RootState* state = GetRootState();
    if (state == nullptr) {
        return;
    }
    // A byte of the code page is at most one UTF-16 unit: a widget's text always fits.
    char16_t wide[kWidgetTextSize];
    // The -1 converts up to and including the terminating zero; a result of 0 is a failure, and
    // nothing is announced.
    if (MultiByteToWideChar(CP_ACP, 0, shownText, -1, wide, kWidgetTextSize) == 0) {
        return;
    }
    NotifyWinEventText(EVENT_OBJECT_LIVEREGIONCHANGED, state->window, wide);
}
