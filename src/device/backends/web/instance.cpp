// One copy per tab: each tab runs its own copy, and no tab looks for another's.
#include "device/backends/backend.h"

namespace backend {

bool FindRunningCopy(const std::string&, const std::string&) {
    return false;
}

bool RaiseRunningCopy() {
    return false;
}

bool RunningCopyCameForward() {
    return true;
}

}  // namespace backend
