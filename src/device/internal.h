// What the backends may ask of the device core, and what tests reset through the
// headless backend. Not for the system's code.
#pragma once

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

// The parts of ResetForTests.
void ResetWindowManager();
void ResetGenerator();
void ResetProgramLocation();
void ResetDisplays();
void ResetCommandLine();

}  // namespace device
