// The one interface behind which the device meets its host: the SDL2 backend for the
// real program, the headless backend for tests. Each backend implements every function
// here (sdl/ and headless/ have files of the same names); the program links exactly one.
// Everything may be called during static initialisation, before main.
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
// The arguments the program was started with, its own name left out.
std::vector<std::string> ProgramArguments();
// Size of the emulated screen in device pixels.
device::ScreenSize ScreenSize();
// Milliseconds of a monotonic clock, wrapping at 2^32.
std::uint32_t NowMs();
void SleepMs(std::uint32_t milliseconds);
// The main loop's zero-length sleep: gives the processor away until something may want the
// program. The backend decides how long that lasts; it returns at once when workWaiting (the
// device's queue holds messages), and by the clock reading wakeAt (of NowMs) when there is
// one: the program has work of its own then.
void IdleWait(bool workWaiting, std::optional<std::uint32_t> wakeAt);

// --- the window --------------------------------------------------------------------------------
// Shows the program's one window for a screen of width x height device pixels. False,
// with one line on standard error saying what failed and what to do, when it cannot.
bool OpenWindow(const std::string& titleUtf8, int width, int height);
void CloseWindow();
// Raises the program's own window and gives it the input focus.
void RaiseWindow();
// Takes the next input event; false when none is waiting. Never blocks.
bool PollEvent(InputEvent& event);

// --- the screen behind the display kit ---------------------------------------------------------
// Prepares presenting frames of width x height pixels; false when it cannot.
bool OpenScreen(int width, int height);
// Shows the area (inclusive, already inside the frame) of an RGB565 frame whose rows are
// width pixels apart.
void PresentFrame(const std::uint16_t* pixels, int width, int height, const Rect& area);
void CloseScreen();

// --- one running copy per user -----------------------------------------------------------------
// True when another running copy of this user shows a window of that class and title.
// When there is none, this process becomes the copy that the next start will find.
bool FindRunningCopy(const std::string& classUtf8, const std::string& titleUtf8);
// Asks the copy found by FindRunningCopy to raise its window.
bool RaiseRunningCopy();

// --- sound -------------------------------------------------------------------------------------
// Starts playing the bytes of a WAV file read from hostPath, whose chunks the device has
// checked, and returns at once; a new sound replaces one still playing. Empty bytes (a
// missing or bad file) play nothing. False when nothing plays.
bool PlayWave(const std::string& hostPath, const std::vector<std::uint8_t>& wave);

}  // namespace backend
