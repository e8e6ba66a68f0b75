// The two ways every pixel loop of pixels.h is written: the plain loop, which states the
// rule one pixel at a time, and the fast path that the public functions take, which must
// give the same frame bit for bit (the tests hold one against the other).
#pragma once

#include "skin/pixels.h"

namespace pixel_paths {

// One channel of the blend, both values already widened to 8 bits: frame * (1 - t) +
// bitmap * t in double precision, the fraction dropped, clamped to 0..255.
std::uint32_t BlendChannel8(std::uint32_t frame, std::uint32_t bitmap, double transparency);

void CopyKeyedPlain(const FrameBlock& target, const std::uint16_t* source,
                    std::ptrdiff_t sourceStride, std::uint16_t key);
void BlendKeyedPlain(const FrameBlock& target, const std::uint16_t* source,
                     std::ptrdiff_t sourceStride, std::uint16_t key, double transparency);
void FillGlyphPlain(const FrameBlock& target, const std::uint8_t* source,
                    std::ptrdiff_t sourceStride, std::uint8_t background, std::uint16_t color);

// Eight pixels at a time where the compiler has vector types (GCC and Clang), the plain
// loop elsewhere.
void CopyKeyedFast(const FrameBlock& target, const std::uint16_t* source,
                   std::ptrdiff_t sourceStride, std::uint16_t key);
void FillGlyphFast(const FrameBlock& target, const std::uint8_t* source,
                   std::ptrdiff_t sourceStride, std::uint8_t background, std::uint16_t color);

// The blend through tables of every channel pair for one transparency, each entry computed
// by the blend's own formula. Building them costs about as much as blending a few thousand
// pixels, so the tables of the last few transparencies are kept.
void BlendKeyedTables(const FrameBlock& target, const std::uint16_t* source,
                      std::ptrdiff_t sourceStride, std::uint16_t key, double transparency);
// True when the tables of transparency are kept already.
bool HasBlendTables(double transparency);

}  // namespace pixel_paths
