#include "device/backends/backend.h"
#include "device/backends/headless/state.h"
#include "device/setup/program_folder.h"
