// The frame on the window, by one of two ways:
//  - the window's own surface, which SDL hands to the display server without any renderer
//    (on X11 through shared memory);
//  - where the video driver offers no such surface (Wayland), an SDL renderer and one
//    streaming texture of the zoomed screen, copied unscaled onto the window, margins black.
// Either is filled by us: each RGB565 pixel widened exactly to 8 bits per channel
// (v * 255 / 31, green v * 255 / 63, so 0x1F gives 255) and repeated zoom x zoom times. A
// frame sends only its present rectangle, scaled, and of that only the part that differs from
// what the window shows; a new window size or an exposure draws the whole window.
#include <cstring>

#include "device/backends/rgb565_widening.h"
#include "device/backends/sdl/window_state.h"

namespace sdl {

namespace {

// The widening table of one surface format, made again when the format changes.
const device::WidePixelTable& WidenedFor(const SDL_PixelFormat& format) {
    static Uint32 madeFor = SDL_PIXELFORMAT_UNKNOWN;
    static device::WidePixelTable table;
    if (madeFor != format.format) {
        table =
            device::MakeWidePixelTable(format.Rshift, format.Gshift, format.Bshift, format.Amask);
        madeFor = format.format;
    }
    return table;
}

// A source row widened and repeated zoom times into one row of a 32-bit surface.
void ScaleRow32(const std::uint16_t* source, int cols, int zoom, const SDL_PixelFormat& format,
                Uint32* out) {
    const device::WidePixelTable& wide = WidenedFor(format);
    const auto mapped32 = [&wide](std::uint16_t p) { return device::WidePixel(wide, p); };
    if (zoom == 1) {
        for (int c = 0; c < cols; ++c) {
            out[c] = mapped32(source[c]);
        }
        return;
    }
    for (int c = 0; c < cols; ++c) {
        const Uint32 mapped = mapped32(source[c]);
        for (int z = 0; z < zoom; ++z) {
            *out++ = mapped;
        }
    }
}

// Any other surface format, one pixel at a time through SDL.
void ScaleRowAny(const std::uint16_t* source, int cols, int zoom, SDL_PixelFormat* format,
                 Uint8* out) {
    const int bytes = format->BytesPerPixel;
    const device::WideChannelValues& wide = device::WideValues();
    for (int c = 0; c < cols; ++c) {
        const std::uint16_t p = source[c];
        const Uint32 mapped =
            SDL_MapRGB(format, wide.five[p >> 11], wide.six[p >> 5 & 0x3F], wide.five[p & 0x1F]);
        for (int z = 0; z < zoom; ++z) {
            std::memcpy(out, &mapped, static_cast<std::size_t>(bytes));  // little-endian hosts
            out += bytes;
        }
    }
}

// Pixels to draw into: the window's surface or a locked part of the texture.
struct Canvas {
    Uint8* pixels = nullptr;
    int pitch = 0;
    SDL_PixelFormat* format = nullptr;
};

// Draws the area of the frame (device pixels) into canvas, its top-left pixel at (left, top)
// of the canvas.
void DrawArea(const WindowState& w, const std::uint16_t* pixels, const SDL_Rect& area,
              const Canvas& canvas, int left, int top) {
    const int zoom = w.zoom;
    const int bytes = canvas.format->BytesPerPixel;
    const auto rowBytes = static_cast<std::size_t>(area.w * zoom) * static_cast<std::size_t>(bytes);
    for (int r = 0; r < area.h; ++r) {
        const std::uint16_t* source =
            pixels +
            static_cast<std::size_t>(area.y + r) * static_cast<std::size_t>(w.screenWidth) + area.x;
        Uint8* first = canvas.pixels + static_cast<std::ptrdiff_t>(top + r * zoom) * canvas.pitch +
                       static_cast<std::ptrdiff_t>(left) * bytes;
        if (bytes == 4) {
            ScaleRow32(source, area.w, zoom, *canvas.format, reinterpret_cast<Uint32*>(first));
        } else {
            ScaleRowAny(source, area.w, zoom, canvas.format, first);
        }
        for (int z = 1; z < zoom; ++z) {
            std::memcpy(first + static_cast<std::ptrdiff_t>(z) * canvas.pitch, first, rowBytes);
        }
    }
}

// Draws the area of the frame (device pixels, all on the surface) into the window's surface;
// returns the surface rectangle it covers.
SDL_Rect DrawOnSurface(const WindowState& w, const std::uint16_t* pixels, const SDL_Rect& area) {
    const int zoom = w.zoom;
    const SDL_Rect out{w.area.x + area.x * zoom, w.area.y + area.y * zoom, area.w * zoom,
                       area.h * zoom};
    const Canvas canvas{static_cast<Uint8*>(w.surface->pixels), w.surface->pitch,
                        w.surface->format};
    DrawArea(w, pixels, area, canvas, out.x, out.y);
    return out;
}

// The device pixels of area that lie wholly on the surface: all of them unless the window
// is smaller than the screen (a window manager that ignores the minimum size).
bool VisibleArea(const WindowState& w, SDL_Rect& area) {
    const int zoom = w.zoom;
    const int firstCol = w.area.x >= 0 ? 0 : (-w.area.x + zoom - 1) / zoom;
    const int firstRow = w.area.y >= 0 ? 0 : (-w.area.y + zoom - 1) / zoom;
    const int endCol = SDL_min(w.screenWidth, (w.surface->w - w.area.x) / zoom);
    const int endRow = SDL_min(w.screenHeight, (w.surface->h - w.area.y) / zoom);
    const SDL_Rect visible{firstCol, firstRow, endCol - firstCol, endRow - firstRow};
    return SDL_IntersectRect(&area, &visible, &area) == SDL_TRUE;
}

// The window's surface, made anew by SDL after a change of size; the screen is fitted to it.
// False when there is none.
bool CurrentSurface(WindowState& w, bool& remade) {
    SDL_Surface* surface = SDL_GetWindowSurface(w.window);
    if (surface == nullptr || surface->pixels == nullptr) {
        w.surface = nullptr;
        return false;
    }
    remade = surface != w.surface || surface->w != w.surfaceWidth || surface->h != w.surfaceHeight;
    w.surface = surface;
    w.surfaceWidth = surface->w;
    w.surfaceHeight = surface->h;
    if (remade) {
        FitScreenToWindow();
    }
    return true;
}

// Black around the screen; all of the surface when there is no frame to draw on it.
void FillMargins(const WindowState& w, bool withFrame) {
    const Uint32 black = SDL_MapRGB(w.surface->format, 0, 0, 0);
    const SDL_Rect& s = w.area;
    if (!withFrame || s.x < 0 || s.y < 0) {
        SDL_FillRect(w.surface, nullptr, black);
        return;
    }
    const int right = s.x + s.w;
    const int bottom = s.y + s.h;
    const SDL_Rect margins[] = {{0, 0, w.surface->w, s.y},
                                {0, bottom, w.surface->w, w.surface->h - bottom},
                                {0, s.y, s.x, s.h},
                                {right, s.y, w.surface->w - right, s.h}};
    for (const SDL_Rect& margin : margins) {
        if (margin.w > 0 && margin.h > 0) {
            SDL_FillRect(w.surface, &margin, black);
        }
    }
}

void DrawWhole(WindowState& w) {
    SDL_Rect area{0, 0, w.screenWidth, w.screenHeight};
    const std::uint16_t* frame = w.screen.Frame();
    const bool withFrame = frame != nullptr && VisibleArea(w, area);
    FillMargins(w, withFrame);
    if (withFrame) {
        DrawOnSurface(w, frame, area);
    }
    w.screen.CopyWhole(frame);
    SDL_UpdateWindowSurface(w.window);
}

// --- through a renderer ----------------------------------------------------------------------

// The renderer's output size, the screen fitted to it anew when it changed; and the texture
// of the zoomed screen, made anew when the zoom changed. False when either is missing.
bool CurrentTexture(WindowState& w, bool& remade) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(w.renderer, &width, &height) != 0) {
        return false;
    }
    remade = width != w.surfaceWidth || height != w.surfaceHeight;
    if (remade) {
        w.surfaceWidth = width;
        w.surfaceHeight = height;
        FitScreenToWindow();
    }
    if (w.texture == nullptr || w.textureZoom != w.zoom) {
        if (w.texture != nullptr) {
            SDL_DestroyTexture(w.texture);
        }
        w.texture =
            SDL_CreateTexture(w.renderer, w.textureFormat->format, SDL_TEXTUREACCESS_STREAMING,
                              w.screenWidth * w.zoom, w.screenHeight * w.zoom);
        w.textureZoom = w.texture != nullptr ? w.zoom : 0;
        remade = true;
    }
    return w.texture != nullptr;
}

