// The screen behind the display kit as a backend with a window keeps it: whether it is open,
// the frame last presented, and a copy of the pixels the window shows, so that a present
// sends only what changed (a fade repaints its whole area, but only its text changes).
#pragma once

#include <cstdint>
#include <vector>

#include "device/rect.h"

namespace device {

class ShownScreen {
  public:
    // OpenScreen's rule, the same for every backend: the screen opens once, on an open window
    // made for a screen of exactly width x height. True when it opened, with nothing shown yet.
    bool Open(bool windowOpen, int windowWidth, int windowHeight, int width, int height);
    // Closes the screen and forgets the frame and the copy.
    void Close();
    bool IsOpen() const { return open_; }

    // PresentFrame's rule: true while the screen is open for frames of width x height; pixels
    // is then remembered as the frame presented. False, nothing remembered, otherwise.
    bool TakePresent(const std::uint16_t* pixels, int width, int height);
    // The last frame presented (the display's back buffer); null before the first.
    const std::uint16_t* Frame() const { return frame_; }

    // --- the copy of what the window shows --------------------------------------------------
    // False before the first frame is shown and after ForgetCopy: the next is sent whole.
    bool HasCopy() const { return !copy_.empty(); }
    void ForgetCopy() { copy_.clear(); }
    // The whole frame of pixels (black where null) is shown now.
    void CopyWhole(const std::uint16_t* pixels);
    // Cuts area (inclusive, inside the screen) down to the pixels that differ from the copy and
    // records them as shown. False, area unchanged, when none differ. Needs HasCopy().
    bool CopyChanges(const std::uint16_t* pixels, Rect& area);
    // What a present of area (inclusive, inside the screen) sends: all of the frame, area
    // made the whole screen, when there is no copy yet, else CopyChanges. The copy then holds
    // pixels. False when nothing differs.
    bool CopyPresent(const std::uint16_t* pixels, Rect& area);
    // The copy's pixels, rows the screen's width apart; null without a copy.
    const std::uint16_t* Copy() const { return copy_.empty() ? nullptr : copy_.data(); }

  private:
    bool open_ = false;
    int width_ = 0;
    int height_ = 0;
    const std::uint16_t* frame_ = nullptr;
    std::vector<std::uint16_t> copy_;
};

}  // namespace device
