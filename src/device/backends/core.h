// What the backends may ask of the device core, and what tests reset through the
// headless backend. Not for the system's code.
#pragma once

#include <cstdint>
#include <string>

#include "device/rect.h"
#include "device/setup/program_folder.h"
#include "device/types.h"

namespace device {

// Forgets every class, window, queued message and the quit request, and resets the
// generator and the program location: a freshly booted device.
void ResetForTests();

// Makes window the foreground window without any message, as when another program takes
// the front (null: a window that is not ours).
void SetForegroundDirect(HWND window);

}  // namespace device

namespace device {

// True for a window of this program that exists now.
bool IsLocalWindow(HWND window);

// True while posted messages or the quit request wait for PeekMessageW.
bool MessagesWaiting();

// The parts of ResetForTests.
void ResetWindowManager();
void ResetGenerator();
void ResetProgramLocation();
void ResetDisplays();
void ResetCommandLine();

}  // namespace device

namespace device {

// Moves the program: deviceFile is what GetModuleFileNameW reports, hostFolder is where its
// folder lies on the host.
void SetProgramLocation(std::u16string deviceFile, std::string hostFolder);
// The same with every layer of a program folder.
void SetProgramFolder(std::u16string deviceFile, ProgramFolder folder);

// The colour table of a bitmap of SHLoadDIBitmap, as 0x00RRGGBB values: copies at most
// capacity entries and returns how many it copied; 0 for a bitmap without one, another
// handle or a null array.
int BitmapColorTable(HBITMAP bitmap, std::uint32_t* entries, int capacity);

// The display kit calls that reach the screen, for a backend that keeps a log of them.
enum class DisplayOp { Lock, SetPresentRect, Present };
// Told of every later display kit call that reaches the screen: Lock with 0, 0, 0, 0,
// SetPresentRect with the rectangle asked for, Present with the one presented. Null (the
// start) tells no one.
using DisplayObserver = void (*)(DisplayOp op, const Rect& rect);
void ObserveDisplayCalls(DisplayObserver observer);

}  // namespace device
