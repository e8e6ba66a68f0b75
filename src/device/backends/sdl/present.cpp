// The frame on the window: the window's own surface, which SDL hands to the display server
// without any renderer (on X11 through shared memory), filled by us: each RGB565 pixel
// widened exactly to 8 bits per channel (v * 255 / 31, green v * 255 / 63, so 0x1F gives 255)
// and repeated zoom x zoom times. A frame sends only its present rectangle, scaled, to the
// server, and of that only the part that differs from what the window shows; a new window
// size or an exposure draws the whole window, margins black.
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

// Draws the area of the frame (device pixels, all on the surface) into the surface; returns
// the surface rectangle it covers.
SDL_Rect DrawArea(const WindowState& w, const std::uint16_t* pixels, const SDL_Rect& area) {
    SDL_Surface* surface = w.surface;
    const int zoom = w.zoom;
    const SDL_Rect out{w.area.x + area.x * zoom, w.area.y + area.y * zoom, area.w * zoom,
                       area.h * zoom};
    const int bytes = surface->format->BytesPerPixel;
    const auto rowBytes = static_cast<std::size_t>(out.w) * static_cast<std::size_t>(bytes);
    auto* base = static_cast<Uint8*>(surface->pixels);
    for (int r = 0; r < area.h; ++r) {
        const std::uint16_t* source =
            pixels +
            static_cast<std::size_t>(area.y + r) * static_cast<std::size_t>(w.screenWidth) + area.x;
        Uint8* first = base + static_cast<std::ptrdiff_t>(out.y + r * zoom) * surface->pitch +
                       static_cast<std::ptrdiff_t>(out.x) * bytes;
        if (bytes == 4) {
            ScaleRow32(source, area.w, zoom, *surface->format, reinterpret_cast<Uint32*>(first));
        } else {
            ScaleRowAny(source, area.w, zoom, surface->format, first);
        }
        for (int z = 1; z < zoom; ++z) {
            std::memcpy(first + static_cast<std::ptrdiff_t>(z) * surface->pitch, first, rowBytes);
        }
    }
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
        DrawArea(w, frame, area);
    }
    w.screen.CopyWhole(frame);
    SDL_UpdateWindowSurface(w.window);
}

}  // namespace

void ShowFrame() {
    WindowState& w = Window();
    bool remade = false;
    if (w.window == nullptr || !w.screen.IsOpen() || !CurrentSurface(w, remade)) {
        return;
    }
    DrawWhole(w);
}

void ShowArea(const std::uint16_t* pixels, const Rect& area) {
    WindowState& w = Window();
    bool remade = false;
    if (w.window == nullptr || !CurrentSurface(w, remade)) {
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
        const SDL_Rect drawn = DrawArea(w, pixels, shown);
        SDL_UpdateWindowSurfaceRects(w.window, &drawn, 1);
    }
}

}  // namespace sdl
