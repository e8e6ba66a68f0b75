#include "device/gdi.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "device/host_file.h"
#include "device/internal.h"
#include "device/little_endian.h"
#include "device/paths.h"

namespace {

using device::ReadU16;
using device::ReadU32;

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kLargestInfoHeader = 124;
constexpr std::int64_t kMaxPixels = std::int64_t{16} * 1024 * 1024;
constexpr std::uint32_t kUncompressed = 0;

struct DeviceBitmap {
    LONG width = 0;
    LONG height = 0;
    LONG stride = 0;
    WORD bitsPerPixel = 0;
    std::vector<std::uint8_t> bits;
    std::vector<std::uint32_t> colors;
};

std::unordered_map<HGDIOBJ, std::unique_ptr<DeviceBitmap>>& LiveBitmaps() {
    static std::unordered_map<HGDIOBJ, std::unique_ptr<DeviceBitmap>> bitmaps;
    return bitmaps;
}

DeviceBitmap* FindBitmap(HGDIOBJ object) {
    auto& bitmaps = LiveBitmaps();
    auto found = bitmaps.find(object);
    return found == bitmaps.end() ? nullptr : found->second.get();
}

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
};

bool IsKnownInfoHeaderSize(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == kLargestInfoHeader;
}

bool IsKnownBitCount(std::uint16_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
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
    const std::int32_t width = static_cast<std::int32_t>(ReadU32(header + 18));
    const std::int32_t height = static_cast<std::int32_t>(ReadU32(header + 22));
    const std::uint16_t planes = ReadU16(header + 26);
    layout.bitsPerPixel = ReadU16(header + 28);
    const std::uint32_t compression = ReadU32(header + 30);
    const std::uint32_t colorsUsed = ReadU32(header + 46);
    if (planes != 1 || !IsKnownBitCount(layout.bitsPerPixel) || compression != kUncompressed) {
        return false;
    }
    layout.width = width;
    layout.height = height < 0 ? -std::int64_t{height} : height;
    layout.topDown = height < 0;
    if (layout.width < 1 || layout.height < 1 || layout.width * layout.height > kMaxPixels) {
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
    layout.pixelsOffset = ReadU32(header + 10);
    if (layout.pixelsOffset < layout.colorsOffset + layout.colorCount * 4) {
        return false;
    }
    return layout.pixelsOffset + layout.stride * layout.height <= fileSize;
}

bool ReadColors(const device::HostFile& file, const Layout& layout, DeviceBitmap& bitmap) {
    std::vector<std::uint8_t> quads(static_cast<std::size_t>(layout.colorCount) * 4);
    if (!quads.empty() && !file.ReadExactly(layout.colorsOffset, quads.data(), quads.size())) {
        return false;
    }
    bitmap.colors.resize(static_cast<std::size_t>(layout.colorCount));
    for (std::size_t i = 0; i < bitmap.colors.size(); ++i) {
        const std::uint8_t* quad = &quads[i * 4];  // blue, green, red, unused
        bitmap.colors[i] = std::uint32_t{quad[2]} << 16 | std::uint32_t{quad[1]} << 8 | quad[0];
    }
    return true;
}

// Rows end up bottom-up whatever order the file keeps them in.
bool ReadRows(const device::HostFile& file, const Layout& layout, DeviceBitmap& bitmap) {
    const auto stride = static_cast<std::size_t>(layout.stride);
    const auto rows = static_cast<std::size_t>(layout.height);
    bitmap.bits.resize(stride * rows);
    if (!file.ReadExactly(layout.pixelsOffset, bitmap.bits.data(), bitmap.bits.size())) {
        return false;
    }
    if (layout.topDown) {
        std::vector<std::uint8_t> row(stride);
        for (std::size_t low = 0, high = rows - 1; low < high; ++low, --high) {
            std::memcpy(row.data(), &bitmap.bits[low * stride], stride);
            std::memcpy(&bitmap.bits[low * stride], &bitmap.bits[high * stride], stride);
            std::memcpy(&bitmap.bits[high * stride], row.data(), stride);
        }
    }
    return true;
}

std::unique_ptr<DeviceBitmap> LoadFile(const device::HostFile& file) {
    std::uint8_t header[kFileHeaderSize + kLargestInfoHeader] = {};
    const std::int64_t headerBytes = file.ReadAt(0, header, sizeof header);
    Layout layout;
    if (!ReadLayout(header, headerBytes, file.Size(), layout)) {
        return nullptr;
    }
    auto bitmap = std::make_unique<DeviceBitmap>();
    bitmap->width = static_cast<LONG>(layout.width);
    bitmap->height = static_cast<LONG>(layout.height);
    bitmap->stride = static_cast<LONG>(layout.stride);
    bitmap->bitsPerPixel = layout.bitsPerPixel;
    if (!ReadColors(file, layout, *bitmap) || !ReadRows(file, layout, *bitmap)) {
        return nullptr;
    }
    return bitmap;
}

}  // namespace

HBITMAP SHLoadDIBitmap(LPCWSTR fileName) {
    if (fileName == nullptr) {
        return nullptr;
    }
    const device::HostFile file(device::HostPath(fileName));
    if (!file.IsOpen()) {
        return nullptr;
    }
    // A picture that does not fit the memory is a picture that does not load.
    try {
        std::unique_ptr<DeviceBitmap> bitmap = LoadFile(file);
        if (!bitmap) {
            return nullptr;
        }
        auto handle = reinterpret_cast<HBITMAP>(bitmap.get());
        LiveBitmaps().emplace(handle, std::move(bitmap));
        return handle;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int GetObjectW(HGDIOBJ object, int size, void* buffer) {
    DeviceBitmap* bitmap = FindBitmap(object);
    if (bitmap == nullptr) {
        return 0;
    }
    if (buffer == nullptr) {
        return sizeof(BITMAP);
    }
    if (size < static_cast<int>(sizeof(BITMAP))) {
        return 0;
    }
    const BITMAP description = {0, bitmap->width,        bitmap->height,     bitmap->stride,
                                1, bitmap->bitsPerPixel, bitmap->bits.data()};
    std::memcpy(buffer, &description, sizeof description);
    return sizeof(BITMAP);
}

BOOL DeleteObject(HGDIOBJ object) {
    return LiveBitmaps().erase(object) == 1 ? TRUE : FALSE;
}

namespace device {

int BitmapColorTable(HBITMAP bitmap, std::uint32_t* entries, int capacity) {
    DeviceBitmap* found = FindBitmap(bitmap);
    if (found == nullptr || entries == nullptr || capacity < 1) {
        return 0;
    }
    int count = 0;
    for (std::uint32_t color : found->colors) {
        if (count == capacity) {
            break;
        }
        entries[count++] = color;
    }
    return count;
}

}  // namespace device
