#include "device/backend.h"
#include "device/internal.h"
