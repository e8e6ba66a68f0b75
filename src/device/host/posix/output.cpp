#include "device/host/output.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace device {

struct StagedEntry {
    std::string target;     // where it goes
    std::string temporary;  // where it is made until then
    bool folder = false;
    int fd = -1;
    int error = 0;        // the first errno of a write
    bool hadOld = false;  // something is at target, to be replaced
    mode_t mode = 0;      // the mode it gets
    std::string backup;   // a second name of the old file while a set of files is moved
    bool moved = false;
    std::vector<std::string> filled;  // what a folder moved into an empty folder at its place
};

namespace {

// Temporary names keep the name they stand for, cut so that the whole stays a valid name.
constexpr std::size_t kLongestNamePart = 200;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A fresh name beside path, made (as an empty file) by mkostemp; empty with errno set when
// none can be made.
std::string FreshNameBeside(const std::string& path, int& fd) {
    std::string name = FolderOf(path) + "/." + NameOf(path).substr(0, kLongestNamePart) + ".XXXXXX";
    fd = mkostemp(name.data(), O_CLOEXEC);
    return fd < 0 ? std::string() : name;
}

bool IsEmptyFolder(const std::string& path) {
    DIR* folder = opendir(path.c_str());
    if (folder == nullptr) {
        return false;
    }
    bool empty = true;
    while (const dirent* entry = readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    closedir(folder);
    return empty;
}

bool IsReadOnly(const std::string& path, const struct stat& status) {
    return (status.st_mode & 0222) == 0 || faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

int RemoveOne(const char* path, const struct stat*, int, FTW*) {
    return std::remove(path) == 0 || errno == ENOENT ? 0 : -1;
}

void RemoveTree(const std::string& path) {
    nftw(path.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

// The names in a folder but . and ..; false when it cannot be read.
bool NamesIn(const std::string& path, std::vector<std::string>& names) {
    DIR* folder = opendir(path.c_str());
    if (folder == nullptr) {
        return false;
    }
    while (const dirent* entry = readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(folder);
    return true;
}

// Moves what a staged folder holds into the empty folder at its place, which stays the same
// folder (a shell may stand in it); when one cannot be moved, those moved go back.
bool FillFolder(StagedEntry& entry, int& error) {
    std::vector<std::string> names;
    if (!NamesIn(entry.temporary, names)) {
        error = errno;
        return false;
    }
    for (const std::string& name : names) {
        if (rename((entry.temporary + "/" + name).c_str(), (entry.target + "/" + name).c_str()) !=
            0) {
            error = errno;
            for (const std::string& moved : entry.filled) {
                rename((entry.target + "/" + moved).c_str(),
                       (entry.temporary + "/" + moved).c_str());
            }
            entry.filled.clear();
            return false;
        }
        entry.filled.push_back(name);
    }
    return true;
}

void SyncFolder(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool WriteAll(int fd, const void* bytes, std::size_t count, int& error) {
    const auto* next = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        const ssize_t done = write(fd, next, count);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            error = done < 0 ? errno : EIO;
            return false;
        }
        next += done;
        count -= static_cast<std::size_t>(done);
    }
    return true;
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

}  // namespace

mode_t NewFileMode() {
    return static_cast<mode_t>(0666 & ~Umask());
}

HostOutput::HostOutput(bool replaceReadOnly) : replaceReadOnly_(replaceReadOnly) {}

HostOutput::~HostOutput() {
    if (!committed_) {
        Discard();
    }
}

bool HostOutput::Fail(const std::string& file, int error) {
    return FailWith(file, std::strerror(error));
}

bool HostOutput::FailWith(const std::string& file, const char* reason, bool readOnly) {
    if (failure_.file.empty()) {
        failure_ = {file, reason, readOnly};
    }
    return false;
}

// What is at the entry's place now may be replaced; records whether something is there.
bool HostOutput::Preflight(StagedEntry& entry) {
    struct stat status {};
    if (lstat(entry.target.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            return Fail(entry.target, errno);
        }
        entry.hadOld = false;
        return true;
    }
    entry.hadOld = true;
    if (entry.folder) {
        if (!S_ISDIR(status.st_mode) || !IsEmptyFolder(entry.target)) {
            return FailWith(entry.target, "it exists and is not an empty folder");
        }
        entry.mode = status.st_mode & 07777;
        return true;
    }
    if (S_ISDIR(status.st_mode)) {
        return Fail(entry.target, EISDIR);
    }
    if (S_ISLNK(status.st_mode)) {
        return true;  // the link itself is replaced; what it points to is left alone
    }
    if (!S_ISREG(status.st_mode)) {
        return FailWith(entry.target, "it is not a regular file");
    }
    if (!replaceReadOnly_ && IsReadOnly(entry.target, status)) {
        return FailWith(entry.target, "the file is read-only", true);
    }
    entry.mode = status.st_mode & 07777;
    return true;
}

int HostOutput::Begin(const std::string& hostPath) {
    auto entry = std::make_unique<StagedEntry>();
    entry->target = hostPath;
    entry->mode = NewFileMode();
    if (hostPath.empty() || hostPath.back() == '/') {
        Fail(hostPath, hostPath.empty() ? ENOENT : EISDIR);
        return -1;
    }
    if (!Preflight(*entry)) {
        return -1;
    }
    entry->temporary = FreshNameBeside(hostPath, entry->fd);
    if (entry->fd < 0) {
        Fail(hostPath, errno);
        return -1;
    }
    if (fchmod(entry->fd, entry->mode) != 0) {
        entry->error = errno;
    }
    entries_.push_back(std::move(entry));
    if (entries_.back()->error != 0) {
        Fail(hostPath, entries_.back()->error);
    }
    return static_cast<int>(entries_.size() - 1);
}

bool HostOutput::Write(int handle, const void* bytes, std::size_t count) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= entries_.size()) {
        return false;
    }
    StagedEntry& entry = *entries_[static_cast<std::size_t>(handle)];
    if (entry.folder || entry.fd < 0 || entry.error != 0) {
        return false;
    }
    if (!WriteAll(entry.fd, bytes, count, entry.error)) {
        return Fail(entry.target, entry.error);
    }
    return true;
}

std::string HostOutput::StagedPath(int handle) const {
    if (handle < 0 || static_cast<std::size_t>(handle) >= entries_.size()) {
        return {};
    }
    return entries_[static_cast<std::size_t>(handle)]->temporary;
}

bool HostOutput::Add(const std::string& hostPath, std::string_view bytes) {
    const int handle = Begin(hostPath);
    return handle >= 0 && Write(handle, bytes.data(), bytes.size());
}

std::string HostOutput::BeginFolder(const std::string& hostPath) {
    auto entry = std::make_unique<StagedEntry>();
    entry->folder = true;
    entry->target = hostPath;
    while (entry->target.size() > 1 && entry->target.back() == '/') {
        entry->target.pop_back();
    }
    entry->mode = static_cast<mode_t>(0777 & ~Umask());
    // "." or "..": the folder is made beside the one it names, under that one's own name.
    const std::string last = NameOf(entry->target);
    if (last == "." || last == "..") {
        char* real = realpath(entry->target.c_str(), nullptr);
        if (real == nullptr) {
            Fail(entry->target, errno);
            return {};
        }
        entry->target = real;
        std::free(real);
    }
    if (entry->target.empty() || !Preflight(*entry)) {
        if (entry->target.empty()) {
            Fail(hostPath, ENOENT);
        }
        return {};
    }
    std::string name = FolderOf(entry->target) + "/." +
                       NameOf(entry->target).substr(0, kLongestNamePart) + ".XXXXXX";
    if (mkdtemp(name.data()) == nullptr) {
        Fail(entry->target, errno);
        return {};
    }
    entry->temporary = name;
    entries_.push_back(std::move(entry));
    return name;
}

bool HostOutput::Finish(StagedEntry& entry) {
    if (entry.fd < 0) {
        return entry.error == 0;
    }
    if (entry.error == 0 && fsync(entry.fd) != 0) {
        entry.error = errno;
    }
    if (close(entry.fd) != 0 && entry.error == 0) {
        entry.error = errno;
    }
    entry.fd = -1;
    return entry.error == 0 || Fail(entry.target, entry.error);
}

bool HostOutput::Commit() {
    if (committed_) {
        return true;
    }
    bool ready = failure_.file.empty();
    for (const auto& entry : entries_) {
        ready = Finish(*entry) && ready;
    }
    for (const auto& entry : entries_) {
        ready = ready && Preflight(*entry);
    }
    if (!ready || !MoveAll()) {
        Discard();
        return false;
    }
    committed_ = true;
    return true;
}

// Moves every entry into place; when one cannot be moved, those moved before are moved back
// and the old files they replaced take their places again.
bool HostOutput::MoveAll() {
    if (entries_.size() > 1) {
        for (const auto& entry : entries_) {
            int fd = -1;
            if (entry->folder || !entry->hadOld) {
                continue;
            }
            entry->backup = FreshNameBeside(entry->target, fd);
            if (fd >= 0) {
                close(fd);
                unlink(entry->backup.c_str());
                if (link(entry->target.c_str(), entry->backup.c_str()) != 0) {
                    entry->backup.clear();
                }
            }
        }
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        StagedEntry& entry = *entries_[i];
        int error = 0;
        bool placed = false;
        if (entry.folder && entry.hadOld) {
            placed = FillFolder(entry, error);
        } else {
            if (entry.folder) {
                chmod(entry.temporary.c_str(), entry.mode);
            }
            placed = rename(entry.temporary.c_str(), entry.target.c_str()) == 0;
            error = errno;
        }
        if (!placed) {
            Fail(entry.target, error);
            for (std::size_t back = i; back-- > 0;) {
                StagedEntry& done = *entries_[back];
                if (done.folder && done.hadOld) {
                    for (const std::string& moved : done.filled) {
                        rename((done.target + "/" + moved).c_str(),
                               (done.temporary + "/" + moved).c_str());
                    }
                    done.filled.clear();
                } else if (done.folder) {
                    rename(done.target.c_str(), done.temporary.c_str());
                } else if (!done.backup.empty()) {
                    rename(done.backup.c_str(), done.target.c_str());
                } else if (!done.hadOld) {
                    unlink(done.target.c_str());
                }
                done.moved = false;
            }
            return false;
        }
        entry.moved = true;
    }
    for (const auto& entry : entries_) {
        if (!entry->backup.empty()) {
            unlink(entry->backup.c_str());
        }
        if (entry->folder && entry->hadOld) {
            rmdir(entry->temporary.c_str());
            SyncFolder(entry->target);
        }
        SyncFolder(FolderOf(entry->target));
    }
    return true;
}

void HostOutput::Discard() {
    for (const auto& entry : entries_) {
        if (entry->fd >= 0) {
            close(entry->fd);
            entry->fd = -1;
        }
        if (!entry->moved && !entry->temporary.empty()) {
            if (entry->folder) {
                RemoveTree(entry->temporary);
            } else {
                unlink(entry->temporary.c_str());
            }
        }
        if (!entry->backup.empty()) {
            unlink(entry->backup.c_str());
        }
    }
    entries_.clear();
}

bool WriteHostFile(const std::string& hostPath, std::string_view bytes, bool replaceReadOnly,
                   OutputFailure& failure) {
    HostOutput output(replaceReadOnly);
    const bool written = output.Add(hostPath, bytes) && output.Commit();
    failure = output.Failure();
    return written;
}

bool CreateHostFile(const std::string& hostPath, std::string_view bytes, mode_t mode,
                    OutputFailure& failure) {
    const int fd =
        open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    int error = 0;
    if (fd < 0) {
        error = errno;
    } else {
        WriteAll(fd, bytes.data(), bytes.size(), error);
        if (error == 0 && fsync(fd) != 0) {
            error = errno;
        }
        if (close(fd) != 0 && error == 0) {
            error = errno;
        }
    }
    if (error != 0) {
        failure = {hostPath, std::strerror(error), false};
        return false;
    }
    return true;
}

}  // namespace device
