/*
 * Opens a host file for reading, records what identifies it, and reads pieces of it at given
 * offsets. The constructor keeps a handle only for a file on a disk; its early returns set neither
 * handle_ nor identity_, and the destructor closes only what IsOpen() reports. ReadOnce is given
 * its offset on each call, so it does not depend on where an earlier read stopped.
 */
#include <windows.h>

#include <algorithm>

#include "device/host/file.h"
#include "device/host/primitives.h"
#include "device/host/text.h"

namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
// High 1 and low 2 give 4294967298.
std::int64_t Joined(DWORD high, DWORD low) {
    return static_cast<std::int64_t>((std::uint64_t{high} << 32) | low);
}

}  // namespace

namespace device {

HostFile::HostFile(const std::string& hostPath) {
    if (hostPath.empty()) {
        return;
    }
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open; a pipe, console or other
    // device does, and is turned away below like every other file that is not on a disk.
    const HANDLE file = CreateFileW(host::Widened(hostPath).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(file);
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    const std::int64_t written = Joined(information.ftLastWriteTime.dwHighDateTime,
                                        information.ftLastWriteTime.dwLowDateTime);
    identity_ = {
        information.dwVolumeSerialNumber,
        static_cast<std::uint64_t>(Joined(information.nFileIndexHigh, information.nFileIndexLow)),
        Joined(information.nFileSizeHigh, information.nFileSizeLow), written * 100};
}

HostFile::~HostFile() {
    if (IsOpen()) {
        CloseHandle(AsHandle(handle_));
    }
}

namespace host {

std::int64_t ReadOnce(std::intptr_t file, std::int64_t offset, void* buffer, std::size_t count) {
    const auto at = static_cast<std::uint64_t>(offset);
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(at >> 32);
    // At most 1 GiB is asked for, so the number fits a DWORD. A larger request comes back short,
    // and the caller must read on from there.
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(AsHandle(file), buffer, ask, &got, &position)) {
        // With a position given, Windows reports a read starting at or past the end as an error;
        // here that is 0 bytes, and -1 means another failure.
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    }
    return got;
}

}  // namespace host

}  // namespace device
