// PNG files through libpng, and the frames of the headless device as the handheld shows
// them: each RGB565 pixel widened to 8 bits a channel by repeating its top bits, so that
// shifting back gives the frame's pixel exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "device/host/output.h"
#include "skintool/formats/rgba_image.h"

namespace skintool {

// 8-bit RGB pixels, top row first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3
};

// One RGB565 pixel as 8-bit red, green and blue at rgb.
void WidenPixel(std::uint16_t pixel, std::uint8_t* rgb);

// Fills row y (0 is the top) of the picture, width * 3 bytes of RGB. It must not throw.
using RowSource = std::function<void(int y, std::uint8_t* rgb)>;

// Writes a width x height PNG to path through the kit's output (files/output_file.h), one row at a
// time, so that no more than a row is held. False, with failure set (libpng's own complaint
// never printed), when it cannot.
bool WritePngRows(const std::string& path, int width, int height, const RowSource& rows, bool force,
                  device::OutputFailure& failure);

// Decodes the PNG file held in bytes, of at most mostPixels pixels. False, with why set to
// libpng's reason (never printed by libpng itself), when it cannot.
bool DecodePng(const std::vector<std::uint8_t>& bytes, long long mostPixels, RgbaImage& image,
               std::string& why);

}  // namespace skintool
