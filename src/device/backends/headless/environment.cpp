#include "device/backends/backend.h"
#include "device/backends/headless/state.h"

namespace backend {

std::vector<std::string> ProgramArguments() {
    return headless::Device().arguments;
}

device::ScreenSize ScreenSize() {
    return {headless::Device().screenWidth, headless::Device().screenHeight};
}

std::uint32_t NowMs() {
    return headless::Device().time;
}

// A zero-length sleep costs a millisecond of test time, so that a program polling in its main
// loop sees time pass, as it would on a device.
void SleepMs(std::uint32_t milliseconds) {
    headless::Device().time += milliseconds == 0 ? 1 : milliseconds;
}

void IdleWait(bool, std::optional<std::uint32_t> wakeAt) {
    headless::Device().lastWakeTime = wakeAt;
    SleepMs(0);
}

}  // namespace backend
