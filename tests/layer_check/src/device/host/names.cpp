#include "device/backends/clock.h"
#include "device/host/host.h"
#include "device/setup/paths.h"
