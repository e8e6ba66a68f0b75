// What the backend asks of a Wayland compositor beyond SDL: the connection SDL holds to it
// (whose file descriptor the idle wait watches) and whether the compositor can bring a
// window to the front at all.
#include <SDL_syswm.h>
#include <wayland-client.h>

#include <cstring>

#include "device/backends/sdl/window_state.h"

namespace {

void NoteGlobal(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
    // A window is brought to the front only through an activation token (xdg-activation);
    // SDL asks for one where the compositor offers it.
    if (std::strcmp(interface, "xdg_activation_v1") == 0) {
        *static_cast<bool*>(data) = true;
    }
}

void ForgetGlobal(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kGlobals{NoteGlobal, ForgetGlobal};

// Asks the compositor for its globals on a queue of its own, so that none of SDL's events
// are taken or dispatched here.
bool AskForActivation(wl_display* display) {
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (queue == nullptr || wrapper == nullptr) {
        if (wrapper != nullptr) {
            wl_proxy_wrapper_destroy(wrapper);
        }
        if (queue != nullptr) {
            wl_event_queue_destroy(queue);
        }
        return false;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    bool offered = false;
    if (registry != nullptr) {
        wl_registry_add_listener(registry, &kGlobals, &offered);
        if (wl_display_roundtrip_queue(display, queue) < 0) {
            offered = false;
        }
        wl_registry_destroy(registry);
    }
    wl_proxy_wrapper_destroy(wrapper);
    wl_event_queue_destroy(queue);
    return offered;
}

}  // namespace

namespace sdl {

wl_display* WaylandDisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_WAYLAND) {
        return nullptr;
    }
    return info.info.wl.display;
}

bool CanRaiseWindow() {
    const WindowState& w = Window();
    if (w.wayland == nullptr) {
        return true;
    }
    static wl_display* askedOf = nullptr;
    static bool offered = false;
    if (askedOf != w.wayland) {
        offered = AskForActivation(w.wayland);
        askedOf = w.wayland;
    }
    return offered;
}

}  // namespace sdl
