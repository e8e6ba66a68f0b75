// The Win32 backend's window, shared by its files. Only this backend sees windows.h: the
// device layer's own Win32-shaped names (its HWND, its WCHAR of char16_t) are C++ names of
// the device, Windows' are C names of user32, and no file includes both.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "device/backends/backend.h"
#include "device/backends/shown_screen.h"

namespace win32 {

struct WindowState {
    HWND window = nullptr;
    device::ShownScreen screen;
    std::vector<std::uint32_t> wide;  // what the window shows, widened to 8 bits a channel, zoomed
    int wideZoom = 0;                 // the zoom of wide; 0 before it is made
    int screenWidth = 0;              // device pixels
    int screenHeight = 0;
    int zoom = 1;
    RECT area{};  // where the screen lies in the client area, scaled by zoom
    bool stylusDown = false;
    std::deque<backend::InputEvent> events;  // what the window procedure was told
};

WindowState& Window();

// The window class's name: the one the program looks for copies by.
std::wstring& ClassName();

// The window procedure (input.cpp): turns Windows' messages into the device's events.
LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Where the screen lies after the window's size changed: the largest whole zoom that fits,
// centred.
void FitScreenToWindow();
// Draws the margins black and the last frame whole (WM_PAINT).
void PaintWindow(HDC dc);
// Shows area (device pixels, inclusive, inside the screen) of the frame presented, only what
// differs from what the window shows.
void ShowArea(const std::uint16_t* pixels, const Rect& area);

// The message another copy posts to raise this one's window (instance.cpp).
UINT RaiseMessage();

// The device's virtual-key code of a Windows key message's wParam; 0 for none (keys.cpp).
std::uint32_t VirtualKey(WPARAM key, LPARAM flags);

// Frames and input are written to the file ORACULIX_FRAME_LOG names, when it is set, with
// the device clock: the tests replay the input on the headless device and compare its frames
// with those the window was given (present.cpp).
void LogFrame(const std::uint16_t* pixels, int width, int height, const Rect& area);
void LogInput(const backend::InputEvent& event);

}  // namespace win32
