/*
 * Builds little-endian file contents in memory, the wider writers going through the narrower ones,
 * and writes a finished buffer to disk whole, reporting a failure on stderr and by false.
 */
#include "skintool/bytes.h"

#include <cstdio>

namespace skintool {

void ByteWriter::U16(std::uint16_t value) {
    // Low byte first: 0x1234 goes out as 34, then 12.
    U8(static_cast<std::uint8_t>(value));
    U8(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value));
    U16(static_cast<std::uint16_t>(value >> 16));
}

void ByteWriter::Bytes(std::string_view text) {
    for (char c : text) {
        U8(static_cast<std::uint8_t>(c));
    }
}

void ByteWriter::Bytes(const std::vector<std::uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only at the close, so its result counts too; the file is
    // closed even after a short write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "writing %s failed\n", path.c_str());
        return false;
    }
    return true;
}

bool WriteFile(const std::string& path, std::string_view text) {
    return WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace skintool
