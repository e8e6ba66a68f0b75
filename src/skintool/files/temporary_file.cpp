/*
 * Keeps bytes in a uniquely named file for the life of the object; path stays empty if the file
 * could not be made or filled, and the destructor then removes nothing.
 */
#include "skintool/files/temporary_file.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace skintool {

TemporaryFile::TemporaryFile(std::string_view bytes) {
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder != nullptr && folder[0] == '/' ? folder : "/tmp") +
                          "/oraculix-skin-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkstemp needs a terminated, writable string, since it replaces the X's in place.
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        return;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes, so the loop goes on from done.
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    close(fd);
    if (done == bytes.size()) {
        path = name.data();
    } else {
        unlink(name.data());
    }
}

TemporaryFile::~TemporaryFile() {
    if (!path.empty()) {
        unlink(path.c_str());
    }
}

}  // namespace skintool
