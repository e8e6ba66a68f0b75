// The kernels behind the pixel loops of pixels.h, and the table of each operation in the
// order pixel_dispatch.h walks it. Every kernel gives the frame its plain loop gives, bit for
// bit; the tests hold each one against it on every processor that runs it.
#pragma once

#include <array>
#include <span>

#include "skin/pixel_dispatch.h"
#include "skin/pixels.h"

namespace pixel_kernels {

// The blend's sum of the two products, the fraction dropped, clamped to 0..255 (not a number
// to 0). Written as selects, which a compiler can turn into vector instructions.
inline std::uint32_t Clamp8(double value) {
    const double low = value > 0.0 ? value : 0.0;
    const double clamped = low < 255.0 ? low : 255.0;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(clamped));
}

// One channel of the blend, both values already widened to 8 bits: frame * (1 - t) +
// bitmap * t in double precision, the fraction dropped, clamped to 0..255. Inline, with the
// clamp apart, so that the kernels that make tables by it can make them quickly.
inline std::uint32_t BlendChannel8(std::uint32_t frame, std::uint32_t bitmap, double transparency) {
    return Clamp8(frame * (1.0 - transparency) + bitmap * transparency);
}

// Each kernel takes the parameters of the public loop it stands for.
using CopyKeyedKernel =
    PixelKernel<const FrameBlock&, const std::uint16_t*, std::ptrdiff_t, std::uint16_t>;
using BlendKeyedKernel =
    PixelKernel<const FrameBlock&, const std::uint16_t*, std::ptrdiff_t, std::uint16_t, double>;
using FillGlyphKernel = PixelKernel<const FrameBlock&, const std::uint8_t*, std::ptrdiff_t,
                                    std::uint8_t, std::uint16_t>;
using FillLineKernel = PixelKernel<const FrameBlock&, const InkGlyph*, std::int32_t, std::uint16_t>;

std::span<const CopyKeyedKernel> CopyKeyedKernels();
std::span<const BlendKeyedKernel> BlendKeyedKernels();
std::span<const FillGlyphKernel> FillGlyphKernels();
std::span<const FillLineKernel> FillLineKernels();

// --- the keyed copy (copy_keyed.cpp) --------------------------------------------------------
// Each step selects between the source and the frame: 16 pixels with AVX2, 8 with the
// portable vectors.
bool CopyKeyedPlain(const FrameBlock& target, const std::uint16_t* source,
                    std::ptrdiff_t sourceStride, std::uint16_t key);
bool CopyKeyedVector(const FrameBlock& target, const std::uint16_t* source,
                     std::ptrdiff_t sourceStride, std::uint16_t key);
bool CopyKeyedAvx2(const FrameBlock& target, const std::uint16_t* source,
                   std::ptrdiff_t sourceStride, std::uint16_t key);

// --- the keyed blend ------------------------------------------------------------------------
bool BlendKeyedPlain(const FrameBlock& target, const std::uint16_t* source,
                     std::ptrdiff_t sourceStride, std::uint16_t key, double transparency);

// The split blend (blend_split.cpp): 32 pixels a step through split words of the
// transparency (blend_split_words.cpp). Making them takes about as long as the plain loop
// takes for a thousand pixels, so the last few transparencies' are kept. Declines
// transparencies outside 0..1, words that failed their check, and smaller blocks whose words
// are not kept.
bool BlendSplitAvx512(const FrameBlock& target, const std::uint16_t* source,
                      std::ptrdiff_t sourceStride, std::uint16_t key, double transparency);
bool BlendSplitAvx2(const FrameBlock& target, const std::uint16_t* source,
                    std::ptrdiff_t sourceStride, std::uint16_t key, double transparency);

// The split words of one transparency: for each 5-bit value (red and blue) and each 6-bit
// value (green), a frame word and a bitmap word whose 16-bit sum holds the blended channel
// in its high byte.
struct SplitWords {
    alignas(64) std::array<std::uint16_t, 32> frame5;
    alignas(64) std::array<std::uint16_t, 32> bitmap5;
    alignas(64) std::array<std::uint16_t, 64> frame6;
    alignas(64) std::array<std::uint16_t, 64> bitmap6;
};
// Makes the words of transparency; false when they fail the check (or transparency is
// outside 0..1), and then they must not be used.
bool MakeSplitWords(double transparency, SplitWords& words);
// The check: true when words give the formula's result for every pair of channel values.
bool SplitWordsExact(double transparency, const SplitWords& words);
// Makes and keeps the split words of transparency unless they are kept; true when they
// passed their check.
bool SplitWordsKept(double transparency);

// --- text -----------------------------------------------------------------------------------
// The glyph fill from the picture's bytes: only glyphs the ink cannot draw take it.
bool FillGlyphPlain(const FrameBlock& target, const std::uint8_t* source,
                    std::ptrdiff_t sourceStride, std::uint8_t background, std::uint16_t color);

// The line fill from the glyphs' ink (ink_line.cpp): the line's ink gathered first, then each
// frame row filled 16 pixels a step with vector selects, or 32 with AVX-512 masked stores.
bool FillLinePlain(const FrameBlock& target, const InkGlyph* glyphs, std::int32_t count,
                   std::uint16_t color);
bool FillLineVector(const FrameBlock& target, const InkGlyph* glyphs, std::int32_t count,
                    std::uint16_t color);
bool FillLineAvx512(const FrameBlock& target, const InkGlyph* glyphs, std::int32_t count,
                    std::uint16_t color);

}  // namespace pixel_kernels
