/*
 * Turns a font picture of one byte per pixel into bit masks, with a set bit for each pixel that
 * differs from the background. Make records the rectangles, adds up the words the masks need,
 * allocates them in one buffer and then fills them glyph by glyph. The ink pointers lead into that
 * buffer, so releasing it and resetting the glyphs go together in DropInk.
 */
#include "skin/glyph_ink.h"

#include <algorithm>

namespace {

bool Blank(const Rect& rect, const BITMAP& picture) {
    // Edges are inclusive: right equal to left is still one column.
    return rect.right < rect.left || rect.bottom < rect.top || rect.right < 0 || rect.bottom < 0 ||
           rect.left >= picture.bmWidth || rect.top >= picture.bmHeight;
}

bool HasInk(const Rect& rect, const BITMAP& picture) {
    // Widened before subtracting, so that extreme edges cannot overflow; the sizes that pass fit
    // the 32-bit arithmetic used later.
    const std::int64_t cols = std::int64_t{rect.right} - rect.left + 1;
    const std::int64_t rows = std::int64_t{rect.bottom} - rect.top + 1;
    return cols >= 1 && cols <= kInkGlyphWidth && rows >= 1 && rows <= kLineRows &&
           !Blank(rect, picture);
}

// The ink of the part of rect inside the picture, at its place in the rectangle's ink.
void MakeInk(const BITMAP& picture, std::uint8_t background, const Rect& rect, std::uint16_t* ink) {
    const std::int32_t left = std::max(rect.left, 0);
    const std::int32_t top = std::max(rect.top, 0);
    const std::int32_t right = std::min(rect.right, picture.bmWidth - 1);
    const std::int32_t bottom = std::min(rect.bottom, picture.bmHeight - 1);
    const std::int32_t stride = InkRows(rect.bottom - rect.top + 1);
    const auto* bits = static_cast<const std::uint8_t*>(picture.bmBits);
    for (std::int32_t y = top; y <= bottom; ++y) {
        // Rows are stored bottom-up.
        const std::uint8_t* bytes =
            bits + static_cast<std::ptrdiff_t>(picture.bmHeight - 1 - y) * picture.bmWidthBytes;
        for (std::int32_t x = left; x <= right; ++x) {
            if (bytes[x] != background) {
                // Counted from the rectangle's own left edge, not the clipped one. With blocks of
                // 16 columns, column 18 of row 3 is bit 2 of word stride + 3. Bits are only or-ed
                // in, so the words must start at zero.
                const std::int32_t c = x - rect.left;
                ink[c / kInkBlock * stride + (y - rect.top)] |=
                    static_cast<std::uint16_t>(1u << (c % kInkBlock));
            }
        }
    }
}

}  // namespace

bool GlyphInk::Make(const BITMAP& picture, std::uint8_t background, const Rect (&rects)[kCodes]) {
    Clear();
    for (std::int32_t code = 0; code < kCodes; ++code) {
        glyphs[code].rect = rects[code];
        glyphs[code].blank = Blank(rects[code], picture);
    }
    // Not a failure: the rectangles and blank flags are already stored, and the ink pointers stay
    // null.
    if (!IsGlyphPicture(picture)) {
        return true;
    }
    std::size_t offsets[kCodes] = {};
    std::size_t total = 0;
    for (std::int32_t code = 0; code < kCodes; ++code) {
        const Rect& rect = rects[code];
        offsets[code] = total;
        if (HasInk(rect, picture)) {
            total += static_cast<std::size_t>(
                InkWords(rect.right - rect.left + 1, rect.bottom - rect.top + 1));
        }
    }
    if (!words.Allocate(total)) {
        return false;
    }
    for (std::int32_t code = 0; code < kCodes; ++code) {
        const Rect& rect = rects[code];
        if (!HasInk(rect, picture)) {
            continue;
        }
        Glyph& glyph = glyphs[code];
        glyph.cols = rect.right - rect.left + 1;
        glyph.rows = rect.bottom - rect.top + 1;
        glyph.stride = InkRows(glyph.rows);
        glyph.ink = words.data() + offsets[code];
        MakeInk(picture, background, rect, words.data() + offsets[code]);
    }
    return true;
}

void GlyphInk::DropInk() {
    words.Release();
    for (Glyph& glyph : glyphs) {
        // The members not given here return to their defaults, so no pointer into the released
        // words remains.
        glyph = Glyph{glyph.rect, glyph.blank};
    }
}

void GlyphInk::Clear() {
    DropInk();
    for (Glyph& glyph : glyphs) {
        glyph = Glyph{};
    }
}
