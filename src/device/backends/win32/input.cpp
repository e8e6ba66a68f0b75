// The window procedure: Windows' messages made the device's events. The left mouse button
// is the stylus; Windows gives touches and pen strokes as mouse messages too, so a finger
// or a pen is the stylus as well. Points are device pixels, the zoom and the margins undone;
// points outside the screen are reported as they are, beyond its edges.
#include "device/backends/screen_fit.h"
#include "device/backends/win32/window_state.h"
// After windows.h, which it needs.
#include <windowsx.h>

namespace {

using Kind = backend::InputEvent::Kind;

void Tell(backend::InputEvent event) {
    win32::Window().events.push_back(event);
}

void TellStylus(Kind kind, LPARAM lParam) {
    const win32::WindowState& w = win32::Window();
    // Client coordinates are 16-bit: exact as floats.
    const auto x = static_cast<float>(GET_X_LPARAM(lParam));
    const auto y = static_cast<float>(GET_Y_LPARAM(lParam));
    Tell(backend::InputEvent{kind, device::DevicePixelAt(x, w.area.left, w.zoom),
                             device::DevicePixelAt(y, w.area.top, w.zoom), 0});
}

bool Stylus(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    win32::WindowState& w = win32::Window();
    switch (message) {
        case WM_LBUTTONDOWN:
            SetCapture(window);
            w.stylusDown = true;
            TellStylus(Kind::StylusDown, lParam);
            return true;
        case WM_LBUTTONUP:
            if (w.stylusDown) {
                w.stylusDown = false;
                ReleaseCapture();
                TellStylus(Kind::StylusUp, lParam);
            }
            return true;
        case WM_MOUSEMOVE:
            if (w.stylusDown && (wParam & MK_LBUTTON) == 0) {
                // The release went elsewhere (the capture taken away): the stylus is up now.
                w.stylusDown = false;
                TellStylus(Kind::StylusUp, lParam);
            } else if (w.stylusDown) {
                TellStylus(Kind::StylusMove, lParam);
            }
            return true;
        case WM_CAPTURECHANGED:
            if (w.stylusDown && reinterpret_cast<HWND>(lParam) != window) {
                w.stylusDown = false;
                POINT at{};
                GetCursorPos(&at);
                ScreenToClient(window, &at);
                TellStylus(Kind::StylusUp, MAKELPARAM(at.x, at.y));
            }
            return true;
        default:
            return false;
    }
}

// The outer size, at dpi, of window with a client area of width x height: Windows 10's
// AdjustWindowRectExForDpi where it is, else the frame at the system's own DPI.
SIZE OuterSizeAt(HWND window, int width, int height, UINT dpi) {
    using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjust = reinterpret_cast<AdjustForDpi>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    RECT frame{0, 0, width, height};
    if (adjust == nullptr || !adjust(&frame, style, FALSE, exStyle, dpi)) {
        frame = RECT{0, 0, width, height};
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    }
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

bool Key(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const std::uint32_t key = win32::VirtualKey(wParam, lParam);
    if (key != 0) {
        Tell(backend::InputEvent{down ? Kind::KeyDown : Kind::KeyUp, 0, 0, key});
    }
    return key != 0;
}

}  // namespace

namespace win32 {

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == RaiseMessage()) {
        backend::RaiseWindow();
        return 0;
    }
    if (Stylus(window, message, wParam, lParam)) {
        return 0;
    }
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
            Key(message, wParam, lParam);
            return 0;
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            // F10 and Alt come this way; Alt+F4 and the window menu stay Windows' own.
            Key(message, wParam, lParam);
            break;
        case WM_ACTIVATE:
            Tell(backend::InputEvent{LOWORD(wParam) == WA_INACTIVE ? Kind::FocusLost
                                                                   : Kind::FocusGained});
            break;
        case WM_CLOSE:
            Tell(backend::InputEvent{Kind::CloseRequested});
            return 0;
        case WM_SIZE:
            FitScreenToWindow();
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_GETMINMAXINFO: {
            // Never smaller than the screen at zoom 1.
            const WindowState& w = Window();
            RECT frame{0, 0, w.screenWidth, w.screenHeight};
            AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
                               FALSE, 0);
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = POINT{frame.right - frame.left, frame.bottom - frame.top};
            return 0;
        }
        case WM_DPICHANGED: {
            // The zoom follows the work area, not the DPI: the client area keeps its pixels,
            // and only the frame takes the new monitor's DPI. Windows' suggested rectangle,
            // scaled by the ratio of the DPIs, would resize the screen's window and add
            // margins; its place is kept.
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            RECT client{};
            GetClientRect(window, &client);
            const SIZE outer = OuterSizeAt(window, client.right, client.bottom, HIWORD(wParam));
            SetWindowPos(window, nullptr, suggested->left, suggested->top, outer.cx, outer.cy,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT draws every pixel
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(window, &paint);
            PaintWindow(dc);
            EndPaint(window, &paint);
            // The last frame is shown at once; the program draws afresh when it can.
            Tell(backend::InputEvent{Kind::Exposed});
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace win32
