// The test's side of the headless device: a screen of a size the test sets, a clock the
// test moves, input the test injects, and what the program showed and played, for the
// test to read. Everything is in memory and repeatable: the same run gives the same pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/backends/backend.h"
#include "device/backends/core.h"
#include "device/rect.h"
#include "device/types.h"

namespace headless {

// A freshly booted device: no classes or windows, empty queue, 240x320 screen, clock at 0,
// no input waiting, logs empty, nothing failing, no other copy running.
void Reset();

void SetScreenSize(int width, int height);
// Puts the program at deviceFile (what GetModuleFileNameW reports), its folder at hostFolder
// on the host.
void SetProgramLocation(std::u16string deviceFile, std::string hostFolder);
// The command line the device reads (the program's name left out).
void SetProgramArguments(std::vector<std::string> arguments);

// The clock behind GetTickCount and GetTimeMs. Sleep moves it by the time slept, and a
// zero-length Sleep (the main loop's yield) by 1 ms.
void SetTime(std::uint32_t milliseconds);
void AdvanceTime(std::uint32_t milliseconds);
std::uint32_t Time();
// The wake time (SetNextWakeTime) the last zero-length Sleep was given; none when it was
// given none, or before the first. The headless clock moves by 1 ms all the same.
std::optional<std::uint32_t> LastWakeTime();

// Input, delivered through PeekMessageW in the order injected.
void Inject(const backend::InputEvent& event);
// The same, held back until the clock reaches time, and everything injected after it too:
// a script of input for a whole run of the program.
void InjectAt(std::uint32_t time, const backend::InputEvent& event);
void Tap(int x, int y);  // stylus down then up at one point
void StylusDown(int x, int y);
void StylusUp(int x, int y);
void StylusMove(int x, int y);
void KeyDown(std::uint32_t key);
void KeyUp(std::uint32_t key);
void FocusLost();
void FocusGained();
void CloseButton();
void Expose();

// The last frame presented, row by row (width x height RGB565); empty before any Present.
const std::vector<std::uint16_t>& Frame();
std::uint16_t FramePixel(int x, int y);

// The display kit calls that reached the screen since the display was opened or the log
// cleared.
struct DisplayCall {
    device::DisplayOp op;
    Rect rect;  // SetPresentRect and Present: the rectangle; Lock: 0, 0, 0, 0
    friend bool operator==(const DisplayCall&, const DisplayCall&) = default;
};
const std::vector<DisplayCall>& DisplayLog();
void ClearDisplayLog();

// While set, every OpenWindow (FailWindow) or OpenScreen (FailDisplay) fails, as with no
// display server.
void FailWindow(bool fail);
void FailDisplay(bool fail);

// Another copy of the program appears to run: FindRunningCopy finds it, and raising it is
// counted.
void SimulateRunningCopy(bool running);
int RunningCopyRaises();

// How often the program's own window was raised.
int WindowRaises();

// Every sound the program asked for, as host paths, in order, whether or not it could play.
const std::vector<std::string>& PlayedSounds();
void ClearPlayedSounds();
// Whether PlayWave succeeds (a missing or non-WAV file fails either way).
void SetAudioWorks(bool works);

// Every text told for a screen reader (AnnounceText), UTF-8, in order.
const std::vector<std::string>& AnnouncedTexts();
void ClearAnnouncedTexts();

// Makes window the foreground window without any message (null: some other program's).
void SetForeground(HWND window);

}  // namespace headless
