/*
 * Tests input files by kind and size before their contents are loaded, and puts each refusal into
 * words. ReadInputFile goes through CheckInputFile, which turns to WhyUnreadable when the file
 * does not open. The reasons are phrases without a subject, such as "does not exist", so the
 * caller puts the path in front.
 */
#include "skintool/files/input_file.h"

#include "device/host/file.h"
#include "device/host/host.h"

namespace skintool {

std::string SizeText(std::int64_t bytes) {
    // The division drops the remainder, so 1536 bytes read as "1 KiB".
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

std::string WhyUnreadable(const std::string& path, bool folder) {
    using device::host::PathKind;
    // Called after an attempt to open has failed, so finding the wanted kind here means that it
    // exists but cannot be read.
    switch (device::host::KindOf(path)) {
        case PathKind::Missing:
            return "does not exist";
        case PathKind::Folder:
            return folder ? "is a folder that cannot be read" : "is a folder, not a file";
        case PathKind::File:
            return folder ? "is a file, not a folder" : "is a file that cannot be read";
        case PathKind::Other:
            break;
    }
    return "is not a regular file";
}

bool CheckInputFile(const std::string& path, std::int64_t largest, const std::string& use,
                    std::string& why) {
    const device::HostFile file(path);
    if (!file.IsOpen()) {
        why = WhyUnreadable(path, false);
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
    // The limit is passed again because this opens the path anew, and the file may have grown
    // since the check.
    if (!device::ReadWholeHostFile(path, static_cast<std::size_t>(largest), bytes)) {
        why = "cannot be read whole";
        return false;
    }
    return true;
}

}  // namespace skintool
