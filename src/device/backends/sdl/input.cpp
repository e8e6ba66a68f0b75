#include "device/backends/sdl/input.h"

#include "device/backends/screen_fit.h"
#include "device/backends/sdl/keys.h"
#include "device/backends/sdl/window_state.h"

namespace sdl {

namespace {

using Kind = backend::InputEvent::Kind;

// A point of the window (in window coordinates) in device pixels. Points outside the
// screen are reported as they are, beyond its edges.
backend::InputEvent StylusAt(Kind kind, float windowX, float windowY) {
    const WindowState& w = Window();
    const float scale = w.drawablePerWindowPixel;
    return backend::InputEvent{kind, device::DevicePixelAt(windowX * scale, w.area.x, w.zoom),
                               device::DevicePixelAt(windowY * scale, w.area.y, w.zoom), 0};
}

// Mouse positions are whole window pixels; the scale and the zoom are applied in float.
backend::InputEvent StylusAt(Kind kind, Sint32 windowX, Sint32 windowY) {
    return StylusAt(kind, static_cast<float>(windowX), static_cast<float>(windowY));
}

// The left mouse button is the stylus. Touches come as their own events; SDL's mouse
// copies of them are left out.
bool TranslateMouse(const SDL_Event& e, backend::InputEvent& event) {
    WindowState& w = Window();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                w.stylus == WindowState::Stylus::Finger) {
                return false;
            }
            w.stylus = WindowState::Stylus::Mouse;
            event = StylusAt(Kind::StylusDown, e.button.x, e.button.y);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                w.stylus != WindowState::Stylus::Mouse) {
                return false;
            }
            w.stylus = WindowState::Stylus::Up;
            event = StylusAt(Kind::StylusUp, e.button.x, e.button.y);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || w.stylus != WindowState::Stylus::Mouse) {
                return false;
            }
            if ((e.motion.state & SDL_BUTTON_LMASK) == 0) {
                // The release went elsewhere (a grab taken away): the stylus is up now.
                w.stylus = WindowState::Stylus::Up;
                event = StylusAt(Kind::StylusUp, e.motion.x, e.motion.y);
                return true;
            }
            event = StylusAt(Kind::StylusMove, e.motion.x, e.motion.y);
            return true;
        default:
            return false;
    }
}

// The first finger down is the stylus until it is lifted; other fingers are ignored.
bool TranslateTouch(const SDL_Event& e, backend::InputEvent& event) {
    WindowState& w = Window();
    int windowWidth = 0;
    int windowHeight = 0;
    if (w.window != nullptr) {
        SDL_GetWindowSize(w.window, &windowWidth, &windowHeight);
    }
    const float x = e.tfinger.x * static_cast<float>(windowWidth);
    const float y = e.tfinger.y * static_cast<float>(windowHeight);
    const bool isStylus =
        w.stylus == WindowState::Stylus::Finger && w.stylusFinger == e.tfinger.fingerId;
    switch (e.type) {
        case SDL_FINGERDOWN:
            if (w.stylus != WindowState::Stylus::Up) {
                return false;
            }
            w.stylus = WindowState::Stylus::Finger;
            w.stylusFinger = e.tfinger.fingerId;
            event = StylusAt(Kind::StylusDown, x, y);
            return true;
        case SDL_FINGERUP:
            if (!isStylus) {
                return false;
            }
            w.stylus = WindowState::Stylus::Up;
            event = StylusAt(Kind::StylusUp, x, y);
            return true;
        case SDL_FINGERMOTION:
            if (!isStylus) {
                return false;
            }
            event = StylusAt(Kind::StylusMove, x, y);
            return true;
        default:
            return false;
    }
}

bool TranslateKey(const SDL_Event& e, backend::InputEvent& event) {
    const std::uint32_t key = VirtualKey(e.key.keysym);
    if (key == 0) {
        return false;
    }
    event = backend::InputEvent{e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, 0, 0, key};
    return true;
}

bool TranslateWindowEvent(const SDL_WindowEvent& e, backend::InputEvent& event) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            event = backend::InputEvent{Kind::FocusGained};
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            event = backend::InputEvent{Kind::FocusLost};
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            event = backend::InputEvent{Kind::CloseRequested};
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            FitScreenToWindow();
            ShowFrame();
            return false;
        case SDL_WINDOWEVENT_EXPOSED:
            // The last frame is shown at once; the program draws afresh when it can.
            ShowFrame();
            event = backend::InputEvent{Kind::Exposed};
            return true;
        default:
            return false;
    }
}

}  // namespace

bool TranslateEvent(const SDL_Event& e, backend::InputEvent& event) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            return TranslateMouse(e, event);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return TranslateTouch(e, event);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return TranslateKey(e, event);
        case SDL_WINDOWEVENT:
            return TranslateWindowEvent(e.window, event);
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            RendererReset(e.type == SDL_RENDER_DEVICE_RESET);
            event = backend::InputEvent{Kind::Exposed};
            return true;
        case SDL_QUIT:
            // The last window closed: the program closes as from its close button.
            event = backend::InputEvent{Kind::CloseRequested};
            return true;
        default:
            return false;
    }
}

}  // namespace sdl
