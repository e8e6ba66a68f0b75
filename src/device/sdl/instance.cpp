// One running copy per user and display: the running copy listens on an abstract Unix
// socket whose name holds the user id, the display and the window's class and title. The
// kernel removes the name with the process, so a copy that crashed or was killed leaves
// nothing behind. A start counts a copy as running only once it has answered a probe: a
// copy that is stopped or hung still holds the name, and a start must not give way to it. Only
// peers of the same user are believed or served: another user can take the name (abstract names
// have no permissions), but can neither raise our window nor make us think a copy runs.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "device/backend.h"
#include "device/clock.h"
#include "device/sdl/window_state.h"

namespace {

constexpr char kProbe = 'P';
constexpr char kProbeAnswer = 'A';
constexpr char kRaiseRequest = 'R';
constexpr int kPendingPeers = 8;
constexpr std::int64_t kAnswerLimitMs = 1000;
constexpr long kConnectRetryNs = 20L * 1000 * 1000;

struct Instance {
    int listener = -1;     // this process is the running copy
    int runningCopy = -1;  // connection to the running copy found
    std::string name;      // the socket name listened on
    std::array<int, kPendingPeers> peers{-1, -1, -1, -1, -1, -1, -1, -1};
};

Instance& TheInstance() {
    static Instance instance;
    return instance;
}

const char* EnvironmentOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string SocketName(const std::string& className, const std::string& title) {
    return "oraculix-copy/" + std::to_string(getuid()) + "/" + EnvironmentOrEmpty("DISPLAY") + "/" +
           EnvironmentOrEmpty("WAYLAND_DISPLAY") + "/" + className + "/" + title;
}

// The abstract address of name (a leading zero byte, then the name, cut to fit).
socklen_t AbstractAddress(const std::string& name, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    const std::size_t room = sizeof address.sun_path - 1;
    const std::size_t length = name.size() < room ? name.size() : room;
    std::memcpy(address.sun_path + 1, name.data(), length);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

bool PeerIsSameUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid() &&
           peer.pid != getpid();
}

void CloseSocket(int& socket) {
    if (socket >= 0) {
        close(socket);
        socket = -1;
    }
}

bool Listen(const sockaddr_un& address, socklen_t size, Instance& instance) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return false;
    }
    if (bind(socket, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
        listen(socket, kPendingPeers) != 0) {
        close(socket);
        return false;
    }
    instance.listener = socket;
    return true;
}

// True when the copy at the other end answered the probe before the deadline.
bool ProbeAnswered(int socket, std::int64_t deadlineMs) {
    if (send(socket, &kProbe, 1, MSG_NOSIGNAL) != 1) {
        return false;
    }
    for (;;) {
        const std::int64_t left = deadlineMs - device::HostMonotonicMs();
        if (left <= 0) {
            return false;
        }
        pollfd watched{socket, POLLIN, 0};
        const int ready = poll(&watched, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        char answer = 0;
        return ready == 1 && read(socket, &answer, 1) == 1 && answer == kProbeAnswer;
    }
}

enum class Contact { Found, Refused, Hung, OtherUser };

Contact ConnectToRunningCopy(const sockaddr_un& address, socklen_t size, std::int64_t deadlineMs,
                             Instance& instance) {
    // Without blocking: a copy that has stopped answering, its queue of callers full,
    // must not hold this start up.
    int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return Contact::Refused;
    }
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
        const bool queueFull = errno == EAGAIN;
        CloseSocket(socket);
        return queueFull ? Contact::Hung : Contact::Refused;
    }
    if (!PeerIsSameUser(socket)) {
        CloseSocket(socket);
        return Contact::OtherUser;
    }
    if (!ProbeAnswered(socket, deadlineMs)) {
        CloseSocket(socket);
        return Contact::Hung;
    }
    instance.runningCopy = socket;
    return Contact::Found;
}

