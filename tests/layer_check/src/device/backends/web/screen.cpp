#include <emscripten.h>
#include "device/backends/web/page.h"
#include "skin/font.h"
