#include <SDL.h>
#include <windows.h>
#include "device/backends/changed_area.h"
#include "device/backends/sdl/keys.h"
#include "device/backends/web/page.h"
