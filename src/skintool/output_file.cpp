/*
 * Writes a block of bytes to a ".part" file beside its destination, then has ReplaceFile rename it
 * into place. Both public writers pass through one helper, so text and binary data fail in the
 * same way.
 */
#include "skintool/output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "skintool/png_file.h"

namespace skintool {
namespace {

bool WriteBytes(const std::string& path, const void* data, std::size_t size, std::string& error) {
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    // An empty file skips fwrite, since data may then be null.
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // Kept now because fclose may change errno.
    const int savedErrno = errno;
    // fclose stands first so that it runs even after a failed write. It also flushes the buffer,
    // so a full disk may first show here.
    if (std::fclose(file) != 0 || !written) {
        error = std::strerror(written ? errno : savedErrno);
        std::remove(temporary.c_str());
        return false;
    }
    return ReplaceFile(temporary, path, error);
}

}  // namespace

bool WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes,
                std::string& error) {
    return WriteBytes(path, bytes.data(), bytes.size(), error);
}

bool WriteWhole(const std::string& path, const std::string& bytes, std::string& error) {
    return WriteBytes(path, bytes.data(), bytes.size(), error);
}

bool IsReadableFile(const std::string& path) {
    struct stat status {};
    // The type is tested before opening: a folder can open for reading, and opening a pipe could
    // wait for a writer.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

}  // namespace skintool
