// The .rcs metrics file of a floating font: a signed 32-bit little-endian count, then that
// many records of left, top, right, bottom (inclusive), the first for code 1.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace skintool {

struct GlyphBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;   // inclusive
    std::int32_t bottom = 0;  // inclusive
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

using GlyphBoxes = std::array<GlyphBox, 256>;

// Writes the boxes of codes 1 to 255.
std::vector<std::uint8_t> EncodeRcs(const GlyphBoxes& boxes);
}  // namespace skintool
