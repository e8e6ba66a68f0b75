// The reasons of Windows' failed calls, for host::LastError; Widened and Narrowed are in
// device/host/text.h.
#pragma once

#include <string>

#include "device/host/text.h"

namespace device::host {

// Remembers the reason of the last failed host call, from GetLastError or as given.
void KeepLastError();
void KeepLastError(std::string reason);

}  // namespace device::host
