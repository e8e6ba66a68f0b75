#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "device/backends/backend.h"
#include "device/backends/clock.h"
#include "device/setup/settings.h"

namespace backend {

// Read from the kernel, because the device needs them before main runs. With plain reads:
// a file stream would build the C++ library's locales first, a tenth of a millisecond of the
// start.
std::vector<std::string> ProgramArguments() {
    std::string bytes;
    const int file = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (file >= 0) {
        char block[4096];
        for (;;) {
            const ssize_t got = read(file, block, sizeof block);
            if (got > 0) {
                bytes.append(block, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                break;
            }
        }
        close(file);
    }
    std::vector<std::string> arguments;
    std::size_t start = bytes.find('\0');
    while (start != std::string::npos && start + 1 < bytes.size()) {
        const std::size_t end = bytes.find('\0', start + 1);
        arguments.push_back(bytes.substr(start + 1, end - start - 1));
        start = end;
    }
    return arguments;
}

device::ScreenSize ScreenSize() {
    return device::DeviceScreen();
}

std::uint32_t NowMs() {
    return device::HostDeviceNow();
}

void SleepMs(std::uint32_t milliseconds) {
    timespec rest{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

}  // namespace backend
