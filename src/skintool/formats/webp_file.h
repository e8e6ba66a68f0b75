// WebP pictures through libwebp: a still picture, lossy or lossless, as 8-bit RGBA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "skintool/formats/rgba_image.h"

namespace skintool {

// Decodes the WebP file held in bytes (see PictureReader); an animated one is refused.
bool DecodeWebp(const std::vector<std::uint8_t>& bytes, long long mostPixels, RgbaImage& image,
                std::string& why);

}  // namespace skintool
