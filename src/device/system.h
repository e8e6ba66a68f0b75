// System services of the handheld: time, the module, code pages.
#pragma once

#include "device/types.h"

// A zero-length sleep gives the processor away until something may want the program: the
// device decides how long that lasts, and returns at once while messages are waiting.
void Sleep(DWORD milliseconds);

// A device call of this port's own, not the handheld's: the clock reading (GetTickCount,
// GetTimeMs) at which the program next has work of its own, such as its earliest timer. It
// holds for the next zero-length Sleep only, which then lasts until that reading at the
// longest (no time when it has come already). Without it, the device decides alone.
void SetNextWakeTime(DWORD time);

// Milliseconds since the device started, wrapping at 2^32.
DWORD GetTickCount();

// The executable as a device path with backslashes, e.g. \Program Files\Oraculix\oraculix.
// Copies at most size - 1 characters and a terminating zero; returns the characters copied.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
HMODULE GetModuleHandleW(LPCWSTR moduleName);

// Code page conversions: CP_ACP (Windows-1252, the code page of a Western handheld) and the
// code pages of device/codepage.h, by number. A length of -1 converts up to and including the
// terminating zero. A size of 0 asks for the length needed. Returns the count written (or needed),
// 0 on failure (buffer too small, unknown code page). A character outside the code page (a
// surrogate pair is one) becomes the first byte of defaultChar, '?' when it is null;
// *usedDefaultChar, when not null, says whether any did.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int length, LPSTR buffer,
                        int size, LPCSTR defaultChar, BOOL* usedDefaultChar);
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR buffer,
                        int size);