void NapBeforeRetry() {
    timespec pause{0, kConnectRetryNs};
    nanosleep(&pause, nullptr);
}

void AcceptPeers(Instance& instance) {
    for (;;) {
        int peer = accept4(instance.listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0) {
            return;
        }
        if (!PeerIsSameUser(peer)) {
            CloseSocket(peer);
            continue;
        }
        int* slot = &instance.peers[0];
        for (int& candidate : instance.peers) {
            if (candidate < 0) {
                slot = &candidate;
                break;
            }
        }
        CloseSocket(*slot);  // all slots taken: the oldest waiting peer gives way
        *slot = peer;
    }
}

// Answers the peer's probe; true when it asked for a raise. The peer is let go once it has
// asked or left.
bool ReadPeer(int& peer) {
    char request[16];
    const ssize_t count = read(peer, request, sizeof request);
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return false;
    }
    const auto length = static_cast<std::size_t>(count > 0 ? count : 0);
    if (std::memchr(request, kProbe, length) != nullptr) {
        (void)!send(peer, &kProbeAnswer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    const bool raise = std::memchr(request, kRaiseRequest, length) != nullptr;
    if (count <= 0 || raise) {
        CloseSocket(peer);
    }
    return raise;
}

}  // namespace

namespace sdl {

void ServeRaiseRequests() {
    Instance& instance = TheInstance();
    if (instance.listener < 0) {
        return;
    }
    AcceptPeers(instance);
    bool raise = false;
    for (int& peer : instance.peers) {
        if (peer >= 0 && ReadPeer(peer)) {
            raise = true;
        }
    }
    if (raise) {
        backend::RaiseWindow();
    }
}

int RaiseRequestSockets(int* sockets, int room) {
    const Instance& instance = TheInstance();
    int count = 0;
    if (instance.listener >= 0 && count < room) {
        sockets[count++] = instance.listener;
    }
    for (int peer : instance.peers) {
        if (peer >= 0 && count < room) {
            sockets[count++] = peer;
        }
    }
    return count;
}

}  // namespace sdl

namespace backend {

bool FindRunningCopy(const std::string& classUtf8, const std::string& titleUtf8) {
    Instance& instance = TheInstance();
    const std::string name = SocketName(classUtf8, titleUtf8);
    if (instance.listener >= 0 && instance.name == name) {
        return false;  // that is this process itself
    }
    CloseSocket(instance.runningCopy);
    sockaddr_un address;
    const socklen_t size = AbstractAddress(name, address);
    const std::int64_t deadlineMs = device::HostMonotonicMs() + kAnswerLimitMs;
    // Two copies started at once: one binds the name, the other finds it taken and meets the
    // first once it listens; a copy that ends meanwhile frees the name for the next attempt.
    bool hung = false;
    do {
        if (instance.listener < 0 && Listen(address, size, instance)) {
            instance.name = name;
            return false;
        }
        switch (ConnectToRunningCopy(address, size, deadlineMs, instance)) {
            case Contact::Found:
                return true;
            case Contact::OtherUser:
                return false;
            case Contact::Hung:
                hung = true;
                break;
            case Contact::Refused:
                hung = false;
                break;
        }
        NapBeforeRetry();
    } while (device::HostMonotonicMs() < deadlineMs);
    if (hung) {
        std::fprintf(stderr,
                     "oraculix: another copy is running but has not answered for a second; "
                     "opening a window of this one.\n");
    }
    return false;
}

bool RaiseRunningCopy() {
    Instance& instance = TheInstance();
    if (instance.runningCopy < 0) {
        return false;
    }
    const char request = kRaiseRequest;
    const bool sent = send(instance.runningCopy, &request, 1, MSG_NOSIGNAL) == 1;
    CloseSocket(instance.runningCopy);
    if (sent) {
        std::fputs("oraculix is already running; its window was brought to the front\n", stderr);
    }
    return sent;
}

}  // namespace backend
