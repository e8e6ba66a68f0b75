/*
 * Turns an SDL key into a virtual-key code in two passes, first by the layout's keycode, then by
 * the physical scancode. Runs of consecutive codes are mapped by their offset from the first key,
 * and the rest come from a table searched in order. Zero means "no match" throughout: it starts
 * the second pass, and as a final result it makes TranslateKey drop the event.
 */
#include "device/backends/sdl/keys.h"

#include "device/types.h"

namespace sdl {

namespace {

struct KeyCode {
    SDL_Keycode key;
    std::uint32_t virtualKey;
};

// Keys that are not letters, digits or function keys.
constexpr KeyCode kNamedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_CLEAR, VK_CLEAR},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_RETURN2, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_SELECT, VK_SELECT},
    {SDLK_EXECUTE, VK_EXECUTE},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_HELP, VK_HELP},
    {SDLK_LGUI, VK_LWIN},
    {SDLK_RGUI, VK_RWIN},
    {SDLK_APPLICATION, VK_APPS},
    {SDLK_SLEEP, VK_SLEEP},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DECIMAL, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

constexpr std::uint32_t kVirtualKeyF1 = VK_F1;
constexpr std::uint32_t kVirtualKeyF13 = VK_F13;
constexpr std::uint32_t kVirtualKeyNumpad0 = VK_NUMPAD0;

// Each range relies on both sides numbering their keys consecutively. SDLK_c is 2 past SDLK_a, so
// it gives 'A' + 2, which is 'C'.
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
    // SDL's keycodes leave a gap between F12 and F13, so one range over F1 to F24 would give wrong
    // offsets.
    if (key >= SDLK_F13 && key <= SDLK_F24) {
        return kVirtualKeyF13 + static_cast<std::uint32_t>(key - SDLK_F13);
    }
    // SDL numbers keypad 0 after keypad 9, so 1 to 9 count from kVirtualKeyNumpad0 + 1 and 0 is
    // handled separately. Keypad 3 gives kVirtualKeyNumpad0 + 1 + 2.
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

// Covers only letter and digit places; any other place gives 0.
std::uint32_t VirtualKeyOfPlace(SDL_Scancode place) {
    if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z) {
        return 'A' + static_cast<std::uint32_t>(place - SDL_SCANCODE_A);
    }
    if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9) {
        return '1' + static_cast<std::uint32_t>(place - SDL_SCANCODE_1);
    }
    // The scancode of 0 follows that of 9, so it falls outside the range above.
    return place == SDL_SCANCODE_0 ? '0' : 0;
}

}  // namespace

// Meaning wins over place: on a German layout the key at the US Y place has the keycode SDLK_z and
// gives 'Z'. With a Cyrillic layout the keycode matches nothing, so the same place gives 'Y'.
std::uint32_t VirtualKey(const SDL_Keysym& key) {
    const std::uint32_t byMeaning = VirtualKeyOfKeycode(key.sym);
    return byMeaning != 0 ? byMeaning : VirtualKeyOfPlace(key.scancode);
}

}  // namespace sdl
