// The display kit: opens the screen for the top-level window, hands out a persistent
// RGB565 back buffer of exactly width x height pixels, presents frames, and supplies the
// default key codes and a millisecond clock.
#pragma once

#include <cstdint>
#include <memory>

#include "device/buffer.h"
#include "device/rect.h"
#include "device/types.h"

// Width, height, orientation, swap effect; 0 asks for the device's own value.
struct DisplayParams {
    std::int32_t width;
    std::int32_t height;
    std::int32_t orientation;
    std::int32_t swapEffect;
};

constexpr std::int32_t SWAP_DISCARD = 1;

// The frame: pixel (x, y) is pixels[y * width + x]. The content stays from one frame to
// the next.
struct BackBuffer {
    std::uint16_t* pixels;
    std::int32_t width;
    std::int32_t height;
    std::int32_t pitch;  // bytes per row, always width * 2
};

// Sixteen key codes: the direction keys, four action keys (Enter, Space, Ctrl and Shift
// on a desktop, which has no game keys), then other hardware keys, 0 where none exist.
struct KeyMap {
    std::uint16_t keyUp;
    std::uint16_t keyDown;
    std::uint16_t keyLeft;
    std::uint16_t keyRight;
    std::uint16_t keyAction1;
    std::uint16_t keyAction2;
    std::uint16_t keyAction3;
    std::uint16_t keyAction4;
    std::uint16_t keyOther[8];
};

class Display {
  public:
    // Opens the screen for window. Null when the window is unknown, the device has no
    // screen to give, or the memory for the back buffer is not there (nothing is opened
    // then). Values of 0 in params take the device's own.
    static Display* Create(HWND window, const DisplayParams& params);
    // Null, and a display already destroyed, are ignored.
    static void Destroy(Display* display);

    DisplayParams GetParams() const { return params_; }

    // Begins a frame. False while the display is suspended, that is while its window is
    // not the foreground window.
    bool Lock();

    // The frame begun by Lock; null when no frame is locked.
    BackBuffer* GetBackBuffer();

    // Limits the next Present to rect (inclusive), cut to the screen.
    void SetPresentRect(const Rect& rect);

    // Shows the present rectangle of the frame and ends the frame.
    void Present(std::uint32_t flags);

    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

  private:
    friend std::default_delete<Display>;  // the device's list of open displays owns them

    Display(HWND window, DisplayParams params, device::Buffer<std::uint16_t> storage);
    ~Display() = default;

    HWND window_;
    DisplayParams params_;
    BackBuffer buffer_;
    Rect presentRect_;
    bool locked_ = false;
    device::Buffer<std::uint16_t> storage_;
};

void GetDefaultKeyMap(KeyMap& keys, int orientation);

// Unsigned milliseconds, wrapping.
std::uint32_t GetTimeMs();
