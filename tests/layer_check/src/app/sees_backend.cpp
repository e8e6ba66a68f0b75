#include "device/backend.h"
#include "device/headless/control.h"
#include "device/kit/display.h"
