// Files that are no regular files, for tests of everything that opens skin files: FIFOs,
// folders, sockets and devices, each also behind a symbolic link (on Windows, which has no
// FIFOs or sockets among its files, folders); and a watchdog that ends the test program when
// an open waits instead of failing.
#pragma once

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// The browser build runs its tests under Node, whose file system makes no FIFOs, sockets or
// devices, with no threads for the watchdog: tests of such files skip there.
#ifdef __EMSCRIPTEN__
#define ORACULIX_SKIP_WITHOUT_SPECIAL_FILES()                                                 \
    GTEST_SKIP() << "Node's file system makes no FIFOs, sockets or devices, and the browser " \
                    "build has no threads"
#else
#define ORACULIX_SKIP_WITHOUT_SPECIAL_FILES() static_cast<void>(0)
#endif

namespace testing_support {

// Ends the whole test program when a start takes longer than a start may: a blocked open
// would otherwise hang the suite instead of failing it.
class Watchdog {
  public:
    explicit Watchdog(std::string what) : what_(std::move(what)), thread_([this] { Watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        woken_.notify_one();
        thread_.join();
    }

  private:
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!woken_.wait_for(lock, std::chrono::seconds(2), [this] { return done_; })) {
            std::fprintf(stderr, "%s: still waiting after 2 s\n", what_.c_str());
            std::_Exit(1);
        }
    }

    std::string what_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool done_ = false;
    std::thread thread_;
};

#ifndef _WIN32
// Listens on a Unix socket at path until destroyed.
class SocketFile {
  public:
    explicit SocketFile(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        listen(fd_, 1);
    }
    ~SocketFile() { close(fd_); }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;

  private:
    int fd_;
};

enum class Special { Fifo, Folder, Socket, DeviceZero };

struct SpecialKind {
    const char* name;
    Special special;
    bool throughLink;
};

inline const SpecialKind kSpecialKinds[] = {
    {"a FIFO", Special::Fifo, false},
    {"a folder", Special::Folder, false},
    {"a socket", Special::Socket, false},
    {"a link to a FIFO", Special::Fifo, true},
    {"a link to a folder", Special::Folder, true},
    {"a link to a socket", Special::Socket, true},
    {"a link to /dev/zero", Special::DeviceZero, true},
};

// Puts the special file at path (or, through a link, elsewhere with a link at path).
inline std::unique_ptr<SocketFile> MakeSpecial(const SpecialKind& kind, const std::string& path) {
    const std::string target = kind.throughLink ? path + ".target" : path;
    std::unique_ptr<SocketFile> socketFile;
    switch (kind.special) {
        case Special::Fifo:
            EXPECT_EQ(mkfifo(target.c_str(), 0600), 0);
            break;
        case Special::Folder:
            std::filesystem::create_directory(target);
            break;
        case Special::Socket:
            socketFile = std::make_unique<SocketFile>(target);
            break;
        case Special::DeviceZero:
            break;
    }
    if (kind.throughLink) {
        const std::string linked = kind.special == Special::DeviceZero ? "/dev/zero" : target;
        EXPECT_EQ(symlink(linked.c_str(), path.c_str()), 0);
    }
    return socketFile;
}

#else
struct SocketFile {};

struct SpecialKind {
    const char* name;
};

inline const SpecialKind kSpecialKinds[] = {{"a folder"}};

inline std::unique_ptr<SocketFile> MakeSpecial(const SpecialKind&, const std::string& path) {
    std::filesystem::create_directory(path);
    return nullptr;
}
#endif

}  // namespace testing_support
