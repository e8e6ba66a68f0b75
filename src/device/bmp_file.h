// The .bmp file format as the device's bitmap loader reads it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "device/buffer.h"
#include "device/host/file.h"
#include "device/types.h"

namespace device {

// ReadBmp refuses a picture of more pixels than this.
inline constexpr std::int64_t kMostBmpPixels = std::int64_t{16} * 1024 * 1024;

// A picture as SHLoadDIBitmap keeps it: rows bottom-up, each padded to a multiple of 4 bytes.
struct Picture {
    LONG width = 0;
    LONG height = 0;
    LONG stride = 0;
    WORD bitsPerPixel = 0;
    Buffer<std::uint8_t> bits;
    std::vector<std::uint32_t> colors;  // 0x00RRGGBB, for 8 bits per pixel or fewer
};

// Reads an uncompressed .bmp file of 1, 4, 8, 16, 24 or 32 bits per pixel, or a 32-bit one
// with bit-field masks (compression 3, or 6 with an alpha mask), whose pixels are then
// stored as blue, green, red and a zero byte, the masks' channels scaled to 8 bits and alpha
// dropped. Null for anything else (see SHLoadDIBitmap), and when the memory for
// its rows is not there.
std::unique_ptr<Picture> ReadBmp(const HostFile& file);

}  // namespace device
