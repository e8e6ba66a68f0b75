// The desktop keyboard as the handheld's keys.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

namespace sdl {

// The virtual-key code of a desktop key: by its meaning in the keyboard layout, as the
// platform's key codes are, and for a letter or digit key of a layout without Latin letters
// by its place on the keyboard. 0 for a key the handheld has no code for.
std::uint32_t VirtualKey(const SDL_Keysym& key);

}  // namespace sdl
