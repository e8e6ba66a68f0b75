// The ink of every glyph of a font, made once from its picture when the font loads, so that
// drawing text reads one bit per pixel instead of comparing every byte of every glyph row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
        Rect rect;                           // the rectangle the ink was made from
        const std::uint16_t* ink = nullptr;  // null: no ink for this code
        std::int32_t cols = 0;
        std::int32_t rows = 0;
    };

    GlyphInk() = default;
    // The glyphs point into the words: a copy's would point into the original's.
    GlyphInk(const GlyphInk&) = delete;
    GlyphInk& operator=(const GlyphInk&) = delete;

    // Makes the ink of every code whose rectangle lies inside the picture (8 bits per pixel,
    // rows bottom-up) and is 1 to kInkGlyphWidth columns by 1 to kLineRows rows; the others
    // get none. False, with no ink kept, when the memory for it cannot be had.
    bool Make(const BITMAP& picture, std::uint8_t background, const Rect (&rects)[kCodes]);
    void Clear();

    // True when the ink was made from exactly this picture and background: a font whose
    // picture was replaced or given another background has to go without.
    bool MadeFrom(const BITMAP& picture, std::uint8_t background) const {
        return source.bmBits != nullptr && picture.bmBits == source.bmBits &&
               picture.bmWidth == source.bmWidth && picture.bmHeight == source.bmHeight &&
               picture.bmWidthBytes == source.bmWidthBytes &&
               picture.bmBitsPixel == source.bmBitsPixel && background == sourceBackground;
    }

    // The ink of code, when there is one and it was made from exactly rect.
    const Glyph* Find(std::int32_t code, const Rect& rect) const {
        const Glyph& glyph = glyphs[code & (kCodes - 1)];
        return glyph.ink != nullptr && glyph.rect == rect ? &glyph : nullptr;
    }

    // The ink of code as it was made, whatever the glyph's rectangle is now: for a caller
    // that knows the rectangle cannot have changed since (HFont::CellInk).
    const Glyph& At(std::int32_t code) const { return glyphs[code & (kCodes - 1)]; }

    // The bytes the ink takes.
    std::size_t Bytes() const { return words.size() * sizeof words[0]; }

  private:
    BITMAP source = {};  // the picture the ink was made from; no bits while there is none
    std::uint8_t sourceBackground = 0;
    std::vector<std::uint16_t> words;
    Glyph glyphs[kCodes];
};
