#include "device/backends/backend.h"
#include "device/backends/headless/control.h"
