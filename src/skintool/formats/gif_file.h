// GIF pictures through giflib: the first image, on the picture's screen, as 8-bit RGBA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "skintool/formats/rgba_image.h"

namespace skintool {

// Decodes the first image of the GIF file held in bytes onto its screen (what lies outside
// the image, and its transparent colour, has alpha 0), of at most mostPixels pixels. False,
// with why set to giflib's reason, when it cannot.
bool DecodeGif(const std::vector<std::uint8_t>& bytes, long long mostPixels, RgbaImage& image,
               std::string& why);

}  // namespace skintool
