// The Windows form of the host output: the same steps as on POSIX (a fresh name beside the
// place, written, flushed, moved over the place), with Windows' own calls. Windows has no
// file modes: a file is read-only by its attribute, and new files get the folder's rights.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "device/host/host.h"
#include "device/host/output.h"
#include "device/host/win32/text.h"

namespace device {

struct StagedEntry {
    std::string target;     // where it goes
    std::string temporary;  // where it is made until then
    bool folder = false;
    HANDLE file = INVALID_HANDLE_VALUE;
    int error = 0;        // the first system error of a write
    bool hadOld = false;  // something is at target, to be replaced
    bool oldReadOnly = false;
    std::string backup;  // a second name of the old file while a set of files is moved
    bool moved = false;
};

namespace {

constexpr std::size_t kLongestNamePart = 200;
// Errors of our own, beside the system's numbers.
constexpr int kNotEmptyFolder = -1;
constexpr int kNotRegular = -2;
constexpr int kIsFolder = -3;
constexpr int kReadOnly = -4;

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

std::size_t LastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

std::string FolderOf(const std::string& path) {
    const std::size_t cut = LastSeparator(path);
    if (cut == std::string::npos) {
        return ".";
    }
    return cut == 0 || (cut == 2 && path[1] == ':') ? path.substr(0, cut + 1) : path.substr(0, cut);
}

std::string NameOf(const std::string& path) {
    const std::size_t cut = LastSeparator(path);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::wstring Wide(const std::string& path) {
    return host::Widened(path);
}

std::string Reason(int error) {
    switch (error) {
        case kNotEmptyFolder:
            return "it exists and is not an empty folder";
        case kNotRegular:
            return "it is not a regular file";
        case kIsFolder:
            return "Is a directory";
        case kReadOnly:
            return "the file is read-only";
        default:
            SetLastError(static_cast<DWORD>(error));
            host::KeepLastError();
            return host::LastError();
    }
}

std::string FreshName(const std::string& path) {
    static unsigned counter = 0;
    const unsigned value = GetCurrentProcessId() * 2654435761u + GetTickCount() + ++counter;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", value);
    std::string folder = FolderOf(path);
    if (!IsSeparator(folder.back())) {
        folder += '\\';
    }
    return folder + "." + NameOf(path).substr(0, kLongestNamePart) + suffix;
}

// A fresh name beside path, made as an empty file open for writing; empty with the system's
// error kept when none can be made.
std::string FreshFileBeside(const std::string& path, HANDLE& file, int& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = FreshName(path);
        file = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            return name;
        }
        error = static_cast<int>(GetLastError());
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return {};
        }
    }
    return {};
}

bool IsEmptyFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_empty(std::filesystem::path(Wide(path)), error) && !error;
}

void RemoveTree(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(Wide(path)), ignored);
}

bool WriteAll(HANDLE file, const void* bytes, std::size_t count, int& error) {
    const auto* next = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        const DWORD ask = count > (1u << 30) ? (1u << 30) : static_cast<DWORD>(count);
        DWORD done = 0;
        if (!WriteFile(file, next, ask, &done, nullptr) || done == 0) {
            error = static_cast<int>(GetLastError());
            error = error == 0 ? ERROR_WRITE_FAULT : error;
            return false;
        }
        next += done;
        count -= done;
    }
    return true;
}

bool Move(const std::string& from, const std::string& to) {
    return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

mode_t NewFileMode() {
    return static_cast<mode_t>(0666);
}

HostOutput::HostOutput(bool replaceReadOnly) : replaceReadOnly_(replaceReadOnly) {}

HostOutput::~HostOutput() {
    if (!committed_) {
        Discard();
    }
}

bool HostOutput::Fail(const std::string& file, int error) {
    if (failure_.file.empty()) {
        failure_.file = file;
        failure_.reason = Reason(error);
        failure_.readOnly = error == kReadOnly;
    }
    return false;
}

bool HostOutput::Preflight(StagedEntry& entry) {
    const DWORD attributes = GetFileAttributesW(Wide(entry.target).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            return Fail(entry.target, static_cast<int>(error));
        }
        entry.hadOld = false;
        return true;
    }
    entry.hadOld = true;
    const bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (entry.folder) {
        return (isFolder && IsEmptyFolder(entry.target)) || Fail(entry.target, kNotEmptyFolder);
    }
    if (isFolder) {
        return Fail(entry.target, kIsFolder);
    }
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        return Fail(entry.target, kNotRegular);
    }
    entry.oldReadOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return !entry.oldReadOnly || replaceReadOnly_ || Fail(entry.target, kReadOnly);
}

int HostOutput::Begin(const std::string& hostPath) {
    auto entry = std::make_unique<StagedEntry>();
    entry->target = hostPath;
    if (hostPath.empty() || IsSeparator(hostPath.back())) {
        Fail(hostPath, hostPath.empty() ? ERROR_FILE_NOT_FOUND : kIsFolder);
        return -1;
    }
    if (!Preflight(*entry)) {
        return -1;
    }
    int error = 0;
    entry->temporary = FreshFileBeside(hostPath, entry->file, error);
    if (entry->file == INVALID_HANDLE_VALUE) {
        Fail(hostPath, error);
        return -1;
    }
    entries_.push_back(std::move(entry));
    return static_cast<int>(entries_.size() - 1);
}

