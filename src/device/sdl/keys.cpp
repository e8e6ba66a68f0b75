/*
 * Turns an SDL keysym into a virtual-key code, or 0 when neither lookup knows the key. What the
 * key means under the current layout is tried first; its place on the keyboard counts only when
 * that meaning has no code. Nothing is stored between calls.
 */
#include "device/sdl/keys.h"

namespace sdl {

namespace {

// Several keys may share one virtualKey, as both shift keys share 0x10, but the search stops at
// the first match, so a second row for the same key would never be reached.
struct KeyCode {
    SDL_Keycode key;
    std::uint32_t virtualKey;
};

// Keys that are not letters, digits or function keys.
constexpr KeyCode kNamedKeys[] = {
    {SDLK_BACKSPACE, 0x08},    {SDLK_TAB, 0x09},          {SDLK_CLEAR, 0x0C},
    {SDLK_RETURN, 0x0D},       {SDLK_KP_ENTER, 0x0D},     {SDLK_RETURN2, 0x0D},
    {SDLK_LSHIFT, 0x10},       {SDLK_RSHIFT, 0x10},       {SDLK_LCTRL, 0x11},
    {SDLK_RCTRL, 0x11},        {SDLK_LALT, 0x12},         {SDLK_RALT, 0x12},
    {SDLK_PAUSE, 0x13},        {SDLK_CAPSLOCK, 0x14},     {SDLK_ESCAPE, 0x1B},
    {SDLK_SPACE, 0x20},        {SDLK_PAGEUP, 0x21},       {SDLK_PAGEDOWN, 0x22},
    {SDLK_END, 0x23},          {SDLK_HOME, 0x24},         {SDLK_LEFT, 0x25},
    {SDLK_UP, 0x26},           {SDLK_RIGHT, 0x27},        {SDLK_DOWN, 0x28},
    {SDLK_SELECT, 0x29},       {SDLK_EXECUTE, 0x2B},      {SDLK_PRINTSCREEN, 0x2C},
    {SDLK_INSERT, 0x2D},       {SDLK_DELETE, 0x2E},       {SDLK_HELP, 0x2F},
    {SDLK_LGUI, 0x5B},         {SDLK_RGUI, 0x5C},         {SDLK_APPLICATION, 0x5D},
    {SDLK_SLEEP, 0x5F},        {SDLK_KP_MULTIPLY, 0x6A},  {SDLK_KP_PLUS, 0x6B},
    {SDLK_KP_MINUS, 0x6D},     {SDLK_KP_PERIOD, 0x6E},    {SDLK_KP_DECIMAL, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F},    {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},
    {SDLK_SEMICOLON, 0xBA},    {SDLK_EQUALS, 0xBB},       {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},        {SDLK_PERIOD, 0xBE},       {SDLK_SLASH, 0xBF},
    {SDLK_BACKQUOTE, 0xC0},    {SDLK_LEFTBRACKET, 0xDB},  {SDLK_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

constexpr std::uint32_t kVirtualKeyF1 = 0x70;
// 0x7C is 0x70 + 12, so the codes run on from F12; the two ranges exist because SDL's own keycodes
// leave a gap there.
constexpr std::uint32_t kVirtualKeyF13 = 0x7C;
constexpr std::uint32_t kVirtualKeyNumpad0 = 0x60;

std::uint32_t VirtualKeyOfKeycode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + static_cast<std::uint32_t>(key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + static_cast<std::uint32_t>(key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return kVirtualKeyF1 + static_cast<std::uint32_t>(key - SDLK_F1);
    }
    if (key >= SDLK_F13 && key <= SDLK_F24) {
        return kVirtualKeyF13 + static_cast<std::uint32_t>(key - SDLK_F13);
    }
    // SDL puts keypad 0 after keypad 9, hence its own test below. Keypad 5 gives 0x60 + 1 + 4 =
    // 0x65.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return kVirtualKeyNumpad0 + 1 + static_cast<std::uint32_t>(key - SDLK_KP_1);
    }
    if (key == SDLK_KP_0) {
        return kVirtualKeyNumpad0;
    }
    for (const KeyCode& named : kNamedKeys) {
        if (named.key == key) {
            return named.virtualKey;
        }
    }
    return 0;
}

std::uint32_t VirtualKeyOfPlace(SDL_Scancode place) {
    if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z) {
        return 'A' + static_cast<std::uint32_t>(place - SDL_SCANCODE_A);
    }
    if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9) {
        return '1' + static_cast<std::uint32_t>(place - SDL_SCANCODE_1);
    }
    // As on the keypad, SDL's scancode for 0 follows the one for 9.
    return place == SDL_SCANCODE_0 ? '0' : 0;
}

}  // namespace

std::uint32_t VirtualKey(const SDL_Keysym& key) {
    // On a French layout the unshifted key in the place of 1 means an ampersand, which has no code
    // here, so its place yields '1'.
    const std::uint32_t byMeaning = VirtualKeyOfKeycode(key.sym);
    return byMeaning != 0 ? byMeaning : VirtualKeyOfPlace(key.scancode);
}

}  // namespace sdl
