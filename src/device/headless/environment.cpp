#include <unistd.h>

#include <climits>

#include "device/backend.h"
#include "device/headless/state.h"

namespace backend {

void ScreenSize(int& width, int& height) {
    width = headless::Device().screenWidth;
    height = headless::Device().screenHeight;
}

std::string ExecutablePath() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length))
                      : std::string("oraculix");
}

std::uint32_t NowMs() {
    return headless::Device().time;
}

// A zero-length sleep costs a millisecond of test time, so that a program polling in its main
// loop sees time pass, as it would on a device.
void SleepMs(std::uint32_t milliseconds) {
    headless::Device().time += milliseconds == 0 ? 1 : milliseconds;
}

}  // namespace backend
