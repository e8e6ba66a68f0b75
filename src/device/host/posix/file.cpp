#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "device/host/file.h"
#include "device/host/primitives.h"

namespace device {

HostFile::HostFile(const std::string& hostPath) {
    if (hostPath.empty()) {
        return;
    }
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and is then turned
    // away below like every other file that is not a regular one.
    const int fd = open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return;
    }
    handle_ = fd;
    identity_ = {status.st_dev, status.st_ino, status.st_size,
                 std::int64_t{status.st_mtim.tv_sec} * 1000000000 + status.st_mtim.tv_nsec};
}

HostFile::~HostFile() {
    if (IsOpen()) {
        close(static_cast<int>(handle_));
    }
}

namespace host {

std::int64_t ReadOnce(std::intptr_t file, std::int64_t offset, void* buffer, std::size_t count) {
    while (true) {
        const ssize_t got =
            pread(static_cast<int>(file), buffer, count, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

}  // namespace host

}  // namespace device
