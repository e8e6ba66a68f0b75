// The peer of the Windows program's first frame: a bare Win32 program that shows a window the
// same way (the screen times the zoom, centred on the work area, a frame of the screen's size
// widened to 32 bits and stretched by StretchDIBits on WM_PAINT) and does nothing else.
//   bare_win32.exe [WIDTH HEIGHT ZOOM]    (default 240 320 1)
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

int width = 240;
int height = 320;
int zoom = 1;
std::vector<std::uint32_t> frame;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(window, &paint);
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof info.bmiHeader;
            info.bmiHeader.biWidth = width;
            info.bmiHeader.biHeight = -height;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchDIBits(dc, 0, 0, width * zoom, height * zoom, 0, 0, width, height, frame.data(),
                          &info, DIB_RGB_COLORS, SRCCOPY);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4) {
        width = std::atoi(argv[1]);
        height = std::atoi(argv[2]);
        zoom = std::atoi(argv[3]);
    }
    frame.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0x203060);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW kind{};
    kind.cbSize = sizeof kind;
    kind.lpfnWndProc = Procedure;
    kind.hInstance = instance;
    kind.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    kind.lpszClassName = L"BareWin32";
    RegisterClassExW(&kind);
    RECT outer{0, 0, width * zoom, height * zoom};
    AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int outerWidth = outer.right - outer.left;
    const int outerHeight = outer.bottom - outer.top;
    const HWND window =
        CreateWindowExW(0, kind.lpszClassName, L"Oraculix", WS_OVERLAPPEDWINDOW,
                        work.left + (work.right - work.left - outerWidth) / 2,
                        work.top + (work.bottom - work.top - outerHeight) / 2, outerWidth,
                        outerHeight, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
