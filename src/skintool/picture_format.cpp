/*
 * Tells what kind of picture a file is, and its size, from its leading bytes and without decoding
 * any pixels. The signature picks the branch; PNG, GIF and .bmp keep their sizes at fixed places
 * in the first block read, while for a JPEG the file is walked marker by marker. A file that
 * cannot be opened or is empty returns early with a description of its own.
 */
#include "skintool/picture_format.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "device/little_endian.h"

namespace skintool {
namespace {

std::string CompressionName(std::uint32_t compression) {
    switch (compression) {
        case 0:
            return "uncompressed";
        case 1:
            return "RLE8-compressed";
        case 2:
            return "RLE4-compressed";
        case 3:
            return "with bit-field masks";
        case 4:
            return "holding a JPEG";
        case 5:
            return "holding a PNG";
        case 6:
            return "with alpha bit-field masks";
        default:
            return "of compression " + std::to_string(compression);
    }
}

// The most significant byte comes first: 01 E0 read as two bytes gives 480. The result holds four
// bytes at most.
std::uint32_t BigEndian(const std::uint8_t* b, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value = value << 8 | b[i];
    }
    return value;
}

// The frame header of a JPEG: the first SOFn marker's height and width.
void JpegSize(std::ifstream& file, PictureFormat& format) {
    // Reading the head of a file shorter than the buffer sets failbit, and seekg would then do
    // nothing. Offset 2 skips the start-of-image marker.
    file.clear();
    file.seekg(2);
    std::uint8_t marker[9];
    // Each segment opens with FF, its kind and a two-byte length.
    while (file.read(reinterpret_cast<char*>(marker), 4)) {
        if (marker[0] != 0xFF) {
            return;
        }
        const unsigned kind = marker[1];
        const std::uint32_t length = BigEndian(marker + 2, 2);
        // C0 to CF are frame headers, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding conditions).
        const bool frame =
            kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
        if (frame) {
            if (file.read(reinterpret_cast<char*>(marker + 4), 5)) {
                // Byte 4 is the sample precision; the height stands before the width.
                format.height = BigEndian(marker + 5, 2);
                format.width = BigEndian(marker + 7, 2);
            }
            return;
        }
        // The length counts its own two bytes. A smaller value is malformed, and the unsigned
        // subtraction below would wrap round.
        if (length < 2) {
            return;
        }
        // The two length bytes are already read: a length of 16 leaves 14 to skip to the next
        // marker.
        file.seekg(length - 2, std::ios::cur);
    }
}

}  // namespace

PictureFormat DescribePicture(const std::string& hostPath) {
    PictureFormat format;
    std::ifstream file(hostPath, std::ios::binary);
    if (!file) {
        format.description = "a file that cannot be read";
        return format;
    }
    format.readable = true;
    // Zero-filled, so a field beyond the end of a short file reads as 0.
    std::uint8_t head[54] = {};
    file.read(reinterpret_cast<char*>(head), sizeof head);
    const std::streamsize got = file.gcount();
    if (got == 0) {
        format.empty = true;
        format.description = "an empty file";
        return format;
    }
    if (got >= 8 && std::memcmp(head, "\x89PNG\r\n\x1A\n", 8) == 0) {
        format.description = "a PNG picture";
        // IHDR is the first chunk: after the 8-byte signature and the chunk's 4-byte length and
        // 4-byte type, the width is at 16 and the height at 20, which takes 24 bytes in all.
        format.width = got >= 24 ? BigEndian(head + 16, 4) : 0;
        format.height = got >= 24 ? BigEndian(head + 20, 4) : 0;
    } else if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
        format.description = "a JPEG picture";
        JpegSize(file, format);
    } else if (got >= 10 && std::memcmp(head, "GIF8", 4) == 0) {
        format.description = "a GIF picture";
        // GIF stores the low byte first: 40 01 gives 320.
        format.width = head[6] | head[7] << 8;
        format.height = head[8] | head[9] << 8;
    } else if (got >= 30 && head[0] == 'B' && head[1] == 'M') {
        format.isBmp = true;
        format.bitsPerPixel = device::ReadU16(head + 28);
        format.compression = static_cast<int>(device::ReadU32(head + 30));
        const std::int32_t height = static_cast<std::int32_t>(device::ReadU32(head + 22));
        format.width = static_cast<std::int32_t>(device::ReadU32(head + 18));
        // A negative height marks rows stored top-down. It is widened before the sign is turned,
        // since the lowest 32-bit value has no positive counterpart in 32 bits.
        format.height = height < 0 ? -static_cast<long long>(height) : height;
        format.description = "a " + std::to_string(format.bitsPerPixel) + "-bit .bmp " +
                             CompressionName(static_cast<std::uint32_t>(format.compression)) +
                             (height < 0 ? ", stored top-down" : "");
    } else {
        format.description = "not a picture the program knows";
    }
    return format;
}

}  // namespace skintool
