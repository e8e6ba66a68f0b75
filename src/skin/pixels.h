// The pixel loops behind the drawing primitives. They know nothing of widgets: callers
// clip first and hand in blocks that lie wholly inside the frame and the source.
#pragma once

#include <cstddef>
#include <cstdint>

// 0xRRGGBB to RGB565: (R * 31 / 255) << 11 | (G * 63 / 255) << 5 | (B * 31 / 255), each
// division truncating; bits 24 to 31 are ignored. 0xFFFFFF gives 0xFFFF, 0x808080 0x7BEF.
std::uint16_t ToRgb565(std::uint32_t color);

// Each channel of both pixels widened to 8 bits (v * 255 / 31, green v * 255 / 63), mixed
// as frame * (1 - transparency) + bitmap * transparency in double precision, the fraction
// dropped and the result clamped to 0..255, then packed as ToRgb565 does.
std::uint16_t BlendRgb565(std::uint16_t framePixel, std::uint16_t bitmapPixel, double transparency);

// cols x rows frame pixels starting at frame, rows stride pixels apart.
struct FrameBlock {
    std::uint16_t* frame;
    std::ptrdiff_t stride;
    std::int32_t cols;
    std::int32_t rows;
};

// Source pixels equal to key leave the frame pixel as it is; others replace it.
void CopyPixelsKeyed(const FrameBlock& target, const std::uint16_t* source,
                     std::ptrdiff_t sourceStride, std::uint16_t key);
// Source pixels equal to key leave the frame pixel; others are blended over it.
void BlendPixelsKeyed(const FrameBlock& target, const std::uint16_t* source,
                      std::ptrdiff_t sourceStride, std::uint16_t key, double transparency);
// One byte per source pixel; bytes equal to background leave the frame pixel, all others
// set it to color. sourceStride may be negative (pictures stored bottom-up).
void FillGlyphPixels(const FrameBlock& target, const std::uint8_t* source,
                     std::ptrdiff_t sourceStride, std::uint8_t background, std::uint16_t color);
