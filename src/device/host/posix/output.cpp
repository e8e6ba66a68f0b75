// The POSIX calls under the host output: mkostemp and mkdtemp for fresh names, fchown and
// fchmod for the owner and mode the old file had, link (or a copy) for a backup, rename to
// move, fsync for files and folders, /proc for whether a writer still runs.
#include "device/host/output.h"

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device/host/host.h"
#include "device/host/primitives.h"

namespace device {

namespace {

int Fd(std::intptr_t file) {
    return static_cast<int>(file);
}

// errno when a call failed, else 0.
int ErrorOf(bool failed) {
    return failed ? errno : 0;
}

mode_t Umask() {
    // The umask is read where the system shows it, since setting it to read it is not safe
    // while other threads make files.
    unsigned mask = 0;
    bool known = false;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (!known && std::fgets(line, sizeof line, status) != nullptr) {
            known = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
    }
    if (!known) {
        const mode_t old = umask(022);
        umask(old);
        mask = old;
    }
    return static_cast<mode_t>(mask);
}

int RemoveOne(const char* path, const struct stat*, int, FTW*) {
    return std::remove(path) == 0 || errno == ENOENT ? 0 : -1;
}

// When the process pid started, in clock ticks after the boot (the 22nd field of its
// /proc/PID/stat, after the name in parentheses, which may hold anything); 0 when it
// cannot be read, or -1 when there is no such process.
long long StartOf(const std::string& pid) {
    std::FILE* stat = std::fopen(("/proc/" + pid + "/stat").c_str(), "re");
    if (stat == nullptr) {
        return errno == ENOENT ? -1 : 0;
    }
    char line[1024];
    const bool read = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    const char* name = read ? std::strrchr(line, ')') : nullptr;
    if (name == nullptr) {
        return 0;
    }
    // After the name: the state (field 3) to the flags (field 22).
    const char* at = name + 1;
    for (int field = 3; field < 22 && at != nullptr; ++field) {
        at = std::strchr(at + 1, ' ');
    }
    return at == nullptr ? 0 : std::strtoll(at + 1, nullptr, 10);
}

}  // namespace

mode_t NewFileMode() {
    return static_cast<mode_t>(0666 & ~Umask());
}

namespace host {

const int kNoSuchFile = ENOENT;
const int kIsAFolder = EISDIR;
const int kReadOnlyVolume = EROFS;

std::string ErrorReason(int error) {
    return std::strerror(error);
}

Place LookAt(const std::string& path) {
    Place place;
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        place.error = errno == ENOENT ? 0 : errno;
        return place;
    }
    place.mode = status.st_mode & 07777;
    if (S_ISDIR(status.st_mode)) {
        place.kind = PlaceKind::kFolder;
    } else if (S_ISLNK(status.st_mode)) {
        place.kind = PlaceKind::kLink;
    } else if (!S_ISREG(status.st_mode)) {
        place.kind = PlaceKind::kOther;
    } else {
        place.kind = PlaceKind::kFile;
        const bool writable = faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
        place.readOnlyVolume = !writable && errno == EROFS;
        place.readOnly = (status.st_mode & 0222) == 0 || !writable;
    }
    place.owner = status.st_uid;
    place.group = status.st_gid;
    return place;
}

int NamesIn(const std::string& folder, std::vector<std::string>& names) {
    if (ReadFolder(folder, names)) {
        return 0;
    }
    return errno != 0 ? errno : EIO;
}

bool IsEmptyFolder(const std::string& path) {
    std::vector<std::string> names;
    return NamesIn(path, names) == 0 && names.empty();
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

char PreferredSeparator() {
    return '/';
}

int RealFolder(const std::string& path, std::string& real) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return errno;
    }
    real = resolved;
    std::free(resolved);
    return 0;
}

int OpenFresh(const std::string& stem, std::intptr_t& file, std::string& name) {
    name = stem + ".XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        name.clear();
        return errno;
    }
    file = fd;
    return 0;
}

int MakeFreshFolder(const std::string& stem, std::string& name) {
    name = stem + ".XXXXXX";
    if (mkdtemp(name.data()) == nullptr) {
        name.clear();
        return errno;
    }
    return 0;
}

int CreateNew(const std::string& path, mode_t mode, std::intptr_t& file) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        return errno;
    }
    file = fd;
    return 0;
}

