/*
 * Builds complete reads on host::ReadOnce, which may deliver fewer bytes than asked: ReadAt
 * repeats it until the count is met or nothing more comes, and the other functions rest on ReadAt.
 */
#include "device/host/file.h"

#include "device/host/primitives.h"

namespace device {

std::int64_t HostFile::ReadAt(std::int64_t offset, void* buffer, std::size_t count) const {
    if (!IsOpen() || offset < 0) {
        return -1;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const std::int64_t got = host::ReadOnce(handle_, offset + static_cast<std::int64_t>(done),
                                                bytes + done, count - done);
        // An error after some bytes still gives -1, although the buffer already holds those bytes.
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

bool HostFile::ReadExactly(std::int64_t offset, void* buffer, std::size_t count) const {
    return ReadAt(offset, buffer, count) == static_cast<std::int64_t>(count);
}

bool ReadWholeHostFile(const std::string& hostPath, std::size_t largest,
                       std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    const HostFile file(hostPath);
    // The size is checked before the resize, so a file above the bound allocates nothing; the
    // negative test must come before the unsigned cast.
    if (!file.IsOpen() || file.Size() < 0 || static_cast<std::uint64_t>(file.Size()) > largest) {
        return false;
    }
    const auto size = static_cast<std::size_t>(file.Size());
    bytes.resize(size);
    // A file that shrank since it was opened reads as what is left.
    const std::int64_t got = file.ReadAt(0, bytes.data(), size);
    if (got < 0) {
        bytes.clear();
        return false;
    }
    bytes.resize(static_cast<std::size_t>(got));
    return true;
}

}  // namespace device
