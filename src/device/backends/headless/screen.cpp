/*
 * Keeps the screen in memory: OpenScreen makes a black frame and starts the logging of display
 * calls, and PresentFrame copies each presented area into that frame for the test to read.
 * PollEvent hands out injected input by the test clock. OpenScreen must come first, since
 * PresentFrame drops pixels whose size differs from the frame's.
 */
#include <algorithm>

#include "device/backends/backend.h"
#include "device/backends/core.h"
#include "device/backends/headless/state.h"

namespace backend {

bool OpenWindow(const std::string&, int, int) {
    return !headless::Device().failWindow;
}

void CloseWindow() {}

void RaiseWindow() {
    ++headless::Device().windowRaises;
}

bool PollEvent(InputEvent& event) {
    headless::State& device = headless::Device();
    // Only the front is looked at, so an event for 500 holds back one for 100 queued behind it.
    if (device.input.empty() || device.input.front().time > device.time) {
        return false;
    }
    event = device.input.front().event;
    device.input.pop_front();
    return true;
}

bool OpenScreen(int width, int height) {
    headless::State& device = headless::Device();
    if (device.failDisplay) {
        return false;
    }
    device::ObserveDisplayCalls([](device::DisplayOp op, const Rect& rect) {
        headless::Device().displayLog.push_back(headless::DisplayCall{op, rect});
    });
    device.frameWidth = width;
    device.frameHeight = height;
    device.frame.assign(static_cast<std::size_t>(width) * height, 0);
    return true;
}

void PresentFrame(const std::uint16_t* pixels, int width, int height, const Rect& area) {
    headless::State& device = headless::Device();
    if (width != device.frameWidth || height != device.frameHeight) {
        return;
    }
    for (int y = area.top; y <= area.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        // The right and bottom edges are inclusive, hence the + 1: left 10 and right 19 copy 10
        // pixels.
        std::copy(pixels + row + area.left, pixels + row + area.right + 1,
                  device.frame.begin() + static_cast<std::ptrdiff_t>(row + area.left));
    }
}

void CloseScreen() {}

}  // namespace backend
