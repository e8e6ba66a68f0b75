#include <SDL_image.h>
#include <windows.h>
#include "device/backends/headless/control.h"
#include "device/backends/sdl/keys.h"
#include "device/host/file.h"
#include "device/host/posix/clock.h"
#include "device/setup/paths.h"
#include "oracle/main_form.h"
