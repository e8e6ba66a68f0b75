// What other starts of the user send the running copy: the input is what up to four callers
// send, each on a connection of its own (the parts of the input). A caller whose part ends in
// an odd byte hangs up before the copy reads it; the others wait for its answer. The copy
// serves them as its main loop does, and once every caller is gone it holds no connection.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "device/backends/backend.h"
#include "device/backends/sdl/window_state.h"
#include "fuzz/fuzz_files.h"

namespace {

constexpr std::size_t kCallers = 4;

// This process becomes the running copy, meeting its callers in the fuzz folder; the path of
// the socket it listens on.
std::string BecomeTheRunningCopy() {
    setenv("XDG_RUNTIME_DIR", fuzz::Folder().c_str(), 1);
    setenv("DISPLAY", ":fuzz", 1);
    if (backend::FindRunningCopy("TOraculix", "Oraculix")) {
        std::abort();  // nothing else listens in a folder of its own
    }
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::Folder() + "/oraculix")) {
        if (entry.is_socket()) {
            return entry.path().string();
        }
    }
    std::abort();
}

int Call(const std::string& path) {
    const int caller = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    if (caller >= 0 &&
        connect(caller, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(caller);
        return -1;
    }
    return caller;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string copy = BecomeTheRunningCopy();
    const std::vector<std::string_view> parts = fuzz::SplitParts(data, size, kCallers);
    std::vector<int> callers;
    for (const std::string_view part : parts) {
        const int caller = Call(copy);
        if (caller < 0) {
            continue;
        }
        (void)!send(caller, part.data(), part.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (!part.empty() && (part.back() & 1) != 0) {
            close(caller);
        } else {
            callers.push_back(caller);
        }
    }
    sdl::ServeRaiseRequests();
    sdl::ServeRaiseRequests();
    for (const int caller : callers) {
        char answer[16];
        (void)!recv(caller, answer, sizeof answer, MSG_DONTWAIT);
        close(caller);
    }
    sdl::ServeRaiseRequests();
    int sockets[16];
    if (sdl::RaiseRequestSockets(sockets, 16) != 1) {
        std::abort();  // a connection of a caller that has gone is still held
    }
    return 0;
}
