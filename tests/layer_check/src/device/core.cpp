#include "device/backends/core.h"
#include "device/backends/sdl/screen.h"
#include "device/host/names.h"
#include "device/host/win32/text.h"
