/*
 * Puts numbers into a growing byte buffer and takes them out again, low byte first, and moves
 * whole files between disk and memory. Wider values are built from the narrower calls, so the
 * bounds check in the single-byte read covers them too. The reader keeps a reference to the
 * caller's vector, which must outlive it and stay unchanged in size.
 */
#include "common/bytes.h"

#include <cstdio>

namespace tools {

void ByteWriter::U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value));
    U8(static_cast<std::uint8_t>(value >> 8));
}

// The low half goes first: 0x12345678 becomes 78 56 34 12.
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

std::uint8_t ByteReader::U8() {
    if (position >= bytes.size()) {
        // ok is not set back to true by any later call, so one check after a series of reads is
        // enough.
        ok = false;
        return 0;
    }
    return bytes[position++];
}

std::uint16_t ByteReader::U16() {
    // Reading low in its own statement fixes the order; within one expression the two U8 calls
    // could run either way round.
    const std::uint16_t low = U8();
    return static_cast<std::uint16_t>(low | U8() << 8);
}

std::uint32_t ByteReader::U32() {
    const std::uint32_t low = U16();
    // The high half is widened first, since a 16-bit value would be promoted to int and could
    // shift into the sign bit.
    return low | std::uint32_t{U16()} << 16;
}

void ByteReader::Skip(std::size_t count) {
    // Comparing with what is left avoids the wraparound that position + count could suffer.
    // position stays at or below the size, so the subtraction cannot wrap.
    if (count > bytes.size() - position) {
        ok = false;
        position = bytes.size();
        return;
    }
    position += count;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered data may reach the disk only at fclose, so its result counts as part of the write.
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

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    bytes.clear();
    std::uint8_t chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // Appends just the bytes received, as the last chunk is usually short.
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    return true;
}

}  // namespace tools