// Draws the area of the frame (device pixels, inside the screen) into the texture.
void DrawOnTexture(const WindowState& w, const std::uint16_t* pixels, const SDL_Rect& area) {
    const int zoom = w.zoom;
    const SDL_Rect out{area.x * zoom, area.y * zoom, area.w * zoom, area.h * zoom};
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(w.texture, &out, &locked, &pitch) != 0) {
        return;
    }
    DrawArea(w, pixels, area, Canvas{static_cast<Uint8*>(locked), pitch, w.textureFormat}, 0, 0);
    SDL_UnlockTexture(w.texture);
}

// The window from scratch: black, and the texture on it unless there is no frame yet. A
// renderer's window keeps nothing from one present to the next, so every present is whole.
void PresentTexture(const WindowState& w, bool withFrame) {
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(w.renderer);
    if (withFrame) {
        SDL_RenderCopy(w.renderer, w.texture, nullptr, &w.area);
    }
    SDL_RenderPresent(w.renderer);
}

void RenderWhole(WindowState& w) {
    const std::uint16_t* frame = w.screen.Frame();
    if (frame != nullptr) {
        DrawOnTexture(w, frame, SDL_Rect{0, 0, w.screenWidth, w.screenHeight});
    }
    w.screen.CopyWhole(frame);
    PresentTexture(w, frame != nullptr);
}

