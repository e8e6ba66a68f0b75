#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "device/host/host.h"

namespace device::host {

std::string RunningExecutable() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

std::string UserFolder() {
    return XdgUserFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string UserLanguage() {
    return LocaleLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace device::host
