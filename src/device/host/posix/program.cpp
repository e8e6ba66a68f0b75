/*
 * Finds the running program through /proc and the user's data folder and language through the
 * environment. XdgUserFolder and LocaleLanguage choose among the variables and must accept null,
 * which getenv gives for an unset one.
 */
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "device/host/host.h"

namespace device::host {

std::string RunningExecutable() {
    char path[PATH_MAX];
    // readlink writes no terminating NUL, so its returned length bounds the string.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

std::string UserFolder() {
    return XdgUserFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string UserFolderWords() {
    return "$XDG_DATA_HOME/oraculix (~/.local/share/oraculix)";
}

std::string NoUserFolderReason() {
    return "neither XDG_DATA_HOME nor HOME is set to an absolute path";
}

void ShowFailure(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

std::string UserLanguage() {
    return LocaleLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace device::host
