// The one writer of .bmp files, for the skin kit, the skin generators and the tests: the
// 14-byte file header, a 40-byte information header, the colour table and the pixel rows,
// uncompressed, stored bottom-up, each row padded to a multiple of 4 bytes. The skins use
// 24-bit true colour (bitmaps) and 8-bit palette (font pictures). The header layout and
// bmp::Encode are inline, so that every test folder can write a .bmp without linking the kit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bmp {

// The file as stored.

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

// Offsets of the header fields, for the readers of the headers and the tests that change them.
constexpr std::size_t kPixelOffset = 10;
constexpr std::size_t kInfoSize = 14;
constexpr std::size_t kWidth = 18;
constexpr std::size_t kHeight = 22;
constexpr std::size_t kPlanes = 26;
constexpr std::size_t kBitCount = 28;
constexpr std::size_t kCompression = 30;
constexpr std::size_t kColorsUsed = 46;

inline void Append16(std::string& bytes, std::uint16_t value) {
    bytes.append(2, '\0');
    PutU16(bytes, bytes.size() - 2, value);
}

inline void Append32(std::string& bytes, std::uint32_t value) {
    bytes.append(4, '\0');
    PutU32(bytes, bytes.size() - 4, value);
}

// colorTable holds 0x00RRGGBB entries, written blue, green, red, 0.
inline std::string Encode(const Header& header, const std::vector<std::uint32_t>& colorTable,
                          std::string_view storedRows) {
    constexpr std::uint32_t kHeadersSize = 14 + 40;
    const auto pixelOffset = static_cast<std::uint32_t>(kHeadersSize + colorTable.size() * 4);
    const auto rowsSize = static_cast<std::uint32_t>(storedRows.size());
    std::string file = "BM";
    Append32(file, pixelOffset + rowsSize);
    Append32(file, 0);  // two reserved words
    Append32(file, pixelOffset);
    Append32(file, 40);  // the information header's size
    Append32(file, static_cast<std::uint32_t>(header.width));
    Append32(file, static_cast<std::uint32_t>(header.height));
    Append16(file, 1);  // planes
    Append16(file, header.bitsPerPixel);
    Append32(file, 0);  // uncompressed
    Append32(file, header.statesImageSize ? rowsSize : 0);
    Append32(file, header.pixelsPerMetre);
    Append32(file, header.pixelsPerMetre);
    Append32(file, header.colorsUsed);
    Append32(file, 0);  // every colour is important
    for (const std::uint32_t color : colorTable) {
        Append32(file, color & 0xFFFFFF);
    }
    file.append(storedRows);
    return file;
}

}  // namespace bmp

namespace skintool {

// The pictures of the kit and the generators, written through bmp::Encode.

struct Rgb8 {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// A picture held top row first, left to right.
struct Picture24 {
    int width = 0;
    int height = 0;
    std::vector<Rgb8> pixels;
    Rgb8& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgb8& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct Picture8 {
    int width = 0;
    int height = 0;
    std::array<Rgb8, 256> palette{};
    std::vector<std::uint8_t> indices;  // top row first
    std::uint8_t& At(int x, int y) { return indices[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t At(int x, int y) const { return indices[static_cast<std::size_t>(y) * width + x]; }
};

Picture24 MakePicture24(int width, int height, Rgb8 fill);
Picture8 MakePicture8(int width, int height, std::uint8_t fill);

// The complete file contents, at 72 dots per inch, the image size stated.
std::vector<std::uint8_t> EncodeBmp24(const Picture24& picture);
std::vector<std::uint8_t> EncodeBmp8(const Picture8& picture);

}  // namespace skintool
