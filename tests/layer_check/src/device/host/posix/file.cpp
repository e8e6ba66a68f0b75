#include "device/host/file.h"
#include <unistd.h>
#include <windows.h>
#include "device/host/win32/text.h"
