#include "device/types.h"
