// Desktop input as the handheld's input events.
#pragma once

#include <SDL_events.h>

#include "device/backends/backend.h"

namespace sdl {

// Turns an SDL event into the device's input event. False for events the device has no
// use for (also those it handles itself, such as a change of the window's size).
bool TranslateEvent(const SDL_Event& sdlEvent, backend::InputEvent& event);

}  // namespace sdl
