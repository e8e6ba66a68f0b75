#include "device/headless/control.h"
#include "oracle/main_form.h"
