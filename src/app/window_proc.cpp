// The one switch that routes window messages into the active form's hooks.
#include "app/application.h"
#include "device/user.h"

namespace {

// Keeps the low 16 bits; a value of 0x8000 or above comes out negative.
std::int16_t KeyCode(WPARAM wParam) {
    return static_cast<std::int16_t>(LOWORD(wParam));
}

// Stylus points arrive as two unsigned 16-bit halves of lParam.
std::int32_t PointX(LPARAM lParam) {
    return LOWORD(static_cast<std::uintptr_t>(lParam));
}
// An lParam of 0x00A00078 gives x = 120 and y = 160. The halves are not sign-extended: 0xFFFF
// reads as 65535, not -1.
std::int32_t PointY(LPARAM lParam) {
    return HIWORD(static_cast<std::uintptr_t>(lParam));
}

// Looks the timer up by its id when the message is handled, so a message whose timer is no longer
// in the map does nothing. The entry is not used after OnTimer returns, as the hook may have
// removed it.
void RunTimerMessage(HWidget& form, WPARAM wParam) {
    RootState* state = form.GetRootState();
    if (state == nullptr) {
        return;
    }
    auto entry = state->timers.find(static_cast<std::int32_t>(wParam));
    if (entry != state->timers.end()) {
        entry->second.target->OnTimer(entry->first);
    }
}

}  // namespace

// AttachForm sets activeForm before it creates the window, so messages sent during creation
// already find the form. Without an application or form, the hooks are skipped but the return
// values stay the same.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HApplication* application = HApplication::Current();
    HWidget* form = application != nullptr ? application->activeForm : nullptr;
    switch (message) {
        case WM_CREATE:
            if (form)
                form->NotifyCreate();
            return 0;
        case WM_DESTROY:
            if (form)
                form->CloseDisplay();
            // Posted with or without a form, since the main loop ends only on WM_QUIT; the 0
            // becomes the exit code.
            PostQuitMessage(0);
            return 0;
        case WM_ACTIVATE:
            // Only the low half holds the activation state; the high half tells whether the window
            // is minimised. Posting leaves the painting to a later message instead of doing it
            // inside the activation.
            if (LOWORD(wParam) != WA_INACTIVE) {
                PostMessageW(window, WM_PAINT, 0, 0);
            }
            return 0;
        case WM_PAINT:
            // Painting is synchronous and complete, so there is no update region to validate.
            if (form && window == GetForegroundWindow()) {
                // Marked dirty before Paint, as the request may come from outside the form's own
                // changes. A paint skipped in the background is made up for by the one WM_ACTIVATE
                // posts.
                form->SetDirty(true);
                form->Paint(nullptr);
            }
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_COMMAND:
            return 0;
        case WM_KEYDOWN:
            if (form)
                form->OnKeyDown(KeyCode(wParam));
            return 0;
        case WM_KEYUP:
            if (form)
                form->OnKeyUp(KeyCode(wParam));
            return 0;
        case WM_TIMER:
            if (form)
                RunTimerMessage(*form, wParam);
            return 0;
        case WM_LBUTTONDOWN:
            if (form)
                form->DispatchPointerDown(PointX(lParam), PointY(lParam));
            return 0;
        case WM_LBUTTONUP:
            if (form)
                form->DispatchPointerUp(PointX(lParam), PointY(lParam));
            return 0;
        case WM_MOUSEMOVE:
            if (form)
                form->DispatchPointerMove(PointX(lParam), PointY(lParam));
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}
