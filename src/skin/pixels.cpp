/*
 * Converts colours to RGB565 and draws keyed bitmaps, blends, glyphs and lines of text into a
 * frame. Each public drawing loop hands its arguments to RunPixelKernel with its own table, which
 * tries the faster kernels first and ends at a plain loop defined here. The plain loops set the
 * result the other kernels have to match, so changing the arithmetic in Pack, BlendRgb565 or a
 * plain loop means changing those kernels too. MakeGlyphInk prepares the bit masks that the line
 * fill reads in place of the picture's bytes.
 */
#include "skin/pixels.h"

#include <algorithm>

#include "skin/pixel_kernels.h"

namespace {

// Scales 8-bit channels to 5, 6 and 5 bits, rounding down: 255 gives 31, but 128 gives 128 * 31 /
// 255 = 15. Red and green are not masked, so a value above 255 would spill out of its field.
std::uint32_t Pack(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return (red * 31 / 255) << 11 | (green * 63 / 255) << 5 | (blue * 31 / 255 & 0x1F);
}

}  // namespace

std::uint16_t ToRgb565(std::uint32_t color) {
    return static_cast<std::uint16_t>(Pack(color >> 16 & 0xFF, color >> 8 & 0xFF, color & 0xFF));
}

// Each entry is already shifted to its place, so or-ing one red, one green and one blue entry
// gives the same pixel as ToRgb565, without a division. Built on the first call.
const Rgb565Channels& Rgb565ChannelTable() {
    static const Rgb565Channels table = [] {
        Rgb565Channels channels{};
        for (std::uint32_t v = 0; v < 256; ++v) {
            channels.red[v] = static_cast<std::uint16_t>(Pack(v, 0, 0));
            channels.green[v] = static_cast<std::uint16_t>(Pack(0, v, 0));
            channels.blue[v] = static_cast<std::uint16_t>(Pack(0, 0, v));
        }
        return channels;
    }();
    return table;
}

// Channels are widened to 8 bits, blended, then packed again, and every step rounds down. A pixel
// can therefore change even at transparency 0: a red of 16 widens to 16 * 255 / 31 = 131 and packs
// back to 131 * 31 / 255 = 15. Other kernels must reproduce this loss.
std::uint16_t BlendRgb565(std::uint16_t framePixel, std::uint16_t bitmapPixel,
                          double transparency) {
    const std::uint32_t frameRed = (framePixel >> 11 & 0x1F) * 255 / 31;
    const std::uint32_t frameGreen = (framePixel >> 5 & 0x3F) * 255 / 63;
    const std::uint32_t frameBlue = (framePixel & 0x1F) * 255 / 31;
    const std::uint32_t bitmapRed = (bitmapPixel >> 11 & 0x1F) * 255 / 31;
    const std::uint32_t bitmapGreen = (bitmapPixel >> 5 & 0x3F) * 255 / 63;
    const std::uint32_t bitmapBlue = (bitmapPixel & 0x1F) * 255 / 31;
    return static_cast<std::uint16_t>(
        Pack(pixel_kernels::BlendChannel8(frameRed, bitmapRed, transparency),
             pixel_kernels::BlendChannel8(frameGreen, bitmapGreen, transparency),
             pixel_kernels::BlendChannel8(frameBlue, bitmapBlue, transparency)));
}

namespace pixel_kernels {

namespace {

// Each table in priority order, the plain loop last. (Names are unique over all tables, so
// that a benchmark can pass over one kernel by name.)
constexpr CopyKeyedKernel kCopyKeyed[] = {
#if defined(ORACULIX_X86_KERNELS)
    {"copy-avx2", CpuLevel::kAvx2, CopyKeyedAvx2},
#endif
#if defined(ORACULIX_VECTOR_KERNELS)
    {"copy-vector", CpuLevel::kVector, CopyKeyedVector},
#endif
    {"copy-plain", CpuLevel::kPlain, CopyKeyedPlain},
};

// There is no kernel for kVector here, so at that level the blend runs the plain loop. When the
// AVX-512 kernel declines, the AVX2 one is asked before the plain loop.
constexpr BlendKeyedKernel kBlendKeyed[] = {
#if defined(ORACULIX_X86_KERNELS)
    {"blend-split-avx512", CpuLevel::kAvx512, BlendSplitAvx512},
    {"blend-split-avx2", CpuLevel::kAvx2, BlendSplitAvx2},
#endif
    {"blend-plain", CpuLevel::kPlain, BlendKeyedPlain},
};

constexpr FillGlyphKernel kFillGlyph[] = {
    {"glyph-plain", CpuLevel::kPlain, FillGlyphPlain},
};

constexpr FillLineKernel kFillLine[] = {
#if defined(ORACULIX_X86_KERNELS)
    {"line-avx512", CpuLevel::kAvx512, FillLineAvx512},
#endif
#if defined(ORACULIX_VECTOR_KERNELS)
    {"line-vector", CpuLevel::kVector, FillLineVector},
#endif
    {"line-plain", CpuLevel::kPlain, FillLinePlain},
};

}  // namespace

// The tables have static storage, so the spans stay valid for the whole run.
std::span<const CopyKeyedKernel> CopyKeyedKernels() {
    return kCopyKeyed;
}
std::span<const BlendKeyedKernel> BlendKeyedKernels() {
    return kBlendKeyed;
}
std::span<const FillGlyphKernel> FillGlyphKernels() {
    return kFillGlyph;
}
std::span<const FillLineKernel> FillLineKernels() {
    return kFillLine;
}

}  // namespace pixel_kernels

