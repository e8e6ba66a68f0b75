// TIFF pictures through libtiff: the first picture of the file, in any of the colour forms
// libtiff turns into RGBA (grey, palette, RGB, CMYK, YCbCr, CIE Lab, with or without alpha).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "skintool/formats/rgba_image.h"

namespace skintool {

// Decodes the first picture of the TIFF file held in bytes (see PictureReader). Colours are
// given as they are, not multiplied by their alpha.
bool DecodeTiff(const std::vector<std::uint8_t>& bytes, long long mostPixels, RgbaImage& image,
                std::string& why);

}  // namespace skintool
