// The SDL backend's window, shared by its files.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "device/backends/shown_screen.h"
#include "device/rect.h"

struct wl_display;

namespace sdl {

struct WindowState {
    SDL_Window* window = nullptr;
    wl_display* wayland = nullptr;   // SDL's connection to the compositor, on Wayland
    SDL_Surface* surface = nullptr;  // the window's own, owned by SDL
    int surfaceWidth = 0;            // its size (or the renderer's output size) when the
    int surfaceHeight = 0;           // screen was last fitted to it
    // Where the video driver offers no window surface (Wayland): a renderer and one streaming
    // texture of the zoomed screen, made again when the zoom changes.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_PixelFormat* textureFormat = nullptr;
    int textureZoom = 0;
    device::ShownScreen screen;
    int screenWidth = 0;  // device pixels
    int screenHeight = 0;
    int zoom = 1;
    SDL_Rect area{};  // where the screen lies in the window's surface, scaled by zoom
    float drawablePerWindowPixel = 1.0f;  // more than 1 on a high-density display
    enum class Stylus { Up, Mouse, Finger } stylus = Stylus::Up;
    SDL_FingerID stylusFinger = 0;
};

WindowState& Window();

// Shuts SDL down when the program ends (registered once, before SDL is first started).
void QuitAtExit();

// Where the screen lies after the window's size changed: the largest whole zoom that fits,
// centred.
void FitScreenToWindow();

// Draws the last frame again, the whole window (after exposure or a size change).
void ShowFrame();

// Shows area (device pixels, inclusive, inside the screen) of the frame presented, whose rows
// are the screen's width apart.
void ShowArea(const std::uint16_t* pixels, const Rect& area);
// Where the window has no surface of its own: makes the renderer the frames go through.
// False, with SDL's reason, when there is none.
bool OpenRenderer();
// The renderer and its texture, before the window goes.
void CloseRenderer();
// The renderer lost its texture's contents (or the texture itself): drawn anew next time.
void RendererReset(bool deviceLost);

// --- Wayland (wayland.cpp) ----------------------------------------------------------------
// The compositor connection the window is shown through; null when it is not on Wayland.
wl_display* WaylandDisplayOf(SDL_Window* window);
// False where the window cannot be brought to the front: a Wayland compositor that offers no
// activation. Asked of the compositor once.
bool CanRaiseWindow();

// Before SDL talks to an X server: losing the server ends the program at once with one line
// on standard error and exit status 1.
void EndOnDisplayLoss();
// Before this process makes anything another start would find (the lock, the socket):
// SIGTERM, SIGINT and SIGHUP close the program as its close button does, and end it with one
// line and exit status 1 (its socket removed) if the clean-up has not ended soon after (a
// display server that does not answer). Once is enough; later calls do nothing.
void CloseOnEndSignals();
// What the idle wait watches for those signals; -1 before CloseOnEndSignals.
int EndSignalSocket();
// True, once, after one of those signals came.
bool TakeCloseRequest();
// The clean-up that talks to the display server is over: no deadline holds any more.
void CleanUpEnded();
// SDL says the program should quit: when that is because the compositor's connection is
// lost, the program ends at once, as for a lost X server.
void EndIfDisplayLost();

// The folder the copies of this user meet in (meeting_folder.cpp), made when missing, with
// room left in a socket address for a name of 40 bytes; empty, said once on standard error,
// when there is none that only this user controls.
std::string MeetingFolder();

// Removes the socket this process listens on, if it is still its own; safe in a signal
// handler.
void RemoveOwnSocketNow();
// Answers the raise requests of other copies of this program; never blocks.
void ServeRaiseRequests();
// Fills sockets with those on which other copies may call (at most room); returns how many.
int RaiseRequestSockets(int* sockets, int room);

// --- waiting while idle (idle.cpp) -----------------------------------------------------------
// False when nothing can have arrived from the display server since SDL's events were last
// all taken: PollEvent then need not ask SDL.
bool EventsMayWait();
// SDL's events have all been taken.
void EventsTaken();
// True, once, when another copy may have called since the last look.
bool TakeRaiseHint();

}  // namespace sdl
