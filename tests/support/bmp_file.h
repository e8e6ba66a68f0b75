// The one writer of .bmp files for the tests and the skin generators: the 14-byte file
// header, a 40-byte information header, the colour table and the pixel rows as given (already
// padded to 4 bytes, in stored order). Header-only, so that every test folder and every
// generator can use it without a library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bmp {

struct Header {
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: the rows are stored bottom-up
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t colorsUsed = 0;      // as the header says it; 0: the full table of the bit count
    bool statesImageSize = false;      // the image size field holds the rows' size, else 0
    std::uint32_t pixelsPerMetre = 0;  // both ways
};

inline void PutU16(std::string& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

inline void PutU32(std::string& bytes, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

// Offsets of the header fields.
constexpr std::size_t kFileSize = 2;
constexpr std::size_t kPixelOffset = 10;
constexpr std::size_t kInfoSize = 14;
constexpr std::size_t kWidth = 18;
constexpr std::size_t kHeight = 22;
constexpr std::size_t kPlanes = 26;
constexpr std::size_t kBitCount = 28;
constexpr std::size_t kCompression = 30;
constexpr std::size_t kImageSize = 34;
constexpr std::size_t kPixelsPerMetreX = 38;
constexpr std::size_t kPixelsPerMetreY = 42;
constexpr std::size_t kColorsUsed = 46;
constexpr std::size_t kHeadersSize = 54;

// colorTable holds 0x00RRGGBB entries, written blue, green, red, 0.
inline std::string Encode(const Header& header, const std::vector<std::uint32_t>& colorTable,
                          std::string_view storedRows) {
    std::string file(kHeadersSize + colorTable.size() * 4, '\0');
    file[0] = 'B';
    file[1] = 'M';
    PutU32(file, kFileSize, static_cast<std::uint32_t>(file.size() + storedRows.size()));
    PutU32(file, kPixelOffset, static_cast<std::uint32_t>(file.size()));
    PutU32(file, kInfoSize, 40);
    PutU32(file, kWidth, static_cast<std::uint32_t>(header.width));
    PutU32(file, kHeight, static_cast<std::uint32_t>(header.height));
    PutU16(file, kPlanes, 1);
    PutU16(file, kBitCount, header.bitsPerPixel);
    if (header.statesImageSize) {
        PutU32(file, kImageSize, static_cast<std::uint32_t>(storedRows.size()));
    }
    PutU32(file, kPixelsPerMetreX, header.pixelsPerMetre);
    PutU32(file, kPixelsPerMetreY, header.pixelsPerMetre);
    PutU32(file, kColorsUsed, header.colorsUsed);
    for (std::size_t i = 0; i < colorTable.size(); ++i) {
        PutU32(file, kHeadersSize + i * 4, colorTable[i] & 0xFFFFFF);
    }
    file.append(storedRows);
    return file;
}

}  // namespace bmp
