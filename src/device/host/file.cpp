#include "device/host/file.h"

namespace device {

bool HostFile::ReadExactly(std::int64_t offset, void* buffer, std::size_t count) const {
    return ReadAt(offset, buffer, count) == static_cast<std::int64_t>(count);
}

bool ReadWholeHostFile(const std::string& hostPath, std::size_t largest,
                       std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    const HostFile file(hostPath);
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
