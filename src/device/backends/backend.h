// The one interface behind which the device meets its host. Every backend implements every
// function here, and the program links exactly one:
//   sdl/       the Linux program: an SDL2 window, the mouse or a touch as the stylus, SDL's
//              sound
//   web/       the page (Emscripten): a canvas, pointer events, WebAudio (page.js)
//   win32/     the Windows program (MinGW): a Win32 window drawn with GDI
//   headless/  the tests and the skin kit: a clock the test moves, input it injects, a frame
//              it reads (control.h)
//
// A new backend is one folder, backends/NAME/, whose files define every function below, each
// group in the file of the same name as in the other backends (environment.cpp, screen.cpp for
// the window and the screen, instance.cpp, audio.cpp, accessibility.cpp; more files where its host
// needs them, such as idle.cpp and input.cpp), and one line in the top CMakeLists.txt
// (oraculix_add_backend). What the backends with a window share is written once beside this
// file and used from there:
//   clock.h           the device clock: its random start, its reading, waits by the reading
//   shown_screen.h    OpenScreen's and PresentFrame's rules, and the copy of the shown frame
//   changed_area.h    the part of a present that differs from what is shown
//   rgb565_widening.h RGB565 to 8 bits a channel, exactly
//   screen_fit.h      the whole zoom that fits a window, and a window point in device pixels
//
// The device core calls these functions on its one thread, never from a signal handler.
// Everything in "environment" may be called during static initialisation, before main (the
// main form is built then); the rest once the program runs. No function throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/rect.h"
#include "device/setup/settings.h"

namespace backend {

struct InputEvent {
    enum class Kind {
        StylusDown,      // x, y in device pixels
        StylusUp,        // x, y in device pixels
        StylusMove,      // x, y in device pixels; only while the stylus is down
        KeyDown,         // key: virtual-key code
        KeyUp,           // key: virtual-key code
        FocusGained,     // the window got the input focus
        FocusLost,       // the window lost it
        CloseRequested,  // the window's close button
        Exposed,         // the window's pixels need drawing again
    };
    Kind kind;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t key = 0;
};

// --- environment -------------------------------------------------------------------------------
// The arguments the program was started with, its own name left out (empty: none, as in a
// page, whose settings come from its address).
std::vector<std::string> ProgramArguments();
// Size of the emulated screen in device pixels: the device's setting (device::DeviceScreen),
// or what a test chose.
device::ScreenSize ScreenSize();
// Milliseconds of a monotonic clock, wrapping at 2^32 (GetTickCount). It starts at a random
// reading no later than 2^31 (device::RandomClockStart), so a run of less than 24.8 days never
// meets the wrap; anything that compares readings still does so by their 32-bit difference
// (device::MillisecondsAhead).
std::uint32_t NowMs();
// Sleep(milliseconds) for milliseconds above 0: returns once that much time has passed on
// NowMs. The device never asks for 0 here: Sleep(0) is the main loop's and goes to IdleWait.
void SleepMs(std::uint32_t milliseconds);
// The main loop's zero-length sleep: gives the processor away until something may want the
// program. The backend decides how long that lasts; it returns at once when workWaiting (the
// device's queue holds messages), at the latest once NowMs reaches wakeAt when there is one
// (the program has work of its own then: its next timer), and as soon as input may have come.
// Without a wake time and without input it may wait as long as it likes.
void IdleWait(bool workWaiting, std::optional<std::uint32_t> wakeAt);

// --- the window --------------------------------------------------------------------------------
// Shows the program's one window for a screen of width x height device pixels, at the front
// with the input focus. A desktop window shows it scaled by a whole zoom (HANDHELD_ZOOM, else
// the largest that fits the desktop: device::DeviceZoom), and by the largest whole zoom that
// fits whenever its size changes (device::FitScreen). Called by CreateWindowExW for a
// top-level window while none is shown. False, with one line on standard error saying what
// failed and what to do, when the host cannot show one.
bool OpenWindow(const std::string& titleUtf8, int width, int height);
// Closes the window and the screen on it; nothing happens without one. The window may open
// again afterwards.
void CloseWindow();
// Raises the program's own window and gives it the input focus (SetForegroundWindow, and a
// raise request of another copy); nothing happens without a window.
void RaiseWindow();
// Takes the next input event; false when none is waiting. Never blocks. Points are device
// pixels (the window's zoom and margins undone, device::DevicePixelAt), also outside the
// screen; moves come only while the stylus is down.
bool PollEvent(InputEvent& event);

// --- the screen behind the display kit ---------------------------------------------------------
// Prepares presenting frames of width x height pixels on the window (Display::Create). False
// when there is no window, its screen is not of that size, the screen is open already, or the
// host cannot draw on the window. device::ShownScreen::Open holds the rule.
bool OpenScreen(int width, int height);
// Shows the area (inclusive, not empty, inside the frame) of an RGB565 frame whose rows are
// width pixels apart (Display::Present). Ignored unless the screen is open for frames of that
// size. The frame is the display's back buffer, which lives until the display is destroyed,
// just before CloseScreen: a backend may keep the pointer to draw the window again after an
// exposure (device::ShownScreen::Frame), and forgets it in CloseScreen. The window shows the
// frame's pixels widened exactly (device::WideValues), each zoom x zoom times.
void PresentFrame(const std::uint16_t* pixels, int width, int height, const Rect& area);
// Stops presenting (Display::Destroy); the last frame is gone. The screen may open again.
void CloseScreen();

// --- one running copy per user -----------------------------------------------------------------
// True when another running copy of this user shows a window of that class and title. When
// there is none, this process becomes the copy that the next start will find. Called by
// FindWindowW with both names, before the window opens.
bool FindRunningCopy(const std::string& classUtf8, const std::string& titleUtf8);
// Asks the copy found by FindRunningCopy to raise its window; false when none was found or it
// could not be asked. The device says so on standard error (device::RunningCopyLine).
bool RaiseRunningCopy();
// After RaiseRunningCopy: false when the running copy said its window cannot be brought to
// the front (a Wayland compositor without activation).
bool RunningCopyCameForward();

// --- sound -------------------------------------------------------------------------------------
// Starts playing the bytes of a WAV file read from hostPath, whose chunks the device has
// checked, and returns at once; a new sound replaces one still playing. Empty bytes (a
// missing or bad file) play nothing. False when nothing plays.
bool PlayWave(const std::string& hostPath, const std::vector<std::uint8_t>& wave);

// --- what a screen reader says -----------------------------------------------------------------
// The window now shows textUtf8 (NotifyWinEventText), for the host's assistive technology to
// say once; called only while the window is open. The page puts it in its live region; a
// backend whose host offers no place for it does nothing.
void AnnounceText(const std::string& textUtf8);

}  // namespace backend
