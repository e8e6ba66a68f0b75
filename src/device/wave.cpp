/*
 * Walks the chunks from the RIFF header to the first "data" chunk, checking each size before
 * stepping over it.
 */
#include "device/wave.h"

#include <cstring>

#include "device/little_endian.h"

namespace device {

namespace {

constexpr std::size_t kChunkHeader = 8;
constexpr std::uint32_t kSmallestFormat = 16;

bool IsId(const std::uint8_t* bytes, const char* id) {
    return std::memcmp(bytes, id, 4) == 0;
}

}  // namespace

std::size_t WaveLength(const std::uint8_t* bytes, std::size_t size) {
    if (bytes == nullptr || size < 12 || !IsId(bytes, "RIFF") || !IsId(bytes + 8, "WAVE")) {
        return 0;
    }
    // Added in 64 bits, since a size field near 0xFFFFFFFF would wrap in 32 and pass as a short
    // file.
    const std::uint64_t length = std::uint64_t{ReadU32(bytes + 4)} + kChunkHeader;
    if (length > size) {
        return 0;
    }
    const auto end = static_cast<std::size_t>(length);
    bool format = false;
    for (std::size_t at = 12; at + kChunkHeader <= end;) {
        const std::uint32_t chunkSize = ReadU32(bytes + at + 4);
        // The loop condition keeps this subtraction from going below zero.
        if (chunkSize > end - at - kChunkHeader) {
            return 0;
        }
        if (IsId(bytes + at, "fmt ")) {
            // A later "fmt " chunk overrides an earlier one, so the last before "data" decides.
            format = chunkSize >= kSmallestFormat;
        } else if (IsId(bytes + at, "data")) {
            return format ? end : 0;
        }
        // Chunks start at even offsets; the pad byte of a last odd chunk may be missing.
        at += kChunkHeader + chunkSize + (chunkSize & 1u);
    }
    return 0;
}

}  // namespace device
