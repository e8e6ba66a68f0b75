// The Windows calls under the host output. Windows has no file modes: a file is read-only by
// its attribute (a mode without write permission), and new files get the folder's rights.
// A file that is there is replaced with ReplaceFileW, which keeps what Windows keeps on the
// replaced file (its access list, attributes, creation time); MoveFileExW with write-through
// puts a file where there is none and stands for the folder's sync. A read-only file is
// neither replaced nor removed until its attribute is cleared.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "device/host/host.h"
#include "device/host/output.h"
#include "device/host/primitives.h"
#include "device/host/win32/text.h"

namespace device {

namespace {

// An error of our own, beside the system's numbers.
constexpr int kIsFolder = -1;
constexpr int kAttempts = 100;

HANDLE AsHandle(std::intptr_t file) {
    return reinterpret_cast<HANDLE>(file);
}

std::wstring Wide(const std::string& path) {
    return host::Widened(path);
}

// GetLastError's number when a call failed, else 0.
int ErrorOf(bool failed) {
    return failed ? static_cast<int>(GetLastError()) : 0;
}

// stem with a random suffix of 64 bits, from the system's random numbers (MinGW's
// random_device asks rand_s, which asks RtlGenRandom): another writer cannot guess it.
std::string FreshName(const std::string& stem) {
    static std::random_device random;
    const unsigned long long value = (static_cast<unsigned long long>(random()) << 32) ^
                                     static_cast<unsigned long long>(random());
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, ".%016llx", value);
    return stem + suffix;
}

bool Taken(int error) {
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

// Clears a read-only attribute at path; true when there was one.
bool MadeWritable(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           SetFileAttributesW(Wide(path).c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

int Move(const std::string& from, const std::string& to) {
    return ErrorOf(!MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

}  // namespace

mode_t NewFileMode() {
    return static_cast<mode_t>(0666);
}

namespace host {

const int kNoSuchFile = ERROR_FILE_NOT_FOUND;
const int kIsAFolder = kIsFolder;
const int kReadOnlyVolume = ERROR_WRITE_PROTECT;

std::string ErrorReason(int error) {
    if (error == kIsFolder) {
        return "It is a folder";
    }
    SetLastError(static_cast<DWORD>(error));
    KeepLastError();
    return LastError();
}

Place LookAt(const std::string& path) {
    Place place;
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            place.error = static_cast<int>(error);
        }
        return place;
    }
    place.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    place.mode = place.readOnly ? 0444 : 0666;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        place.kind = PlaceKind::kLink;
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        place.kind = PlaceKind::kFolder;
    } else if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        place.kind = PlaceKind::kOther;
    } else {
        place.kind = PlaceKind::kFile;
    }
    return place;
}

int NamesIn(const std::string& folder, std::vector<std::string>& names) {
    if (!IsFolder(folder)) {
        return ERROR_PATH_NOT_FOUND;
    }
    names = FolderEntries(folder);
    return 0;
}

bool IsEmptyFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_empty(std::filesystem::path(Wide(path)), error) && !error;
}

std::string FolderOf(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos) {
        return ".";
    }
    return cut == 0 || (cut == 2 && path[1] == ':') ? path.substr(0, cut + 1) : path.substr(0, cut);
}

char PreferredSeparator() {
    return '\\';
}

int RealFolder(const std::string& path, std::string& real) {
    const std::wstring wide = Wide(path);
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    const DWORD got =
        length == 0 ? 0 : GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    if (got == 0 || got >= length) {
        return ErrorOf(true);
    }
    full.resize(got);
    real = Narrowed(full);
    while (real.size() > 3 && IsSeparator(real.back())) {
        real.pop_back();
    }
    return 0;
}

int OpenFresh(const std::string& stem, std::intptr_t& file, std::string& name) {
    int error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < kAttempts && Taken(error); ++attempt) {
        name = FreshName(stem);
        const HANDLE made = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (made != INVALID_HANDLE_VALUE) {
            file = reinterpret_cast<std::intptr_t>(made);
            return 0;
        }
        error = ErrorOf(true);
    }
    name.clear();
    return error;
}

int MakeFreshFolder(const std::string& stem, std::string& name) {
    int error = ERROR_ALREADY_EXISTS;
    for (int attempt = 0; attempt < kAttempts && Taken(error); ++attempt) {
        name = FreshName(stem);
        error = ErrorOf(!CreateDirectoryW(Wide(name).c_str(), nullptr));
        if (error == 0) {
            return 0;
        }
    }
    name.clear();
    return error;
}

int CreateNew(const std::string& path, mode_t, std::intptr_t& file) {
    const HANDLE made = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made == INVALID_HANDLE_VALUE) {
        return ErrorOf(true);
    }
    file = reinterpret_cast<std::intptr_t>(made);
    return 0;
}

int SetMode(std::intptr_t file, mode_t mode) {
    if ((mode & 0222) != 0) {
        return 0;
    }
    FILE_BASIC_INFO information{};
    information.FileAttributes = FILE_ATTRIBUTE_READONLY;
    return ErrorOf(!SetFileInformationByHandle(AsHandle(file), FileBasicInfo, &information,
                                               sizeof information));
}

// Windows keeps no POSIX owners; a new file gets the folder's rights.
void SetOwner(std::intptr_t, long long, long long) {}

