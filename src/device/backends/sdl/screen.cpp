#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device/backends/backend.h"
#include "device/backends/screen_fit.h"
#include "device/backends/sdl/input.h"
#include "device/backends/sdl/quiet.h"
#include "device/backends/sdl/window_state.h"
#include "device/setup/settings.h"

#include "device/backends/sdl/window_icon.inc"

namespace sdl {

WindowState& Window() {
    static WindowState state;
    return state;
}

void QuitAtExit() {
    // SIGTERM and SIGINT are the program's own to handle (CloseOnEndSignals), from the
    // first SDL call on.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    static const bool registered = std::atexit([] {
                                       backend::CloseWindow();
                                       SDL_Quit();
                                   }) == 0;
    (void)registered;
}

void FitScreenToWindow() {
    WindowState& w = Window();
    if (w.window == nullptr || w.screenWidth <= 0 || w.screenHeight <= 0) {
        return;
    }
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(w.window, &windowWidth, &windowHeight);
    int drawableWidth = windowWidth;
    int drawableHeight = windowHeight;
    if (w.surface != nullptr) {
        drawableWidth = w.surface->w;
        drawableHeight = w.surface->h;
    } else if (w.renderer == nullptr ||
               SDL_GetRendererOutputSize(w.renderer, &drawableWidth, &drawableHeight) != 0) {
        SDL_GetWindowSizeInPixels(w.window, &drawableWidth, &drawableHeight);
    }
    w.drawablePerWindowPixel =
        windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1;
    const device::ScreenFit fit =
        device::FitScreen(w.screenWidth, w.screenHeight, drawableWidth, drawableHeight);
    w.zoom = fit.zoom;
    w.area = SDL_Rect{fit.left, fit.top, fit.width, fit.height};
}

}  // namespace sdl

