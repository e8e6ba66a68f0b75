#include "device/gdi.h"
#include "device/setup/paths.h"
