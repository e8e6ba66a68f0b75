#include "skin/glyph_ink.h"

namespace {

bool HasInk(const Rect& rect, const BITMAP& picture) {
    const std::int64_t cols = std::int64_t{rect.right} - rect.left + 1;
    const std::int64_t rows = std::int64_t{rect.bottom} - rect.top + 1;
    return cols >= 1 && cols <= kInkGlyphWidth && rows >= 1 && rows <= kLineRows &&
           rect.left >= 0 && rect.top >= 0 && rect.right < picture.bmWidth &&
           rect.bottom < picture.bmHeight;
}

}  // namespace

bool GlyphInk::Make(const BITMAP& picture, std::uint8_t background, const Rect (&rects)[kCodes]) {
    DropInk();
    for (std::int32_t code = 0; code < kCodes; ++code) {
        glyphs[code].rect = rects[code];
    }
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
    const std::ptrdiff_t stride = picture.bmWidthBytes;
    const auto* bits = static_cast<const std::uint8_t*>(picture.bmBits);
    for (std::int32_t code = 0; code < kCodes; ++code) {
        const Rect& rect = rects[code];
        if (!HasInk(rect, picture)) {
            continue;
        }
        Glyph& glyph = glyphs[code];
        glyph.cols = rect.right - rect.left + 1;
        glyph.rows = rect.bottom - rect.top + 1;
        glyph.ink = words.data() + offsets[code];
        // Rows are stored bottom-up: each picture row down is one stored row back.
        MakeGlyphInk(bits + (picture.bmHeight - 1 - rect.top) * stride + rect.left, -stride,
                     glyph.cols, glyph.rows, background, words.data() + offsets[code]);
    }
    return true;
}

void GlyphInk::DropInk() {
    words.Release();
    for (Glyph& glyph : glyphs) {
        glyph = Glyph{glyph.rect};
    }
}

void GlyphInk::Clear() {
    DropInk();
    for (Glyph& glyph : glyphs) {
        glyph = Glyph{};
    }
}
