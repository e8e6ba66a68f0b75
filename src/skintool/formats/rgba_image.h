// A decoded picture as the kit's readers give it, and the signature they share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skintool {

// 8-bit RGBA pixels, top row first.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
};

// A reader of one format: decodes the file held in bytes, of at most mostPixels pixels, into
// image. Each one reads the size from the header and refuses a picture above mostPixels before
// it allocates anything for its pixels, so that what it holds is bounded by mostPixels and the
// file, whatever the header claims. False, with why set to the library's reason (never printed
// by the library itself), when it cannot.
using PictureReader = bool (*)(const std::vector<std::uint8_t>& bytes, long long mostPixels,
                               RgbaImage& image, std::string& why);

// The reason given for a picture above the limit: "WIDTHxHEIGHT is larger than ...".
std::string LargerThanLoaded(unsigned long long width, unsigned long long height);

}  // namespace skintool
