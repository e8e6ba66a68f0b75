#include "common/bytes.h"
#include "device/host/host.h"
#include "device/setup/command_line.h"
#include "oracle/main_form.h"
