// Writers and readers of the .bmp files the skins use: 24-bit true colour (bitmaps) and
// 8-bit palette (font pictures). Both are uncompressed, stored bottom-up, each row padded
// to a multiple of 4 bytes, with a 40-byte information header.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace skintool {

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

// The complete file contents.
std::vector<std::uint8_t> EncodeBmp24(const Picture24& picture);
std::vector<std::uint8_t> EncodeBmp8(const Picture8& picture);

}  // namespace skintool