bool HostOutput::Write(int handle, const void* bytes, std::size_t count) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= entries_.size()) {
        return false;
    }
    StagedEntry& entry = *entries_[static_cast<std::size_t>(handle)];
    if (entry.folder || entry.file == INVALID_HANDLE_VALUE || entry.error != 0) {
        return false;
    }
    if (!WriteAll(entry.file, bytes, count, entry.error)) {
        return Fail(entry.target, entry.error);
    }
    return true;
}

bool HostOutput::Add(const std::string& hostPath, std::string_view bytes) {
    const int handle = Begin(hostPath);
    return handle >= 0 && Write(handle, bytes.data(), bytes.size());
}

std::string HostOutput::BeginFolder(const std::string& hostPath) {
    auto entry = std::make_unique<StagedEntry>();
    entry->folder = true;
    entry->target = hostPath;
    while (entry->target.size() > 1 && IsSeparator(entry->target.back())) {
        entry->target.pop_back();
    }
    if (entry->target.empty() || !Preflight(*entry)) {
        if (entry->target.empty()) {
            Fail(hostPath, ERROR_PATH_NOT_FOUND);
        }
        return {};
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = FreshName(entry->target);
        if (CreateDirectoryW(Wide(name).c_str(), nullptr)) {
            entry->temporary = name;
            entries_.push_back(std::move(entry));
            return name;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    Fail(entry->target, static_cast<int>(GetLastError()));
    return {};
}

bool HostOutput::Finish(StagedEntry& entry) {
    if (entry.file == INVALID_HANDLE_VALUE) {
        return entry.error == 0;
    }
    if (entry.error == 0 && !FlushFileBuffers(entry.file)) {
        entry.error = static_cast<int>(GetLastError());
    }
    if (!CloseHandle(entry.file) && entry.error == 0) {
        entry.error = static_cast<int>(GetLastError());
    }
    entry.file = INVALID_HANDLE_VALUE;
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
            if (!entry->folder && entry->hadOld) {
                entry->backup = FreshName(entry->target);
                if (!CreateHardLinkW(Wide(entry->backup).c_str(), Wide(entry->target).c_str(),
                                     nullptr)) {
                    entry->backup.clear();
                }
            }
        }
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        StagedEntry& entry = *entries_[i];
        if (entry.oldReadOnly) {
            SetFileAttributesW(Wide(entry.target).c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        if (entry.folder && entry.hadOld) {
            RemoveDirectoryW(Wide(entry.target).c_str());  // empty, as Preflight found
        }
        if (!Move(entry.temporary, entry.target)) {
            Fail(entry.target, static_cast<int>(GetLastError()));
            for (std::size_t back = i; back-- > 0;) {
                StagedEntry& done = *entries_[back];
                if (done.folder) {
                    Move(done.target, done.temporary);
                    if (done.hadOld) {
                        CreateDirectoryW(Wide(done.target).c_str(), nullptr);
                    }
                } else if (!done.backup.empty()) {
                    Move(done.backup, done.target);
                    done.backup.clear();
                } else if (!done.hadOld) {
                    DeleteFileW(Wide(done.target).c_str());
                }
                done.moved = false;
            }
            return false;
        }
        entry.moved = true;
    }
    for (const auto& entry : entries_) {
        if (!entry->backup.empty()) {
            DeleteFileW(Wide(entry->backup).c_str());
            entry->backup.clear();
        }
    }
    return true;
}

void HostOutput::Discard() {
    for (const auto& entry : entries_) {
        if (entry->file != INVALID_HANDLE_VALUE) {
            CloseHandle(entry->file);
            entry->file = INVALID_HANDLE_VALUE;
        }
        if (!entry->moved && !entry->temporary.empty()) {
            if (entry->folder) {
                RemoveTree(entry->temporary);
            } else {
                DeleteFileW(Wide(entry->temporary).c_str());
            }
        }
        if (!entry->backup.empty()) {
            DeleteFileW(Wide(entry->backup).c_str());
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

bool CreateHostFile(const std::string& hostPath, std::string_view bytes, mode_t,
                    OutputFailure& failure) {
    const HANDLE file = CreateFileW(Wide(hostPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    int error = 0;
    if (file == INVALID_HANDLE_VALUE) {
        error = static_cast<int>(GetLastError());
    } else {
        WriteAll(file, bytes.data(), bytes.size(), error);
        if (error == 0 && !FlushFileBuffers(file)) {
            error = static_cast<int>(GetLastError());
        }
        if (!CloseHandle(file) && error == 0) {
            error = static_cast<int>(GetLastError());
        }
    }
    if (error != 0) {
        failure = {hostPath, Reason(error), false};
        return false;
    }
    return true;
}

}  // namespace device
