// The window manager of the handheld: classes, windows, the message queue, focus.
// One thread, one queue. Messages sent (CreateWindowExW, ShowWindow, UpdateWindow,
// DestroyWindow) reach the window procedure before the call returns; posted ones wait
// in the queue together with the input of the device.
#pragma once

#include "device/types.h"

// Fails (returns 0) when a class of that name is already registered or the class is
// incomplete (no procedure or no name).
ATOM RegisterClassW(const WNDCLASSW* windowClass);

HGDIOBJ GetStockObject(int object);

// Creates a top-level window of a registered class; WM_CREATE reaches its procedure
// before the call returns. Returns null when the class is unknown or the device cannot
// show a window (the device says why on standard error).
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID createData);

// Sends WM_DESTROY, then forgets the window and drops its queued messages.
BOOL DestroyWindow(HWND window);

// SW_SHOW and SW_SHOWNORMAL make the window the foreground window (WM_ACTIVATE is
// sent when it was not); SW_HIDE hides it. Returns whether it was visible before.
BOOL ShowWindow(HWND window, int command);

// Sends one WM_PAINT.
BOOL UpdateWindow(HWND window);

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// Takes the oldest posted message or device input. WM_QUIT (wParam = exit code) is
// returned once PostQuitMessage was called and nothing else is queued. window and the
// filter range are honoured as on the platform; null and 0, 0 take everything.
BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageW(const MSG* message);

// Finds a window by class and title (either may be null to match any). Also finds the
// window of another running copy of the program of the same user.
HWND FindWindowW(LPCWSTR className, LPCWSTR title);

// Brings the window forward and gives it the input. The lowest bit of the handle may be
// set (the platform's way to ask for the window's owned pop-ups too); it is ignored.
BOOL SetForegroundWindow(HWND window);

// The active window; null while no window of this program is active.
HWND GetForegroundWindow();

int GetSystemMetrics(int index);

// Tells the host's assistive technology (a screen reader) that window now shows text, for it
// to say once: the platform's NotifyWinEvent with the text carried along, since no reader
// here can ask the window for it. event is EVENT_OBJECT_LIVEREGIONCHANGED. window null
// stands for the program's window also before it exists (a form sets its texts before it
// opens its window): the device then keeps the latest such text and tells it when the window
// opens. Returns FALSE, telling nothing, for another event, a null text, or a window that is
// neither null nor the program's shown window.
BOOL NotifyWinEventText(DWORD event, HWND window, LPCWSTR text);