namespace {

constexpr char kNoDisplayAdvice[] = "Run it on a desktop, or under xvfb-run.";

void SetWindowIcon(SDL_Window* window) {
    // The bytes are R, G, B, A in memory order, whatever the host's byte order.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(kWindowIconRgba), kWindowIconSize, kWindowIconSize, 32,
        kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

// SDL's video drivers that show nothing on any screen.
bool IsStandIn(const char* driver) {
    return driver != nullptr &&
           (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

bool NoDisplayServerNamed() {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    return (x11 == nullptr || x11[0] == '\0') && (wayland == nullptr || wayland[0] == '\0');
}

void ReportNoDisplayServer(const char* why) {
    std::fprintf(stderr, "oraculix: cannot open a window: no display server found (%s). %s\n", why,
                 kNoDisplayAdvice);
}

// The drivers SDL tries print lines of their own when they fail (libwayland without a
// compositor, Xlib without a server); the program says what failed in its own one line.
bool InitVideoQuietly() {
    const sdl::QuietStandardError quiet;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool StartVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    // A desktop program leaves the compositor and the screen saver alone.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Frames go through the window's own surface, which we fill and scale ourselves: no
    // renderer, no GL library and none of its threads, where the video driver offers one
    // (X11); elsewhere through a renderer of our own (OpenScreen).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Where frames go through a renderer, it draws one unscaled texture copy a frame. Mesa's
    // processor-drawn GL (no graphics card) would start two threads per core for that, each
    // woken at every frame; drawn in this thread it costs no more. Read by Mesa when SDL
    // first loads it. A user's own choice stands.
    setenv("LP_NUM_THREADS", "0", 0);
    // A tap is a tap, also the one that brings the window to the front.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    const bool driverChosen = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
    const bool noServerNamed = NoDisplayServerNamed();
    if (!driverChosen && noServerNamed) {
        // Only the console's own screen is left; SDL would otherwise fall back on a window
        // that nobody sees.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
    }
    sdl::QuitAtExit();
    sdl::EndOnDisplayLoss();
    if (!InitVideoQuietly()) {
        ReportNoDisplayServer(noServerNamed && !driverChosen
                                  ? "DISPLAY and WAYLAND_DISPLAY are not set"
                                  : SDL_GetError());
        return false;
    }
    if (!driverChosen && IsStandIn(SDL_GetCurrentVideoDriver())) {
        ReportNoDisplayServer("nothing answers on DISPLAY or WAYLAND_DISPLAY");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    sdl::CloseOnEndSignals();
    return true;
}

int ZoomForDesktop() {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        SDL_GetDisplayBounds(0, &usable);
    }
    return device::DeviceZoom(usable.w, usable.h);
}

}  // namespace

namespace backend {

bool OpenWindow(const std::string& titleUtf8, int width, int height) {
    sdl::WindowState& w = sdl::Window();
    if (w.window != nullptr) {
        return false;
    }
    if (!StartVideo()) {
        return false;
    }
    // A start meanwhile waits on this copy's answer: the window takes a while to come up.
    sdl::ServeRaiseRequests();
    const int zoom = ZoomForDesktop();
    w.window =
        SDL_CreateWindow(titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         width * zoom, height * zoom, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (w.window == nullptr) {
        std::fprintf(stderr, "oraculix: cannot open a window: %s. %s\n", SDL_GetError(),
                     kNoDisplayAdvice);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    w.wayland = sdl::WaylandDisplayOf(w.window);
    sdl::ServeRaiseRequests();
    w.screenWidth = width;
    w.screenHeight = height;
    SDL_SetWindowMinimumSize(w.window, width, height);
    SetWindowIcon(w.window);
    SDL_ShowWindow(w.window);
    sdl::FitScreenToWindow();
    RaiseWindow();
    return true;
}

void CloseWindow() {
    sdl::WindowState& w = sdl::Window();
    CloseScreen();
    sdl::CloseRenderer();
    if (w.window != nullptr) {
        SDL_DestroyWindow(w.window);
    }
    w = sdl::WindowState{};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdl::CleanUpEnded();
}

void RaiseWindow() {
    SDL_Window* window = sdl::Window().window;
    if (window == nullptr) {
        return;
    }
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) {
        SDL_RestoreWindow(window);
    }
    SDL_RaiseWindow(window);
    // Without a window manager raising leaves the keyboard where it was.
    SDL_SetWindowInputFocus(window);
}

bool PollEvent(InputEvent& event) {
    if (sdl::TakeCloseRequest()) {
        event = InputEvent{InputEvent::Kind::CloseRequested};
        return true;
    }
    if (sdl::TakeRaiseHint()) {
        sdl::ServeRaiseRequests();
    }
    if (!sdl::EventsMayWait()) {
        return false;
    }
    SDL_Event sdlEvent;
    while (SDL_PollEvent(&sdlEvent) != 0) {
        if (sdlEvent.type == SDL_QUIT) {
            sdl::EndIfDisplayLost();
        }
        if (sdl::TranslateEvent(sdlEvent, event)) {
            return true;
        }
    }
    sdl::EventsTaken();
    return false;
}

bool OpenScreen(int width, int height) {
    sdl::WindowState& w = sdl::Window();
    if (!w.screen.Open(w.window != nullptr, w.screenWidth, w.screenHeight, width, height)) {
        return false;
    }
    // The window's own surface where the video driver offers one; a renderer where it does
    // not (Wayland).
    if (w.renderer == nullptr && SDL_GetWindowSurface(w.window) == nullptr &&
        !sdl::OpenRenderer()) {
        std::fprintf(stderr, "oraculix: cannot open the screen: %s.\n", SDL_GetError());
        w.screen.Close();
        return false;
    }
    return true;
}

void PresentFrame(const std::uint16_t* pixels, int width, int height, const Rect& area) {
    if (sdl::Window().screen.TakePresent(pixels, width, height)) {
        sdl::ShowArea(pixels, area);
    }
}

void CloseScreen() {
    sdl::Window().screen.Close();
}

}  // namespace backend
