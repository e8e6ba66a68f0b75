// The folder in which the copies of one user meet (see instance.cpp): the session's runtime
// folder when it has one of the user's own, else one in the temporary folder, made by the
// first start and believed only while it is the user's and closed to everyone else (as tmux
// and ssh-agent keep theirs). The sticky bit of /tmp keeps others from renaming it away.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "device/backends/sdl/window_state.h"

namespace {

std::string EnvironmentOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// True when path is a folder (not a link to one) of this user's that no one else may enter.
bool IsPrivateFolder(const std::string& path, bool mend) {
    struct stat s {};
    if (lstat(path.c_str(), &s) != 0 || !S_ISDIR(s.st_mode) || s.st_uid != geteuid()) {
        return false;
    }
    if ((s.st_mode & 077) == 0) {
        return true;
    }
    // The user's own folder, opened to others by hand or by a umask: closed again.
    return mend && chmod(path.c_str(), 0700) == 0;
}

// True when others can neither remove nor rename what is in folder: it is not writable by
// them, or the sticky bit keeps their hands off entries they do not own (as on /tmp).
bool KeepsEntriesSafe(const std::string& folder) {
    struct stat s {};
    return stat(folder.c_str(), &s) == 0 && S_ISDIR(s.st_mode) &&
           ((s.st_mode & 022) == 0 || (s.st_mode & S_ISVTX) != 0);
}

std::string MadePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return "";
    }
    return IsPrivateFolder(path, true) ? path : "";
}

// The room left for the socket's own name in a socket address.
constexpr std::size_t kNameRoom = 40;

bool FitsAnAddress(const std::string& folder) {
    return folder.size() + kNameRoom < sizeof(sockaddr_un::sun_path);
}

// The folder the copies of this user meet in, made when missing; empty (said once on
// standard error) when there is none that only this user controls.
}  // namespace

namespace sdl {

std::string MeetingFolder() {
    const std::string runtime = EnvironmentOrEmpty("XDG_RUNTIME_DIR");
    if (runtime.size() > 1 && runtime[0] == '/' && FitsAnAddress(runtime + "/oraculix") &&
        IsPrivateFolder(runtime, false)) {
        const std::string folder = MadePrivateFolder(runtime + "/oraculix");
        if (!folder.empty()) {
            return folder;
        }
    }
    std::string temporary = EnvironmentOrEmpty("TMPDIR");
    if (temporary.empty() || temporary[0] != '/' ||
        !FitsAnAddress(temporary + "/oraculix-0000000000")) {
        temporary = "/tmp";
    }
    const std::string shared = temporary + "/oraculix-" + std::to_string(geteuid());
    if (KeepsEntriesSafe(temporary)) {
        const std::string folder = MadePrivateFolder(shared);
        if (!folder.empty()) {
            return folder;
        }
    }
    static bool said = false;
    if (!said) {
        said = true;
        std::fprintf(stderr,
                     "oraculix: %s is not a folder of this user's that only this user may enter; "
                     "this start cannot find or be found by other running copies.\n",
                     shared.c_str());
    }
    return "";
}

}  // namespace sdl