void CopyPixelsKeyed(const FrameBlock& target, const std::uint16_t* source,
                     std::ptrdiff_t sourceStride, std::uint16_t key) {
    RunPixelKernel(pixel_kernels::CopyKeyedKernels(), target, source, sourceStride, key);
}

void BlendPixelsKeyed(const FrameBlock& target, const std::uint16_t* source,
                      std::ptrdiff_t sourceStride, std::uint16_t key, double transparency) {
    RunPixelKernel(pixel_kernels::BlendKeyedKernels(), target, source, sourceStride, key,
                   transparency);
}

void FillGlyphPixels(const FrameBlock& target, const std::uint8_t* source,
                     std::ptrdiff_t sourceStride, std::uint8_t background, std::uint16_t color) {
    RunPixelKernel(pixel_kernels::FillGlyphKernels(), target, source, sourceStride, background,
                   color);
}

// Lays the ink out in vertical strips kInkBlock columns wide, one word per row, the strips
// following each other every paddedRows words. Column kInkBlock + 3 of row r thus becomes bit 3 of
// word paddedRows + r. The buffer must have room for InkWords(cols, rows) words.
void MakeGlyphInk(const std::uint8_t* source, std::ptrdiff_t sourceStride, std::int32_t cols,
                  std::int32_t rows, std::uint8_t background, std::uint16_t* ink) {
    const std::int32_t paddedRows = InkRows(rows);
    // Clears the padding rows as well, which the loop below never visits; the bits are or-ed in,
    // so old contents would otherwise show as ink.
    std::fill(ink, ink + InkWords(cols, rows), std::uint16_t{0});
    for (std::int32_t r = 0; r < rows; ++r) {
        const std::uint8_t* bytes = source + r * sourceStride;
        for (std::int32_t c = 0; c < cols; ++c) {
            if (bytes[c] != background) {
                ink[c / kInkBlock * paddedRows + r] |=
                    static_cast<std::uint16_t>(1u << (c % kInkBlock));
            }
        }
    }
}

void FillInkLine(const FrameBlock& target, const InkGlyph* glyphs, std::int32_t count,
                 std::uint16_t color) {
    RunPixelKernel(pixel_kernels::FillLineKernels(), target, glyphs, count, color);
}

namespace pixel_kernels {

// Both strides count 16-bit pixels, not bytes. Frame pixels under the key colour are left as they
// are.
bool CopyKeyedPlain(const FrameBlock& target, const std::uint16_t* source,
                    std::ptrdiff_t sourceStride, std::uint16_t key) {
    for (std::int32_t r = 0; r < target.rows; ++r) {
        std::uint16_t* row = target.frame + r * target.stride;
        const std::uint16_t* pixels = source + r * sourceStride;
        for (std::int32_t c = 0; c < target.cols; ++c) {
            if (pixels[c] != key) {
                row[c] = pixels[c];
            }
        }
    }
    // As the last kernel of its table it must accept the call; after a false here no other kernel
    // would follow.
    return true;
}

bool BlendKeyedPlain(const FrameBlock& target, const std::uint16_t* source,
                     std::ptrdiff_t sourceStride, std::uint16_t key, double transparency) {
    for (std::int32_t r = 0; r < target.rows; ++r) {
        std::uint16_t* row = target.frame + r * target.stride;
        const std::uint16_t* pixels = source + r * sourceStride;
        for (std::int32_t c = 0; c < target.cols; ++c) {
            // The key is compared with the bitmap's raw pixel, before any blending, so a blended
            // result equal to the key is still written.
            if (pixels[c] != key) {
                row[c] = BlendRgb565(row[c], pixels[c], transparency);
            }
        }
    }
    return true;
}

bool FillGlyphPlain(const FrameBlock& target, const std::uint8_t* source,
                    std::ptrdiff_t sourceStride, std::uint8_t background, std::uint16_t color) {
    for (std::int32_t r = 0; r < target.rows; ++r) {
        std::uint16_t* row = target.frame + r * target.stride;
        const std::uint8_t* bytes = source + r * sourceStride;
        for (std::int32_t c = 0; c < target.cols; ++c) {
            if (bytes[c] != background) {
                row[c] = color;
            }
        }
    }
    return true;
}

// Draws glyph by glyph, clipping each to the frame's left, right and bottom edges. Overlapping
// glyphs may come in any order, since all of them write the same colour.
bool FillLinePlain(const FrameBlock& target, const InkGlyph* glyphs, std::int32_t count,
                   std::uint16_t color) {
    for (std::int32_t i = 0; i < count; ++i) {
        const InkGlyph& glyph = glyphs[i];
        // Glyph columns that fall inside the frame. With column -3, 10 columns and a frame 5 wide,
        // first is 3 and end is min(10, 8) = 8, so glyph columns 3 to 7 land on frame columns 0 to
        // 4. A glyph wholly outside gives end <= first and draws nothing.
        const std::int32_t first = std::max(0, -glyph.column);
        const std::int32_t end = std::min(glyph.cols, target.cols - glyph.column);
        for (std::int32_t r = 0; r < std::min(glyph.rows, target.rows); ++r) {
            std::uint16_t* row = target.frame + r * target.stride + glyph.column;
            for (std::int32_t c = first; c < end; ++c) {
                // Reads the layout MakeGlyphInk writes, with glyph.stride as the number of words
                // from one strip to the next.
                if ((glyph.ink[c / kInkBlock * glyph.stride + r] >> (c % kInkBlock) & 1) != 0) {
                    row[c] = color;
                }
            }
        }
    }
    return true;
}

}  // namespace pixel_kernels
