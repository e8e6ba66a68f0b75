/*
 * Answers questions about host paths and lists, creates and removes what they name, through the
 * wide Windows calls. Paths come in as UTF-8 and pass through Widened, which gives an empty string
 * for bytes that are not UTF-8; results go back through Narrowed. The simple tests rest on one
 * attribute lookup and just say yes or no, while the calls that list or change folders and files
 * store a reason with KeepLastError before they report failure.
 */
#include <windows.h>

#include <filesystem>
#include <system_error>

#include "device/host/host.h"
#include "device/host/win32/text.h"

namespace {

// A path that is not UTF-8 widens to an empty string, for which Windows has no attributes, so the
// callers see it as missing.
DWORD AttributesOf(const std::string& path) {
    return GetFileAttributesW(device::host::Widened(path).c_str());
}

// Takes the form with a separator only: "C:\\" passes, "C:" does not. MakeFolder therefore appends
// one before it asks.
bool IsDriveRoot(std::string_view path) {
    return path.size() == 3 && path[1] == ':' && device::host::IsSeparator(path[2]);
}

}  // namespace

namespace device::host {

bool Exists(const std::string& path) {
    return AttributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsReadableFile(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return false;
    }
    // Attributes do not tell whether this user may read the file; opening it does. Sharing reads,
    // writes and deletion keeps the test from failing merely because another program has the file
    // open for writing.
    const HANDLE file = CreateFileW(Widened(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool onDisk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return onDisk;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

PathKind KindOf(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return PathKind::Missing;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return PathKind::Folder;
    }
    return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? PathKind::Other : PathKind::File;
}

// An empty folder stands for the root of the current drive. "C:\\data" is searched as
// "C:\\data\\*" and "C:\\" as "C:\\*". When the listing breaks off midway the result is false, but
// names keeps the entries found so far.
bool ReadFolder(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    std::wstring pattern = Widened(folder.empty() ? "\\" : folder);
    // This must come before the wildcard is added: an empty pattern would become "\\*" and list
    // the drive's root instead of failing.
    if (pattern.empty()) {
        KeepLastError("the folder's name is not UTF-8");
        return false;
    }
    if (!IsSeparator(folder.empty() ? '\\' : folder.back())) {
        pattern += L'\\';
    }
    pattern += L'*';
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        // A drive's root that holds nothing has no entry at all, not even ".".
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND && IsFolder(folder.empty() ? "\\" : folder)) {
            return true;
        }
        // IsFolder may have changed the thread's last error, so the search's own number is put
        // back for KeepLastError to read.
        SetLastError(error);
        KeepLastError();
        return false;
    }
    do {
        const std::wstring_view name(entry.cFileName);
        // A name with an unpaired surrogate has no UTF-8: no path of the program can name it.
        std::string narrowed = Narrowed(name);
        if (name != L"." && name != L".." && !narrowed.empty()) {
            names.push_back(std::move(narrowed));
        }
    } while (FindNextFileW(search, &entry));
    // FindNextFileW returns false both at the end and on failure; only its error number tells them
    // apart, and it must be read before FindClose can change it.
    const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
    if (!complete) {
        KeepLastError();
    }
    FindClose(search);
    return complete;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// "C:data" is not absolute, since it is resolved against the current folder of drive C.
bool IsAbsolute(std::string_view path) {
    // A drive's root, a UNC or device path, or a path from the current drive's root: none of
    // them has the current folder put in front.
    const bool drive = path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]);
    return drive || (!path.empty() && IsSeparator(path.front()));
}

std::string CurrentFolder() {
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::wstring here(length, L'\0');
    const DWORD got = length == 0 ? 0 : GetCurrentDirectoryW(length, here.data());
    // The first call counts the terminating null, the second does not: "C:\\a" gives 5, then 4. A
    // result of 5 or more means that the current folder changed to a longer one between the calls.
    if (got == 0 || got >= length) {
        return {};
    }
    here.resize(got);
    return Narrowed(here);
}

// Works on the text alone, so the path need not exist. If it cannot be widened or resolved, it
// comes back unchanged.
std::string FullPath(const std::string& path) {
    const std::wstring wide = Widened(path);
    if (wide.empty()) {
        return path;
    }
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    const DWORD got =
        length == 0 ? 0 : GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    if (got == 0 || got >= length) {
        return path;
    }
    full.resize(got);
    return Narrowed(full);
}

// Compares what the paths lead to, not their spelling. An error, such as a missing folder, counts
// as not the same.
bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(Widened(a)),
                                       std::filesystem::path(Widened(b)), error) &&
           !error;
}

// An empty result means that the folder can be listed; otherwise the text says what is wrong.
std::string FolderProblem(const std::string& folder) {
    const DWORD attributes = AttributesOf(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return "no such folder";
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return "not a folder";
    }
    std::wstring pattern = Widened(folder) + L"\\*";
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    // Starting a listing reveals denied access, which the attributes do not show. "File not found"
    // is no problem here: an empty drive root has no entries.
    if (search == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND) {
        KeepLastError();
        return "cannot read the folder (" + LastError() + ")";
    }
    if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
    }
    return {};
}

bool MakeFolder(const std::string& folder) {
    // A drive's root ("C:", "C:\\") is there already; the user's own folders are private to
    // the user.
    if (Exists(folder) || IsDriveRoot(folder + "\\")) {
        return true;
    }
    // Another process may create the folder after the check above, so finding it there now is
    // success too.
    if (CreateDirectoryW(Widened(folder).c_str(), nullptr) ||
        GetLastError() == ERROR_ALREADY_EXISTS) {
        return true;
    }
    KeepLastError();
    return false;
}

// Unlike MakeFolder, this fails when the name is already taken, so true means that this call made
// the folder.
bool CreateFolder(const std::string& folder) {
    if (CreateDirectoryW(Widened(folder).c_str(), nullptr)) {
        return true;
    }
    KeepLastError();
    return false;
}

bool RemoveFile(const std::string& path) {
    if (DeleteFileW(Widened(path).c_str())) {
        return true;
    }
    const DWORD error = GetLastError();
    // The file being gone is what the caller wants, so a missing file or parent folder counts as
    // success.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return true;
    }
    KeepLastError();
    return false;
}

}  // namespace device::host
