// The SDL backend's window, shared by its files.
#pragma once

#include <SDL.h>

namespace sdl {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int screenWidth = 0;  // device pixels
    int screenHeight = 0;
    int zoom = 1;
    SDL_Rect area{};  // where the screen lies in the window's drawable, scaled by zoom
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

// Draws the last frame again (after exposure or a size change).
void ShowFrame();

// Once SDL talks to an X server: losing the server ends the program at once with one line on
// standard error and exit status 1.
void EndOnDisplayLoss();

// Answers the raise requests of other copies of this program; never blocks.
void ServeRaiseRequests();

}  // namespace sdl