void RenderArea(WindowState& w, const std::uint16_t* pixels, const Rect& area) {
    bool remade = false;
    if (!CurrentTexture(w, remade)) {
        return;
    }
    if (remade || !w.screen.HasCopy()) {
        RenderWhole(w);
        return;
    }
    Rect changed = area;
    if (!w.screen.CopyChanges(pixels, changed)) {
        return;
    }
    DrawOnTexture(w, pixels,
                  SDL_Rect{changed.left, changed.top, changed.right - changed.left + 1,
                           changed.bottom - changed.top + 1});
    PresentTexture(w, true);
}

// The renderers SDL offers, the one that draws on the processor first: it needs no GL library
// and starts no threads. Where it cannot draw on the window (it draws through the window's
// surface), SDL's own choice.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer != nullptr ? renderer : SDL_CreateRenderer(window, -1, 0);
}

}  // namespace

void ShowFrame() {
    WindowState& w = Window();
    bool remade = false;
    if (w.window == nullptr || !w.screen.IsOpen()) {
        return;
    }
    if (w.renderer != nullptr) {
        if (CurrentTexture(w, remade)) {
            RenderWhole(w);
        }
        return;
    }
    if (CurrentSurface(w, remade)) {
        DrawWhole(w);
    }
}

void ShowArea(const std::uint16_t* pixels, const Rect& area) {
    WindowState& w = Window();
    bool remade = false;
    if (w.window == nullptr) {
        return;
    }
    if (w.renderer != nullptr) {
        RenderArea(w, pixels, area);
        return;
    }
    if (!CurrentSurface(w, remade)) {
        return;
    }
    if (remade || !w.screen.HasCopy()) {
        // The first frame, or a new surface: the whole window, margins too.
        DrawWhole(w);
        return;
    }
    Rect changed = area;
    if (!w.screen.CopyChanges(pixels, changed)) {
        return;
    }
    SDL_Rect shown{changed.left, changed.top, changed.right - changed.left + 1,
                   changed.bottom - changed.top + 1};
    if (VisibleArea(w, shown)) {
        const SDL_Rect drawn = DrawOnSurface(w, pixels, shown);
        SDL_UpdateWindowSurfaceRects(w.window, &drawn, 1);
    }
}

bool OpenRenderer() {
    WindowState& w = Window();
    if (w.renderer != nullptr) {
        return true;
    }
    // Frames are copied unscaled, one present each: no waiting for the display's refresh.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    w.textureFormat = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    w.renderer = w.textureFormat != nullptr ? CreateRenderer(w.window) : nullptr;
    if (w.renderer == nullptr) {
        CloseRenderer();
        return false;
    }
    w.surfaceWidth = 0;  // fitted at the first present
    w.surfaceHeight = 0;
    return true;
}

void CloseRenderer() {
    WindowState& w = Window();
    if (w.texture != nullptr) {
        SDL_DestroyTexture(w.texture);
    }
    if (w.renderer != nullptr) {
        SDL_DestroyRenderer(w.renderer);
    }
    if (w.textureFormat != nullptr) {
        SDL_FreeFormat(w.textureFormat);
    }
    w.texture = nullptr;
    w.renderer = nullptr;
    w.textureFormat = nullptr;
    w.textureZoom = 0;
}

void RendererReset(bool deviceLost) {
    WindowState& w = Window();
    if (w.renderer == nullptr) {
        return;
    }
    if (deviceLost && w.texture != nullptr) {
        // SDL has let the texture go with the device; only the handle is left.
        SDL_DestroyTexture(w.texture);
        w.texture = nullptr;
    }
    w.textureZoom = 0;
    ShowFrame();
}

}  // namespace sdl
