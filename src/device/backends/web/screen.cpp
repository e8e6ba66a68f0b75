// The frame on the page's canvas, one canvas pixel per device pixel; the page scales the
// canvas by a whole zoom in the display's own pixels (page.js). Each frame sends only what
// differs from what the canvas shows, widened exactly as the SDL backend widens it:
// v * 255 / 31 for red and blue, v * 255 / 63 for green, so 0x1F gives 255.
#include <cstdint>
#include <vector>

#include "device/backends/backend.h"
#include "device/backends/rgb565_widening.h"
#include "device/backends/shown_screen.h"
#include "device/backends/web/page.h"
#include "device/backends/web/screen.h"

namespace {

struct Screen {
    bool windowOpen = false;
    int width = 0;
    int height = 0;
    device::ShownScreen screen;
    std::vector<std::uint8_t> rgba;  // the rectangle being sent
};

Screen& TheScreen() {
    static Screen screen;
    return screen;
}

void SendArea(Screen& s, const std::uint16_t* pixels, const Rect& area) {
    const device::WideChannelValues& wide = device::WideValues();
    const int cols = area.right - area.left + 1;
    const int rows = area.bottom - area.top + 1;
    s.rgba.resize(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows) * 4);
    std::uint8_t* out = s.rgba.data();
    for (int y = area.top; y <= area.bottom; ++y) {
        const std::uint16_t* row = pixels + static_cast<std::size_t>(y) * s.width;
        for (int x = area.left; x <= area.right; ++x) {
            const std::uint16_t p = row[x];
            *out++ = wide.five[p >> 11];
            *out++ = wide.six[p >> 5 & 0x3F];
            *out++ = wide.five[p & 0x1F];
            *out++ = 255;
        }
    }
    oraculix_page_put_pixels(s.rgba.data(), area.left, area.top, cols, rows);
}

}  // namespace

namespace web {

void ForgetShownFrame() {
    TheScreen().screen.ForgetCopy();
}

}  // namespace web

namespace backend {

bool OpenWindow(const std::string& titleUtf8, int width, int height) {
    Screen& s = TheScreen();
    if (s.windowOpen || oraculix_page_open_window(titleUtf8.c_str(), width, height) == 0) {
        return false;
    }
    s.windowOpen = true;
    s.width = width;
    s.height = height;
    return true;
}

void CloseWindow() {
    Screen& s = TheScreen();
    if (!s.windowOpen) {
        return;
    }
    CloseScreen();
    s = Screen{};
    oraculix_page_close_window();
}

void RaiseWindow() {
    if (TheScreen().windowOpen) {
        oraculix_page_raise_window();
    }
}

bool OpenScreen(int width, int height) {
    Screen& s = TheScreen();
    return s.screen.Open(s.windowOpen, s.width, s.height, width, height);
}

void PresentFrame(const std::uint16_t* pixels, int width, int height, const Rect& area) {
    Screen& s = TheScreen();
    Rect changed = area;
    if (s.screen.TakePresent(pixels, width, height) && s.screen.CopyPresent(pixels, changed)) {
        SendArea(s, pixels, changed);
    }
}

void CloseScreen() {
    TheScreen().screen.Close();
}

}  // namespace backend
