#include "skintool/formats/picture_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "device/bmp_file.h"
#include "device/host/file.h"
#include "device/little_endian.h"
#include "skintool/formats/bmp_writer.h"
#include "skintool/formats/rgba_image.h"

// The kit converts no picture that the program would refuse to load: the limits are one.
static_assert(skintool::kMostPicturePixels == device::kMostBmpPixels);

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
        // A marker may be led by any number of fill bytes 0xFF, as libjpeg reads it.
        if (marker[1] == 0xFF) {
            at += 1;
            continue;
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

// The headers of a .bmp: the Windows one (40 bytes or more), whose width must be positive and
// whose height is negative for rows stored top-down, or the OS/2 1.x one of 12 bytes with
// unsigned 16-bit sizes. A header not all there gives no size.
void BmpFormat(const std::uint8_t* head, std::int64_t got, PictureFormat& format) {
    format.isBmp = true;
    format.kind = PictureKind::Bmp;
    constexpr std::int64_t kSizeEnd = bmp::kInfoSize + 4;
    const std::uint32_t infoSize = got >= kSizeEnd ? device::ReadU32(head + bmp::kInfoSize) : 0;
    const std::int64_t needed =
        got < kSizeEnd ? kSizeEnd : bmp::kInfoSize + (infoSize == kOs2InfoSize ? 12 : 40);
    if (got < needed) {
        format.description = "a .bmp whose header is cut short (" + std::to_string(got) + " of " +
                             std::to_string(needed) + " bytes)";
        format.fault = "its header is cut short";
        return;
    }
    if (infoSize != kOs2InfoSize && infoSize < 40) {
        format.description =
            "a .bmp with a header of " + std::to_string(infoSize) + " bytes, which no .bmp has";
        format.fault = "its header is not one of a .bmp";
        return;
    }
    bool topDown = false;
    std::string kind;
    if (infoSize == kOs2InfoSize) {
        format.width = device::ReadU16(head + 18);
        format.height = device::ReadU16(head + 20);
        format.bitsPerPixel = device::ReadU16(head + 24);
        format.compression = 0;
        kind = "OS/2 ";
    } else {
        // Read unsigned, a width the format does not allow (above 2^31) is one too large.
        format.width = device::ReadU32(head + bmp::kWidth);
        const std::uint32_t height = device::ReadU32(head + bmp::kHeight);
        topDown = (height & 0x80000000u) != 0;
        format.height = topDown ? 0x100000000LL - height : height;
        format.bitsPerPixel = device::ReadU16(head + bmp::kBitCount);
        format.compression = static_cast<int>(device::ReadU32(head + bmp::kCompression));
    }
    format.description = "a " + std::to_string(format.bitsPerPixel) + "-bit " + kind + ".bmp " +
                         CompressionName(static_cast<std::uint32_t>(format.compression)) +
                         (topDown ? ", stored top-down" : "");
    if (format.width > 65535 || format.height > 65535 ||
        format.width * format.height > kMostPicturePixels) {
        format.fault = LargerThanLoaded(static_cast<unsigned long long>(format.width),
                                        static_cast<unsigned long long>(format.height));
    } else if (format.width == 0 || format.height == 0) {
        format.fault = "it holds no pixels";
        format.description +=
            " of " + std::to_string(format.width) + "x" + std::to_string(format.height) + " pixels";
    }
}

// Formats a skin author may have that the kit does not read, by their first bytes.
struct OtherFormat {
    std::size_t at;
    const char* bytes;
    std::size_t length;
    const char* description;
};

constexpr OtherFormat kOtherFormats[] = {
    {0, "<svg", 4, "an SVG drawing"},
    {0, "<?xml", 5, "an XML file (an SVG drawing?)"},
    {0, "\0\0\1\0", 4, "a Windows icon (.ico)"},
    {0, "8BPS", 4, "a Photoshop document (.psd)"},
    {0, "gimp xcf", 8, "a GIMP document (.xcf)"},
    {0, "qoif", 4, "a QOI picture"},
    {0, "\xFF\x0A", 2, "a JPEG XL picture"},
    {4, "ftypheic", 8, "a HEIF picture (.heic)"},
    {4, "ftypheix", 8, "a HEIF picture (.heic)"},
    {4, "ftypmif1", 8, "a HEIF picture (.heif)"},
    {4, "ftypavif", 8, "an AVIF picture"},
    {4, "jP  ", 4, "a JPEG 2000 picture"},
    {4, "JXL ", 4, "a JPEG XL picture"},
    {0, "%PDF", 4, "a PDF document"},
};

bool Holds(const std::uint8_t* head, std::int64_t got, std::size_t at, const char* bytes,
           std::size_t length) {
    return static_cast<std::size_t>(got) >= at + length &&
           std::memcmp(head + at, bytes, length) == 0;
}

// A Netpbm file: P1 to P7 then white space.
bool IsNetpbm(const std::uint8_t* head, std::int64_t got) {
    return got >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '7' &&
           (head[2] == ' ' || head[2] == '\n' || head[2] == '\r' || head[2] == '\t');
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
        format.kind = PictureKind::Png;
        format.width = got >= 24 ? BigEndian(head + 16, 4) : 0;
        format.height = got >= 24 ? BigEndian(head + 20, 4) : 0;
    } else if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
        format.description = "a JPEG picture";
        format.kind = PictureKind::Jpeg;
        JpegSize(file, format);
    } else if (got >= 10 && std::memcmp(head, "GIF8", 4) == 0) {
        format.description = "a GIF picture";
        format.kind = PictureKind::Gif;
        GifSize(file, head, format);
    } else if (got >= 12 && std::memcmp(head, "RIFF", 4) == 0 &&
               std::memcmp(head + 8, "WEBP", 4) == 0) {
        format.description = "a WebP picture";
        format.kind = PictureKind::Webp;
    } else if (got >= 4 &&
               (std::memcmp(head, "II*\0", 4) == 0 || std::memcmp(head, "MM\0*", 4) == 0)) {
        format.description = "a TIFF picture";
        format.kind = PictureKind::Tiff;
    } else if (got >= 2 && head[0] == 'B' && head[1] == 'M') {
        BmpFormat(head, got, format);
    } else {
        format.description = "not a picture the program knows";
        for (const OtherFormat& other : kOtherFormats) {
            if (Holds(head, got, other.at, other.bytes, other.length)) {
                format.description = other.description;
                format.kind = PictureKind::Other;
                break;
            }
        }
        if (IsNetpbm(head, got)) {
            format.description = "a Netpbm picture (.pbm, .pgm, .ppm)";
            format.kind = PictureKind::Other;
        }
    }
    return format;
}

}  // namespace skintool
