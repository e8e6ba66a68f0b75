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

// One glyph of a line of text, wholly inside the frame and its picture.
struct LineGlyph {
    const std::uint8_t* source;  // the first byte of its first row
    std::int32_t column;         // its first column, counted from the line's first
    std::int32_t cols;           // 1 to kLineGlyphWidth
    std::int32_t rows;           // 1 to the line's rows, at most kLineRows
    // Each row is read as kLineGlyphWidth bytes starting this many bytes before the glyph's
    // own (0 unless the glyph ends less than that many bytes before its picture row's end).
    std::int32_t readBack;
};
constexpr std::int32_t kLineGlyphWidth = 16;
constexpr std::int32_t kLineWidth = 512;
constexpr std::int32_t kLineRows = 32;

// The glyphs of one line filled as FillGlyphPixels fills each of them, glyph g into the
// columns g.column to g.column + g.cols - 1 and the rows 0 to g.rows - 1 of target (at most
// kLineWidth columns). The glyphs come in order of their first column; they may overlap.
void FillGlyphLine(const FrameBlock& target, const LineGlyph* glyphs, std::int32_t count,
                   std::ptrdiff_t sourceStride, std::uint8_t background, std::uint16_t color);
