/*
 * Finds what a present must send by comparing the new frame with a copy of the pixels already
 * shown. TakePresent comes first: it checks the frame's size, on which the copying methods then
 * rely without a check of their own. CopyPresent then takes the whole frame when the copy is
 * empty, otherwise just the changed rectangle.
 */
#include "device/backends/shown_screen.h"

#include <cassert>
#include <cstddef>
#include <cstring>

#include "device/backends/changed_area.h"

namespace device {

bool ShownScreen::Open(bool windowOpen, int windowWidth, int windowHeight, int width, int height) {
    if (!windowOpen || open_ || width != windowWidth || height != windowHeight) {
        return false;
    }
    open_ = true;
    width_ = width;
    height_ = height;
    frame_ = nullptr;
    copy_.clear();
    return true;
}

void ShownScreen::Close() {
    *this = ShownScreen{};
}

bool ShownScreen::TakePresent(const std::uint16_t* pixels, int width, int height) {
    if (!open_ || width != width_ || height != height_) {
        return false;
    }
    // Keeps the pointer, not the pixels: the buffer must outlive any use of Frame().
    frame_ = pixels;
    return true;
}

void ShownScreen::CopyWhole(const std::uint16_t* pixels) {
    const std::size_t size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (pixels == nullptr) {
        copy_.assign(size, 0);
    } else {
        copy_.assign(pixels, pixels + size);
    }
}

bool ShownScreen::CopyChanges(const std::uint16_t* pixels, Rect& area) {
    assert(HasCopy() && "the first frame is copied whole");
    // Must compare before the rows below are overwritten, or nothing would differ.
    if (!CutToChanges(pixels, copy_.data(), width_, area)) {
        return false;
    }
    const auto width = static_cast<std::size_t>(width_);
    // Both edges are inclusive: left 3 and right 5 give 3 pixels.
    const auto count = static_cast<std::size_t>(area.right - area.left + 1);
    for (int y = area.top; y <= area.bottom; ++y) {
        // With width 160, row 2 and left 3 start at index 323.
        const std::size_t at =
            static_cast<std::size_t>(y) * width + static_cast<std::size_t>(area.left);
        std::memcpy(copy_.data() + at, pixels + at, count * sizeof *pixels);
    }
    return true;
}

bool ShownScreen::CopyPresent(const std::uint16_t* pixels, Rect& area) {
    if (HasCopy()) {
        return CopyChanges(pixels, area);
    }
    CopyWhole(pixels);
    area = Rect{0, 0, width_ - 1, height_ - 1};
    return true;
}

}  // namespace device
