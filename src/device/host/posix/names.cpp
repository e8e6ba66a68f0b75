/*
 * Looks at host paths, lists and makes folders and removes files through POSIX calls. Nothing is
 * kept between calls, so an answer holds only for the moment it was taken. Failures mostly come
 * back as false or empty text with the reason in errno, which LastError puts into words; it has to
 * be asked before another call changes errno.
 */
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "device/host/host.h"
#include "device/host/primitives.h"

namespace device::host {

// lstat does not follow a link, so a dangling one exists here while KindOf, which follows it, says
// Missing.
bool Exists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

bool IsReadableFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), R_OK) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

PathKind KindOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return PathKind::Missing;
    }
    if (S_ISREG(status.st_mode)) {
        return PathKind::File;
    }
    return S_ISDIR(status.st_mode) ? PathKind::Folder : PathKind::Other;
}

bool ReadFolder(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    DIR* directory = opendir(folder.empty() ? "/" : folder.c_str());
    if (directory == nullptr) {
        return false;
    }
    // readdir tells its end from a failure only by errno.
    errno = 0;
    while (const dirent* entry = readdir(directory)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
        // Growing names may have set errno, which at the end of the folder would pass for a failed
        // read.
        errno = 0;
    }
    // closedir may change errno, and NamesIn reads it after a false result.
    const int error = errno;
    closedir(directory);
    errno = error;
    return error == 0;
}

bool IsSeparator(char c) {
    return c == '/';
}

bool IsAbsolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

std::string CurrentFolder() {
    char here[PATH_MAX];
    return getcwd(here, sizeof here) == nullptr ? std::string() : std::string(here);
}

// Joins only, resolving no "." or "..": "a/../b" in /home becomes "/home/a/../b". The path comes
// back still relative when the current folder cannot be told.
std::string FullPath(const std::string& path) {
    if (IsAbsolute(path)) {
        return path;
    }
    const std::string here = CurrentFolder();
    return here.empty() ? path : here + "/" + path;
}

// Links are resolved first, so two spellings of one folder match; a path that does not exist
// matches nothing, not even itself.
bool SameFolder(const std::string& a, const std::string& b) {
    char realA[PATH_MAX];
    char realB[PATH_MAX];
    return realpath(a.c_str(), realA) != nullptr && realpath(b.c_str(), realB) != nullptr &&
           std::strcmp(realA, realB) == 0;
}

std::string FolderProblem(const std::string& folder) {
    if (access(folder.c_str(), F_OK) != 0) {
        return "no such folder";
    }
    if (!IsFolder(folder)) {
        return "not a folder";
    }
    if (access(folder.c_str(), R_OK | X_OK) != 0) {
        return "cannot read the folder (" + LastError() + ")";
    }
    return {};
}

bool MakeFolder(const std::string& folder) {
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Unlike MakeFolder it fails when the name is taken, so true means this call made the folder.
bool CreateFolder(const std::string& folder) {
    return mkdir(folder.c_str(), 0777) == 0;
}

bool RemoveFile(const std::string& path) {
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::string LastError() {
    return std::strerror(errno);
}

}  // namespace device::host
