// Types, values and helpers of the handheld's platform, as its programs see them.
// The values are those of the real platform; UTF-16 text is char16_t, ANSI text is
// Windows-1252 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using ATOM = std::uint16_t;
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Separate struct names make the handles distinct pointer types, so passing an HWND where an
// HGDIOBJ is wanted does not compile. HWND__ gets its body in user.cpp. The HGDIOBJ values from
// GetStockObject point at plain bytes, so they may be compared and passed on but not dereferenced.
struct HWND__;
struct HINSTANCE__;
struct HGDIOBJ__;
using HWND = HWND__*;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using HGDIOBJ = HGDIOBJ__*;
using HBRUSH = HGDIOBJ;
using HBITMAP = HGDIOBJ;
using HICON = void*;
using HCURSOR = void*;
using HMENU = void*;

using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

struct POINT {
    LONG x;
    LONG y;
};

// Post and PeekMessageW fill this struct by position, so reordering the fields would put values in
// the wrong places.
struct MSG {
    // Null for WM_QUIT and for messages posted to no window; dispatching such a message reaches no
    // procedure and gives 0.
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // The backend::NowMs reading when Post queued the message, or when PeekMessageW made up a
    // WM_QUIT.
    DWORD time;
    // Set to 0, 0 by user.cpp; a stylus position travels in lParam instead.
    POINT pt;
};

// RegisterClassW stores a copy of the struct, but not of the strings its pointers lead to.
// CreateWindowExW takes just the procedure from that copy.
struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    // Must be neither null nor empty; its text becomes the key under which the class is found.
    LPCWSTR lpszClassName;
};

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
// PostQuitMessage does not queue this message: it sets a flag, from which PeekMessageW builds the
// message once no queued one matches.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;

// WM_ACTIVATE states (low word of wParam).
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;

// Mouse key state in wParam of the stylus messages.
constexpr WPARAM MK_LBUTTON = 0x0001;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
// ShowWindow tests for SW_HIDE alone, so this and SW_SHOWNORMAL act alike.
constexpr int SW_SHOW = 5;

// PeekMessageW options.
constexpr UINT PM_NOREMOVE = 0x0000;
// Tested as a bit: without it PeekMessageW leaves the message queued and finds it again next time.
constexpr UINT PM_REMOVE = 0x0001;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

// Window styles.
constexpr DWORD WS_VISIBLE = 0x10000000;

// Accessibility events (NotifyWinEventText).
constexpr DWORD EVENT_OBJECT_LIVEREGIONCHANGED = 0x8019;

// GetSystemMetrics indices.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
// The highest index, by which GetStockObject sizes its array and checks its range; a stock object
// with a higher number needs both changed.
constexpr int NULL_BRUSH = 5;

// PlaySoundW flags.
constexpr DWORD SND_SYNC = 0x00000000;
constexpr DWORD SND_ASYNC = 0x00000001;
constexpr DWORD SND_NODEFAULT = 0x00000002;
constexpr DWORD SND_FILENAME = 0x00020000;

// Code pages.
constexpr UINT CP_ACP = 0;

// The longest path, in characters, the terminating zero included.
constexpr int MAX_PATH = 260;

// Virtual-key codes used by the device's keyboard. Letters and digits are their upper-case
// ASCII codes ('A' to 'Z', '0' to '9').
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SELECT = 0x29;
constexpr int VK_EXECUTE = 0x2B;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_HELP = 0x2F;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_SLEEP = 0x5F;
// The keypad digits follow one another, so digit n is VK_NUMPAD0 + n, up to 0x69 for 9.
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
// The function keys are consecutive: 0x70 + 12 = 0x7C.
constexpr int VK_F13 = 0x7C;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_OEM_1 = 0xBA;       // ;:
constexpr int VK_OEM_PLUS = 0xBB;    // =+
constexpr int VK_OEM_COMMA = 0xBC;   // ,<
constexpr int VK_OEM_MINUS = 0xBD;   // -_
constexpr int VK_OEM_PERIOD = 0xBE;  // .>
constexpr int VK_OEM_2 = 0xBF;       // /?
constexpr int VK_OEM_3 = 0xC0;       // `~
constexpr int VK_OEM_4 = 0xDB;       // [{
constexpr int VK_OEM_5 = 0xDC;       // \|
constexpr int VK_OEM_6 = 0xDD;       // ]}
constexpr int VK_OEM_7 = 0xDE;       // '"

// Undoes the low half of MAKELPARAM: 0x00320064 gives 0x0064, which is 100. The result is
// unsigned, so a packed -1 reads as 65535 until it is cast to a signed 16-bit type.
constexpr WORD LOWORD(std::uintptr_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
// The mask drops bits above 32 where uintptr_t is wider: 0x00320064 gives 0x0032, which is 50.
constexpr WORD HIWORD(std::uintptr_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
// Both halves are widened to DWORD first, so a high word of 0x8000 or more is shifted as an
// unsigned value and not as a signed int.
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
