#include "skintool/formats/picture_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "device/host/file.h"
#include "device/little_endian.h"
#include "skintool/formats/bmp_writer.h"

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

std::uint32_t BigEndian(const std::uint8_t* b, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value = value << 8 | b[i];
    }
    return value;
}

// Segments before the frame header are a few (application data, tables); a file that has
// not reached it after this many is not one to measure.
constexpr int kMostJpegSegments = 256;
constexpr std::uint32_t kOs2InfoSize = 12;
// An extension of a GIF is data in blocks of up to 255 bytes; a comment or application
// block longer than 16 MiB is not looked through.
constexpr int kMostGifSubBlocks = 65536;

// The frame header of a JPEG: the first SOFn marker's height and width.
void JpegSize(const device::HostFile& file, PictureFormat& format) {
    std::int64_t at = 2;
    std::uint8_t marker[9];
    for (int segment = 0; segment < kMostJpegSegments && file.ReadExactly(at, marker, 4);
         ++segment) {
        if (marker[0] != 0xFF) {
            return;
        }
        const unsigned kind = marker[1];
        const std::uint32_t length = BigEndian(marker + 2, 2);
        const bool frame =
            kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
        if (frame) {
            if (file.ReadExactly(at + 4, marker + 4, 5)) {
                format.height = BigEndian(marker + 5, 2);
                format.width = BigEndian(marker + 7, 2);
            }
            return;
        }
        if (length < 2) {
            return;
        }
        at += 2 + length;
    }
}

// A GIF's logical screen, and its first image, which may claim more than the screen: the
// size a decoder makes is the larger of the two; 0 x 0 when the first image is not found.
void GifSize(const device::HostFile& file, const std::uint8_t* head, PictureFormat& format) {
    format.width = head[6] | head[7] << 8;
    format.height = head[8] | head[9] << 8;
    std::int64_t at = 13 + ((head[10] & 0x80) != 0 ? 3 * (2 << (head[10] & 7)) : 0);
    const long long screenWidth = format.width;
    const long long screenHeight = format.height;
    // Unknown until the first image is found.
    format.width = 0;
    format.height = 0;
    std::uint8_t block[10];
    for (int blocks = 0; blocks < kMostJpegSegments && file.ReadExactly(at, block, 1); ++blocks) {
        if (block[0] == 0x2C && file.ReadExactly(at, block, 10)) {
            format.width = std::max<long long>(
                screenWidth, (block[1] | block[2] << 8) + (block[5] | block[6] << 8));
            format.height = std::max<long long>(
                screenHeight, (block[3] | block[4] << 8) + (block[7] | block[8] << 8));
            return;
        }
        if (block[0] != 0x21) {
            return;
        }
        // An extension: its label, then sub-blocks each led by its length, up to an empty one.
        at += 2;
        std::uint8_t length = 0;
        int sub = 0;
        for (; sub < kMostGifSubBlocks && file.ReadExactly(at, &length, 1) && length != 0; ++sub) {
            at += 1 + length;
        }
        if (sub == kMostGifSubBlocks) {
            return;
        }
        at += 1;
    }
}

// The headers of a .bmp: the Windows one, or the OS/2 1.x one of 12 bytes with 16-bit sizes.
void BmpFormat(const std::uint8_t* head, PictureFormat& format) {
    format.isBmp = true;
    std::int32_t height = 0;
    std::string kind;
    if (device::ReadU32(head + bmp::kInfoSize) == kOs2InfoSize) {
        format.width = device::ReadU16(head + 18);
        height = device::ReadU16(head + 20);
        format.bitsPerPixel = device::ReadU16(head + 24);
        format.compression = 0;
        kind = "OS/2 ";
    } else {
        format.width = static_cast<std::int32_t>(device::ReadU32(head + bmp::kWidth));
        height = static_cast<std::int32_t>(device::ReadU32(head + bmp::kHeight));
        format.bitsPerPixel = device::ReadU16(head + bmp::kBitCount);
        format.compression = static_cast<int>(device::ReadU32(head + bmp::kCompression));
    }
    format.height = height < 0 ? -static_cast<long long>(height) : height;
    format.description = "a " + std::to_string(format.bitsPerPixel) + "-bit " + kind + ".bmp " +
                         CompressionName(static_cast<std::uint32_t>(format.compression)) +
                         (height < 0 ? ", stored top-down" : "");
}

}  // namespace

PictureFormat DescribePicture(const std::string& hostPath) {
    PictureFormat format;
    const device::HostFile file(hostPath);
    std::uint8_t head[54] = {};
    const std::int64_t got = file.ReadAt(0, head, sizeof head);
    if (got < 0) {
        format.description = "a file that cannot be read";
        return format;
    }
    format.readable = true;
    if (got == 0) {
        format.empty = true;
        format.description = "an empty file";
        return format;
    }
    if (got >= 8 && std::memcmp(head, "\x89PNG\r\n\x1A\n", 8) == 0) {
        format.description = "a PNG picture";
        format.isPng = true;
        format.width = got >= 24 ? BigEndian(head + 16, 4) : 0;
        format.height = got >= 24 ? BigEndian(head + 20, 4) : 0;
    } else if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
        format.description = "a JPEG picture";
        JpegSize(file, format);
    } else if (got >= 10 && std::memcmp(head, "GIF8", 4) == 0) {
        format.description = "a GIF picture";
        GifSize(file, head, format);
    } else if (got >= 30 && head[0] == 'B' && head[1] == 'M') {
        BmpFormat(head, format);
    } else {
        format.description = "not a picture the program knows";
    }
    return format;
}

}  // namespace skintool
