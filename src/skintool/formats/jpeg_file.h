// JPEG pictures through libjpeg, CMYK and YCCK ones included, as 8-bit RGBA, always opaque.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "skintool/formats/rgba_image.h"

namespace skintool {

// Decodes the JPEG file held in bytes (see PictureReader). Grey, YCbCr, RGB, CMYK and YCCK
// are all made RGB: CMYK as Adobe stores it (inverted, told by its APP14 marker) or as
// printed (without the marker), YCCK by libjpeg's own conversion to CMYK first.
bool DecodeJpeg(const std::vector<std::uint8_t>& bytes, long long mostPixels, RgbaImage& image,
                std::string& why);

}  // namespace skintool
