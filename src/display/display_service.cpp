/*
 * Opens a display with its parameters and key map, then brackets the drawing of a frame:
 * BeginFrame locks and hands out the pixels, EndFrame presents them.
 */
#include "display/display_service.h"

Display* OpenDisplayFor(HWND window, DisplayParams& params, KeyMap& keys) {
    Display* display = Display::Create(window, DisplayParams{0, 0, 0, SWAP_DISCARD});
    if (display == nullptr) {
        return nullptr;
    }
    params = display->GetParams();
    GetDefaultKeyMap(keys, 0);
    return display;
}

bool BeginFrame(Display* display, const Rect* clip, std::uint16_t*& pixels) {
    if (!display->Lock()) {
        return false;
    }
    if (clip != nullptr) {
        display->SetPresentRect(*clip);
    }
    BackBuffer* buffer = display->GetBackBuffer();
    pixels = buffer != nullptr ? buffer->pixels : nullptr;
    return pixels != nullptr;
}

void EndFrame(Display* display, const Rect* clip, const DisplayParams& params) {
    display->Present(0);
    if (clip != nullptr) {
        // Puts the whole frame back for later presents; edges are inclusive, so a width of 320
        // gives right 319.
        display->SetPresentRect(Rect{0, 0, params.width - 1, params.height - 1});
    }
}
