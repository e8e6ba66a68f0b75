#include "device/bmp_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "device/little_endian.h"

namespace device {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kLargestInfoHeader = 124;
constexpr std::uint32_t kMasksInHeader = 52;  // the info headers that carry the masks
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

// One colour channel of a bit-field pixel: where its bits lie and how many there are.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t largest = 0;  // the channel's value with all its bits set

    // False for a mask whose bits are not side by side.
    bool Set(std::uint32_t bits) {
        mask = bits;
        if (bits == 0) {
            return true;
        }
        shift = std::countr_zero(bits);
        const std::uint32_t value = bits >> shift;
        if ((value & (value + 1)) != 0) {
            return false;
        }
        largest = value;
        return true;
    }

    std::uint8_t Scaled(std::uint32_t pixel) const {
        if (mask == 0) {
            return 0;
        }
        const std::uint64_t value = (pixel & mask) >> shift;
        return static_cast<std::uint8_t>((value * 255 + largest / 2) / largest);
    }
};

// What the headers say, checked against each other and against the file's size.
struct Layout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    std::uint16_t bitsPerPixel = 0;
    std::int64_t stride = 0;
    std::int64_t colorCount = 0;
    std::int64_t colorsOffset = 0;
    std::int64_t pixelsOffset = 0;
    bool bitFields = false;
    Channel red, green, blue;
};

bool IsKnownInfoHeaderSize(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == kLargestInfoHeader;
}

