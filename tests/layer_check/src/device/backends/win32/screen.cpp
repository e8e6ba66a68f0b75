#include <windows.h>
#include "device/host/host.h"
#include "device/host/win32/text.h"
