// The system's use of the display kit: opening the display for the form's window, and the
// frame bracket of every top-level paint.
#pragma once

#include <cstdint>

#include "device/display_kit/display.h"
#include "device/rect.h"

// Display::Create with {0, 0, 0, SWAP_DISCARD}, then the values in force and the default
// key codes. Null, with params and keys untouched, when the kit cannot open a display.
Display* OpenDisplayFor(HWND window, DisplayParams& params, KeyMap& keys);

// Lock, the present rectangle when a clip is given, and the back buffer's pixels. False
// when the display is suspended or gives no buffer: the frame is skipped.
bool BeginFrame(Display* display, const Rect* clip, std::uint16_t*& pixels);

// Present, then the whole screen as the present rectangle again when a clip was given.
void EndFrame(Display* display, const Rect* clip, const DisplayParams& params);
