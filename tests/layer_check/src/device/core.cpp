#include "device/internal.h"
#include "device/sdl/screen.h"
