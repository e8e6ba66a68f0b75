#include <SDL.h>
#include "device/sdl/keys.h"
