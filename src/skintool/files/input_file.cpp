#include "skintool/files/input_file.h"

#include "device/host/file.h"
#include "device/host/host.h"

namespace skintool {

std::string SizeText(std::int64_t bytes) {
    if (bytes >= 1024 * 1024) {
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    }
    if (bytes >= 1024) {
        return std::to_string(bytes / 1024) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

bool IsReadableFolder(const std::string& path) {
    std::vector<std::string> names;
    return device::host::ReadFolder(path, names);
}

bool CheckInputFile(const std::string& path, std::int64_t largest, const std::string& use,
                    std::string& why) {
    const device::HostFile file(path);
    if (!file.IsOpen()) {
        why = "not a file that can be read";
        return false;
    }
    if (file.Size() > largest) {
        why = "is " + SizeText(file.Size()) + ", more than " + use + " (" + SizeText(largest) + ")";
        return false;
    }
    return true;
}

bool ReadInputFile(const std::string& path, std::int64_t largest, const std::string& use,
                   std::vector<std::uint8_t>& bytes, std::string& why) {
    if (!CheckInputFile(path, largest, use, why)) {
        return false;
    }
    if (!device::ReadWholeHostFile(path, static_cast<std::size_t>(largest), bytes)) {
        why = "cannot be read whole";
        return false;
    }
    return true;
}

}  // namespace skintool
