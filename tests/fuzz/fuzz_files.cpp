/*
 * Gives the process a scratch folder and fills it with files made from the input. The first call
 * to Folder makes the folder and registers its removal at exit; later calls return the same path.
 * WriteFile opens the host path but returns the backslash form, while SplitParts touches no file
 * and returns views into the caller's bytes.
 */
#include "fuzz/fuzz_files.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace fuzz {

namespace {

constexpr std::string_view kPartMarker = "\n--8<--\n";

std::string MakeFolder() {
    const bool inMemory = access("/dev/shm", W_OK) == 0;
    // mkdtemp fills in the X's inside pattern itself and made points there, so the return copies
    // the path out before pattern goes.
    std::string pattern = std::string(inMemory ? "/dev/shm" : "/tmp") + "/oraculix-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    if (made == nullptr) {
        std::perror("oraculix-fuzz: cannot make a folder");
        std::abort();
    }
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    });
    return made;
}

}  // namespace

const std::string& Folder() {
    // Never destroyed: the clean-up at exit still needs it.
    static const std::string* folder = new std::string(MakeFolder());
    return *folder;
}

std::string DevicePath(const std::string& name) {
    std::string path = Folder() + "/" + name;
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
}

std::string WriteFile(const std::string& name, std::string_view bytes) {
    const std::string host = Folder() + "/" + name;
    std::FILE* file = std::fopen(host.c_str(), "wb");
    if (file == nullptr ||
        (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())) {
        std::perror("oraculix-fuzz: cannot write a file");
        std::abort();
    }
    std::fclose(file);
    return DevicePath(name);
}

std::vector<std::string_view> SplitParts(const std::uint8_t* data, std::size_t size,
                                         std::size_t count) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    // Stops one part short of count, so further markers stay in the last part. With count 3, "a",
    // a marker and "b" give "a", "b" and an empty view.
    while (parts.size() + 1 < count) {
        const std::size_t marker = rest.find(kPartMarker);
        if (marker == std::string_view::npos) {
            break;
        }
        parts.push_back(rest.substr(0, marker));
        rest.remove_prefix(marker + kPartMarker.size());
    }
    parts.push_back(rest);
    parts.resize(count);
    return parts;
}

}  // namespace fuzz
