// One running copy per user and display. The running copy listens on a Unix socket in a
// folder that only its user may enter (MeetingFolder: $XDG_RUNTIME_DIR/oraculix, else
// $TMPDIR/oraculix-UID). So another user can neither call the running copy (no false raise,
// no flood of calls to answer) nor take its name. The socket's name is a hash of the display
// and the window's class and title.
//
// A start decides under a lock on a file beside the socket, held only while it decides, so
// that two starts at once never both listen. It counts a copy as running only once that copy
// answered a probe: a copy that is stopped or hung still holds the socket, and the start then
// takes the name over, so that later starts find the new copy. A copy that ends removes its
// socket while the name is still its own; one that crashed leaves a socket nobody listens on,
// which the next start replaces.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "device/backends/backend.h"
#include "device/backends/clock.h"
#include "device/backends/sdl/window_state.h"

namespace {

constexpr char kProbe = 'P';
constexpr char kProbeAnswer = 'A';
// The running copy answers, but cannot bring its window to the front (a Wayland compositor
// without activation).
constexpr char kProbeAnswerCannotRaise = 'N';
constexpr char kRaiseRequest = 'R';
constexpr int kPendingPeers = 8;
constexpr std::int64_t kAnswerLimitMs = 1000;
constexpr long kLockRetryNs = 10L * 1000 * 1000;

struct Instance {
    int listener = -1;              // this process is the running copy
    int runningCopy = -1;           // connection to the running copy found
    bool runningCopyRaises = true;  // what it answered
    std::string key;                // display, class and title of the copy this process is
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

void CloseSocket(int& socket) {
    if (socket >= 0) {
        close(socket);
        socket = -1;
    }
}

// A stable 64-bit hash (FNV-1a) of what tells one copy's name from another's.
std::string NameOf(const std::string& key) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : key) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    char name[32];
    std::snprintf(name, sizeof name, "copy-%016" PRIx64, hash);
    return name;
}

socklen_t AddressOf(const std::string& path, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());  // MeetingFolder left room
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
}

// --- the lock while a start decides ----------------------------------------------------------

// The lock file is removed by the start that holds it, once it has decided, so that none is
// left behind. A start that got the lock on a file already removed (it had opened it before)
// holds nothing and tries again on the file now at the path.

// True when the locked file is still the one at path.
bool LockedFileIsCurrent(int file, const std::string& path) {
    struct stat locked {};
    struct stat current {};
    return fstat(file, &locked) == 0 && lstat(path.c_str(), &current) == 0 &&
           locked.st_dev == current.st_dev && locked.st_ino == current.st_ino;
}

// The lock file's descriptor, locked, or -1 when it could not be had before the deadline.
int TakeLock(const std::string& path, std::int64_t deadlineMs) {
    for (;;) {
        const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (file < 0) {
            return -1;
        }
        const bool locked = flock(file, LOCK_EX | LOCK_NB) == 0;
        if (locked && LockedFileIsCurrent(file, path)) {
            return file;
        }
        const bool failed = !locked && errno != EWOULDBLOCK && errno != EINTR;
        close(file);
        if (failed || device::HostMonotonicMs() >= deadlineMs) {
            return -1;
        }
        if (!locked) {
            timespec pause{0, kLockRetryNs};
            nanosleep(&pause, nullptr);
        }
    }
}

void ReleaseLock(int file, const std::string& path) {
    unlink(path.c_str());
    close(file);
}

// --- the running copy and its callers --------------------------------------------------------

bool PeerIsSameUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == geteuid() && peer.pid != getpid();
}

// The socket bound, kept where a signal handler can read it.
struct BoundSocket {
    char path[sizeof(sockaddr_un::sun_path)] = {};
    dev_t device = 0;  // to tell it from a later copy's
    ino_t inode = 0;
    volatile sig_atomic_t bound = 0;
};

BoundSocket boundSocket;

void RemoveOwnSocket() {
    sdl::RemoveOwnSocketNow();
}

// Binds path, in place of a socket nobody answers on, and listens there.
bool Listen(const std::string& path, Instance& instance) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return false;
    }
    sockaddr_un address;
    const socklen_t size = AddressOf(path, address);
    unlink(path.c_str());
    struct stat s {};
    if (bind(socket, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
        listen(socket, kPendingPeers) != 0 || lstat(path.c_str(), &s) != 0) {
        close(socket);
        return false;
    }
    instance.listener = socket;
    std::memcpy(boundSocket.path, path.c_str(), path.size() + 1);  // it fitted the address
    boundSocket.device = s.st_dev;
    boundSocket.inode = s.st_ino;
    boundSocket.bound = 1;
    static const bool registered = std::atexit(RemoveOwnSocket) == 0;
    (void)registered;
    return true;
}

