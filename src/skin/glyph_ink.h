// The ink of every glyph of a font, made once from its picture when the font loads, so that
// drawing text reads one bit per pixel instead of comparing every byte of every glyph row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/buffer.h"
#include "device/gdi.h"
#include "device/rect.h"
#include "skin/pixels.h"

// A font picture glyphs can be read from: 8 bits per pixel, rows at least as long as the
// picture.
inline bool IsGlyphPicture(const BITMAP& picture) {
    return picture.bmBits != nullptr && picture.bmBitsPixel == 8 &&
           picture.bmWidthBytes >= picture.bmWidth;
}

class GlyphInk {
  public:
    static constexpr std::int32_t kCodes = 256;

    struct Glyph {
        Rect rect;                           // the glyph's rectangle in the picture
        bool blank = false;                  // true: nothing of the rectangle lies in the picture
        const std::uint16_t* ink = nullptr;  // null: no ink for this code
        std::int32_t cols = 0;               // the ink's: those of the rectangle
        std::int32_t rows = 0;
        std::int32_t stride = 0;  // InkRows (rows)
    };

    GlyphInk() = default;
    // The glyphs point into the words: a copy's would point into the original's.
    GlyphInk(const GlyphInk&) = delete;
    GlyphInk& operator=(const GlyphInk&) = delete;

    // Keeps every code's rectangle and makes the ink of each of 1 to kInkGlyphWidth columns
    // by 1 to kLineRows rows that is not blank, from the picture (8 bits per pixel, rows
    // bottom-up): what of the rectangle lies outside the picture has no ink. The others get
    // none. False, with the rectangles kept but no ink, when the memory for it cannot be had.
    bool Make(const BITMAP& picture, std::uint8_t background, const Rect (&rects)[kCodes]);
    // Drops the ink; the rectangles stay.
    void DropInk();
    // Drops the ink and the rectangles.
    void Clear();

    // The ink of code, as it was made.
    const Glyph& At(std::int32_t code) const { return glyphs[code & (kCodes - 1)]; }

    // The bytes the ink takes.
    std::size_t Bytes() const { return words.size() * sizeof words[0]; }

  private:
    device::Buffer<std::uint16_t> words;
    Glyph glyphs[kCodes];
};
