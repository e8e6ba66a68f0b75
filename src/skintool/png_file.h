// PNG files through libpng, and the frames of the headless device as the handheld shows
// them: each RGB565 pixel widened to 8 bits a channel by repeating its top bits, so that
// shifting back gives the frame's pixel exactly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skintool {

// 8-bit RGB pixels, top row first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3
};

RgbImage FromFrame(const std::vector<std::uint16_t>& frame, int width, int height);
// Each pixel becomes a square of zoom x zoom pixels.
RgbImage Zoomed(const RgbImage& image, int zoom);

// Writes the picture to path through a temporary file beside it, so that a failed write
// leaves no partial file. False, with error set, when it cannot.
bool WritePng(const std::string& path, const RgbImage& image, std::string& error);

// Moves the finished temporary file onto path; removes it on failure.
bool ReplaceFile(const std::string& temporary, const std::string& path, std::string& error);

}  // namespace skintool
