// The program's one window: a normal, resizable top-level window whose client area shows
// the screen at the largest whole zoom that fits, centred, black around it.
#include <cstdio>

#include "device/backends/backend.h"
#include "device/backends/screen_fit.h"
#include "device/backends/win32/window_state.h"
#include "device/host/host.h"
#include "device/host/text.h"
#include "device/setup/settings.h"

namespace win32 {

WindowState& Window() {
    static WindowState state;
    return state;
}

std::wstring& ClassName() {
    static std::wstring name = L"Oraculix";
    return name;
}

void FitScreenToWindow() {
    WindowState& w = Window();
    RECT client{};
    if (w.window == nullptr || w.screenWidth <= 0 || w.screenHeight <= 0 ||
        !GetClientRect(w.window, &client)) {
        return;
    }
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const device::ScreenFit fit = device::FitScreen(w.screenWidth, w.screenHeight, width, height);
    w.zoom = fit.zoom;
    w.area = RECT{fit.left, fit.top, fit.left + fit.width, fit.top + fit.height};
}

}  // namespace win32

namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;

// The outer size of a window whose client area is width x height.
SIZE OuterSize(int width, int height) {
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

// The largest whole zoom whose window fits the work area (the desktop less the taskbar).
int ZoomForDesktop(int width, int height) {
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        work = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    const SIZE frame = OuterSize(width, height);
    return device::DeviceZoom(work.right - work.left - (frame.cx - width),
                              work.bottom - work.top - (frame.cy - height));
}

bool RegisterOnce(HINSTANCE instance) {
    static bool registered = false;
    if (registered) {
        return true;
    }
    WNDCLASSEXW kind{};
    kind.cbSize = sizeof kind;
    kind.style = CS_HREDRAW | CS_VREDRAW;
    kind.lpfnWndProc = win32::WindowProcedure;
    kind.hInstance = instance;
    kind.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    kind.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), 0));
    kind.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    kind.lpszClassName = win32::ClassName().c_str();
    registered = RegisterClassExW(&kind) != 0;
    return registered;
}

void ReportFailure(const char* what) {
    const std::string line = "oraculix: cannot open a window: " + std::string(what) + " (error " +
                             std::to_string(GetLastError()) + ").";
    device::host::ShowFailure(line);
}

}  // namespace

namespace backend {

bool OpenWindow(const std::string& titleUtf8, int width, int height) {
    win32::WindowState& w = win32::Window();
    if (w.window != nullptr) {
        return false;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!RegisterOnce(instance)) {
        ReportFailure("the window class was refused");
        return false;
    }
    w.screenWidth = width;
    w.screenHeight = height;
    const int zoom = ZoomForDesktop(width, height);
    const SIZE outer = OuterSize(width * zoom, height * zoom);
    w.window = CreateWindowExW(
        0, win32::ClassName().c_str(), device::host::Widened(titleUtf8).c_str(), kStyle,
        CW_USEDEFAULT, CW_USEDEFAULT, outer.cx, outer.cy, nullptr, nullptr, instance, nullptr);
    if (w.window == nullptr) {
        ReportFailure("CreateWindowEx failed");
        return false;
    }
    // Centred on the work area, as a desktop program opens.
    RECT work{};
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        SetWindowPos(w.window, nullptr, work.left + (work.right - work.left - outer.cx) / 2,
                     work.top + (work.bottom - work.top - outer.cy) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    win32::FitScreenToWindow();
    ShowWindow(w.window, SW_SHOW);
    RaiseWindow();
    return true;
}

void CloseWindow() {
    win32::WindowState& w = win32::Window();
    CloseScreen();
    if (w.window != nullptr) {
        DestroyWindow(w.window);
    }
    w = win32::WindowState{};
}

void RaiseWindow() {
    const HWND window = win32::Window().window;
    if (window == nullptr) {
        return;
    }
    if (IsIconic(window)) {
        ShowWindow(window, SW_RESTORE);
    }
    // The foreground alone does not restack the window where nothing manages the windows
    // (wine without a window manager), and HWND_TOP changes nothing for a window that is
    // first among the program's own already: made topmost for a moment, it goes above every
    // other program's window, and stays there once it is an ordinary window again.
    SetForegroundWindow(window);
    BringWindowToTop(window);
    constexpr UINT kOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kOrderOnly);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kOrderOnly);
    SetFocus(window);
}

bool PollEvent(InputEvent& event) {
    win32::WindowState& w = win32::Window();
    MSG message;
    while (w.events.empty() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            w.events.push_back(InputEvent{InputEvent::Kind::CloseRequested});
            break;
        }
        DispatchMessageW(&message);
    }
    if (w.events.empty()) {
        return false;
    }
    event = w.events.front();
    w.events.pop_front();
    win32::LogInput(event);
    return true;
}

bool OpenScreen(int width, int height) {
    win32::WindowState& w = win32::Window();
    return w.screen.Open(w.window != nullptr, w.screenWidth, w.screenHeight, width, height);
}

void PresentFrame(const std::uint16_t* pixels, int width, int height, const Rect& area) {
    if (!win32::Window().screen.TakePresent(pixels, width, height)) {
        return;
    }
    win32::LogFrame(pixels, width, height, area);
    win32::ShowArea(pixels, area);
}

void CloseScreen() {
    win32::Window().screen.Close();
}

}  // namespace backend
