#include "device/display_kit/display.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "device/backends/backend.h"
#include "device/backends/core.h"
#include "device/user.h"

namespace {

Rect WholeScreen(const DisplayParams& params) {
    return Rect{0, 0, params.width - 1, params.height - 1};
}

Rect CutToScreen(const Rect& rect, const DisplayParams& params) {
    return Rect{std::max(rect.left, 0), std::max(rect.top, 0),
                std::min(rect.right, params.width - 1), std::min(rect.bottom, params.height - 1)};
}

// Displays not yet destroyed; a reset device closes them all.
std::vector<std::unique_ptr<Display>>& LiveDisplays() {
    static std::vector<std::unique_ptr<Display>> displays;
    return displays;
}

device::DisplayObserver displayObserver = nullptr;

void Tell(device::DisplayOp op, const Rect& rect) {
    if (displayObserver != nullptr) {
        displayObserver(op, rect);
    }
}

// Zeroed pixels for a frame of width x height; false when the memory is not there, or the
// count does not fit the host's sizes (a 32-bit host, the browser's).
bool AllocateFrame(device::Buffer<std::uint16_t>& storage, const DisplayParams& params) {
    const std::uint64_t count =
        static_cast<std::uint64_t>(params.width) * static_cast<std::uint64_t>(params.height);
    return count <= std::numeric_limits<std::size_t>::max() &&
           storage.Allocate(static_cast<std::size_t>(count));
}

}  // namespace

Display::Display(HWND window, DisplayParams params, device::Buffer<std::uint16_t> storage)
    : window_(window),
      params_(params),
      buffer_{},
      presentRect_(WholeScreen(params)),
      storage_(std::move(storage)) {
    buffer_ = BackBuffer{storage_.data(), params.width, params.height, params.width * 2};
}

Display* Display::Create(HWND window, const DisplayParams& params) {
    if (!device::IsLocalWindow(window)) {
        return nullptr;
    }
    DisplayParams inForce = params;
    // The device's screen never rotates and always discards after presenting.
    if (inForce.width <= 0) {
        inForce.width = GetSystemMetrics(SM_CXSCREEN);
    }
    if (inForce.height <= 0) {
        inForce.height = GetSystemMetrics(SM_CYSCREEN);
    }
    inForce.orientation = 0;
    inForce.swapEffect = SWAP_DISCARD;
    // The frame is had before the screen is opened, so that a failure leaves none open.
    device::Buffer<std::uint16_t> storage;
    if (inForce.width <= 0 || inForce.height <= 0 || !AllocateFrame(storage, inForce) ||
        !backend::OpenScreen(inForce.width, inForce.height)) {
        return nullptr;
    }
    LiveDisplays().emplace_back(new Display(window, inForce, std::move(storage)));
    return LiveDisplays().back().get();
}

void Display::Destroy(Display* display) {
    // A handle already destroyed, or from before the device was reset, is never touched.
    std::vector<std::unique_ptr<Display>>& live = LiveDisplays();
    auto found = std::find_if(live.begin(), live.end(),
                              [display](const auto& open) { return open.get() == display; });
    if (display == nullptr || found == live.end()) {
        return;
    }
    live.erase(found);
    backend::CloseScreen();
}

bool Display::Lock() {
    if (GetForegroundWindow() != window_) {
        return false;
    }
    locked_ = true;
    Tell(device::DisplayOp::Lock, Rect{0, 0, 0, 0});
    return true;
}

BackBuffer* Display::GetBackBuffer() {
    return locked_ ? &buffer_ : nullptr;
}

void Display::SetPresentRect(const Rect& rect) {
    presentRect_ = CutToScreen(rect, params_);
    Tell(device::DisplayOp::SetPresentRect, rect);
}

void Display::Present(std::uint32_t) {
    if (!locked_) {
        return;
    }
    locked_ = false;
    Tell(device::DisplayOp::Present, presentRect_);
    if (presentRect_.left <= presentRect_.right && presentRect_.top <= presentRect_.bottom) {
        backend::PresentFrame(storage_.data(), params_.width, params_.height, presentRect_);
    }
}

void GetDefaultKeyMap(KeyMap& keys, int) {
    keys = KeyMap{};
    keys.keyUp = VK_UP;
    keys.keyDown = VK_DOWN;
    keys.keyLeft = VK_LEFT;
    keys.keyRight = VK_RIGHT;
    // A desktop has no game keys: Enter, Space, Ctrl and Shift stand in for them.
    keys.keyAction1 = VK_RETURN;
    keys.keyAction2 = VK_SPACE;
    keys.keyAction3 = VK_CONTROL;
    keys.keyAction4 = VK_SHIFT;
}

std::uint32_t GetTimeMs() {
    return backend::NowMs();
}

namespace device {

void ResetDisplays() {
    while (!LiveDisplays().empty()) {
        Display::Destroy(LiveDisplays().back().get());
    }
}

void ObserveDisplayCalls(DisplayObserver observer) {
    displayObserver = observer;
}

}  // namespace device
