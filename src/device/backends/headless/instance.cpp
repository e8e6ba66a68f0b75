/*
 * Plays the other copy from the runningCopy flag: both strings are ignored, and a raise counts
 * only while the flag is set.
 */
#include "device/backends/backend.h"
#include "device/backends/headless/state.h"

namespace backend {

bool FindRunningCopy(const std::string&, const std::string&) {
    return headless::Device().runningCopy;
}

bool RaiseRunningCopy() {
    headless::State& device = headless::Device();
    if (!device.runningCopy) {
        return false;
    }
    ++device.runningCopyRaises;
    return true;
}

bool RunningCopyCameForward() {
    return true;
}

}  // namespace backend
