#include "skin/pixels.h"

namespace {

std::uint32_t Pack(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return (red * 31 / 255) << 11 | (green * 63 / 255) << 5 | (blue * 31 / 255 & 0x1F);
}

std::uint32_t Mix(std::uint32_t frame, std::uint32_t bitmap, double transparency) {
    const double value = frame * (1.0 - transparency) + bitmap * transparency;
    if (!(value > 0.0)) {
        return 0;
    }
    return value < 255.0 ? static_cast<std::uint32_t>(value) : 255;
}

}  // namespace

std::uint16_t ToRgb565(std::uint32_t color) {
    return static_cast<std::uint16_t>(Pack(color >> 16 & 0xFF, color >> 8 & 0xFF, color & 0xFF));
}

std::uint16_t BlendRgb565(std::uint16_t framePixel, std::uint16_t bitmapPixel,
                          double transparency) {
    const std::uint32_t frameRed = (framePixel >> 11 & 0x1F) * 255 / 31;
    const std::uint32_t frameGreen = (framePixel >> 5 & 0x3F) * 255 / 63;
    const std::uint32_t frameBlue = (framePixel & 0x1F) * 255 / 31;
    const std::uint32_t bitmapRed = (bitmapPixel >> 11 & 0x1F) * 255 / 31;
    const std::uint32_t bitmapGreen = (bitmapPixel >> 5 & 0x3F) * 255 / 63;
    const std::uint32_t bitmapBlue = (bitmapPixel & 0x1F) * 255 / 31;
    return static_cast<std::uint16_t>(Pack(Mix(frameRed, bitmapRed, transparency),
                                           Mix(frameGreen, bitmapGreen, transparency),
                                           Mix(frameBlue, bitmapBlue, transparency)));
}

void CopyPixelsKeyed(const FrameBlock& target, const std::uint16_t* source,
                     std::ptrdiff_t sourceStride, std::uint16_t key) {
    for (std::int32_t r = 0; r < target.rows; ++r) {
        std::uint16_t* row = target.frame + r * target.stride;
        const std::uint16_t* pixels = source + r * sourceStride;
        // Written as a select rather than a skipped store so that the compiler can
        // vectorise it; the frame pixel under the key is stored back unchanged.
        for (std::int32_t c = 0; c < target.cols; ++c) {
            const std::uint16_t pixel = pixels[c];
            row[c] = pixel != key ? pixel : row[c];
        }
    }
}

void BlendPixelsKeyed(const FrameBlock& target, const std::uint16_t* source,
                      std::ptrdiff_t sourceStride, std::uint16_t key, double transparency) {
    for (std::int32_t r = 0; r < target.rows; ++r) {
        std::uint16_t* row = target.frame + r * target.stride;
        const std::uint16_t* pixels = source + r * sourceStride;
        for (std::int32_t c = 0; c < target.cols; ++c) {
            const std::uint16_t pixel = pixels[c];
            if (pixel != key) {
                row[c] = BlendRgb565(row[c], pixel, transparency);
            }
        }
    }
}

void FillGlyphPixels(const FrameBlock& target, const std::uint8_t* source,
                     std::ptrdiff_t sourceStride, std::uint8_t background, std::uint16_t color) {
    for (std::int32_t r = 0; r < target.rows; ++r) {
        std::uint16_t* row = target.frame + r * target.stride;
        const std::uint8_t* bytes = source + r * sourceStride;
        for (std::int32_t c = 0; c < target.cols; ++c) {
            row[c] = bytes[c] != background ? color : row[c];
        }
    }
}
