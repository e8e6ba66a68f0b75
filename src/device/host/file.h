// Reading files of the host, the one way the device opens any of them (the host layer,
// host/*_file.cpp, opens and reads). Only regular files
// open; a FIFO, socket, device or folder (also one reached through a symbolic link) is a
// missing file, and neither opening nor reading can wait on anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace device {

// Tells one file from another while both are open: the same identity is the same content.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class HostFile {
  public:
    // Opens hostPath for reading when it is a regular file; IsOpen() tells.
    explicit HostFile(const std::string& hostPath);
    ~HostFile();
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    bool IsOpen() const { return handle_ != kClosed; }
    // The size when it was opened; 0 for a file that is not open.
    std::int64_t Size() const { return identity_.size; }
    const FileIdentity& Identity() const { return identity_; }
    // Reads up to count bytes from offset on: the number read (fewer at the end of the file,
    // 0 past it), or -1 on a read error or for a file that is not open.
    std::int64_t ReadAt(std::int64_t offset, void* buffer, std::size_t count) const;
    // Reads exactly count bytes from offset; false when fewer are there.
    bool ReadExactly(std::int64_t offset, void* buffer, std::size_t count) const;

  private:
    // The host's handle: a file descriptor on POSIX, a HANDLE on Windows.
    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t handle_ = kClosed;
    FileIdentity identity_;
};

// The whole regular file at hostPath into bytes. False, with bytes empty, when it does not
// open, is larger than largest bytes, or cannot be read (memory included).
bool ReadWholeHostFile(const std::string& hostPath, std::size_t largest,
                       std::vector<std::uint8_t>& bytes);

}  // namespace device