int SetMode(std::intptr_t file, mode_t mode) {
    if (fchmod(Fd(file), mode) == 0) {
        return 0;
    }
    // The owner of a file it has just made is refused only by a volume without modes.
    return errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP ? 0 : errno;
}

void SetOwner(std::intptr_t file, long long owner, long long group) {
    struct stat status {};
    if (owner < 0 || group < 0 || fstat(Fd(file), &status) != 0 ||
        (status.st_uid == static_cast<uid_t>(owner) &&
         status.st_gid == static_cast<gid_t>(group))) {
        return;
    }
    // Root gives both; another user at most a group of its own; a volume without owners
    // neither. The file is written all the same.
    if (fchown(Fd(file), static_cast<uid_t>(owner), static_cast<gid_t>(group)) != 0 &&
        fchown(Fd(file), static_cast<uid_t>(-1), static_cast<gid_t>(group)) != 0) {
        // Neither could be given: the file keeps its writer's owner and group.
    }
}

int WriteAll(std::intptr_t file, const void* bytes, std::size_t count) {
    const auto* next = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        const ssize_t done = write(Fd(file), next, count);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return done < 0 ? errno : EIO;
        }
        next += done;
        count -= static_cast<std::size_t>(done);
    }
    return 0;
}

int Sync(std::intptr_t file) {
    return ErrorOf(fsync(Fd(file)) != 0);
}

int Close(std::intptr_t file) {
    return ErrorOf(close(Fd(file)) != 0);
}

mode_t NewFolderMode() {
    return static_cast<mode_t>(0777 & ~Umask());
}

void SetFolderMode(const std::string& folder, mode_t mode) {
    chmod(folder.c_str(), mode);
}

// The bytes and the mode of the regular file at path, written to file and flushed: a backup
// where the file system has no hard links (FAT, or Node's in the browser build).
bool CopyInto(const std::string& path, std::intptr_t file) {
    const int from = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (from < 0) {
        return false;
    }
    struct stat status {};
    bool copied = fstat(from, &status) == 0 && S_ISREG(status.st_mode);
    char block[16384];
    while (copied) {
        const ssize_t got = read(from, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        copied = WriteAll(file, block, static_cast<std::size_t>(got)) == 0;
    }
    close(from);
    return copied && SetMode(file, status.st_mode & 07777) == 0 && Sync(file) == 0;
}

std::string Backup(const std::string& path, const std::string& stem) {
    std::intptr_t file = kNoFile;
    std::string name;
    if (OpenFresh(stem, file, name) != 0) {
        return {};
    }
    Close(file);
    unlink(name.c_str());
    if (link(path.c_str(), name.c_str()) == 0) {
        return name;
    }
    if (OpenFresh(stem, file, name) != 0) {
        return {};
    }
    const bool copied = CopyInto(path, file);
    if (Close(file) != 0 || !copied) {
        unlink(name.c_str());
        return {};
    }
    return name;
}

int Replace(const std::string& from, const std::string& to) {
    return ErrorOf(rename(from.c_str(), to.c_str()) != 0);
}

int ReplaceFolder(const std::string& from, const std::string& to) {
    return Replace(from, to);
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

void Unlink(const std::string& path) {
    unlink(path.c_str());
}

void RemoveTree(const std::string& path) {
    nftw(path.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
}

std::string WriterStamp() {
    return std::to_string(getpid()) + "-" + std::to_string(std::max(0LL, StartOf("self")));
}

bool WriterEnded(const std::string& stamp) {
#ifdef __EMSCRIPTEN__
    // Every page (and every test under Node) is process 42, and /proc, where there is one,
    // is the host's: no writer can be told to have ended.
    static_cast<void>(stamp);
    return false;
#else
    const std::size_t dash = stamp.find('-');
    const std::string pid = stamp.substr(0, dash);
    const long long number = std::strtoll(pid.c_str(), nullptr, 10);
    if (dash == std::string::npos || number <= 0 || number > 0x7fffffff) {
        return false;
    }
    const long long start = StartOf(pid);
    if (start > 0) {
        return std::to_string(start) != stamp.substr(dash + 1);
    }
    if (start < 0 && access("/proc/self/stat", F_OK) == 0) {
        return true;
    }
    // Without /proc only whether some process has the id.
    return kill(static_cast<pid_t>(number), 0) != 0 && errno == ESRCH;
#endif
}

}  // namespace host

}  // namespace device
