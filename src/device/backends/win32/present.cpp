// The frame on the window: each RGB565 pixel widened exactly to 8 bits a channel (v * 255 /
// 31, green v * 255 / 63), as the SDL backend shows it, and repeated zoom x zoom times into a
// 32-bit copy of the window's screen, which GDI copies to the window as it is (stretching it
// there costs several times more). A frame draws only the part of its present rectangle that
// differs from what the window shows; WM_PAINT draws the whole window, margins black.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device/backends/rgb565_widening.h"
#include "device/backends/win32/window_state.h"

namespace {

// Each channel widened into GDI's 32-bit pixels, blue in the low byte.
const device::WidePixelTable& Channels() {
    static const device::WidePixelTable table = device::MakeWidePixelTable(16, 8, 0, 0);
    return table;
}

std::size_t WideWidth(const win32::WindowState& w) {
    return static_cast<std::size_t>(w.screenWidth) * static_cast<std::size_t>(w.wideZoom);
}

// Widens the area (device pixels, inclusive) of the shown frame into the zoomed copy.
void Widen(win32::WindowState& w, const Rect& area) {
    const int zoom = w.wideZoom;
    const std::size_t wideWidth = WideWidth(w);
    const auto cols = static_cast<std::size_t>(area.right - area.left + 1) * zoom;
    const device::WidePixelTable& wide = Channels();
    for (int y = area.top; y <= area.bottom; ++y) {
        const std::uint16_t* source =
            w.screen.Copy() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w.screenWidth);
        std::uint32_t* first = w.wide.data() + static_cast<std::size_t>(y) * zoom * wideWidth +
                               static_cast<std::size_t>(area.left) * zoom;
        std::uint32_t* out = first;
        for (int x = area.left; x <= area.right; ++x) {
            const std::uint32_t pixel = device::WidePixel(wide, source[x]);
            for (int z = 0; z < zoom; ++z) {
                *out++ = pixel;
            }
        }
        for (int z = 1; z < zoom; ++z) {
            std::memcpy(first + static_cast<std::size_t>(z) * wideWidth, first,
                        cols * sizeof *first);
        }
    }
}

// Makes the zoomed copy anew, whole, when the window's zoom changed; true when it did.
bool FitWide(win32::WindowState& w) {
    if (w.wideZoom == w.zoom) {
        return false;
    }
    w.wideZoom = w.zoom;
    w.wide.assign(WideWidth(w) * static_cast<std::size_t>(w.screenHeight) * w.zoom, 0);
    Widen(w, Rect{0, 0, w.screenWidth - 1, w.screenHeight - 1});
    return true;
}

// Copies the area (device pixels, inclusive) of the zoomed copy onto the window.
void Draw(HDC dc, const win32::WindowState& w, const Rect& area) {
    const int zoom = w.wideZoom;
    const int rows = (area.bottom - area.top + 1) * zoom;
    const int cols = (area.right - area.left + 1) * zoom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w.screenWidth * zoom;
    info.bmiHeader.biHeight = -rows;  // top-down: the band of rows that holds the area
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const std::uint32_t* band =
        w.wide.data() + static_cast<std::size_t>(area.top) * zoom * WideWidth(w);
    SetDIBitsToDevice(dc, w.area.left + area.left * zoom, w.area.top + area.top * zoom,
                      static_cast<DWORD>(cols), static_cast<DWORD>(rows), area.left * zoom, 0, 0,
                      static_cast<UINT>(rows), band, &info, DIB_RGB_COLORS);
}

void FillMargins(HDC dc, const win32::WindowState& w) {
    RECT client{};
    GetClientRect(w.window, &client);
    const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const RECT& s = w.area;
    const RECT margins[] = {{0, 0, client.right, s.top},
                            {0, s.bottom, client.right, client.bottom},
                            {0, s.top, s.left, s.bottom},
                            {s.right, s.top, client.right, s.bottom}};
    for (const RECT& margin : margins) {
        if (margin.right > margin.left && margin.bottom > margin.top) {
            FillRect(dc, &margin, black);
        }
    }
}

std::FILE* FrameLog() {
    static std::FILE* log = [] {
        const char* path = std::getenv("ORACULIX_FRAME_LOG");
        return path != nullptr && path[0] != '\0' ? std::fopen(path, "wb") : nullptr;
    }();
    return log;
}

}  // namespace

namespace win32 {

void PaintWindow(HDC dc) {
    WindowState& w = Window();
    FillMargins(dc, w);
    if (w.screen.Frame() == nullptr || !w.screen.HasCopy()) {
        const RECT screen = w.area;
        FillRect(dc, &screen, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return;
    }
    FitWide(w);
    Draw(dc, w, Rect{0, 0, w.screenWidth - 1, w.screenHeight - 1});
}

void ShowArea(const std::uint16_t* pixels, const Rect& area) {
    WindowState& w = Window();
    Rect changed = area;
    if (!w.screen.CopyPresent(pixels, changed)) {
        return;
    }
    if (!FitWide(w)) {
        Widen(w, changed);
    }
    if (w.window == nullptr) {
        return;
    }
    const HDC dc = GetDC(w.window);
    if (dc != nullptr) {
        Draw(dc, w, changed);
        ReleaseDC(w.window, dc);
    }
}

// Eight little-endian 32-bit values a record: the kind (1 a present, 2 an input event), the
// device clock, then for a present its rectangle (inclusive), width and height, followed by
// the whole frame, width x height RGB565 values; for an input event its kind, x, y and key.
void LogFrame(const std::uint16_t* pixels, int width, int height, const Rect& area) {
    std::FILE* log = FrameLog();
    if (log == nullptr) {
        return;
    }
    const std::int32_t header[] = {1,          static_cast<std::int32_t>(backend::NowMs()),
                                   area.left,  area.top,
                                   area.right, area.bottom,
                                   width,      height};
    std::fwrite(header, sizeof header, 1, log);
    std::fwrite(pixels, sizeof *pixels,
                static_cast<std::size_t>(width) * static_cast<std::size_t>(height), log);
    std::fflush(log);
}

void LogInput(const backend::InputEvent& event) {
    std::FILE* log = FrameLog();
    if (log == nullptr) {
        return;
    }
    const std::int32_t record[] = {2,
                                   static_cast<std::int32_t>(backend::NowMs()),
                                   static_cast<std::int32_t>(event.kind),
                                   event.x,
                                   event.y,
                                   static_cast<std::int32_t>(event.key),
                                   0,
                                   0};
    std::fwrite(record, sizeof record, 1, log);
    std::fflush(log);
}

}  // namespace win32
