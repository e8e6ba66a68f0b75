#include "device/display_kit/display.h"
#include "device/host/file.h"
#include "device/host/posix/clock.h"