bool IsKnownBitCount(std::uint16_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The masks of red, green and blue lie in the info header from offset 40 on when it is long
// enough to hold them, otherwise right after it (followed there by the alpha mask for
// compression 6), where they push the colour table back.
bool ReadMasks(const std::uint8_t* header, std::int64_t headerBytes, std::uint32_t infoSize,
               std::uint32_t compression, Layout& layout) {
    const std::int64_t masksAt = kFileHeaderSize + 40;
    if (infoSize < kMasksInHeader) {
        layout.colorsOffset += compression == kAlphaBitFields ? 16 : 12;
    }
    if (headerBytes < masksAt + 12) {
        return false;
    }
    layout.bitFields = true;
    return layout.red.Set(ReadU32(header + masksAt)) &&
           layout.green.Set(ReadU32(header + masksAt + 4)) &&
           layout.blue.Set(ReadU32(header + masksAt + 8));
}

// The file header is "BM", size, reserved, pixel offset (at 10); the info header at 14 holds
// its own size, width, height, planes (26), bits per pixel (28), compression (30) and the
// count of colours used (46).
bool ReadLayout(const std::uint8_t* header, std::int64_t headerBytes, std::int64_t fileSize,
                Layout& layout) {
    if (headerBytes < kFileHeaderSize + 40 || header[0] != 'B' || header[1] != 'M') {
        return false;
    }
    const std::uint32_t infoSize = ReadU32(header + 14);
    if (!IsKnownInfoHeaderSize(infoSize) || kFileHeaderSize + infoSize > fileSize) {
        return false;
    }
    const auto width = static_cast<std::int32_t>(ReadU32(header + 18));
    const auto height = static_cast<std::int32_t>(ReadU32(header + 22));
    const std::uint16_t planes = ReadU16(header + 26);
    layout.bitsPerPixel = ReadU16(header + 28);
    const std::uint32_t compression = ReadU32(header + 30);
    const std::uint32_t colorsUsed = ReadU32(header + 46);
    const bool masked = compression == kBitFields || compression == kAlphaBitFields;
    if (planes != 1 || !IsKnownBitCount(layout.bitsPerPixel) ||
        (compression != kUncompressed && !(masked && layout.bitsPerPixel == 32))) {
        return false;
    }
    layout.width = width;
    layout.height = height < 0 ? -std::int64_t{height} : height;
    layout.topDown = height < 0;
    if (layout.width < 1 || layout.height < 1 || layout.width * layout.height > kMostBmpPixels) {
        return false;
    }
    layout.stride = (layout.width * layout.bitsPerPixel + 31) / 32 * 4;
    if (layout.bitsPerPixel <= 8) {
        const std::int64_t most = std::int64_t{1} << layout.bitsPerPixel;
        layout.colorCount = colorsUsed == 0 ? most : colorsUsed;
        if (layout.colorCount > most) {
            return false;
        }
    }
    layout.colorsOffset = kFileHeaderSize + infoSize;
    if (masked && !ReadMasks(header, headerBytes, infoSize, compression, layout)) {
        return false;
    }
    layout.pixelsOffset = ReadU32(header + 10);
    if (layout.pixelsOffset < layout.colorsOffset + layout.colorCount * 4) {
        return false;
    }
    return layout.pixelsOffset + layout.stride * layout.height <= fileSize;
}

bool ReadColors(const HostFile& file, const Layout& layout, Picture& picture) {
    std::vector<std::uint8_t> quads(static_cast<std::size_t>(layout.colorCount) * 4);
    if (!quads.empty() && !file.ReadExactly(layout.colorsOffset, quads.data(), quads.size())) {
        return false;
    }
    picture.colors.resize(static_cast<std::size_t>(layout.colorCount));
    for (std::size_t i = 0; i < picture.colors.size(); ++i) {
        const std::uint8_t* quad = &quads[i * 4];  // blue, green, red, unused
        picture.colors[i] = std::uint32_t{quad[2]} << 16 | std::uint32_t{quad[1]} << 8 | quad[0];
    }
    return true;
}

// Rows end up bottom-up whatever order the file keeps them in.
bool ReadRows(const HostFile& file, const Layout& layout, Picture& picture) {
    const auto stride = static_cast<std::size_t>(layout.stride);
    const auto rows = static_cast<std::size_t>(layout.height);
    if (!picture.bits.Allocate(stride * rows) ||
        !file.ReadExactly(layout.pixelsOffset, picture.bits.data(), picture.bits.size())) {
        return false;
    }
    if (layout.topDown) {
        std::uint8_t* bits = picture.bits.data();
        for (std::size_t low = 0, high = rows - 1; low < high; ++low, --high) {
            std::swap_ranges(bits + low * stride, bits + (low + 1) * stride, bits + high * stride);
        }
    }
    return true;
}

// Each 32-bit pixel becomes blue, green, red and a zero byte, as an uncompressed one is.
void UnpackBitFields(const Layout& layout, Picture& picture) {
    for (std::size_t at = 0; at + 4 <= picture.bits.size(); at += 4) {
        std::uint8_t* pixel = &picture.bits[at];
        const std::uint32_t value = ReadU32(pixel);
        pixel[0] = layout.blue.Scaled(value);
        pixel[1] = layout.green.Scaled(value);
        pixel[2] = layout.red.Scaled(value);
        pixel[3] = 0;
    }
}

}  // namespace

std::unique_ptr<Picture> ReadBmp(const HostFile& file) {
    std::uint8_t header[kFileHeaderSize + kLargestInfoHeader] = {};
    const std::int64_t headerBytes = file.ReadAt(0, header, sizeof header);
    Layout layout;
    if (!ReadLayout(header, headerBytes, file.Size(), layout)) {
        return nullptr;
    }
    auto picture = std::make_unique<Picture>();
    picture->width = static_cast<LONG>(layout.width);
    picture->height = static_cast<LONG>(layout.height);
    picture->stride = static_cast<LONG>(layout.stride);
    picture->bitsPerPixel = layout.bitsPerPixel;
    if (!ReadColors(file, layout, *picture) || !ReadRows(file, layout, *picture)) {
        return nullptr;
    }
    if (layout.bitFields) {
        UnpackBitFields(layout, *picture);
    }
    return picture;
}

}  // namespace device