int WriteAll(std::intptr_t file, const void* bytes, std::size_t count) {
    const auto* next = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        const DWORD ask = count > (1u << 30) ? (1u << 30) : static_cast<DWORD>(count);
        DWORD done = 0;
        if (!WriteFile(AsHandle(file), next, ask, &done, nullptr) || done == 0) {
            const int error = ErrorOf(true);
            return error == 0 ? ERROR_WRITE_FAULT : error;
        }
        next += done;
        count -= done;
    }
    return 0;
}

int Sync(std::intptr_t file) {
    return ErrorOf(!FlushFileBuffers(AsHandle(file)));
}

int Close(std::intptr_t file) {
    return ErrorOf(!CloseHandle(AsHandle(file)));
}

mode_t NewFolderMode() {
    return static_cast<mode_t>(0777);
}

void SetFolderMode(const std::string&, mode_t) {}

// A read-only file is copied: a hard link shares its attributes, and Replace clears them.
std::string Backup(const std::string& path, const std::string& stem) {
    const std::string name = FreshName(stem);
    const bool linked =
        !LookAt(path).readOnly && CreateHardLinkW(Wide(name).c_str(), Wide(path).c_str(), nullptr);
    return linked || CopyFileW(Wide(path).c_str(), Wide(name).c_str(), TRUE) ? name : std::string();
}

// ReplaceFileW replaces a file only: where there is none, or a folder (which it must not
// take, and wine's takes), or where it cannot replace in place (a file system without that
// call), the file is moved there and MoveFileExW refuses a folder. Its failures 1176 and
// 1177 leave the old file at its name or under another: neither is moved over.
static int ReplaceOnce(const std::string& from, const std::string& to) {
    if (LookAt(to).kind != PlaceKind::kFile) {
        return Move(from, to);
    }
    if (ReplaceFileW(Wide(to).c_str(), Wide(from).c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                     nullptr, nullptr)) {
        return 0;
    }
    const int error = ErrorOf(true);
    if (error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_INVALID_FUNCTION ||
        error == ERROR_NOT_SUPPORTED) {
        return Move(from, to);
    }
    return error;
}

// The replaced file's attributes that are the user's (hidden, system, archive, not indexed)
// stay on the new file, as ReplaceFileW keeps them on Windows (wine's does not); whether it
// is read-only is the new file's own (SetMode).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

int Replace(const std::string& from, const std::string& to) {
    const DWORD fresh = GetFileAttributesW(Wide(from).c_str());
    const DWORD old = GetFileAttributesW(Wide(to).c_str());
    int error = ReplaceOnce(from, to);
    if (error == ERROR_ACCESS_DENIED && MadeWritable(to)) {
        error = ReplaceOnce(from, to);
    }
    if (error == 0 && fresh != INVALID_FILE_ATTRIBUTES && old != INVALID_FILE_ATTRIBUTES &&
        (old & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        const DWORD kept = (old & kKeptAttributes) | (fresh & FILE_ATTRIBUTE_READONLY);
        SetFileAttributesW(Wide(to).c_str(), kept == 0 ? FILE_ATTRIBUTE_NORMAL : kept);
    }
    return error;
}

int ReplaceFolder(const std::string& from, const std::string& to) {
    const bool emptied = RemoveDirectoryW(Wide(to).c_str()) != 0;
    const DWORD why = emptied ? 0 : GetLastError();
    if (emptied || why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND) {
        const int error =
            ErrorOf(!MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_WRITE_THROUGH));
        if (error != 0 && emptied) {
            CreateDirectoryW(Wide(to).c_str(), nullptr);
        }
        return error;
    }
    // An empty folder Windows will not remove (a process stands in it) gets what the new
    // one holds, moved in one by one; when one cannot be, those moved go back.
    std::vector<std::string> moved;
    for (const std::string& name : FolderEntries(from)) {
        if (const int error = Move(from + "\\" + name, to + "\\" + name); error != 0) {
            for (const std::string& back : moved) {
                Move(to + "\\" + back, from + "\\" + back);
            }
            return error;
        }
        moved.push_back(name);
    }
    RemoveDirectoryW(Wide(from).c_str());
    return 0;
}

// MoveFileExW's write-through has flushed the folder's entries already.
void SyncFolder(const std::string&) {}

void Unlink(const std::string& path) {
    if (!DeleteFileW(Wide(path).c_str()) && GetLastError() == ERROR_ACCESS_DENIED &&
        MadeWritable(path)) {
        DeleteFileW(Wide(path).c_str());
    }
}

void RemoveTree(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(Wide(path)), ignored);
}

std::string WriterStamp() {
    FILETIME created{};
    FILETIME unused{};
    GetProcessTimes(GetCurrentProcess(), &created, &unused, &unused, &unused);
    const unsigned long long start =
        (static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    return std::to_string(GetCurrentProcessId()) + "-" + std::to_string(start);
}

bool WriterEnded(const std::string& stamp) {
    const std::size_t dash = stamp.find('-');
    const unsigned long long pid = std::strtoull(stamp.c_str(), nullptr, 10);
    if (dash == std::string::npos || pid == 0 || pid > 0xffffffffull) {
        return false;
    }
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) {
        return GetLastError() == ERROR_INVALID_PARAMETER;  // no process has the id
    }
    FILETIME created{};
    FILETIME unused{};
    DWORD code = 0;
    const bool known = GetProcessTimes(process, &created, &unused, &unused, &unused) != 0;
    const bool running = GetExitCodeProcess(process, &code) != 0 && code == STILL_ACTIVE;
    CloseHandle(process);
    const unsigned long long start =
        (static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    return (known && std::to_string(start) != stamp.substr(dash + 1)) || (known && !running);
}

}  // namespace host

}  // namespace device
