// The pixel loops behind the drawing primitives. They know nothing of widgets: callers
// clip first and hand in blocks that lie wholly inside the frame and the source.
//
// Words used here and in the kernels (pixel_kernels.h):
// - frame: the RGB565 back buffer drawn into; a block is a rectangle of it, rows stride apart.
// - key: the source colour that is not drawn (the widget's transparentColor in RGB565).
// - transparency: t of the blend, frame * (1 - t) + bitmap * t per 8-bit channel.
// - ink: a glyph's pixels that are not the font's background, one bit each, in blocks of 16
//   columns (see kInkBlock); a line is the glyphs of one text row filled at once.
// - kernel: one way of doing a loop, for one instruction-set level; the plain loop states
//   the rule pixel by pixel and every other kernel gives the same frame (pixel_dispatch.h).
// - step: the pixels one vector instruction takes (a row's last step may overlap the one
//   before it, which gives the same frame); for ink, eight rows of one block.
// - split words: the blend of one transparency as two 16-bit words per channel value, one
//   for the frame's, one for the bitmap's, whose sum holds the result (blend_split_words.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

// 0xRRGGBB to RGB565: (R * 31 / 255) << 11 | (G * 63 / 255) << 5 | (B * 31 / 255), each
// division truncating; bits 24 to 31 are ignored. 0xFFFFFF gives 0xFFFF, 0x808080 0x7BEF.
std::uint16_t ToRgb565(std::uint32_t color);

// ToRgb565 one channel at a time: each channel packs on its own, so the pixel of R, G, B
// is red[R] | green[G] | blue[B], the same as ToRgb565. For converting whole pictures.
struct Rgb565Channels {
    std::uint16_t red[256];
    std::uint16_t green[256];
    std::uint16_t blue[256];
};
const Rgb565Channels& Rgb565ChannelTable();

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

// A glyph's ink: one bit per pixel, set where its byte is not the background. Its columns
// are kept in blocks of kInkBlock, each block a word per row; a block's rows are padded with
// zero words to a multiple of kInkRowStep and one step more, so that a step of rows read from
// any of its rows stays inside the block: bit b of word r of block k is the pixel of column
// kInkBlock * k + b of row r. Glyphs of at most kInkGlyphWidth columns and kLineRows rows.
constexpr std::int32_t kInkBlock = 16;
constexpr std::int32_t kInkRowStep = 8;
constexpr std::int32_t kInkGlyphWidth = 32;
constexpr std::int32_t kLineRows = 64;
constexpr std::int32_t kLineWidth = 512;

// For cols and rows of 0 or more (in bit operations: both steps are powers of two).
constexpr std::int32_t InkBlocks(std::int32_t cols) {
    static_assert((kInkBlock & (kInkBlock - 1)) == 0, "a power of two");
    return (cols + kInkBlock - 1) / kInkBlock;
}
// The words of one block of the ink of a glyph of rows rows.
constexpr std::int32_t InkRows(std::int32_t rows) {
    static_assert((kInkRowStep & (kInkRowStep - 1)) == 0, "a power of two");
    return ((rows + kInkRowStep - 1) & -kInkRowStep) + kInkRowStep;
}
// The words of the ink of a glyph of cols x rows.
constexpr std::int32_t InkWords(std::int32_t cols, std::int32_t rows) {
    return InkBlocks(cols) * InkRows(rows);
}

// Writes the InkWords (cols, rows) words of the ink of cols x rows glyph bytes, rows
// sourceStride apart (negative for pictures stored bottom-up).
void MakeGlyphInk(const std::uint8_t* source, std::ptrdiff_t sourceStride, std::int32_t cols,
                  std::int32_t rows, std::uint8_t background, std::uint16_t* ink);

// One glyph of a line of text: the rows drawn of its ink, at its column of the line.
struct InkGlyph {
    const std::uint16_t* ink;  // the first row drawn, in the glyph's first block
    std::int32_t stride;       // words from one block to the next: InkRows (the glyph's rows)
    std::int32_t column;       // its first column, counted from the line's first (negative
                               // for a glyph that starts before the line)
    std::int32_t cols;         // 1 to kInkGlyphWidth
    std::int32_t rows;         // the rows drawn, 1 to the line's rows
};

// The glyphs of one line (at most kLineWidth columns and kLineRows rows), in any order and
// overlapping or not, each with at least one column inside the line: each pixel of a
// glyph's ink that falls inside target sets the frame pixel of its column and row, counted
// from target's first, to color. Inside target this is what FillGlyphPixels does with the
// bytes the ink was made from.
void FillInkLine(const FrameBlock& target, const InkGlyph* glyphs, std::int32_t count,
                 std::uint16_t color);