// True when the copy at the other end answered the probe before the deadline; raises then
// tells whether it can bring its window to the front.
bool ProbeAnswered(int socket, std::int64_t deadlineMs, bool& raises) {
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
        if (ready != 1 || read(socket, &answer, 1) != 1) {
            return false;
        }
        raises = answer == kProbeAnswer;
        return answer == kProbeAnswer || answer == kProbeAnswerCannotRaise;
    }
}

enum class Contact { Found, Absent, Hung };

Contact ConnectToRunningCopy(const std::string& path, std::int64_t deadlineMs, Instance& instance) {
    // Without blocking: a copy that has stopped answering, its queue of callers full,
    // must not hold this start up.
    int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return Contact::Absent;
    }
    sockaddr_un address;
    const socklen_t size = AddressOf(path, address);
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
        const bool queueFull = errno == EAGAIN;
        CloseSocket(socket);
        return queueFull ? Contact::Hung : Contact::Absent;
    }
    if (!PeerIsSameUser(socket)) {
        CloseSocket(socket);
        return Contact::Absent;
    }
    if (!ProbeAnswered(socket, deadlineMs, instance.runningCopyRaises)) {
        CloseSocket(socket);
        return Contact::Hung;
    }
    instance.runningCopy = socket;
    return Contact::Found;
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
        const char answer = sdl::CanRaiseWindow() ? kProbeAnswer : kProbeAnswerCannotRaise;
        (void)!send(peer, &answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    const bool raise = std::memchr(request, kRaiseRequest, length) != nullptr;
    if (count <= 0 || raise) {
        CloseSocket(peer);
    }
    return raise;
}

void SayNotAnswering() {
    std::fprintf(stderr,
                 "oraculix: another copy is running but has not answered for a second; "
                 "opening a window of this one.\n");
}

}  // namespace

namespace sdl {

void RemoveOwnSocketNow() {
    struct stat s {};
    if (boundSocket.bound != 0 && lstat(boundSocket.path, &s) == 0 &&
        s.st_dev == boundSocket.device && s.st_ino == boundSocket.inode) {
        unlink(boundSocket.path);
    }
}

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
    const std::string key = std::string(EnvironmentOrEmpty("DISPLAY")) + "/" +
                            EnvironmentOrEmpty("WAYLAND_DISPLAY") + "/" + classUtf8 + "/" +
                            titleUtf8;
    if (instance.listener >= 0 && instance.key == key) {
        return false;  // that is this process itself
    }
    CloseSocket(instance.runningCopy);
    const std::string folder = sdl::MeetingFolder();
    if (folder.empty()) {
        return false;
    }
    const std::string path = folder + "/" + NameOf(key);
    const std::int64_t deadlineMs = device::HostMonotonicMs() + kAnswerLimitMs;
    // SIGTERM, SIGINT and SIGHUP close the program from here on, without leaving the lock
    // or the socket behind.
    sdl::CloseOnEndSignals();
    const std::string lockPath = path + ".lock";
    const int lock = TakeLock(lockPath, deadlineMs);
    if (lock < 0) {
        SayNotAnswering();  // a start that holds the lock is as stuck as a copy can be
        return false;
    }
    const Contact contact = ConnectToRunningCopy(path, deadlineMs, instance);
    if (contact == Contact::Hung) {
        SayNotAnswering();
    }
    // A copy that does not answer gives its name up to this one.
    if (contact != Contact::Found && instance.listener < 0 && Listen(path, instance)) {
        instance.key = key;
    }
    ReleaseLock(lock, lockPath);
    return contact == Contact::Found;
}

bool RaiseRunningCopy() {
    Instance& instance = TheInstance();
    if (instance.runningCopy < 0) {
        return false;
    }
    const char request = kRaiseRequest;
    const bool sent = send(instance.runningCopy, &request, 1, MSG_NOSIGNAL) == 1;
    CloseSocket(instance.runningCopy);
    return sent;
}

bool RunningCopyCameForward() {
    return TheInstance().runningCopyRaises;
}

}  // namespace backend
